#include <QtTest>

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#include "answeringkeyring.h"
#include "datasource/abstractlivedata.h"
#include "history/historystore.h"
#include "settings/settings.h"
#include "station/station.h"
#include "stationfixtures.h"
#include "testclock.h"
#include "testdatabase.h"
#include "testdatasource.h"
#include "testhttpserver.h"

namespace {
const char liveJson[]
    = R"({"temperature": 25.5, "relative_humidity": 40, "dew_point": 11.0, "wind_chill": 25.5,
         "apparent_temperature": 26.0, "absolute_pressure": 1012.0, "average_wind_speed": 1.0,
         "gust_wind_speed": 2.0, "wind_direction": "N", "time_stamp": "12:00:00", "age": 5})";
} // namespace

// A station with no window nor display: the core of the client alone, on a
// QCoreApplication, as a program without Qt GUI would run it. Readings come
// in and are kept, late data and a source's error are told, an alert is
// raised; a source changed while the keyring is slow leaves nothing of the
// old source under the new one.
class StationTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void readingsLateDataErrorsAlerts();
    void sourceChangedWhileTheKeyringIsSlow();

private:
    QString settingsFile;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<HistoryStore> history;
    int keyringPid = 0;
};

void StationTest::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("tarnwick-desktop"));
    QVERIFY2(!qobject_cast<QCoreApplication *>(QCoreApplication::instance())->inherits(
                 "QGuiApplication"),
             "the core runs without Qt GUI");
    keyringPid = qEnvironmentVariableIntValue("TARNWICK_FROZEN_KEYRING_PID");
    QVERIFY2(keyringPid > 0, "run through ctest, whose fixture starts the frozen keyring");
    const QString problem = TestDatabase::serverProblem();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // The settings file in the working directory, which the store takes when it exists.
    settingsFile = QDir::current().filePath(QStringLiteral("tarnwick-desktop.ini"));
    QFile::remove(settingsFile);
    QFile created(settingsFile);
    QVERIFY(created.open(QIODevice::WriteOnly));
    created.close();
    QCOMPARE(Settings::getInstance().fileName(), settingsFile);
}

void StationTest::init()
{
    QSettings(settingsFile, QSettings::IniFormat).clear();
    dir = std::make_unique<QTemporaryDir>();
    history = std::make_unique<HistoryStore>(HistoryStore::fileIn(dir->path()));
    QSignalSpy opened(history.get(), &HistoryStore::opened);
    history->open();
    QVERIFY(opened.count() == 1 || opened.wait(10000));
}

void StationTest::cleanup()
{
    history.reset();
    dir.reset();
}

void StationTest::readingsLateDataErrorsAlerts()
{
    TestClock clock(QDateTime(QDate::currentDate(), QTime(5, 12, 10)));
    {
        QSettings store(settingsFile, QSettings::IniFormat);
        store.setValue(QStringLiteral("SingleShot/first_run"), true);
        store.setValue(QStringLiteral("Alerts/frost_enabled"), true);
        store.setValue(QStringLiteral("Alerts/frost_below"), 0.0);
        store.setValue(QStringLiteral("Alerts/quiet_hours_enabled"), false);
    }
    Station station(Settings::getInstance().firstStation(), *history);
    QSignalSpy notices(&station, &Station::notice);
    QSignalSpy stored(history.get(), &HistoryStore::stored);
    auto *source = new TestDataSource;
    station.setDataSource(std::unique_ptr<AbstractDataSource>(source));

    TestDataSource::Readings mild;
    mild.temperature = 12.3f;
    mild.relativeHumidity = 80;
    mild.absolutePressure = 1013.2f;
    mild.timestamp = clock.now();
    source->publish(mild);
    QVERIFY(station.shownRecord());
    QVERIFY2(station.toolTip().startsWith(QStringLiteral("Temperature: 12.3°C")),
             qPrintable(station.toolTip()));
    QVERIFY(stored.count() == 1 || stored.wait(10000));
    QCOMPARE(history->readings(station.readingsSource(), 0, clock.now().toSecsSinceEpoch() + 1)
                 .size(),
             1);
    QCOMPARE(notices.count(), 0);

    // A minute without readings: told, the last reading kept under its age.
    clock.advance(60 * 1000);
    station.ld_timeout();
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.last().at(0).toString(), QStringLiteral("Live data is late"));
    QVERIFY2(station.toolTip().startsWith(
                 QStringLiteral("Live data is late (1 min)\nTemperature: 12.3°C")),
             qPrintable(station.toolTip()));

    // The source's error: one notice for the spell.
    station.networkError(QStringLiteral("Connection refused"));
    station.networkError(QStringLiteral("Connection refused"));
    QCOMPARE(notices.count(), 2);
    QCOMPARE(notices.last().at(0).toString(), QStringLiteral("Error"));
    QCOMPARE(notices.last().at(1).toString(), QStringLiteral("Connection refused"));

    // A frost: the alert.
    TestDataSource::Readings frost = mild;
    frost.temperature = -0.4f;
    frost.timestamp = clock.now();
    source->publish(frost);
    QCOMPARE(notices.count(), 3);
    QVERIFY2(notices.last().at(0).toString().startsWith(QStringLiteral("Frost")),
             qPrintable(notices.last().at(0).toString()));
}

