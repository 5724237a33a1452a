#pragma once

// What a weather station can measure. A value outside these limits is no
// reading but a fault (a broken sensor, a station's software, a hostile
// document) and is taken as missing, so that nothing impossible is shown,
// drawn or kept. Each check returns the value, or the missing value (NaN for
// a float, AbstractLiveData::missingValue for a humidity) and then names the
// value (by its column in live_data, also its member in live.json) in the
// debug output. A value already missing passes quietly. Values are taken as
// doubles and checked before they become floats, which cannot hold a
// document's 1e39.
namespace ReadingLimits {
// Degrees Celsius, -100 to +70: the outdoor, indoor and apparent temperatures,
// the wind chill and the dew point.
float temperature(double celsius, const char *name);
// Percent, 0 to 100. Taken as a double, so that a document's 1e12 is caught
// before it becomes an int.
int humidity(double percent, const char *name);
// hPa, 300 to 1100.
float pressure(double hectopascals, const char *name);
// m/s, not below 0.
float windSpeed(double metresPerSecond, const char *name);

// Whether a station can measure the value, in the units above: the one rule
// for every way readings come in (the live sources above, the history's
// import). Missing values (NaN) are not possible ones.
bool possibleTemperature(double celsius);
bool possibleHumidity(double percent);
bool possiblePressure(double hectopascals);
bool possibleWindSpeed(double metresPerSecond);
// Degrees the wind comes from, 0 to 360.
bool possibleWindDirection(double degrees);
} // namespace ReadingLimits
