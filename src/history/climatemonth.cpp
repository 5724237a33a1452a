#include "climatemonth.h"

#include <QDateTime>

#include "history/historysummary.h"

#include <algorithm>
#include <cmath>

namespace {
using Value = HistoryDatabase::Value;

// The mean of the hours' means: each hour counts alike, however many
// readings it had.
double meanOf(const QList<HistoryDatabase::Stretch> &hours, Value value)
{
    double sum = 0;
    int counted = 0;
    for (const HistoryDatabase::Stretch &hour : hours)
        if (!std::isnan(hour.mean[value])) {
            sum += hour.mean[value];
            ++counted;
        }
    return counted ? sum / counted : qQNaN();
}

double extremeOf(const QList<HistoryDatabase::Stretch> &hours, Value value, bool highest)
{
    double found = qQNaN();
    for (const HistoryDatabase::Stretch &hour : hours) {
        const double each = highest ? hour.high[value] : hour.low[value];
        if (!std::isnan(each) && (std::isnan(found) || (highest ? each > found : each < found)))
            found = each;
    }
    return found;
}
} // namespace

namespace ClimateMonth {
QList<ClimateDay> of(const HistoryDatabase &history, const QString &source, int year, int month,
                     int dayStartHour, bool *ok)
{
    QList<ClimateDay> days;
    bool answered = true;
    const QDate first(year, month, 1);
    for (QDate date = first; date.month() == month && date.isValid(); date = date.addDays(1)) {
        const qint64 start = HistorySummary::dayStartOn(date, dayStartHour).toSecsSinceEpoch();
        const qint64 end
            = HistorySummary::dayStartOn(date.addDays(1), dayStartHour).toSecsSinceEpoch();
        // A day the clocks skipped has no hours to ask about.
        bool read = end <= start;
        const QList<HistoryDatabase::Stretch> hours
            = read ? QList<HistoryDatabase::Stretch>()
                   : history.stretches(source, start, end, 3600, &read);
        answered = answered && read;
        ClimateDay day;
        day.date = date;
        day.hours = int((end - start + 1800) / 3600);
        day.hoursCovered = int(hours.size());
        day.low = extremeOf(hours, Value::Temperature, false);
        day.high = extremeOf(hours, Value::Temperature, true);
        day.mean = meanOf(hours, Value::Temperature);
        day.humidity = meanOf(hours, Value::Humidity);
        day.gust = extremeOf(hours, Value::Gust, true);
        day.pressureMean = meanOf(hours, Value::Pressure);
        day.pressureLow = extremeOf(hours, Value::Pressure, false);
        days << day;
    }
    if (ok)
        *ok = answered;
    return days;
}
} // namespace ClimateMonth
