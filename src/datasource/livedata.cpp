/*
 * Fills the values of a live-data record one at a time. The numeric setters pass what they get
 * through given() on its way into values, while the wind direction, the times and the flags are
 * stored as they come.
 */
#include "livedata.h"

LiveData::LiveData()
{
    // The readings are optionals and would start out empty, which means not given; setting each to
    // zero makes an untouched record read zeros instead. The times stay invalid and the wind
    // direction stays empty.
    for (std::optional<float> *value :
         {&values.indoorTemperature, &values.temperature, &values.dewPoint, &values.windChill,
          &values.apparentTemperature, &values.absolutePressure, &values.averageWindSpeed,
          &values.gustWindSpeed})
        *value = 0.0f;
    values.relativeHumidity = 0;
    values.indoorRelativeHumidity = 0;
}

void LiveData::setIndoorTemperature(float value)
{
    values.indoorTemperature = given(value);
}

void LiveData::setIndoorRelativeHumidity(int value)
{
    values.indoorRelativeHumidity = given(value);
}

void LiveData::setTemperature(float value)
{
    values.temperature = given(value);
}

void LiveData::setRelativeHumidity(int value)
{
    values.relativeHumidity = given(value);
}

void LiveData::setDewPoint(float value)
{
    values.dewPoint = given(value);
}

void LiveData::setWindChill(float value)
{
    values.windChill = given(value);
}

void LiveData::setApparentTemperature(float value)
{
    values.apparentTemperature = given(value);
}

void LiveData::setAbsolutePressure(float value)
{
    values.absolutePressure = given(value);
}

void LiveData::setAverageWindSpeed(float value)
{
    values.averageWindSpeed = given(value);
}

void LiveData::setGustWindSpeed(float value)
{
    values.gustWindSpeed = given(value);
}

void LiveData::setWindDirection(const QString &value)
{
    values.windDirection = value;
}

void LiveData::setTimestamp(const QDateTime &value)
{
    values.timestamp = value;
}

void LiveData::setTimeOfDayOnly(bool value)
{
    values.timeOfDayOnly = value;
}

void LiveData::setIndoorDataAvailable(bool value)
{
    values.indoorDataAvailable = value;
}

// Goes into knownTime, which Reading::readingTime() prefers to the time stamp; an invalid value
// leaves the time stamp in force.
void LiveData::setReadingTime(const QDateTime &value)
{
    values.knownTime = value;
}
