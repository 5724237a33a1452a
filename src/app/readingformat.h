#pragma once

#include <QDateTime>
#include <QString>

#include "settings/settings.h"

// Writes readings for the user in the units the user chose. Readings arrive in
// metric units (degrees Celsius, m/s, hPa); they are converted here and only
// here, for display. Every value has one decimal, a pressure in inHg two; a
// value the source did not give reads as the missing mark.
class ReadingFormat
{
public:
    // What a label shows for a value the source did not give.
    static const QString missing;

    ReadingFormat() = default;
    ReadingFormat(Settings::TemperatureUnit temperatureUnit, Settings::WindSpeedUnit windSpeedUnit,
                  Settings::PressureUnit pressureUnit, Settings::ClockFormat clockFormat);
    // The units chosen in the settings.
    static ReadingFormat fromSettings(const Settings &settings);

    QString temperature(double celsius) const;
    QString windSpeed(double metresPerSecond) const;
    QString pressure(double hectopascals) const;
    // A humidity in whole percent, or with one decimal (the tool tip's form).
    static QString humidity(int percent, bool oneDecimal = false);
    // The time of day alone, on the chosen clock.
    QString time(const QDateTime &timestamp) const;

private:
    Settings::TemperatureUnit temperatureUnit = Settings::TemperatureUnit::Celsius;
    Settings::WindSpeedUnit windSpeedUnit = Settings::WindSpeedUnit::MetresPerSecond;
    Settings::PressureUnit pressureUnit = Settings::PressureUnit::Hectopascals;
    Settings::ClockFormat clockFormat = Settings::ClockFormat::TwelveHour;
};
