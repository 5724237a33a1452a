/*
 * Checks each reading against its limits before it is narrowed to a float or an int. Temperature,
 * pressure and wind speed share checked(), while humidity has its own path because its missing
 * value is an integer.
 */
#include "readinglimits.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/logging.h"
#include "datasource/abstractlivedata.h"

namespace {
constexpr double lowestTemperature = -100.0;
constexpr double highestTemperature = 70.0;
constexpr double lowestPressure = 300.0;
constexpr double highestPressure = 1100.0;

bool impossible(double value, double lowest, double highest, const char *name)
{
    // An infinite value fails here even where a limit is itself infinite.
    if (std::isfinite(value) && value >= lowest && value <= highest)
        return false;
    qCDebug(lcReadings).nospace() << "Impossible reading taken as missing: " << name << " = "
                                  << value;
    return true;
}

float checked(double value, double lowest, double highest, const char *name)
{
    // No float holds more than this: such a value could not even be kept.
    highest = std::min<double>(highest, std::numeric_limits<float>::max());
    // NaN is tested first, since impossible() would log a value that is merely missing.
    if (std::isnan(value) || impossible(value, lowest, highest, name))
        return std::numeric_limits<float>::quiet_NaN();
    return float(value);
}
} // namespace

namespace ReadingLimits {
float temperature(double celsius, const char *name)
{
    return checked(celsius, lowestTemperature, highestTemperature, name);
}

int humidity(double percent, const char *name)
{
    // The missing value has to be caught before the range check, which would report it if it lies
    // outside 0 to 100.
    if (percent == AbstractLiveData::missingValue || std::isnan(percent))
        return AbstractLiveData::missingValue;
    if (impossible(percent, 0.0, 100.0, name))
        return AbstractLiveData::missingValue;
    // Rounding comes after the check: 99.6 becomes 100, but 100.4 has already been refused.
    return int(std::lround(percent));
}

float pressure(double hectopascals, const char *name)
{
    return checked(hectopascals, lowestPressure, highestPressure, name);
}

float windSpeed(double metresPerSecond, const char *name)
{
    // The infinite upper limit is cut down to the largest float in checked().
    return checked(metresPerSecond, 0.0, std::numeric_limits<double>::infinity(), name);
}
} // namespace ReadingLimits
