#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <limits>

// One set of current readings, in the units shown to the user: temperatures and
// dew point in degrees Celsius, humidities in whole percent, pressure in hPa and
// wind speeds in m/s. Records are handed out by a data source and deleted by the
// receiver once shown.
class AbstractLiveData : public QObject
{
    Q_OBJECT

public:
    // A whole number (a humidity) that the source did not give. A float it did
    // not give is NaN, a text or time it did not give is null.
    static constexpr int missingValue = std::numeric_limits<int>::min();

    AbstractLiveData();

    virtual float getIndoorTemperature() const = 0;
    virtual int getIndoorRelativeHumidity() const = 0;
    virtual float getTemperature() const = 0;
    virtual int getRelativeHumidity() const = 0;
    virtual float getDewPoint() const = 0;
    virtual float getWindChill() const = 0;
    virtual float getApparentTemperature() const = 0;
    virtual float getAbsolutePressure() const = 0;
    virtual float getAverageWindSpeed() const = 0;
    virtual float getGustWindSpeed() const = 0;
    // Ready-to-show text; the record does not interpret it.
    virtual QString getWindDirection() const = 0;
    // When the readings were taken, in local time.
    virtual QDateTime getTimestamp() const = 0;
    // False when the indoor getters carry no real readings.
    virtual bool indoorDataAvailable() const = 0;

    // The moment the readings were taken, by the client's clock, for what is
    // kept and judged (the history, the alerts): the time stamp where it is
    // one; a source whose time stamp is only a text to show (the web
    // interface's time of day, on the station's own clock) says better.
    virtual QDateTime readingTime() const;
};
