#include "historysummary.h"

#include <cmath>

#include "history/historystore.h"
#include "history/pressuretendency.h"

namespace {
QString timeOf(const ReadingFormat &format, qint64 time)
{
    return format.time(QDateTime::fromSecsSinceEpoch(time));
}

// The stored extreme, or the current value where it goes beyond.
std::optional<HistoryDatabase::Point> beyond(std::optional<HistoryDatabase::Point> stored,
                                             qint64 time, double value, bool highest)
{
    if (std::isnan(value))
        return stored;
    if (!stored || (highest ? value > stored->value : value < stored->value))
        return HistoryDatabase::Point{time, value};
    return stored;
}
} // namespace

QDateTime HistorySummary::dayStart(const QDateTime &now, int dayStartHour)
{
    const QDateTime local = now.toLocalTime();
    QDate day = local.date();
    if (local.time() < QTime(dayStartHour, 0))
        day = day.addDays(-1);
    return dayStartOn(day, dayStartHour);
}

QDateTime HistorySummary::dayStartOn(const QDate &day, int dayStartHour)
{
    const QDateTime start(day, QTime(dayStartHour, 0));
    if (start.isValid()) {
        // Of an hour the clocks repeat, Qt may give the second pass; the day
        // starts with the first.
        for (const qint64 back : {3600, 1800}) {
            const QDateTime earlier = start.addSecs(-back);
            if (earlier.date() == day && earlier.time() == start.time())
                return earlier;
        }
        return start;
    }
    // Qt leaves a time in the gap invalid, and counting back from it fails:
    // the hour on the clock as it was before the change is when it jumped.
    const int before = QDateTime(day.addDays(-1), QTime(12, 0)).offsetFromUtc();
    return QDateTime(day, QTime(dayStartHour, 0), Qt::OffsetFromUTC, before).toLocalTime();
}

namespace {
// From whatever answers the history's questions: the store on the window's
// thread, or a file's connection on a reader's. off: the history is off for
// the run, so that no reading of 3 h before is its answer.
template<typename History>
HistorySummary summaryFrom(const History &store, bool off, const QString &source,
                           const HistoryReading &current, const QDateTime &now, int dayStartHour)
{
    HistorySummary summary;
    const qint64 from = HistorySummary::dayStart(now, dayStartHour).toSecsSinceEpoch();
    const qint64 to = std::max(now.toSecsSinceEpoch(), current.time);
    // Today's extremes from the file and the reading just shown; where the
    // file cannot answer, none: the reading alone would make one up.
    bool answered[3] = {};
    summary.high = store.extreme(source, "temperature", from, to, true, &answered[0]);
    summary.low = store.extreme(source, "temperature", from, to, false, &answered[1]);
    summary.gust = store.extreme(source, "gust", from, to, true, &answered[2]);
    if (!answered[0] || !answered[1] || !answered[2]) {
        summary.high = summary.low = summary.gust = std::nullopt;
    } else if (current.time >= from) {
        summary.high = beyond(summary.high, current.time, current.temperature, true);
        summary.low = beyond(summary.low, current.time, current.temperature, false);
        summary.gust = beyond(summary.gust, current.time, current.gust, true);
    }
    if (!std::isnan(current.pressure))
        if (const auto before = store.nearest(source, "pressure", current.time - 3 * 3600,
                                              HistorySummary::nearEnough,
                                              &summary.pressureAnswered))
            summary.pressureChange = current.pressure - before->value;
    // A history that is off has no reading of 3 h before: that is its answer.
    if (off)
        summary.pressureAnswered = true;
    if (!std::isnan(current.temperature))
        if (const auto before
            = store.nearest(source, "temperature", current.time - 3600,
                            HistorySummary::nearEnough))
            summary.temperatureChange = current.temperature - before->value;
    return summary;
}
} // namespace

HistorySummary HistorySummary::of(const HistoryStore &store, const QString &source,
                                  const HistoryReading &current, const QDateTime &now,
                                  int dayStartHour)
{
    return summaryFrom(store, store.isOff(), source, current, now, dayStartHour);
}

HistorySummary HistorySummary::of(const HistoryDatabase &file, const QString &source,
                                  const HistoryReading &current, const QDateTime &now,
                                  int dayStartHour)
{
    return summaryFrom(file, false, source, current, now, dayStartHour);
}

QString HistorySummary::extremesText(const ReadingFormat &format) const
{
    if (!high || !low)
        return QString();
    return tr("High %1 at %2, low %3 at %4")
        .arg(format.temperature(high->value), timeOf(format, high->time),
             format.temperature(low->value), timeOf(format, low->time));
}

QString HistorySummary::gustText(const ReadingFormat &format) const
{
    if (!gust)
        return QString();
    return tr("Highest gust %1 at %2")
        .arg(format.windSpeed(gust->value), timeOf(format, gust->time));
}

QString HistorySummary::tendencyText(const ReadingFormat &format) const
{
    if (!pressureChange)
        return QString();
    return tr("Pressure %1").arg(PressureTendency(*pressureChange).describe(format));
}

QString HistorySummary::trendText(const ReadingFormat &format) const
{
    if (!temperatureChange)
        return QString();
    // In words, as the change shows in the unit chosen, so that it reads as
    // a change and not as a temperature.
    using Quantity = ReadingFormat::Quantity;
    const double shown = format.inUnit(Quantity::Temperature, *temperatureChange)
                         - format.inUnit(Quantity::Temperature, 0.0);
    if (std::round(shown * 10.0) == 0.0)
        return tr("Temperature steady in the last hour");
    const QString size = format.withUnit(Quantity::Temperature, std::abs(shown));
    return shown > 0 ? tr("Temperature rose %1 in the last hour").arg(size)
                     : tr("Temperature fell %1 in the last hour").arg(size);
}
