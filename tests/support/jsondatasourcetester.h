#pragma once

#include "datasource/jsondatasource.h"

#include <QNetworkAccessManager>
#include <QTimer>

// Reaches into a JsonDataSource for its poll timer and its network manager, so
// that tests drive the polls instead of waiting 48 seconds for each, and hands
// it reply bodies without a server, so that a fuzz target reads thousands a second.
class JsonDataSourceTester
{
public:
    explicit JsonDataSourceTester(JsonDataSource &source)
        : source(source)
    {}

    QTimer *pollTimer() const { return source.pollTimer.get(); }
    QNetworkAccessManager *networkManager() const { return source.networkManager.get(); }
    void poll() { source.liveDataPoll(); }
    void receive(const QByteArray &body) { source.takeDocument(body); }

private:
    JsonDataSource &source;
};
