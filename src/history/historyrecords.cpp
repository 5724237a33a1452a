/*
 * Finds the most extreme value of each kind in each period, with its time. of() builds the whole
 * table from the database, and take() then works a new reading into it without asking the database
 * again. Both go by the order of kinds() for the rows, by periodOf() for the bounds and by
 * beaten() for what counts as better, so the two agree as long as these are shared.
 */
#include "historyrecords.h"

#include <cmath>
#include <limits>

#include "history/historysql.h"
#include "history/historysummary.h"

namespace {
using Value = HistoryDatabase::Value;

// Whether value at time beats the record's: more extreme, or as extreme
// and earlier.
bool beaten(bool highest, double value, qint64 time, double recordValue, qint64 recordTime)
{
    // An equal value falls through to the times: 31.2 at 14:00 stands against 31.2 at 15:00. The
    // same reading taken twice does not beat itself.
    if (value != recordValue)
        return highest ? value > recordValue : value < recordValue;
    return time < recordTime;
}

// clang-format off
const char *const kindNames[] = {
    QT_TRANSLATE_NOOP("HistoryRecords", "Highest temperature"),
    QT_TRANSLATE_NOOP("HistoryRecords", "Lowest temperature"),
    QT_TRANSLATE_NOOP("HistoryRecords", "Highest apparent temperature"),
    QT_TRANSLATE_NOOP("HistoryRecords", "Lowest apparent temperature"),
    QT_TRANSLATE_NOOP("HistoryRecords", "Peak gust"),
    QT_TRANSLATE_NOOP("HistoryRecords", "Highest average wind"),
    QT_TRANSLATE_NOOP("HistoryRecords", "Highest pressure"),
    QT_TRANSLATE_NOOP("HistoryRecords", "Lowest pressure"),
    QT_TRANSLATE_NOOP("HistoryRecords", "Lowest humidity"),
    QT_TRANSLATE_NOOP("HistoryRecords", "Highest indoor temperature"),
    QT_TRANSLATE_NOOP("HistoryRecords", "Lowest indoor temperature"),
};
// Indexed by Period, so the order has to follow that enumeration.
const char *const periodNames[HistoryRecords::periods] = {
    QT_TRANSLATE_NOOP("HistoryRecords", "Today"),
    QT_TRANSLATE_NOOP("HistoryRecords", "Yesterday"),
    QT_TRANSLATE_NOOP("HistoryRecords", "This month"),
    QT_TRANSLATE_NOOP("HistoryRecords", "This year"),
    QT_TRANSLATE_NOOP("HistoryRecords", "All time"),
};
// clang-format on
} // namespace

const QList<HistoryRecords::Kind> &HistoryRecords::kinds()
{
    // A kind's place here is its row in records and its index in kindNames; a kind added or moved
    // must be added or moved there too.
    static const QList<Kind> list{{Value::Temperature, true},
                                  {Value::Temperature, false},
                                  {Value::ApparentTemperature, true},
                                  {Value::ApparentTemperature, false},
                                  {Value::Gust, true},
                                  {Value::WindSpeed, true},
                                  {Value::Pressure, true},
                                  {Value::Pressure, false},
                                  {Value::Humidity, false},
                                  {Value::IndoorTemperature, true},
                                  {Value::IndoorTemperature, false}};
    return list;
}

QString HistoryRecords::periodName(Period period)
{
    return tr(periodNames[period]);
}

// kind is an index into kinds() and is not checked against its range.
QString HistoryRecords::kindName(int kind)
{
    return tr(kindNames[kind]);
}

