/*
 * Turns metric numbers into the texts shown to the user. The temperature, wind and pressure
 * methods pick a conversion by the unit stored at construction and hand the result to measured(),
 * which rounds it, appends the unit and puts the missing mark in place of NaN. Humidity and time
 * bypass measured() and test for an absent value themselves.
 */
#include "readingformat.h"

#include <cmath>

#include "datasource/abstractlivedata.h"

namespace {
// Exact by definition: 1 inHg = 3386.389 Pa, 1 mmHg = 133.322387415 Pa,
// 1 mph = 0.44704 m/s, 1 knot = 1852 m per hour.
constexpr double hectopascalsPerInchOfMercury = 33.86389;
constexpr double hectopascalsPerMillimetreOfMercury = 1.33322387415;
constexpr double metresPerSecondPerMile = 0.44704;
// About 0.5144, so 10 m/s is written as 19.4 kn.
constexpr double metresPerSecondPerKnot = 1852.0 / 3600.0;

// A value with the given decimals (fixed point, "." whatever the locale) and
// its unit, or the missing mark for NaN.
QString measured(double value, int decimals, const QString &unit)
{
    // NaN survives the callers' arithmetic, so a test made after the conversion still catches an
    // absent value.
    return std::isnan(value) ? ReadingFormat::missing
                             : QString::number(value, 'f', decimals) + unit;
}
} // namespace

const QString ReadingFormat::missing = QStringLiteral("—");

ReadingFormat::ReadingFormat(Settings::TemperatureUnit temperatureUnit,
                             Settings::WindSpeedUnit windSpeedUnit,
                             Settings::PressureUnit pressureUnit,
                             Settings::ClockFormat clockFormat)
    : temperatureUnit(temperatureUnit)
    , windSpeedUnit(windSpeedUnit)
    , pressureUnit(pressureUnit)
    , clockFormat(clockFormat)
{}

ReadingFormat ReadingFormat::fromSettings(const Settings &settings)
{
    return ReadingFormat(settings.temperatureUnit(), settings.windSpeedUnit(),
                         settings.pressureUnit(), settings.clockFormat());
}

QString ReadingFormat::temperature(double celsius) const
{
    switch (temperatureUnit) {
    case Settings::TemperatureUnit::Fahrenheit:
        // 20 degrees Celsius give 20 * 9 / 5 + 32, written as 68.0°F.
        return measured(celsius * 9.0 / 5.0 + 32.0, 1, QStringLiteral("°F"));
    // The stored unit leaves the switch unconverted; the return below it also covers a value that
    // matches no case.
    case Settings::TemperatureUnit::Celsius:
        break;
    }
    return measured(celsius, 1, QStringLiteral("°C"));
}

QString ReadingFormat::windSpeed(double metresPerSecond) const
{
    switch (windSpeedUnit) {
    case Settings::WindSpeedUnit::KilometresPerHour:
        // 3600 seconds over 1000 metres: 10 m/s is 36.0 km/h.
        return measured(metresPerSecond * 3.6, 1, QStringLiteral(" km/h"));
    case Settings::WindSpeedUnit::MilesPerHour:
        return measured(metresPerSecond / metresPerSecondPerMile, 1, QStringLiteral(" mph"));
    case Settings::WindSpeedUnit::Knots:
        return measured(metresPerSecond / metresPerSecondPerKnot, 1, QStringLiteral(" kn"));
    case Settings::WindSpeedUnit::MetresPerSecond:
        break;
    }
    return measured(metresPerSecond, 1, QStringLiteral(" m/s"));
}

// 1013.25 hPa is written as 29.92 inHg, 760.0 mmHg or, unconverted, with one decimal in hPa.
QString ReadingFormat::pressure(double hectopascals) const
{
    switch (pressureUnit) {
    case Settings::PressureUnit::InchesOfMercury:
        // An inch of mercury is a big unit: a tenth of it is over 3 hPa.
        return measured(hectopascals / hectopascalsPerInchOfMercury, 2, QStringLiteral(" inHg"));
    case Settings::PressureUnit::MillimetresOfMercury:
        return measured(hectopascals / hectopascalsPerMillimetreOfMercury, 1,
                        QStringLiteral(" mmHg"));
    case Settings::PressureUnit::Hectopascals:
        break;
    }
    return measured(hectopascals, 1, QStringLiteral(" hPa"));
}

QString ReadingFormat::humidity(int percent, bool oneDecimal)
{
    // An int has no NaN, so absence comes as a marker value, which must be caught before it is
    // printed as a percentage.
    if (percent == AbstractLiveData::missingValue)
        return missing;
    // 55 gives 55% or 55.0%; the decimal is a matter of form, as percent is whole.
    return (oneDecimal ? QString::number(double(percent), 'f', 1) : QString::number(percent))
           + QStringLiteral("%");
}

QString ReadingFormat::time(const QDateTime &timestamp) const
{
    // Without this test an invalid timestamp would give an empty text instead of the mark.
    if (!timestamp.isValid())
        return missing;
    // Written the same in every language ("AM"/"PM" included), as the
    // readings' numbers are.
    return timestamp.toString(clockFormat == Settings::ClockFormat::TwentyFourHour
                                  ? QStringLiteral("HH:mm")
                                  : QStringLiteral("h:mm AP"));
}
