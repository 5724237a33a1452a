/*
 * Turns a month of stored hours into one row of values per day, and on request one for the whole
 * month. hoursOf queries the history day by day, dayStarts works out the boundaries, and summedUp
 * pairs the two by position, so both must be made with the same year, month and day start hour.
 * Every value is drawn from hourly stretches, with NaN standing for unknown throughout. Nothing is
 * kept between calls.
 */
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
        // Comparing with NaN is always false, so the first known value needs its own test to get
        // in; without any, NaN is returned.
        if (!std::isnan(each) && (std::isnan(found) || (highest ? each > found : each < found)))
            found = each;
    }
    return found;
}
} // namespace

namespace ClimateMonth {
namespace {
// The values of a day (or a month) from its hours.
ClimateDay summed(const QDate &date, int hours, const QList<HistoryDatabase::Stretch> &stretches)
{
    ClimateDay day;
    day.date = date;
    day.hours = hours;
    // An hour counts as covered with readings of any kind, even where it lacks the temperature,
    // say.
    day.hoursCovered = int(stretches.size());
    day.low = extremeOf(stretches, Value::Temperature, false);
    day.high = extremeOf(stretches, Value::Temperature, true);
    day.mean = meanOf(stretches, Value::Temperature);
    day.humidity = meanOf(stretches, Value::Humidity);
    day.gust = extremeOf(stretches, Value::Gust, true);
    day.pressureMean = meanOf(stretches, Value::Pressure);
    day.pressureLow = extremeOf(stretches, Value::Pressure, false);
    return day;
}
} // namespace

namespace {
// The seconds from day's start to the next day's.
QPair<qint64, qint64> dayOf(const QDate &date, int dayStartHour)
{
    // Both ends come from the calendar, not from adding 86400, so a day ends exactly where the
    // next starts, even across a clock change.
    return {HistorySummary::dayStartOn(date, dayStartHour).toSecsSinceEpoch(),
            HistorySummary::dayStartOn(date.addDays(1), dayStartHour).toSecsSinceEpoch()};
}
} // namespace

const QList<HistoryDatabase::Value> &values()
{
    // stretches() works out only these; a further value read in summed() must be listed here too,
    // or it stays NaN.
    static const QList<HistoryDatabase::Value> list{Value::Temperature, Value::Humidity,
                                                    Value::Gust, Value::Pressure};
    return list;
}

Hours hoursOf(const HistoryDatabase &history, const QString &source, int year, int month,
              int dayStartHour, bool *ok, qint64 *commits)
{
    Hours hours;
    // One unanswered day makes the whole month unanswered. readTogether() stands before answered
    // in its expression because the days clear the flag while it runs.
    bool answered = true;
    const auto read = [&] {
        const QDate first(year, month, 1);
        for (QDate date = first; date.month() == month && date.isValid(); date = date.addDays(1)) {
            const auto [start, end] = dayOf(date, dayStartHour);
            // A day the clocks skipped has no hours to ask about.
            bool readable = end <= start;
            // Every date adds a list, even an empty one, to keep positions in step with
            // dayStarts().
            hours << (readable ? QList<HistoryDatabase::Stretch>()
                               : history.stretches(source, start, end, 3600, &readable, nullptr,
                                                   values()));
            answered = answered && readable;
        }
    };
    // With the count of writes they hold, all of one moment.
    if (commits)
        answered = history.readTogether(read, commits) && answered;
    else
        read();
    if (ok)
        *ok = answered;
    return hours;
}

QList<qint64> dayStarts(int year, int month, int dayStartHour)
{
    QList<qint64> starts;
    const QDate first(year, month, 1);
    for (QDate date = first; date.month() == month && date.isValid(); date = date.addDays(1))
        starts << dayOf(date, dayStartHour).first;
    // The closing boundary: a month of 30 days gives 31 entries.
    starts << dayOf(first.addMonths(1).addDays(-1), dayStartHour).second;
    return starts;
}

QList<ClimateDay> summedUp(int year, int month, const QList<qint64> &starts, const Hours &hours,
                           ClimateDay *whole)
{
    QList<ClimateDay> days;
    QList<HistoryDatabase::Stretch> monthHours;
    int monthLength = 0;
    const QDate first(year, month, 1);
    for (int day = 0; day + 1 < starts.size(); ++day) {
        const QList<HistoryDatabase::Stretch> dayHours = hours.value(day);
        // Rounded to the nearest hour: 82800 seconds give 23, 84600 (a half-hour change) give 24.
        const int length = int((starts[day + 1] - starts[day] + 1800) / 3600);
        days << summed(first.addDays(day), length, dayHours);
        // Hours are pooled, not days averaged: 3 hours at 10° and 24 at 20° give 18.9°, not 15°.
        monthHours << dayHours;
        monthLength += length;
    }
    if (whole)
        *whole = summed(first, monthLength, monthHours);
    return days;
}

QList<ClimateDay> of(const HistoryDatabase &history, const QString &source, int year, int month,
                     int dayStartHour, bool *ok, ClimateDay *whole)
{
    // No commits are asked for here, so the days are read one by one, not as of one moment.
    return summedUp(year, month, dayStarts(year, month, dayStartHour),
                    hoursOf(history, source, year, month, dayStartHour, ok), whole);
}
} // namespace ClimateMonth