// Returns whether any record changed. The records held are taken to be of the same day, month and
// year as now: their own times are not compared with the bounds, only the reading's is.
bool HistoryRecords::take(const HistoryReading &reading, const QDateTime &now, int dayStartHour)
{
    bool set = false;
    HistoryReading values = reading;
    // The periods' bounds once for every kind: each is a few local times.
    std::array<QPair<qint64, qint64>, periods> bounds;
    for (int period = 0; period < periods; ++period)
        bounds[period] = periodOf(Period(period), now, dayStartHour);
    for (qsizetype k = 0; k < kinds().size() && k < records.size(); ++k) {
        const Kind &kind = kinds()[k];
        const double value = *HistorySql::field(values, kind.value);
        // A missing value must not get further: as the first of its period it would become the
        // record, and since comparisons with NaN are false, no later value could replace it.
        if (std::isnan(value))
            continue;
        for (int period = 0; period < periods; ++period) {
            const auto [from, to] = bounds[period];
            std::optional<Record> &record = records[k][period];
            // Both bounds are included. No period reaches past now, so a reading from a station
            // clock that runs ahead sets no record yet.
            if (reading.time < from || reading.time > to
                || (record && !beaten(kind.highest, value, reading.time, record->value,
                                      record->time)))
                continue;
            // The false marks a record from a single reading; of() sets true for one from an
            // hour's summary.
            record = Record{value, reading.time, false};
            set = true;
        }
    }
    return set;
}

QPair<qint64, qint64> HistoryRecords::periodOf(Period period, const QDateTime &now,
                                               int dayStartHour)
{
    const QDateTime today = HistorySummary::dayStart(now, dayStartHour);
    const qint64 last = now.toSecsSinceEpoch();
    // A month or a year begins with its first day's start; the day whose
    // start was before 9:00 on the first still belongs to the month before.
    const QDate day = today.date();
    switch (period) {
    case Today:
        return {today.toSecsSinceEpoch(), last};
    case Yesterday: {
        // One second before today's start lies in the day before, whose start is then looked up.
        // Taking off 86400 seconds would miss it where the clocks change.
        const QDateTime yesterday = HistorySummary::dayStart(today.addSecs(-1), dayStartHour);
        // One second short, so that a reading at the very start of today does not count for
        // yesterday as well.
        return {yesterday.toSecsSinceEpoch(), today.toSecsSinceEpoch() - 1};
    }
    case ThisMonth:
        return {HistorySummary::dayStartOn(QDate(day.year(), day.month(), 1), dayStartHour)
                    .toSecsSinceEpoch(),
                last};
    case ThisYear:
        // With a day start of 9, at 08:00 on 1 January day is still 31 December, so the year runs
        // from 9:00 on 1 January of the year before.
        return {
            HistorySummary::dayStartOn(QDate(day.year(), 1, 1), dayStartHour).toSecsSinceEpoch(),
            last};
    // Falls to the return below. Half the lowest number leaves room to subtract from the bound
    // without overflow.
    case AllTime:
        break;
    }
    // All time reaches back before 1970 too, far enough for any station.
    return {std::numeric_limits<qint64>::min() / 2, last};
}

HistoryRecords HistoryRecords::of(const HistoryDatabase &history, const QString &source,
                                  const QDateTime &now, int dayStartHour, bool *ok)
{
    HistoryRecords result;
    bool answered = true;
    for (const Kind &kind : kinds()) {
        std::array<std::optional<Record>, periods> row;
        for (int period = 0; period < periods; ++period) {
            const auto [from, to] = periodOf(Period(period), now, dayStartHour);
            // Recent times are held as readings and older ones as hourly summaries, so each period
            // is asked of both. The flags tell a failed query from one that found nothing.
            bool rawOk = false, hourOk = false;
            const auto raw = history.extreme(source, HistoryDatabase::columnName(kind.value), from,
                                             to, kind.highest, &rawOk);
            const auto hour
                = history.extremeOfHours(source, kind.value, from, to, kind.highest, &hourOk);
            // One failed query makes the whole answer false, though the remaining records are
            // still filled in.
            answered = answered && rawOk && hourOk;
            const auto beats = [&kind](const HistoryDatabase::Point &a,
                                       const HistoryDatabase::Point &b) {
                return beaten(kind.highest, a.value, a.time, b.value, b.time);
            };
            // For a highest gust, 21.4 among the readings loses to 23.0 among the hours, and the
            // record is marked as an hour's. With equal values the earlier wins, and with equal
            // times too the hour does.
            if (raw && (!hour || beats(*raw, *hour)))
                row[period] = Record{raw->value, raw->time, false};
            else if (hour)
                row[period] = Record{hour->value, hour->time, true};
        }
        result.records << row;
    }
    // A caller that does not ask may pass null.
    if (ok)
        *ok = answered;
    return result;
}
