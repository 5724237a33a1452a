#pragma once

#include <optional>

#include "forecast/localforecast.h"

// When to tell that a station's forecast turns to rain or storm: once for
// each turn, never for the first forecast after a start (it is no turn);
// a turn in the quiet hours is told after them if the forecast still says
// rain or storm then, and not at all if it turned back meanwhile.
class ForecastTurn
{
public:
    // The forecast of a new reading (none: there is none now); whether the
    // notice is wanted and whether now is in the quiet hours. True where
    // the turn is to be told now.
    bool take(const std::optional<LocalForecast> &forecast, bool wanted, bool quietNow);
    // As at start: the next forecast is no turn.
    void reset();

private:
    std::optional<bool> rainy;
    bool waits = false;
};
