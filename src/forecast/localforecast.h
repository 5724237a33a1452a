#pragma once

#include <QCoreApplication>
#include <QDate>
#include <QString>

#include <optional>

#include "history/historyreading.h"
#include "history/historysummary.h"

// Where a station stands, for its forecast: its altitude (none: not set)
// and its hemisphere.
struct ForecastPlace
{
    std::optional<double> altitude;
    bool southernHemisphere = false;

    bool operator==(const ForecastPlace &other) const
    {
        return altitude == other.altitude && southernHemisphere == other.southernHemisphere;
    }
};

// The station's own forecast for about the next twelve hours, from its
// barometer (Zambretti). There is none without the station's altitude, or
// before three hours of readings give the pressure's tendency: never one
// made up from too little.
struct LocalForecast
{
    Q_DECLARE_TR_FUNCTIONS(LocalForecast)

public:
    int forecast = 0; // Zambretti::forecast()
    double seaLevelPressure = 0;

    // Of reading (its pressure, temperature and wind) with the history's
    // tendency of it, on date.
    static std::optional<LocalForecast> of(const HistoryReading &reading,
                                           const HistorySummary &summary,
                                           const ForecastPlace &place, const QDate &date);

    // "Fine weather"
    QString text() const;
    // "Forecast: Fine weather (the station's own, for about 12 h)"
    QString line() const;
    bool rainOrStorm() const;
};
