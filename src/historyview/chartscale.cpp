#include "chartscale.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>

#include "history/historysummary.h"

ChartScale::Axis ChartScale::valueAxis(double low, double high, int ticks)
{
    if (!(low <= high) || !std::isfinite(low) || !std::isfinite(high)) {
        low = 0;
        high = 1;
    }
    // A flat line is given room around it, in proportion to its size: a
    // step below the values' precision would never move on from the lowest.
    const double size = std::max(std::abs(low), std::abs(high));
    if (high - low < std::max(1e-9, size * 1e-9)) {
        const double room = std::max(1.0, size * 1e-3);
        low -= room;
        high += room;
    }
    const double raw = (high - low) / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = 10.0 * power;
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= raw) {
            step = factor * power;
            break;
        }
    return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

ChartScale::TimeUnit ChartScale::unitFor(qint64 span)
{
    if (span <= 2 * 86400)
        return TimeUnit::Hours;
    if (span <= 62 * 86400)
        return TimeUnit::Days;
    if (span <= 3 * 366 * 86400)
        return TimeUnit::Months;
    return TimeUnit::Years;
}

QList<qint64> ChartScale::timeTicks(qint64 from, qint64 to)
{
    QList<qint64> ticks;
    const qint64 span = to - from;
    const TimeUnit unit = unitFor(span);
    // A short history ("All" on its first hours) still gets a few ticks.
    const int everyMinutes = span <= 2 * 3600    ? 15
                             : span <= 6 * 3600  ? 60
                             : span <= 86400 * 1.5 ? 180
                                                 : 360;
    const QDateTime start = QDateTime::fromSecsSinceEpoch(from).toLocalTime();
    if (unit == TimeUnit::Hours) {
        // The moments the clock shows a whole step, looked for every quarter
        // of an hour (all offsets from UTC are whole quarters): an hour the
        // clocks skip, or a change by half an hour, moves no other.
        constexpr qint64 quarter = 900;
        for (qint64 at = from - ((from % quarter) + quarter) % quarter; at <= to; at += quarter) {
            const QTime time = QDateTime::fromSecsSinceEpoch(at).time();
            if (at >= from && (time.hour() * 60 + time.minute()) % everyMinutes == 0)
                ticks << at;
        }
        return ticks;
    }
    // Days, months and years counted by the calendar, each from its first
    // moment on the clock: a midnight the clocks skip moves no other.
    QDate day = start.date();
    if (unit != TimeUnit::Days)
        day = QDate(day.year(), unit == TimeUnit::Years ? 1 : day.month(), 1);
    for (int guard = 0; day.isValid() && guard < 10000; ++guard) {
        const QDateTime tick = HistorySummary::dayStartOn(day, 0);
        if (tick.toSecsSinceEpoch() > to)
            break;
        // A day the clocks skipped whole starts with the next: one tick.
        if (tick.toSecsSinceEpoch() >= from
            && (ticks.isEmpty() || ticks.constLast() != tick.toSecsSinceEpoch()))
            ticks << tick.toSecsSinceEpoch();
        day = unit == TimeUnit::Days     ? day.addDays(1)
              : unit == TimeUnit::Months ? day.addMonths(1)
                                         : day.addYears(1);
    }
    return ticks;
}

QString ChartScale::tickLabel(qint64 time, TimeUnit unit,
                              const std::function<QString(qint64)> &clock)
{
    const QDateTime at = QDateTime::fromSecsSinceEpoch(time);
    // Month names as the language writes them.
    const QLocale language(tr("en", "the language of month names"));
    switch (unit) {
    case TimeUnit::Hours:
        return at.time() == QTime(0, 0) ? at.toString(tr("M/d")) : clock(time);
    case TimeUnit::Days:
        return at.toString(tr("M/d"));
    case TimeUnit::Months:
        return at.date().month() == 1 ? at.toString(QStringLiteral("yyyy"))
                                      : language.toString(at.date(), QStringLiteral("MMM"));
    case TimeUnit::Years:
        break;
    }
    return at.toString(QStringLiteral("yyyy"));
}

QList<int> ChartScale::fitting(const QList<qreal> &centres, const QList<qreal> &widths, qreal left,
                               qreal right, qreal gap)
{
    const int count = int(centres.size());
    for (int every = 1; every <= std::max(1, count); ++every) {
        QList<int> shown;
        qreal lastRight = -1e9;
        bool apart = true;
        for (int i = 0; i < count && apart; i += every) {
            const qreal start
                = std::clamp(centres[i] - widths[i] / 2.0, left, std::max(left, right - widths[i]));
            apart = shown.isEmpty() || start >= lastRight + gap;
            lastRight = start + widths[i];
            shown << i;
        }
        if (apart)
            return shown;
    }
    return {};
}
