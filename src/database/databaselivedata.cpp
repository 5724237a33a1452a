#include "databaselivedata.h"

#include <cstring>

static_assert(live_data_missing == AbstractLiveData::missingValue,
              "a NULL humidity of the database reads as a missing value");

DatabaseLiveData::DatabaseLiveData(const live_data_record &record, QObject *parent)
    : record(record)
{
    setParent(parent);
}

float DatabaseLiveData::getIndoorTemperature() const
{
    return record.indoor_temperature;
}

int DatabaseLiveData::getIndoorRelativeHumidity() const
{
    return record.indoor_relative_humidity;
}

float DatabaseLiveData::getTemperature() const
{
    return record.temperature;
}

int DatabaseLiveData::getRelativeHumidity() const
{
    return record.relative_humidity;
}

float DatabaseLiveData::getDewPoint() const
{
    return record.dew_point;
}

float DatabaseLiveData::getWindChill() const
{
    return record.wind_chill;
}

float DatabaseLiveData::getApparentTemperature() const
{
    return record.apparent_temperature;
}

float DatabaseLiveData::getAbsolutePressure() const
{
    return record.absolute_pressure;
}

float DatabaseLiveData::getAverageWindSpeed() const
{
    return record.average_wind_speed;
}

float DatabaseLiveData::getGustWindSpeed() const
{
    return record.gust_wind_speed;
}

QString DatabaseLiveData::getWindDirection() const
{
    if (!record.wind_direction_is_text)
        return QString::number(record.wind_direction);
    const char *text = record.wind_direction_text;
    return QString::fromUtf8(text, qsizetype(strnlen(text, sizeof record.wind_direction_text)));
}

QDateTime DatabaseLiveData::getTimestamp() const
{
    if (record.download_time == live_data_missing_time)
        return QDateTime();
    // Invalid (shown as missing) where the time lies beyond what QDateTime holds.
    return QDateTime::fromSecsSinceEpoch(record.download_time);
}

bool DatabaseLiveData::indoorDataAvailable() const
{
    return true;
}
