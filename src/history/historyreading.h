#pragma once

#include <QDateTime>
#include <QMetaType>

#include <optional>

struct Reading;

// One reading as the history keeps it: the station's time of the reading in
// seconds since the Unix epoch, and every value in the station's units
// (degrees Celsius, percent, hPa, m/s), NaN where the reading has none.
struct HistoryReading
{
    qint64 time = 0;
    double temperature = qQNaN();
    double humidity = qQNaN();
    double dewPoint = qQNaN();
    double apparentTemperature = qQNaN();
    double windChill = qQNaN();
    double pressure = qQNaN();
    double windSpeed = qQNaN();
    double gust = qQNaN();
    double indoorTemperature = qQNaN();
    double indoorHumidity = qQNaN();
    // Degrees the wind comes from, 0 for north; a station's compass point as
    // its degrees.
    double windDirection = qQNaN();

    // A record's values at its reading time; nothing where it has none. A
    // time of day alone (a web interface's without the document's age) is
    // taken on the day, and in the autumn's repeated hour at the time, that
    // puts it nearest to now.
    static std::optional<HistoryReading> from(const Reading &data, const QDateTime &now);
    // Whether a reading taken at time (a date and time of its own) can be
    // one: not a date parser's 1900 or before, nor more than a day ahead
    // of now (a station clock that runs fast is kept). Before 1970 is fine.
    static bool timeCanBeTrue(const QDateTime &time, const QDateTime &now);
};
Q_DECLARE_METATYPE(HistoryReading)
