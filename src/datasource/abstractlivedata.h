#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <limits>
#include <optional>

#include "datasource/reading.h"
#include "common/coreexport.h"

// One set of current readings, in the units shown to the user: temperatures and
// dew point in degrees Celsius, humidities in whole percent, pressure in hPa and
// wind speeds in m/s. Records are handed out by a data source and deleted by the
// receiver once it took their reading(); the getters are views of that value.
class TARNWICK_CORE_EXPORT AbstractLiveData : public QObject
{
    Q_OBJECT

public:
    // A whole number (a humidity) that the source did not give. A float it did
    // not give is NaN, a text or time it did not give is null.
    static constexpr int missingValue = std::numeric_limits<int>::min();

    AbstractLiveData();
    explicit AbstractLiveData(const Reading &values);

    virtual float getIndoorTemperature() const;
    virtual int getIndoorRelativeHumidity() const;
    virtual float getTemperature() const;
    virtual int getRelativeHumidity() const;
    virtual float getDewPoint() const;
    virtual float getWindChill() const;
    virtual float getApparentTemperature() const;
    virtual float getAbsolutePressure() const;
    virtual float getAverageWindSpeed() const;
    virtual float getGustWindSpeed() const;
    // Ready-to-show text; the record does not interpret it.
    virtual QString getWindDirection() const;
    // When the readings were taken, in local time.
    virtual QDateTime getTimestamp() const;
    // False when the indoor getters carry no real readings.
    virtual bool indoorDataAvailable() const;

    // The moment the readings were taken, by the client's clock, for what is
    // kept and judged (the history, the alerts): the time stamp where it is
    // one; a source whose time stamp is only a text to show (the web
    // interface's time of day, on the station's own clock) says better.
    virtual QDateTime readingTime() const;

    // The readings as one value.
    const Reading &reading() const { return values; }

    // A value as the getters give it: NaN, or missingValue, where there is none.
    static float orMissing(std::optional<float> value);
    static int orMissing(std::optional<int> value);
    // A value as a Reading keeps it: none for NaN or missingValue.
    static std::optional<float> given(float value);
    static std::optional<int> given(int value);

protected:
    Reading values;
};
