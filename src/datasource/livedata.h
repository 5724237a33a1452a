#pragma once

#include "datasource/abstractlivedata.h"
#include "common/coreexport.h"

// A live-data record of plain values, filled through its setters. The setters
// store what they are given, without range checks; a new record reads zeros.
class TARNWICK_CORE_EXPORT LiveData : public AbstractLiveData
{
    Q_OBJECT

public:
    LiveData();

    void setIndoorTemperature(float value);
    void setIndoorRelativeHumidity(int value);
    void setTemperature(float value);
    void setRelativeHumidity(int value);
    void setDewPoint(float value);
    void setWindChill(float value);
    void setApparentTemperature(float value);
    void setAbsolutePressure(float value);
    void setAverageWindSpeed(float value);
    void setGustWindSpeed(float value);
    void setWindDirection(const QString &value);
    void setTimestamp(const QDateTime &value);
    // The time stamp is a time of day alone, on no date of its own.
    void setTimeOfDayOnly(bool value);
    void setIndoorDataAvailable(bool value);
    // The moment for the history and the alerts, where it is not the time stamp.
    void setReadingTime(const QDateTime &value);
};
