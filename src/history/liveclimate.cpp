/*
 * Keeps a month's hourly lows, means and highs current between the history's answers, and sums
 * them up by day on request. An answer replaces the hours whole, then takes the readings listed
 * meanwhile that have a later commit; while one is awaited, stored readings are only listed. hours
 * and counts run in parallel by day and by hour, so whatever is inserted into one must go into the
 * other at the same place.
 */
#include "liveclimate.h"

#include "history/historysql.h"

#include <algorithm>
#include <cmath>

void LiveClimate::restart()
{
    shownCommits = -1;
    meanwhile.clear();
}

void LiveClimate::answered(int year, int month, int newDayStartHour,
                           const ClimateMonth::Hours &answeredHours, qint64 commits)
{
    answer = true;
    shownYear = year;
    shownMonth = month;
    starts = ClimateMonth::dayStarts(year, month, newDayStartHour);
    hours = answeredHours;
    // An hour's mean from the file is of its readings; where some of them
    // lacked a value, its count is not known, and all of them stand for it.
    counts.clear();
    for (const QList<HistoryDatabase::Stretch> &day : std::as_const(hours)) {
        QList<std::array<int, 4>> dayCounts;
        for (const HistoryDatabase::Stretch &hour : day) {
            std::array<int, 4> each{};
            // k numbers the climate values, while values()[k] is the place of each in a stretch's
            // arrays; counts go by k.
            for (int k = 0; k < 4; ++k)
                each[k] = std::isnan(hour.mean[ClimateMonth::values()[k]]) ? 0 : hour.count;
            dayCounts << each;
        }
        counts << dayCounts;
    }
    shownCommits = commits;
    for (const auto &[commit, reading] : std::as_const(meanwhile))
        if (commit > commits)
            take(reading);
    meanwhile.clear();
    waiting = false;
}

void LiveClimate::unanswered()
{
    answer = false;
    waiting = false;
    meanwhile.clear();
}

bool LiveClimate::stored(const HistoryReading &reading, qint64 commit)
{
    if (commit <= shownCommits)
        return false;
    if (waiting) {
        meanwhile << qMakePair(commit, reading);
        return false;
    }
    return answer && take(reading);
}

bool LiveClimate::take(const HistoryReading &reading)
{
    // Its day, and its hour counted from the day's start, as the history
    // sums them up.
    if (starts.isEmpty() || reading.time < starts.first() || reading.time >= starts.last())
        return false;
    // upper_bound finds the first start after the reading, so its day is the one before; a reading
    // exactly at a start belongs to the day beginning there. The last start only closes the month,
    // as the check above refuses times from it on.
    const int dayIndex
        = int(std::upper_bound(starts.cbegin(), starts.cend(), reading.time) - starts.cbegin()) - 1;
    while (hours.size() <= dayIndex) {
        hours << QList<HistoryDatabase::Stretch>();
        counts << QList<std::array<int, 4>>();
    }
    const qint64 start = starts[dayIndex];
    // Whole hours since the day's start: with a start of 1000, a reading at 9000 gives 8000 / 3600
    // = 2, so its hour starts at 8200.
    const qint64 hourStart = start + (reading.time - start) / 3600 * 3600;
    QList<HistoryDatabase::Stretch> &day = hours[dayIndex];
    QList<std::array<int, 4>> &dayCounts = counts[dayIndex];
    qsizetype at = 0;
    // Hours stay sorted by start, so a late reading finds its hour or the place to insert it.
    while (at < day.size() && day[at].start < hourStart)
        ++at;
    if (at == day.size() || day[at].start != hourStart) {
        HistoryDatabase::Stretch hour;
        hour.start = hourStart;
        hour.first = reading.time;
        // NaN stands for a value not seen yet in this hour; the first number replaces it.
        hour.low.fill(qQNaN());
        hour.mean.fill(qQNaN());
        hour.high.fill(qQNaN());
        day.insert(at, hour);
        dayCounts.insert(at, std::array<int, 4>{});
    }
    HistoryDatabase::Stretch &hour = day[at];
    std::array<int, 4> &hourCounts = dayCounts[at];
    HistoryReading values = reading;
    for (int k = 0; k < 4; ++k) {
        const int i = ClimateMonth::values()[k];
        const double value = *HistorySql::field(values, i);
        if (std::isnan(value))
            continue;
        hour.low[i] = std::isnan(hour.low[i]) ? value : std::min(hour.low[i], value);
        hour.high[i] = std::isnan(hour.high[i]) ? value : std::max(hour.high[i], value);
        // n is the count before this reading: a mean of 10 from 3 readings and a new 14 give (30 +
        // 14) / 4 = 11.
        const int n = hourCounts[k]++;
        hour.mean[i] = n == 0 ? value : (hour.mean[i] * n + value) / (n + 1);
    }
    // Counts the reading even where values were missing, unlike the counts by value.
    ++hour.count;
    hour.first = std::min(hour.first, reading.time);
    return true;
}

QList<ClimateDay> LiveClimate::days(ClimateDay *whole) const
{
    return ClimateMonth::summedUp(shownYear, shownMonth, starts, hours, whole);
}
