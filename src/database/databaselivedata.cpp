/*
 * Translates a database row into the Reading that the base class is built from, all of it during
 * construction, so the object keeps no link to the record.
 */
#include "databaselivedata.h"

#include <cstring>

static_assert(live_data_missing == AbstractLiveData::missingValue,
              "a NULL humidity of the database reads as a missing value");

DatabaseLiveData::DatabaseLiveData(const live_data_record &record, QObject *parent)
    : AbstractLiveData(readingOf(record))
{
    // Set here because the base constructor is given only the reading.
    setParent(parent);
}

// Static, because it runs before the base class exists.
Reading DatabaseLiveData::readingOf(const live_data_record &record)
{
    Reading reading;
    reading.indoorDataAvailable = true;
    reading.indoorTemperature = given(record.indoor_temperature);
    reading.indoorRelativeHumidity = given(record.indoor_relative_humidity);
    reading.temperature = given(record.temperature);
    reading.relativeHumidity = given(record.relative_humidity);
    reading.dewPoint = given(record.dew_point);
    reading.windChill = given(record.wind_chill);
    reading.apparentTemperature = given(record.apparent_temperature);
    reading.absolutePressure = given(record.absolute_pressure);
    reading.averageWindSpeed = given(record.average_wind_speed);
    reading.gustWindSpeed = given(record.gust_wind_speed);
    if (!record.wind_direction_is_text) {
        // A number becomes its decimal digits: 270 gives "270".
        reading.windDirection = QString::number(record.wind_direction);
    } else {
        const char *text = record.wind_direction_text;
        // The length is bounded by the array, so text that fills it without a terminating zero is
        // not read past its end; "NNW" followed by a zero gives 3.
        reading.windDirection
            = QString::fromUtf8(text, qsizetype(strnlen(text, sizeof record.wind_direction_text)));
    }
    // Invalid (shown as missing) where the time lies beyond what QDateTime holds.
    if (record.download_time != live_data_missing_time)
        reading.timestamp = QDateTime::fromSecsSinceEpoch(record.download_time);
    return reading;
}
