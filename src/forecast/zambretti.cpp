#include "zambretti.h"

#include <algorithm>
#include <cmath>

#include "history/winddirection.h"

namespace {
constexpr double bottom = 950.0;
constexpr double top = 1050.0;
constexpr int bands = 22;
// The range's 22nd part as the published form gives it, to three decimals.
constexpr double band = 4.545;

// The disc's windows, band by band from the lowest pressure: the forecast
// (0 = A … 25 = Z) for each trend.
constexpr int rising[bands] = {25, 25, 25, 24, 24, 19, 16, 12, 11, 9, 8,
                               6,  5,  2,  1,  1,  0,  0,  0,  0,  0, 0};
constexpr int steady[bands] = {25, 25, 25, 25, 25, 25, 23, 23, 22, 18, 15,
                               13, 10, 4,  1,  1,  0,  0,  0,  0,  0,  0};
constexpr int falling[bands] = {25, 25, 25, 25, 25, 25, 25, 25, 23, 23, 21,
                                20, 17, 14, 7,  3,  1,  1,  1,  0,  0,  0};

// How the wind moves the pressure read off the disc, in hundredths of its
// range (1 hPa each here), for the wind from N, NNE, … NNW in the north; in
// the south the same from the opposite point.
constexpr double windShift[16] = {6,   5,  5,  2,    -0.5, -2,   -5,  -8.5,
                                  -12, -10, -6, -4.5, -3,   -0.5, 1.5, 3};
// A rising or falling barometer in summer, likewise.
constexpr double summerShift = 7;

const char *const texts[Zambretti::forecasts] = {
    QT_TRANSLATE_NOOP("Zambretti", "Settled fine"),
    QT_TRANSLATE_NOOP("Zambretti", "Fine weather"),
    QT_TRANSLATE_NOOP("Zambretti", "Becoming fine"),
    QT_TRANSLATE_NOOP("Zambretti", "Fine, becoming less settled"),
    QT_TRANSLATE_NOOP("Zambretti", "Fine, possible showers"),
    QT_TRANSLATE_NOOP("Zambretti", "Fairly fine, improving"),
    QT_TRANSLATE_NOOP("Zambretti", "Fairly fine, possible showers early"),
    QT_TRANSLATE_NOOP("Zambretti", "Fairly fine, showery later"),
    QT_TRANSLATE_NOOP("Zambretti", "Showery early, improving"),
    QT_TRANSLATE_NOOP("Zambretti", "Changeable, mending"),
    QT_TRANSLATE_NOOP("Zambretti", "Fairly fine, showers likely"),
    QT_TRANSLATE_NOOP("Zambretti", "Rather unsettled clearing later"),
    QT_TRANSLATE_NOOP("Zambretti", "Unsettled, probably improving"),
    QT_TRANSLATE_NOOP("Zambretti", "Showery, bright intervals"),
    QT_TRANSLATE_NOOP("Zambretti", "Showery, becoming less settled"),
    QT_TRANSLATE_NOOP("Zambretti", "Changeable, some rain"),
    QT_TRANSLATE_NOOP("Zambretti", "Unsettled, short fine intervals"),
    QT_TRANSLATE_NOOP("Zambretti", "Unsettled, rain later"),
    QT_TRANSLATE_NOOP("Zambretti", "Unsettled, some rain"),
    QT_TRANSLATE_NOOP("Zambretti", "Mostly very unsettled"),
    QT_TRANSLATE_NOOP("Zambretti", "Occasional rain, worsening"),
    QT_TRANSLATE_NOOP("Zambretti", "Rain at times, very unsettled"),
    QT_TRANSLATE_NOOP("Zambretti", "Rain at frequent intervals"),
    QT_TRANSLATE_NOOP("Zambretti", "Rain, very unsettled"),
    QT_TRANSLATE_NOOP("Zambretti", "Stormy, may improve"),
    QT_TRANSLATE_NOOP("Zambretti", "Stormy, much rain"),
};
} // namespace

Zambretti::Trend Zambretti::trendOf(double change)
{
    // To the tenth of a hPa that reports give, so that a change shown as 1.6 is one.
    const double tenths = std::round(change * 10.0);
    if (tenths >= trendThreshold * 10.0)
        return Trend::Rising;
    if (tenths <= -trendThreshold * 10.0)
        return Trend::Falling;
    return Trend::Steady;
}

bool Zambretti::summerOn(const QDate &date, bool southernHemisphere)
{
    const bool northernSummer = date.month() >= 4 && date.month() <= 9;
    return southernHemisphere ? !northernSummer : northernSummer;
}

int Zambretti::forecast(double seaLevelHpa, Trend trend, std::optional<double> windDegrees,
                        bool summer, bool southernHemisphere)
{
    const double hundredth = (top - bottom) / 100.0;
    double pressure = seaLevelHpa;
    if (windDegrees && std::isfinite(*windDegrees)) {
        int point = WindDirection::pointOf(*windDegrees);
        if (southernHemisphere)
            point = (point + 8) % 16;
        pressure += windShift[point] * hundredth;
    }
    if (summer && trend == Trend::Rising)
        pressure += summerShift * hundredth;
    else if (summer && trend == Trend::Falling)
        pressure -= summerShift * hundredth;
    // Beyond the disc's range (and at its top), the nearest band; a
    // pressure that is no number is none of them, and reads as the lowest.
    const double position = std::floor((pressure - bottom) / band);
    const int option = std::isnan(position) ? 0 : int(std::clamp(position, 0.0, bands - 1.0));
    switch (trend) {
    case Trend::Rising:
        return rising[option];
    case Trend::Falling:
        return falling[option];
    case Trend::Steady:
        break;
    }
    return steady[option];
}

QString Zambretti::text(int forecast)
{
    return tr(texts[std::clamp(forecast, 0, forecasts - 1)]);
}

bool Zambretti::rainOrStorm(int forecast)
{
    // P "Changeable, some rain", R, S, U to X (rain), Y and Z (storm).
    static const QString letters = QStringLiteral("PRSUVWXYZ");
    return forecast >= 0 && forecast < forecasts
           && letters.contains(QChar(u'A' + forecast));
}

double Zambretti::seaLevelPressure(double absoluteHpa, double altitude, double temperature)
{
    const double lapse = 0.0065 * altitude;
    return absoluteHpa * std::pow(1.0 - lapse / (temperature + lapse + 273.15), -5.257);
}
