#pragma once

#include "datasource/abstractdatasource.h"

#include <QDateTime>
#include <QString>

// A data source driven by the test: publish() stores a set of readings and
// announces it, getLiveData() hands out a new record of the stored readings.
class TestDataSource : public AbstractDataSource
{
    Q_OBJECT

public:
    struct Readings
    {
        float temperature = 0;
        int relativeHumidity = 0;
        float indoorTemperature = 0;
        int indoorRelativeHumidity = 0;
        bool indoor = false;
        float dewPoint = 0;
        float windChill = 0;
        float apparentTemperature = 0;
        float absolutePressure = 0;
        float averageWindSpeed = 0;
        float gustWindSpeed = 0;
        QString windDirection;
        QDateTime timestamp;
    };

    explicit TestDataSource(QObject *parent = nullptr);

    AbstractLiveData *getLiveData() override;
    void publish(const Readings &readings);

    int recordsHandedOut = 0;

private:
    Readings current;
};
