#include "alertrules.h"

double AlertRules::suggestedThreshold(Kind kind)
{
    return AlertRules().rules[kind].threshold;
}

double AlertRules::margin(Kind kind)
{
    switch (kind) {
    case Frost:
    case Heat:
        return 1.0;
    case Gust:
        return 2.0;
    case Pressure:
        return 1.0;
    }
    return 1.0;
}

bool AlertRules::quietAt(const QTime &time) const
{
    if (!quietFrom || !quietTo || *quietFrom == *quietTo)
        return false;
    if (*quietFrom < *quietTo)
        return time >= *quietFrom && time < *quietTo;
    return time >= *quietFrom || time < *quietTo;
}
