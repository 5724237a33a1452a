/*
 * Condenses readings into equally wide time columns, one list of them for each drawn value. The
 * constructor settles start, width and number of columns; take() then fills whole columns from the
 * history, and add() merges single readings and slides the window on. Both find a column as (time
 * - start) / width, so start may only move together with the lists. A take() after add()
 * overwrites the columns it covers.
 */
#include "chartdata.h"

#include <algorithm>
#include <cmath>

#include "history/historysql.h"

namespace {
double value(const HistoryReading &reading, HistoryDatabase::Value which)
{
    // The enumerator is the index, so this order must match that of HistoryDatabase::Value.
    const double fields[]
        = {reading.temperature,         reading.humidity,  reading.dewPoint,
           reading.apparentTemperature, reading.windChill, reading.pressure,
           reading.windSpeed,           reading.gust,      reading.indoorTemperature,
           reading.indoorHumidity};
    return fields[which];
}

qint64 median(QList<qint64> list)
{
    if (list.isEmpty())
        return 0;
    // Of an even number the upper middle is taken: 60 and 120 give 120. The list is a copy, as
    // nth_element reorders it.
    const auto middle = list.begin() + list.size() / 2;
    std::nth_element(list.begin(), middle, list.end());
    return *middle;
}
} // namespace

ChartData::ChartData(qint64 from, qint64 to, int columns,
                     const QList<HistoryDatabase::Value> &values, qint64 leastSeconds)
    : start(from)
    , width(std::max<qint64>(std::max<qint64>(1, leastSeconds),
                             (to - from + columns - 1) / std::max(1, columns)))
    , columnCount(std::max(1, columns))
    , drawn(values)
{
    // Bands are whole hours from the start of an hour, so that the history
    // answers them from its hours' summaries: as many as the time then needs.
    if (width >= 3600) {
        // Thirty days (2592000 s) in 500 columns give 5184 s, rounded up to 7200 s; from a full
        // hour that takes 360 columns, not 500.
        width = (width + 3599) / 3600 * 3600;
        start = HistorySql::hourStart(from);
        columnCount = int(std::max<qint64>(1, (to - start + width - 1) / width));
    }
    for (qsizetype i = 0; i < values.size(); ++i)
        data << QList<Column>(columnCount);
}

bool ChartData::isEmpty() const
{
    for (const QList<Column> &each : data)
        for (const Column &column : each)
            if (column.count > 0)
                return false;
    return true;
}

void ChartData::take(const QList<HistoryDatabase::Stretch> &stretches)
{
    for (const HistoryDatabase::Stretch &stretch : stretches) {
        const qint64 index = (stretch.start - start) / width;
        if (index < 0 || index >= columnCount)
            continue;
        for (qsizetype i = 0; i < drawn.size(); ++i) {
            Column &column = data[i][index];
            const HistoryDatabase::Value which = drawn[i];
            // A NaN mean is a stretch without this value; its column stays as it was.
            if (std::isnan(stretch.mean[which]))
                continue;
            // Replaces the column rather than merging, so of two stretches falling into one column
            // the later in the list would win.
            column = {stretch.count, stretch.first, stretch.low[which], stretch.mean[which],
                      stretch.high[which]};
        }
    }
}

void ChartData::add(const HistoryReading &reading)
{
    if (reading.time < start)
        return;
    // Later than the end: the columns move on by as many as it takes.
    if (reading.time >= to()) {
        // With 60 s columns ending at 6000, a reading at 6130 gives 130 / 60 + 1 = 3: the end
        // moves to 6180 and the reading falls into the last column.
        const qint64 past = (reading.time - to()) / width + 1;
        // No more columns can go than there are, but start still moves by the whole of past, so a
        // long jump leaves an empty window at the right time.
        const qint64 shift = std::min<qint64>(past, columnCount);
        for (QList<Column> &each : data) {
            each.remove(0, shift);
            each.resize(columnCount);
        }
        start += past * width;
    }
    const qint64 index = (reading.time - start) / width;
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        const double v = value(reading, drawn[i]);
        if (std::isnan(v))
            continue;
        Column &column = data[i][index];
        if (column.count == 0 || std::isnan(column.mean)) {
            column = {1, reading.time, v, v, v};
            continue;
        }
        column.low = std::min(column.low, v);
        column.high = std::max(column.high, v);
        // The mean is weighted by the count before it is raised: 10 from four readings and a new
        // 15 give 55 / 5 = 11.
        column.mean = (column.mean * column.count + v) / (column.count + 1);
        ++column.count;
    }
}

qint64 ChartData::maxGap() const
{
    constexpr qint64 shortestGap = 10 * 60;
    // The usual interval: from columns of several readings their width
    // divided among them; where most hold one or none, the distance between
    // columns with readings.
    QList<qint64> shares, distances;
    for (const QList<Column> &each : data) {
        qint64 last = -1;
        for (int index = 0; index < columnCount; ++index) {
            if (each[index].count == 0)
                continue;
            if (each[index].count > 1)
                shares << width / each[index].count;
            if (last >= 0)
                distances << (index - last) * width;
            last = index;
        }
        // The first value with anything to measure decides; one with no readings, or a single one,
        // leaves it to the next.
        if (!shares.isEmpty() || !distances.isEmpty())
            break;
    }
    // Readings every 30 minutes in 600 s columns give distances of 1800 s and no shares, so the
    // gap becomes 5400 s.
    const qint64 usual = shares.size() > distances.size() / 2 ? median(shares) : median(distances);
    return std::max(shortestGap, std::max(3 * usual, width));
}

bool ChartData::isBand() const
{
    return width >= 3600;
}
