#pragma once

#include <QList>

#include "history/historydatabase.h"
#include "history/historyreading.h"

// What a chart draws of a stretch of time: for each of its values, the low,
// mean and high in each of a fixed number of columns of equal time (one a
// pixel), whatever number of readings made them, so that a week of readings
// every second takes no more than a few hours of them. A reading that comes
// goes into its column; where it is later than the end, the columns move on.
class ChartData
{
public:
    struct Column
    {
        int count = 0;
        qint64 first = 0; // its first reading's time
        double low = qQNaN();
        double mean = qQNaN();
        double high = qQNaN();
    };

    ChartData() = default;
    // values: the history's values drawn, in order; the columns at least
    // leastSeconds wide.
    ChartData(qint64 from, qint64 to, int columns, const QList<HistoryDatabase::Value> &values,
              qint64 leastSeconds = 1);

    qint64 from() const { return start; }
    qint64 to() const { return start + width * qint64(columnCount); }
    int columns() const { return columnCount; }
    // Seconds of a column.
    qint64 columnSeconds() const { return width; }
    const QList<HistoryDatabase::Value> &values() const { return drawn; }
    // A value's columns, by its place in values().
    const QList<Column> &series(int index) const { return data[index]; }
    bool isEmpty() const;

    // What the history holds of the time, its stretches a column wide.
    void take(const QList<HistoryDatabase::Stretch> &stretches);
    // A reading that came; the columns move on where it is past the end.
    void add(const HistoryReading &reading);

    // How far apart two columns with readings may be for a line to join
    // them: more than ten minutes, or three times the readings' usual
    // interval where that is longer.
    qint64 maxGap() const;
    // Whether the columns hold many readings each (hourly summaries, long
    // stretches): drawn as a band from low to high with the mean.
    bool isBand() const;

private:
    qint64 start = 0;
    qint64 width = 1;
    int columnCount = 0;
    QList<HistoryDatabase::Value> drawn;
    QList<QList<Column>> data;
};
