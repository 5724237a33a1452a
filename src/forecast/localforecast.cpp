/*
 * Makes a forecast from one reading: of() refuses incomplete input, reduces the pressure to sea
 * level and has Zambretti pick a forecast number, which text(), line() and rainOrStorm() later
 * interpret.
 */
#include "localforecast.h"

#include <cmath>

#include "forecast/zambretti.h"

std::optional<LocalForecast> LocalForecast::of(const HistoryReading &reading,
                                               const HistorySummary &summary,
                                               const ForecastPlace &place, const QDate &date)
{
    if (!place.altitude || !std::isfinite(*place.altitude) || !summary.pressureChange
        || !std::isfinite(*summary.pressureChange)
        || !std::isfinite(reading.pressure) || !std::isfinite(reading.temperature)
        || !date.isValid())
        return std::nullopt;
    LocalForecast forecast;
    forecast.seaLevelPressure
        = Zambretti::seaLevelPressure(reading.pressure, *place.altitude, reading.temperature);
    // Finite inputs can still give a NaN here, which Zambretti::forecast() would read as its
    // lowest band, "Stormy, much rain".
    if (!std::isfinite(forecast.seaLevelPressure))
        return std::nullopt;
    // A calm has no direction, whatever the vane says.
    std::optional<double> wind;
    // An unknown wind speed (NaN) is not equal to 0, so the direction still counts then.
    if (std::isfinite(reading.windDirection) && !(reading.windSpeed == 0.0))
        wind = reading.windDirection;
    const Zambretti::Trend trend = Zambretti::trendOf(*summary.pressureChange);
    // For example, 1013 hPa, steady and without wind falls in band 13, which gives forecast 4,
    // "Fine, possible showers".
    forecast.forecast
        = Zambretti::forecast(forecast.seaLevelPressure, trend, wind,
                              Zambretti::summerOn(date, place.southernHemisphere),
                              place.southernHemisphere);
    return forecast;
}

QString LocalForecast::text() const
{
    return Zambretti::text(forecast);
}

QString LocalForecast::line() const
{
    return tr("Forecast: %1 (the station's own, for about 12 h)").arg(text());
}

bool LocalForecast::rainOrStorm() const
{
    return Zambretti::rainOrStorm(forecast);
}
