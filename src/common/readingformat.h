#pragma once

#include <QDateTime>
#include <QString>

#include "common/units.h"

// Writes readings for the user in the units the user chose. Readings arrive in
// metric units (degrees Celsius, m/s, hPa); they are converted here and only
// here, for display. Every value has one decimal, a pressure in inHg two; a
// value the source did not give reads as the missing mark. The form of a
// number with its unit ("12.3°C", "12,3 °C") is the translation's: English
// has the decimal point and no space before ° and %, German and French a
// decimal comma and a space.
class ReadingFormat
{
public:
    // What a label shows for a value the source did not give.
    static const QString missing;

    ReadingFormat() = default;
    ReadingFormat(TemperatureUnit temperatureUnit, WindSpeedUnit windSpeedUnit,
                  PressureUnit pressureUnit, ClockFormat clockFormat);

    QString temperature(double celsius) const;
    QString windSpeed(double metresPerSecond) const;
    QString pressure(double hectopascals) const;
    // A humidity in whole percent, or with one decimal (the tool tip's form).
    static QString humidity(int percent, bool oneDecimal = false);
    // The time of day alone, on the chosen clock.
    QString time(const QDateTime &timestamp) const;

    // A temperature in the chosen unit as a bare number with the given
    // decimals, in the language's form, never "-0"; the missing mark for NaN.
    QString temperatureNumber(double celsius, int decimals) const;
    // A number with the given decimals, in the language's form.
    static QString number(double value, int decimals);

private:
    double inTemperatureUnit(double celsius) const;

    TemperatureUnit temperatureUnit = TemperatureUnit::Celsius;
    WindSpeedUnit windSpeedUnit = WindSpeedUnit::MetresPerSecond;
    PressureUnit pressureUnit = PressureUnit::Hectopascals;
    ClockFormat clockFormat = ClockFormat::TwelveHour;
};
