/*
 * Presents one stored Reading through getters that return plain values. Numeric fields pass
 * through orMissing, which turns an absent value into a marker, and given turns that marker back
 * into an absent value. Wind direction, time stamp and the indoor flag go out as stored.
 */
#include "abstractlivedata.h"

#include <cmath>

// Without a parent, no QObject tree deletes the record; that is left to its receiver.
AbstractLiveData::AbstractLiveData()
    : QObject(nullptr)
{}

AbstractLiveData::AbstractLiveData(const Reading &values)
    : QObject(nullptr)
    , values(values)
{}

float AbstractLiveData::orMissing(std::optional<float> value)
{
    return value.value_or(std::numeric_limits<float>::quiet_NaN());
}

int AbstractLiveData::orMissing(std::optional<int> value)
{
    return value.value_or(missingValue);
}

std::optional<float> AbstractLiveData::given(float value)
{
    // NaN is unequal even to itself, so this needs isnan where the int version can use ==.
    return std::isnan(value) ? std::nullopt : std::optional(value);
}

std::optional<int> AbstractLiveData::given(int value)
{
    // Only the lowest int means absent, so a humidity of 0 stays a real value: given(0) holds 0.
    return value == missingValue ? std::nullopt : std::optional(value);
}

float AbstractLiveData::getIndoorTemperature() const
{
    return orMissing(values.indoorTemperature);
}

int AbstractLiveData::getIndoorRelativeHumidity() const
{
    return orMissing(values.indoorRelativeHumidity);
}

float AbstractLiveData::getTemperature() const
{
    return orMissing(values.temperature);
}

int AbstractLiveData::getRelativeHumidity() const
{
    return orMissing(values.relativeHumidity);
}

float AbstractLiveData::getDewPoint() const
{
    return orMissing(values.dewPoint);
}

float AbstractLiveData::getWindChill() const
{
    return orMissing(values.windChill);
}

float AbstractLiveData::getApparentTemperature() const
{
    return orMissing(values.apparentTemperature);
}

float AbstractLiveData::getAbsolutePressure() const
{
    return orMissing(values.absolutePressure);
}

float AbstractLiveData::getAverageWindSpeed() const
{
    return orMissing(values.averageWindSpeed);
}

float AbstractLiveData::getGustWindSpeed() const
{
    return orMissing(values.gustWindSpeed);
}

QString AbstractLiveData::getWindDirection() const
{
    return values.windDirection;
}

QDateTime AbstractLiveData::getTimestamp() const
{
    return values.timestamp;
}

bool AbstractLiveData::indoorDataAvailable() const
{
    return values.indoorDataAvailable;
}

QDateTime AbstractLiveData::readingTime() const
{
    return values.readingTime();
}
