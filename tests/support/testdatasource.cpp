/*
 * Feeds a test's readings to whatever listens: a published set replaces the stored one, and each
 * request copies that set field by field into a record of its own.
 */
#include "testdatasource.h"

#include "datasource/livedata.h"

TestDataSource::TestDataSource(QObject *parent)
    : AbstractDataSource(parent)
{}

AbstractLiveData *TestDataSource::getLiveData()
{
    // The source keeps no pointer to the record, so the caller has to delete it.
    auto *record = new LiveData;
    record->setTemperature(current.temperature);
    record->setRelativeHumidity(current.relativeHumidity);
    record->setIndoorTemperature(current.indoorTemperature);
    record->setIndoorRelativeHumidity(current.indoorRelativeHumidity);
    record->setIndoorDataAvailable(current.indoor);
    record->setDewPoint(current.dewPoint);
    record->setWindChill(current.windChill);
    record->setApparentTemperature(current.apparentTemperature);
    record->setAbsolutePressure(current.absolutePressure);
    record->setAverageWindSpeed(current.averageWindSpeed);
    record->setGustWindSpeed(current.gustWindSpeed);
    record->setWindDirection(current.windDirection);
    record->setTimestamp(current.timestamp);
    ++recordsHandedOut;
    return record;
}

void TestDataSource::publish(const Readings &readings)
{
    // Stored before the signal, as a directly connected slot may fetch the record at once.
    current = readings;
    emit liveDataRefreshed();
}
