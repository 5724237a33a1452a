#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <functional>

// A chart's measures, apart from its painting: the value axis in round steps,
// the time axis's ticks as the span asks (hours, days, months, years) and
// their labels, and which labels stand apart at the width there is.
class ChartScale
{
    Q_DECLARE_TR_FUNCTIONS(ChartScale)

public:
    struct Axis
    {
        double lowest = 0;
        double highest = 1;
        double step = 1;
    };
    // Steps of 1, 2 or 5 times a power of ten, about ticks of them.
    static Axis valueAxis(double low, double high, int ticks = 4);

    enum class TimeUnit { Hours, Days, Months, Years };
    static TimeUnit unitFor(qint64 span);
    // Whole local hours (every 1, 3 or 6; quarters of an hour for a span of
    // two hours or less), days, months or years between from and to.
    static QList<qint64> timeTicks(qint64 from, qint64 to);
    // A tick's label: the clock's time, the day ("12/15"), the month ("Dec"), the year.
    static QString tickLabel(qint64 time, TimeUnit unit,
                             const std::function<QString(qint64)> &clock);

    // Which of labels (their centres and widths, left to right, kept within
    // left and right) are shown: all where they stand apart by gap, otherwise
    // every second, third... of them, evenly.
    static QList<int> fitting(const QList<qreal> &centres, const QList<qreal> &widths, qreal left,
                              qreal right, qreal gap);
};
