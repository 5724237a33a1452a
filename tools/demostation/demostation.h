#pragma once

#include <QDateTime>
#include <QObject>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

struct pg_conn;

// A weather station for trying the client without one: a throw-away PostgreSQL
// cluster with a version-2 weather database, a new plausible reading every few
// seconds, and the same reading served as live.json over HTTP. Everything lives
// in a temporary folder that goes when the station stops.
class DemoStation : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        QString stationCode = QStringLiteral("DEMO");
        int intervalSeconds = 3;
        // Minutes of the demo's day: the temperature curve runs through a whole
        // day in that time, crossing 0 °C on the way.
        double dayMinutes = 6;
        // Hours of the past to replay first, five minutes of them a reading,
        // five readings a second, before the readings come in real time.
        int pastHours = 0;
        QString readyFile; // KEY=VALUE lines once the station runs
    };

    explicit DemoStation(const Options &options);
    ~DemoStation() override;

    // Starts the cluster, the database and the web server; false, with a
    // message on standard error, when something fails.
    bool start();

private:
    struct Reading
    {
        QDateTime time;
        double temperature = 0, humidity = 0, dewPoint = 0, windChill = 0, apparent = 0;
        double pressure = 1013, averageWind = 0, gustWind = 0;
        int windDirection = 0;
        double indoorTemperature = 21, indoorHumidity = 45;
    };

    bool startCluster();
    bool createDatabase();
    bool runTool(const QString &tool, const QStringList &arguments);
    bool exec(const QString &sql);
    void writeReading();
    void nextReading();
    void serveLiveJson();
    QByteArray liveJson() const;

    Options options;
    QTemporaryDir folder;
    QString binDir;
    int databasePort = 0;
    bool clusterRunning = false;
    pg_conn *connection = nullptr;
    QTcpServer web;
    QTimer ticker;
    QRandomGenerator random{20261215};
    Reading reading;
    // How far the station's clock is behind while it replays the past.
    qint64 lagSeconds = 0;
};
