#include "alertrules.h"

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
