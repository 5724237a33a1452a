/*
 * Tells whether a number from a station is a possible measurement, and turns it into the float or
 * int that a record holds. The converting functions each pair a test with checked(), which passes
 * the value on or gives NaN for it. The tests can also be asked alone, and all of them rest on
 * within(), so that both uses keep the same limits.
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

bool within(double value, double lowest, double highest)
{
    // No float holds more than this: such a value could not even be kept.
    highest = std::min<double>(highest, std::numeric_limits<float>::max());
    // Both ends belong to the range: 70.0 degrees is possible, 70.1 is not.
    return std::isfinite(value) && value >= lowest && value <= highest;
}

// The value as a float, or NaN (said in the debug output) where it is not possible.
float checked(double value, bool possible, const char *name)
{
    // Comes before the test of possible, which is false for NaN too: a value merely missing would
    // otherwise be logged as impossible.
    if (std::isnan(value))
        return std::numeric_limits<float>::quiet_NaN();
    if (!possible) {
        qCDebug(lcReadings).nospace() << "Impossible reading taken as missing: " << name << " = "
                                      << value;
        return std::numeric_limits<float>::quiet_NaN();
    }
    return float(value);
}
} // namespace

namespace ReadingLimits {
float temperature(double celsius, const char *name)
{
    return checked(celsius, possibleTemperature(celsius), name);
}

int humidity(double percent, const char *name)
{
    // Either form of a missing humidity leaves here, before the range check could log it.
    if (percent == AbstractLiveData::missingValue || std::isnan(percent))
        return AbstractLiveData::missingValue;
    if (std::isnan(checked(percent, possibleHumidity(percent), name)))
        return AbstractLiveData::missingValue;
    // Rounded, not cut: 54.6 gives 55. The check above has run, so the result lies within 0 to
    // 100.
    return int(std::lround(percent));
}

float pressure(double hectopascals, const char *name)
{
    return checked(hectopascals, possiblePressure(hectopascals), name);
}

float windSpeed(double metresPerSecond, const char *name)
{
    return checked(metresPerSecond, possibleWindSpeed(metresPerSecond), name);
}

bool possibleTemperature(double celsius)
{
    return within(celsius, lowestTemperature, highestTemperature);
}

bool possibleHumidity(double percent)
{
    return within(percent, 0.0, 100.0);
}

bool possiblePressure(double hectopascals)
{
    return within(hectopascals, lowestPressure, highestPressure);
}

bool possibleWindSpeed(double metresPerSecond)
{
    // within() lowers the infinity to the largest float, the one upper limit a wind speed has:
    // 1e39 is refused.
    return within(metresPerSecond, 0.0, std::numeric_limits<double>::infinity());
}

bool possibleWindDirection(double degrees)
{
    return within(degrees, 0.0, 360.0);
}
} // namespace ReadingLimits
