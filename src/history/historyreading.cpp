#include "historyreading.h"

#include "datasource/abstractlivedata.h"
#include "history/winddirection.h"

#include <cstdlib>

namespace {
double percent(int value)
{
    return value == AbstractLiveData::missingValue ? qQNaN() : double(value);
}

// The web interface gives the time of day alone, on the parser's 1 January 1900.
constexpr int dateOfTimeAlone = 1900;
} // namespace

std::optional<HistoryReading> HistoryReading::from(const AbstractLiveData &data,
                                                   const QDateTime &now)
{
    QDateTime stamp = data.readingTime();
    if (!stamp.isValid())
        return std::nullopt;
    if (stamp.date().year() == dateOfTimeAlone) {
        stamp = QDateTime(now.date(), stamp.time());
        // In the hour the clocks go back, a time of day comes twice: the
        // one nearer to now, so that neither reading takes the other's place.
        const QDateTime again = stamp.addSecs(3600);
        if (again.date() == stamp.date() && again.time() == stamp.time()
            && std::abs(again.secsTo(now)) < std::abs(stamp.secsTo(now)))
            stamp = again;
        // Read just before midnight and received just after: yesterday's.
        if (stamp > now.addSecs(12 * 3600))
            stamp = stamp.addDays(-1);
        else if (stamp < now.addSecs(-12 * 3600))
            stamp = stamp.addDays(1);
    }
    HistoryReading reading;
    reading.time = stamp.toSecsSinceEpoch();
    reading.temperature = data.getTemperature();
    reading.humidity = percent(data.getRelativeHumidity());
    reading.dewPoint = data.getDewPoint();
    reading.apparentTemperature = data.getApparentTemperature();
    reading.windChill = data.getWindChill();
    reading.pressure = data.getAbsolutePressure();
    reading.windSpeed = data.getAverageWindSpeed();
    reading.gust = data.getGustWindSpeed();
    reading.windDirection = WindDirection::degreesOf(data.getWindDirection());
    if (data.indoorDataAvailable()) {
        reading.indoorTemperature = data.getIndoorTemperature();
        reading.indoorHumidity = percent(data.getIndoorRelativeHumidity());
    }
    return reading;
}
