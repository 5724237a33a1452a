#include "historyreading.h"

#include <QList>

#include "datasource/reading.h"
#include "history/winddirection.h"

#include <cstdlib>

namespace {
template<typename T> double valueOf(std::optional<T> value)
{
    return value ? double(*value) : qQNaN();
}

// The year of a date parser's default date, and before: no reading's.
constexpr int lastImpossibleYear = 1900;
constexpr qint64 mostAheadSecs = 86400;

// The moments at which the local clock showed time on date: one, or two in
// the hour the clocks go back. A time the clocks skipped is taken on the
// clock as it was before the change.
QList<QDateTime> momentsAt(const QDate &date, const QTime &time)
{
    const QDateTime local(date, time);
    if (!local.isValid())
        return {QDateTime(date, time, Qt::OffsetFromUTC, date.startOfDay().offsetFromUtc())};
    QList<QDateTime> moments{local};
    // Which of two Qt makes depends on the system's conversions: both are looked at.
    for (const qint64 hour : {-3600, 3600}) {
        const QDateTime other = local.addSecs(hour);
        if (other.date() == date && other.time() == time)
            moments << other;
    }
    return moments;
}
} // namespace

bool HistoryReading::timeCanBeTrue(const QDateTime &time, const QDateTime &now)
{
    return time.isValid() && time.date().year() > lastImpossibleYear
           && now.secsTo(time) <= mostAheadSecs;
}

std::optional<HistoryReading> HistoryReading::from(const Reading &data, const QDateTime &now)
{
    QDateTime stamp = data.readingTime();
    if (!stamp.isValid())
        return std::nullopt;
    if (data.knownTime.isValid() || !data.timeOfDayOnly) {
        if (!timeCanBeTrue(stamp, now))
            return std::nullopt;
    } else {
        // The moment nearest to now at which the clock showed that time: read
        // just before midnight and received just after, yesterday's; in the
        // hour the clocks go back, the one of the two nearer to now, so that
        // neither reading takes the other's place.
        const QTime time = stamp.time();
        std::optional<QDateTime> nearest;
        for (int day = -1; day <= 1; ++day)
            for (const QDateTime &moment : momentsAt(now.date().addDays(day), time))
                if (!nearest || std::abs(moment.secsTo(now)) < std::abs(nearest->secsTo(now)))
                    nearest = moment;
        stamp = *nearest;
    }
    HistoryReading reading;
    reading.time = stamp.toSecsSinceEpoch();
    reading.temperature = valueOf(data.temperature);
    reading.humidity = valueOf(data.relativeHumidity);
    reading.dewPoint = valueOf(data.dewPoint);
    reading.apparentTemperature = valueOf(data.apparentTemperature);
    reading.windChill = valueOf(data.windChill);
    reading.pressure = valueOf(data.absolutePressure);
    reading.windSpeed = valueOf(data.averageWindSpeed);
    reading.gust = valueOf(data.gustWindSpeed);
    reading.windDirection = WindDirection::degreesOf(data.windDirection);
    if (data.indoorDataAvailable) {
        reading.indoorTemperature = valueOf(data.indoorTemperature);
        reading.indoorHumidity = valueOf(data.indoorRelativeHumidity);
    }
    return reading;
}
