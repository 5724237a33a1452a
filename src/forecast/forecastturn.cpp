/*
 * Compares each forecast with the one before, and holds a turn back while it is quiet.
 */
#include "forecastturn.h"

bool ForecastTurn::take(const std::optional<LocalForecast> &forecast, bool wanted, bool quietNow)
{
    if (!forecast) {
        reset();
        return false;
    }
    const bool now = forecast->rainOrStorm();
    const bool turned = rainy && !*rainy && now;
    // Kept even when the notice is unwanted, so switching it on mid-rain is no turn.
    rainy = now;
    if (!wanted || !now) {
        waits = false;
        return false;
    }
    if (!turned && !waits)
        return false;
    waits = quietNow;
    return !quietNow;
}

void ForecastTurn::reset()
{
    rainy.reset();
    waits = false;
}
