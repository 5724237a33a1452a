#pragma once

#include <QDateTime>
#include <QLocale>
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
    // A humidity in whole percent.
    static QString humidity(int percent);
    // The time of day alone, on the chosen clock.
    QString time(const QDateTime &timestamp) const;

    // A temperature in the chosen unit as a bare number with the given
    // decimals, in the language's form, never "-0"; the missing mark for NaN.
    QString temperatureNumber(double celsius, int decimals) const;
    // A number with the given decimals, in the language's form; the missing
    // mark for NaN and for a value of largestShown or more either way.
    static QString number(double value, int decimals);
    static constexpr double largestShown = 1e6;
    // A locale that writes and reads decimals as number() does, for fields
    // where the user enters one.
    static QLocale numberLocale();

    // The same by quantity, for charts and for changes over time.
    enum class Quantity { Temperature, WindSpeed, Pressure };
    // A value given in the station's unit, in the chosen one.
    double inUnit(Quantity quantity, double metric) const;
    // A value given in the chosen unit, in the station's.
    double toMetric(Quantity quantity, double inUnitValue) const;
    int decimals(Quantity quantity) const;
    // A value already in the chosen unit, with the unit ("12.3°C").
    QString withUnit(Quantity quantity, double inUnitValue) const;
    // The chosen unit alone ("°C", "hPa").
    QString unitSymbol(Quantity quantity) const;
    // The unit as it follows a number, with the language's space ("°C", " °C", " hPa").
    QString unitSuffix(Quantity quantity) const;
    // A difference given in the station's unit, signed ("+1.2°C", "-0.04 inHg").
    QString change(Quantity quantity, double metricDifference) const;
    // A text whose numbers keep their units (and "3 h" its hours) on their
    // line: the space between them non-breaking.
    static QString keptTogether(QString text);

private:
    // The form of a value with the chosen unit, still to be translated.
    const char *form(Quantity quantity) const;

    TemperatureUnit temperatureUnit = TemperatureUnit::Celsius;
    WindSpeedUnit windSpeedUnit = WindSpeedUnit::MetresPerSecond;
    PressureUnit pressureUnit = PressureUnit::Hectopascals;
    ClockFormat clockFormat = ClockFormat::TwelveHour;
};
