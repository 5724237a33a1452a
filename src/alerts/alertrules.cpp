#include "alertrules.h"

#include <cmath>

namespace {
// The station's resolution: values are judged to a tenth of its unit.
double tenth(double value)
{
    return std::round(value * 10.0) / 10.0;
}
} // namespace

double AlertRules::suggestedThreshold(Kind kind)
{
    return AlertRules().rules[kind].threshold;
}

double AlertRules::margin(Kind kind)
{
    // Degrees Celsius, m/s, and hPa in 3 h.
    return kind == Gust ? 2.0 : 1.0;
}

bool AlertRules::quietAt(const QTime &time) const
{
    if (!quietFrom || !quietTo || *quietFrom == *quietTo)
        return false;
    if (*quietFrom < *quietTo)
        return time >= *quietFrom && time < *quietTo;
    return time >= *quietFrom || time < *quietTo;
}

ReadingFormat::Quantity AlertRules::quantity(Kind kind)
{
    switch (kind) {
    case Frost:
    case Heat:
        return ReadingFormat::Quantity::Temperature;
    case Gust:
        return ReadingFormat::Quantity::WindSpeed;
    case Pressure:
        break;
    }
    return ReadingFormat::Quantity::Pressure;
}

double AlertRules::shownThreshold(const ReadingFormat &format, Kind kind, double metric)
{
    const ReadingFormat::Quantity measured = quantity(kind);
    return kind == Pressure ? format.inUnit(measured, metric) - format.inUnit(measured, 0)
                            : format.inUnit(measured, metric);
}

double AlertRules::storedThreshold(const ReadingFormat &format, Kind kind, double entered)
{
    const ReadingFormat::Quantity measured = quantity(kind);
    const double scale = std::pow(10.0, format.decimals(measured));
    // As a value is shown: in the chosen unit, to its decimals.
    const auto shown = [&](double metric) {
        return std::round(shownThreshold(format, kind, metric) * scale) / scale;
    };
    const double target = std::round(entered * scale) / scale;
    const double zero = format.toMetric(measured, 0);
    const double guess = kind == Pressure ? format.toMetric(measured, target) - zero
                                          : format.toMetric(measured, target);
    constexpr double slack = 1e-9;
    // Every conversion grows with the value: from a tenth near the guess,
    // step to the last tenth shown at or below the entered value (frost) or
    // to the first shown at or above it (the others).
    double metric = tenth(guess);
    if (kind == Frost) {
        while (shown(metric) > target + slack)
            metric = tenth(metric - 0.1);
        while (shown(tenth(metric + 0.1)) <= target + slack)
            metric = tenth(metric + 0.1);
    } else {
        while (shown(metric) < target - slack)
            metric = tenth(metric + 0.1);
        while (shown(tenth(metric - 0.1)) >= target - slack)
            metric = tenth(metric - 0.1);
    }
    return kind == Pressure ? std::max(metric, 0.1) : metric;
}
