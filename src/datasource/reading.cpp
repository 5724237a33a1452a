/*
 * Compares two readings member by member, by way of one tuple of references made for each side.
 */
#include "reading.h"

#include <tuple>

namespace {
// A member added to Reading must be added here too, or readings that differ only in it compare
// equal.
auto fields(const Reading &r)
{
    return std::tie(r.temperature, r.relativeHumidity, r.dewPoint, r.windChill,
                    r.apparentTemperature, r.absolutePressure, r.averageWindSpeed,
                    r.gustWindSpeed, r.windDirection, r.indoorDataAvailable, r.indoorTemperature,
                    r.indoorRelativeHumidity, r.timestamp, r.timeOfDayOnly, r.knownTime);
}
} // namespace

bool operator==(const Reading &a, const Reading &b)
{
    return fields(a) == fields(b);
}