// The first station is switched from a database to a web interface with a
// login while the keyring does not answer: the database's readings stop at
// once, and none of them lands under the web interface's name, shown or kept,
// however long the keyring takes.
void StationTest::sourceChangedWhileTheKeyringIsSlow()
{
    TestDatabase db(QStringLiteral("tarnwick_station"));
    QVERIFY2(db.lastError().isEmpty(), qPrintable(db.lastError()));
    QVERIFY(StationFixtures::loadV2Station(db));
    TestHttpServer server;
    server.serve("/data/roof/live.json", QByteArray(liveJson));
    {
        QSettings store(settingsFile, QSettings::IniFormat);
        StationFixtures::useStationOf(store, db);
    }

    Station station(Settings::getInstance().firstStation(), *history);
    QSignalSpy changed(&station, &Station::readingsChanged);
    {
        const AnsweringKeyring answering(keyringPid);
        station.connectDataSource();
        QTRY_VERIFY_WITH_TIMEOUT(station.shownRecord(), 15000);
    }
    const QString databaseSource = station.readingsSource();
    QCOMPARE(station.shownRecord()->getTemperature(), -3.25f);

    Settings &settings = Settings::getInstance();
    settings.setDataSourceType(Settings::DS_TYPE_WEB_INTERFACE);
    settings.setUrl(QStringLiteral("http://reader@127.0.0.1:%1/data/roof/").arg(server.port()));
    station.readSettings();
    station.showStartState();
    station.connectDataSource();
    const QString webSource = station.readingsSource();
    QVERIFY(webSource != databaseSource);

    // The station's database takes a new reading while the keyring is silent.
    changed.clear();
    QVERIFY(db.exec(QStringLiteral("UPDATE live_data SET temperature = 31.75 WHERE station_id = 1")));
    QTest::qWait(3000);
    QVERIFY(!station.shownRecord());
    QCOMPARE(changed.count(), 0);

    QSignalSpy stored(history.get(), &HistoryStore::stored);
    {
        const AnsweringKeyring answering(keyringPid);
        QTRY_VERIFY_WITH_TIMEOUT(station.shownRecord(), 15000);
        QCOMPARE(station.shownRecord()->getTemperature(), 25.5f);
        QVERIFY(stored.count() > 0 || stored.wait(10000));
    }
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QList<HistoryReading> kept = history->readings(webSource, 0, now + 3600);
    QVERIFY(!kept.isEmpty());
    for (const HistoryReading &reading : kept)
        QCOMPARE(reading.temperature, 25.5);
}

QTEST_GUILESS_MAIN(StationTest)
#include "tst_station.moc"
