#pragma once

#include "datasource/abstractlivedata.h"

// A live-data record of plain values, filled through its setters. The setters
// store what they are given, without range checks.
class LiveData : public AbstractLiveData
{
    Q_OBJECT

public:
    LiveData();

    float getIndoorTemperature() const override;
    int getIndoorRelativeHumidity() const override;
    float getTemperature() const override;
    int getRelativeHumidity() const override;
    float getDewPoint() const override;
    float getWindChill() const override;
    float getApparentTemperature() const override;
    float getAbsolutePressure() const override;
    float getAverageWindSpeed() const override;
    float getGustWindSpeed() const override;
    QString getWindDirection() const override;
    QDateTime getTimestamp() const override;
    bool indoorDataAvailable() const override;
    // The time stamp, unless a reading time was set.
    QDateTime readingTime() const override;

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
    void setIndoorDataAvailable(bool value);
    void setReadingTime(const QDateTime &value);

private:
    float indoorTemperature = 0;
    int indoorRelativeHumidity = 0;
    float temperature = 0;
    int relativeHumidity = 0;
    float dewPoint = 0;
    float windChill = 0;
    float apparentTemperature = 0;
    float absolutePressure = 0;
    float averageWindSpeed = 0;
    float gustWindSpeed = 0;
    QString windDirection;
    QDateTime timestamp;
    bool indoorData = false;
    QDateTime readingMoment;
};
