#pragma once

#include "database/dbmodule.h"
#include "datasource/abstractlivedata.h"

// A live-data record read from one row of the weather database. Its indoor data
// are always available.
class DatabaseLiveData : public AbstractLiveData
{
    Q_OBJECT

public:
    explicit DatabaseLiveData(const live_data_record &record, QObject *parent = nullptr);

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
    // The text of a version-1 database, or the number of later ones as text.
    QString getWindDirection() const override;
    QDateTime getTimestamp() const override;
    bool indoorDataAvailable() const override;

private:
    live_data_record record;
};
