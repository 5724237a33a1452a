#include "livedata.h"

LiveData::LiveData() = default;

float LiveData::getIndoorTemperature() const
{
    return indoorTemperature;
}
int LiveData::getIndoorRelativeHumidity() const
{
    return indoorRelativeHumidity;
}
float LiveData::getTemperature() const
{
    return temperature;
}
int LiveData::getRelativeHumidity() const
{
    return relativeHumidity;
}
float LiveData::getDewPoint() const
{
    return dewPoint;
}
float LiveData::getWindChill() const
{
    return windChill;
}
float LiveData::getApparentTemperature() const
{
    return apparentTemperature;
}
float LiveData::getAbsolutePressure() const
{
    return absolutePressure;
}
float LiveData::getAverageWindSpeed() const
{
    return averageWindSpeed;
}
float LiveData::getGustWindSpeed() const
{
    return gustWindSpeed;
}
QString LiveData::getWindDirection() const
{
    return windDirection;
}
QDateTime LiveData::getTimestamp() const
{
    return timestamp;
}
bool LiveData::indoorDataAvailable() const
{
    return indoorData;
}

void LiveData::setIndoorTemperature(float value)
{
    indoorTemperature = value;
}
void LiveData::setIndoorRelativeHumidity(int value)
{
    indoorRelativeHumidity = value;
}
void LiveData::setTemperature(float value)
{
    temperature = value;
}
void LiveData::setRelativeHumidity(int value)
{
    relativeHumidity = value;
}
void LiveData::setDewPoint(float value)
{
    dewPoint = value;
}
void LiveData::setWindChill(float value)
{
    windChill = value;
}
void LiveData::setApparentTemperature(float value)
{
    apparentTemperature = value;
}
void LiveData::setAbsolutePressure(float value)
{
    absolutePressure = value;
}
void LiveData::setAverageWindSpeed(float value)
{
    averageWindSpeed = value;
}
void LiveData::setGustWindSpeed(float value)
{
    gustWindSpeed = value;
}
void LiveData::setWindDirection(const QString &value)
{
    windDirection = value;
}
void LiveData::setTimestamp(const QDateTime &value)
{
    timestamp = value;
}
void LiveData::setIndoorDataAvailable(bool value)
{
    indoorData = value;
}

QDateTime LiveData::readingTime() const
{
    return readingMoment.isValid() ? readingMoment : timestamp;
}

void LiveData::setReadingTime(const QDateTime &value)
{
    readingMoment = value;
}
