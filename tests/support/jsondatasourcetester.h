#pragma once

#include "datasource/jsondatasource.h"

#include <QNetworkAccessManager>
#include <QTimer>

// Reaches into a JsonDataSource for its poll timer and its network manager, so
// that tests drive the polls instead of waiting 48 seconds for each.
class JsonDataSourceTester
{
public:
    explicit JsonDataSourceTester(JsonDataSource &source)
        : source(source)
    {}

    QTimer *pollTimer() const { return source.pollTimer.get(); }
    QNetworkAccessManager *networkManager() const { return source.networkManager.get(); }
    void poll() { source.liveDataPoll(); }

private:
    JsonDataSource &source;
};
