#pragma once

#include <QCoreApplication>
#include <QDate>
#include <QString>

#include <optional>

// The barometer forecast of Negretti & Zambra's "Zambretti" disc (1915), in
// the form beteljuice published in 2008 ("near enough Zambretti algorithm",
// v1.0): the sea-level pressure, moved by the wind's direction and, while
// the barometer rises or falls in summer, by the season, falls in one of 22
// bands of 4.545 hPa from 950 hPa; the band and the barometer's trend give
// one of the disc's 26 forecasts, A ("Settled fine") to Z ("Stormy, much
// rain"). Beyond the bands it reads as the nearest band. The trend is
// rising or falling from a change of 1.6 hPa in three hours on (the
// smallest that station reports call more than a slow change), steady
// below.
class Zambretti
{
    Q_DECLARE_TR_FUNCTIONS(Zambretti)

public:
    enum class Trend { Falling, Steady, Rising };
    static constexpr int forecasts = 26;
    static constexpr double trendThreshold = 1.6; // hPa in 3 h

    // change: hPa in three hours.
    static Trend trendOf(double change);
    // Summer is April to September in the north, October to March in the south.
    static bool summerOn(const QDate &date, bool southernHemisphere);
    // 0 for A ("Settled fine") to 25 for Z ("Stormy, much rain").
    // windDegrees: where the wind comes from; none when calm or not known.
    static int forecast(double seaLevelHpa, Trend trend, std::optional<double> windDegrees,
                        bool summer, bool southernHemisphere);
    // The forecast's words in the language of the translations.
    static QString text(int forecast);
    // Whether it speaks of rain or storm.
    static bool rainOrStorm(int forecast);

    // The pressure at sea level of a station's absolute pressure at its
    // altitude (metres) and outdoor temperature (°C), by the international
    // standard atmosphere's temperature lapse:
    // P0 = P · (1 − 0.0065·h / (T + 0.0065·h + 273.15))^−5.257
    static double seaLevelPressure(double absoluteHpa, double altitude, double temperature);
};
