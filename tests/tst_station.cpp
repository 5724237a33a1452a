#include <QtTest>

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#include "answeringkeyring.h"
#include "datasource/abstractlivedata.h"
#include "history/historystore.h"
#include "outputcapture.h"
#include "settings/settings.h"
#include "station/station.h"
#include "station/stationlist.h"
#include "stationfixtures.h"
#include "summarywait.h"
#include "testclock.h"
#include "testdatabase.h"
#include "testdatasource.h"
#include "testhttpserver.h"

namespace {
const char liveJson[]
    = R"({"temperature": 25.5, "relative_humidity": 40, "dew_point": 11.0, "wind_chill": 25.5,
         "apparent_temperature": 26.0, "absolute_pressure": 1012.0, "average_wind_speed": 1.0,
         "gust_wind_speed": 2.0, "wind_direction": "N", "time_stamp": "12:00:00", "age": 5})";
// A further station on a web interface, as the settings list it.
StationSettings webStation(const QString &url, const QString &title)
{
    StationSettings station;
    station.type = StationSettings::WebInterface;
    station.url = url;
    station.title = title;
    return station;
}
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
    void settingsAppliedToTheList();
    void noticesAtStartNameTheStation_data();
    void noticesAtStartNameTheStation();
    void removedWhileTheKeyringIsSlow();
    void noticesOfOneCause_data();
    void noticesOfOneCause();
    void frozenKeyringIsOneNotice();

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
    QVERIFY2(!qobject_cast<QCoreApplication *>(QCoreApplication::instance())
                  ->inherits("QGuiApplication"),
             "the core runs without Qt GUI");
#ifndef Q_OS_WIN
    keyringPid = qEnvironmentVariableIntValue("TARNWICK_FROZEN_KEYRING_PID");
    QVERIFY2(keyringPid > 0, "run through ctest, whose fixture starts the frozen keyring");
#endif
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
    // The client's core keeps its history beside the settings file.
    QFile::remove(HistoryStore::fileIn(QDir::currentPath()));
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
    QCOMPARE(
        history->readings(station.readingsSource(), 0, clock.now().toSecsSinceEpoch() + 1).size(),
        1);
    QCOMPARE(notices.count(), 0);

    // A minute without readings: told, the last reading kept under its age.
    clock.advance(60 * 1000);
    station.ld_timeout();
    QCOMPARE(notices.count(), 1);
    const auto told = [&notices](int i) {
        return notices.at(i).at(0).value<StationNotice>();
    };
    QCOMPARE(told(0).kind, StationNotice::Kind::LateData);
    QCOMPARE(told(0).title, QStringLiteral("Live data is late"));
    QCOMPARE(told(0).lateMinutes, 1u);
    QVERIFY2(station.toolTip().startsWith(
                 QStringLiteral("Live data is late (1 min)\nTemperature: 12.3°C")),
             qPrintable(station.toolTip()));

    // The source's error: one notice for the spell.
    station.networkError(QStringLiteral("Connection refused"));
    station.networkError(QStringLiteral("Connection refused"));
    QCOMPARE(notices.count(), 2);
    QCOMPARE(told(1).kind, StationNotice::Kind::Fault);
    QCOMPARE(told(1).title, QStringLiteral("Error"));
    QCOMPARE(told(1).message, QStringLiteral("Connection refused"));

    // A frost: readings again, said once, and the alert.
    TestDataSource::Readings frost = mild;
    frost.temperature = -0.4f;
    frost.timestamp = clock.now();
    source->publish(frost);
    // The alert once the history has summed up the day.
    QTRY_COMPARE(notices.count(), 4);
    QCOMPARE(told(2).kind, StationNotice::Kind::Recovery);
    QCOMPARE(told(3).kind, StationNotice::Kind::Alert);
    QVERIFY2(told(3).title.startsWith(QStringLiteral("Frost")), qPrintable(told(3).title));
    frost.timestamp = clock.now().addSecs(60);
    QVERIFY(publishedAndSummarised(*history, [&] { source->publish(frost); }));
    QCOMPARE(notices.count(), 4);
}

// The first station is switched from a database to a web interface with a
// login while the keyring does not answer: the database's readings stop at
// once, and none of them lands under the web interface's name, shown or kept,
// however long the keyring takes.
void StationTest::sourceChangedWhileTheKeyringIsSlow()
{
#ifdef Q_OS_WIN
    QSKIP("Windows' credential store answers at once: it has no keyring that waits on an "
          "unlock prompt");
#endif
    TestDatabase db(QStringLiteral("tarnwick_station"));
    QVERIFY2(db.lastError().isEmpty(), qPrintable(db.lastError()));
    QVERIFY(StationFixtures::loadV2Station(db));
    TestHttpServer server;
    server.serve("/data/roof/live.json", QByteArray(liveJson));
    {
        QSettings store(settingsFile, QSettings::IniFormat);
        StationFixtures::useStationOf(store, db);
    }

    // The client's core as it runs, recording into the history beside the settings.
    StationList stations;
    QSignalSpy opened(&stations.history(), &HistoryStore::opened);
    {
        const AnsweringKeyring answering(keyringPid);
        stations.start();
        QVERIFY(opened.wait(10000));
        QTRY_VERIFY_WITH_TIMEOUT(stations.stations().value(0)->shownRecord(), 15000);
    }
    Station &station = *stations.stations().value(0);
    QSignalSpy changed(&station, &Station::readingsChanged);
    const QString databaseSource = station.readingsSource();
    QCOMPARE(station.shownRecord()->temperature.value_or(0), -3.25f);

    Settings &settings = Settings::getInstance();
    settings.setDataSourceType(Settings::DS_TYPE_WEB_INTERFACE);
    settings.setUrl(QStringLiteral("http://reader@127.0.0.1:%1/data/roof/").arg(server.port()));
    stations.applySettings();
    QCOMPARE(stations.stations().value(0), &station);
    const QString webSource = station.readingsSource();
    QVERIFY(webSource != databaseSource);
    // The old station's reading is no longer shown under the new one's name.
    QVERIFY(!station.shownRecord());

    // The station's database takes a new reading while the keyring is silent.
    changed.clear();
    QVERIFY(
        db.exec(QStringLiteral("UPDATE live_data SET temperature = 31.75 WHERE station_id = 1")));
    QTest::qWait(3000);
    QVERIFY(!station.shownRecord());
    QCOMPARE(changed.count(), 0);

    QSignalSpy stored(&stations.history(), &HistoryStore::stored);
    {
        const AnsweringKeyring answering(keyringPid);
        QTRY_VERIFY_WITH_TIMEOUT(station.shownRecord(), 15000);
        QCOMPARE(station.shownRecord()->temperature.value_or(0), 25.5f);
        QVERIFY(stored.count() > 0 || stored.wait(10000));
    }
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QList<HistoryReading> kept = stations.history().readings(webSource, 0, now + 3600);
    QVERIFY(!kept.isEmpty());
    for (const HistoryReading &reading : kept)
        QCOMPARE(reading.temperature, 25.5);
}

// Settings accepted anew: the stations still listed stay (the one whose
// source changed shows nothing of the old one), the removed one goes after
// its views are told, an added one is made in its place; each station's
// notices are handed on with it, the history's with the station listed first.
void StationTest::settingsAppliedToTheList()
{
    TestHttpServer server;
    const QString base = server.baseUrl();
    Settings &settings = Settings::getInstance();
    settings.setDataSourceType(Settings::DS_TYPE_WEB_INTERFACE);
    settings.setUrl(base + QStringLiteral("/quiet/home/"));
    const auto listed = [&](const QString &path, const QString &title) {
        return webStation(base + path, title);
    };
    settings.setStations({listed(QStringLiteral("/quiet/a/"), QStringLiteral("Allotment")),
                          listed(QStringLiteral("/quiet/b/"), QStringLiteral("Roof"))});

    StationList stations;
    QSignalSpy added(&stations, &StationList::stationAdded);
    QSignalSpy removed(&stations, &StationList::stationRemoved);
    QSignalSpy notices(&stations, &StationList::notice);
    stations.start();
    QCOMPARE(added.count(), 3);
    const QList<Station *> before = stations.stations();
    QCOMPARE(before.size(), 3);
    QCOMPARE(before[1]->shownName(), QStringLiteral("Allotment"));

    // A reading of the allotment, then its address changes; the roof goes,
    // a shed comes.
    auto *source = new TestDataSource;
    before[1]->setDataSource(std::unique_ptr<AbstractDataSource>(source));
    TestDataSource::Readings mild;
    mild.temperature = 12.3f;
    mild.timestamp = QDateTime::currentDateTime();
    source->publish(mild);
    QVERIFY(before[1]->shownRecord());
    // Its source fails: the spell's one notice.
    before[1]->networkError(QStringLiteral("Connection refused"));
    before[1]->networkError(QStringLiteral("Connection refused"));
    stations.tellWaitingNotices();
    QCOMPARE(notices.count(), 1);
    QList<StationSettings> now = settings.stations();
    now[0].url = base + QStringLiteral("/quiet/a2/");
    now.removeAt(1);
    now << listed(QStringLiteral("/quiet/shed/"), QStringLiteral("Shed"));
    settings.setStations(now);
    QPointer<Station> roof = before[2];
    added.clear();
    stations.applySettings();
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed[0][0].value<Station *>(), before[2]);
    QVERIFY(roof.isNull());
    QCOMPARE(added.count(), 1);
    const QList<Station *> after = stations.stations();
    QCOMPARE(after.size(), 3);
    QCOMPARE(after[0], before[0]);
    QCOMPARE(after[1], before[1]);
    QCOMPARE(after[2], added[0][0].value<Station *>());
    QCOMPARE(after[2]->shownName(), QStringLiteral("Shed"));
    QVERIFY(!after[1]->shownRecord());
    QCOMPARE(after[1]->readingsSource(),
             QStringLiteral("web ") + base + QStringLiteral("/quiet/a2/"));

    // Notices: each with its station; the history's with the station listed first.
    // The new address's first error is news, whatever the old one's said.
    notices.clear();
    after[2]->networkError(QStringLiteral("Connection refused"));
    after[1]->networkError(QStringLiteral("Host not found"));
    stations.tellWaitingNotices();
    QCOMPARE(notices.count(), 2);
    QCOMPARE(notices[0][0].value<Station *>(), after[2]);
    QCOMPARE(notices[0][1].toString(), QStringLiteral("Error at Shed"));
    QCOMPARE(notices[1][0].value<Station *>(), after[1]);
    QCOMPARE(notices[1][2].toString(), QStringLiteral("Host not found"));
    emit stations.history().problem(QStringLiteral("The disk is full"));
    QCOMPARE(notices.count(), 3);
    QCOMPARE(notices[2][0].value<Station *>(), after[0]);
    QCOMPARE(notices[2][1].toString(), QStringLiteral("History"));

    // A station listed before one kept (a settings file edited meanwhile)
    // stands where the settings list it.
    now = settings.stations();
    now.prepend(listed(QStringLiteral("/quiet/gate/"), QStringLiteral("Gate")));
    settings.setStations(now);
    added.clear();
    stations.applySettings();
    QCOMPARE(added.count(), 1);
    QCOMPARE(stations.stations(),
             QList<Station *>({after[0], added[0][0].value<Station *>(), after[1], after[2]}));
    notices.clear();
    stations.stations().at(1)->networkError(QStringLiteral("Connection timed out"));
    stations.tellWaitingNotices();
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices[0][1].toString(), QStringLiteral("Error at Gate"));
}

void StationTest::noticesAtStartNameTheStation_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("message");
    QTest::newRow("not an address") << int(StationSettings::WebInterface) << "ftp://x/"
                                    << "The address must begin with http:// or https://";
    QTest::newRow("no address") << int(StationSettings::WebInterface) << ""
                                << "";
    QTest::newRow("no station code") << int(StationSettings::Database) << ""
                                     << "No station code is set for this database. Complete it "
                                        "in the settings.";
}

// A further station whose settings cannot work (written by hand) says so
// from the first moment, under its own name.
void StationTest::noticesAtStartNameTheStation()
{
    QFETCH(int, type);
    QFETCH(QString, url);
    QFETCH(QString, message);
    TestHttpServer server;
    server.fallback.answer = false;
    Settings &settings = Settings::getInstance();
    settings.setDataSourceType(Settings::DS_TYPE_WEB_INTERFACE);
    settings.setUrl(server.baseUrl() + QStringLiteral("/quiet/home/"));
    StationSettings shed;
    shed.type = StationSettings::Type(type);
    shed.url = url;
    shed.title = QStringLiteral("Shed");
    settings.setStations({shed});

    StationList stations;
    QSignalSpy notices(&stations, &StationList::notice);
    stations.start();
    stations.tellWaitingNotices();
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices[0][0].value<Station *>(), stations.stations().value(1));
    QCOMPARE(notices[0][1].toString(), QStringLiteral("Error at Shed"));
    const QString said = notices[0][2].toString();
    QVERIFY2(said.contains(message), qPrintable(said));
    QVERIFY2(!said.contains(QLatin1String("..")), qPrintable(said));
}

// A further station removed in the settings while the keyring has not yet
// given its password: the answer that comes later finds nothing to build,
// and the station kept goes on as before.
void StationTest::removedWhileTheKeyringIsSlow()
{
#ifdef Q_OS_WIN
    QSKIP("Windows' credential store answers at once: it has no keyring that waits on an "
          "unlock prompt");
#endif
    TestHttpServer server;
    server.serve("/data/roof/live.json", QByteArray(liveJson));
    server.serve("/data/home/live.json", QByteArray(liveJson));
    Settings &settings = Settings::getInstance();
    settings.setDataSourceType(Settings::DS_TYPE_WEB_INTERFACE);
    settings.setUrl(QStringLiteral("http://reader@127.0.0.1:%1/data/home/").arg(server.port()));
    settings.setStations(
        {webStation(QStringLiteral("http://reader@127.0.0.1:%1/data/roof/").arg(server.port()),
                    QStringLiteral("Roof"))});

    StationList stations;
    stations.start();
    QCOMPARE(stations.stations().size(), 2);
    QPointer<Station> removed = stations.stations().at(1);
    QSignalSpy notices(&stations, &StationList::notice);
    settings.setStations({});
    stations.applySettings();
    QVERIFY(removed.isNull());
    QCOMPARE(stations.stations().size(), 1);
    const auto asked = [&server](const QByteArray &path) {
        return std::count_if(server.requests.cbegin(), server.requests.cend(),
                             [&path](const auto &request) { return request.path == path; });
    };
    {
        // The station kept asks the keyring as well: its source asks the
        // server once the keyring answered them both.
        const AnsweringKeyring answering(keyringPid);
        QTRY_VERIFY_WITH_TIMEOUT(asked("/data/home/live.json") > 0, 15000);
        QCoreApplication::processEvents();
    }
    QCOMPARE(asked("/data/roof/live.json"), 0);
    QCOMPARE(notices.count(), 0);
}

void StationTest::noticesOfOneCause_data()
{
    // Events: "G:x" the garden's source fails with the words x (A the
    // allotment's, R the roof's); "G+" a reading of the garden; "late" a
    // minute and a half without readings, by every station's tick; "G!" the
    // garden's server refuses to announce readings; "later" the time that
    // notices wait for others of their cause; "alone" OK in the settings
    // without the further stations (last).
    QTest::addColumn<QStringList>("events");
    // "title: message", late data as "late N", readings not announced as "unannounced"
    QTest::addColumn<QStringList>("notices");
    const QString back = QStringLiteral("Readings arrive again.");
    QTest::newRow("one server down for all, and back")
        << QStringList{"G:refused", "A:refused", "R:refused", "later", "G+", "A+", "R+"}
        << QStringList{"Error at Garden, Allotment and Roof: refused",
                       "Live data is back at Garden, Allotment and Roof: " + back};
    QTest::newRow("two causes") << QStringList{"G:refused", "R:timed out", "A:refused", "later"}
                                << QStringList{"Error at Garden and Allotment: refused",
                                               "Error at Roof: timed out"};
    QTest::newRow("a station joins a fault told")
        << QStringList{"G:refused", "later", "A:refused", "later", "A+", "G+"}
        << QStringList{"Error at Garden: refused",
                       "Live data is back at Garden and Allotment: " + back};
    QTest::newRow("back before anyone was told")
        << QStringList{"G:refused", "G+", "later"} << QStringList{};
    QTest::newRow("back one by one")
        << QStringList{"G:refused", "A:refused", "later", "A+", "later", "G+"}
        << QStringList{"Error at Garden and Allotment: refused",
                       "Live data is back at Allotment: " + back,
                       "Live data is back at Garden: " + back};
    QTest::newRow("late together")
        << QStringList{"late", "later"}
        << QStringList{"Live data is late at Garden, Allotment and Roof: "
                       "late 1"};
    QTest::newRow("the fault's words again after recovery")
        << QStringList{"G:refused", "later", "G+", "A:refused", "later"}
        << QStringList{"Error at Garden: refused", "Live data is back at Garden: " + back,
                       "Error at Allotment: refused"};
    QTest::newRow("failing again while its recovery waits")
        << QStringList{"G:refused", "A:refused", "later", "A+", "A:refused",
                       "later",     "G+",        "later", "A+"}
        << QStringList{"Error at Garden and Allotment: refused",
                       "Live data is back at Garden: " + back,
                       "Live data is back at Allotment: " + back};
    QTest::newRow("readings back on servers that do not announce them")
        << QStringList{"G:refused", "A:refused", "later", "G!", "A!", "G+", "A+", "later"}
        << QStringList{"Error at Garden and Allotment: refused",
                       "Live data is back at Garden and Allotment: " + back,
                       "Database at Garden and Allotment: unannounced"};
    QTest::newRow("the others removed while a fault waits")
        << QStringList{"G:refused", "A:refused", "alone"} << QStringList{"Error: refused"};
}

// Notices of one cause from several stations are said once, naming them in
// their order; what waits for the others is told after a while, and a
// recovery as soon as every station told of is back.
void StationTest::noticesOfOneCause()
{
    QFETCH(QStringList, events);
    QFETCH(QStringList, notices);
    TestHttpServer server;
    server.fallback.answer = false;
    Settings &settings = Settings::getInstance();
    settings.setDataSourceType(Settings::DS_TYPE_WEB_INTERFACE);
    settings.setUrl(server.baseUrl() + QStringLiteral("/quiet/garden/"));
    settings.setStations(
        {webStation(server.baseUrl() + QStringLiteral("/quiet/a/"), QStringLiteral("Allotment")),
         webStation(server.baseUrl() + QStringLiteral("/quiet/r/"), QStringLiteral("Roof"))});

    TestClock clock;
    StationList stations;
    stations.start();
    const QList<Station *> listed = stations.stations();
    QCOMPARE(listed.value(0) ? listed[0]->shownName() : QString(), QStringLiteral("garden"));
    listed[0]->setShownName(QStringLiteral("Garden"));
    QList<TestDataSource *> sources;
    float temperature = 10;
    const auto publish = [&](int station) {
        TestDataSource::Readings reading;
        reading.temperature = temperature++;
        reading.timestamp = clock.now();
        sources[station]->publish(reading);
    };
    for (int i = 0; i < listed.size(); ++i) {
        sources << new TestDataSource;
        listed[i]->setDataSource(std::unique_ptr<AbstractDataSource>(sources[i]));
        publish(i);
    }
    QStringList told;
    connect(&stations, &StationList::notice, this,
            [&told](Station *, const QString &title, const QString &message) {
                const QRegularExpression late(QStringLiteral("in over (\\d+) minute"));
                const QRegularExpressionMatch match = late.match(message);
                told << title + QStringLiteral(": ")
                            + (match.hasMatch() ? QStringLiteral("late ") + match.captured(1)
                               : message.contains(QLatin1String("does not announce"))
                                   ? QStringLiteral("unannounced")
                                   : message);
            });
    // Removed from the settings before anything waits: the keyring, asked to
    // forget their passwords, answers while the test waits for nothing.
    if (events.contains(QStringLiteral("alone"))) {
        const AnsweringKeyring answering(keyringPid);
        settings.setStations({});
    }
    const QString letters = QStringLiteral("GAR");
    for (const QString &event : std::as_const(events)) {
        if (event == QLatin1String("later")) {
            stations.tellWaitingNotices();
        } else if (event == QLatin1String("alone")) {
            stations.applySettings();
        } else if (event == QLatin1String("late")) {
            clock.advance(90 * 1000);
            for (Station *station : listed)
                station->ld_timeout();
        } else if (event.endsWith(QLatin1Char('+'))) {
            publish(int(letters.indexOf(event.at(0))));
        } else if (event.endsWith(QLatin1Char('!'))) {
            listed[letters.indexOf(event.at(0))]->notifications_refused(
                QStringLiteral("cannot execute LISTEN during recovery"));
        } else {
            listed[letters.indexOf(event.at(0))]->networkError(event.mid(2));
        }
    }
    QCOMPARE(told, notices);
}

// Three stations whose logins wait for a keyring that does not answer: one
// notice for them all, however often each asks again.
void StationTest::frozenKeyringIsOneNotice()
{
#ifdef Q_OS_WIN
    QSKIP("Windows' credential store answers at once: it has no keyring that waits on an "
          "unlock prompt");
#endif
    TestHttpServer server;
    server.fallback.answer = false;
    const auto login = [&server](const char *path) {
        return QStringLiteral("http://reader@127.0.0.1:%1%2")
            .arg(server.port())
            .arg(QLatin1String(path));
    };
    Settings &settings = Settings::getInstance();
    settings.setDataSourceType(Settings::DS_TYPE_WEB_INTERFACE);
    settings.setUrl(login("/quiet/home/"));
    settings.setStations({webStation(login("/quiet/a/"), QStringLiteral("Allotment")),
                          webStation(login("/quiet/r/"), QStringLiteral("Roof"))});

    DebugCapture debug;
    StationList stations;
    QSignalSpy notices(&stations, &StationList::notice);
    stations.start();
    QTRY_COMPARE_WITH_TIMEOUT(notices.count(), 1, 20000);
    QCOMPARE(notices[0][1].toString(), QStringLiteral("Keyring at home, Allotment and Roof"));
    // Each asks again after two seconds, then after four: nothing more is said.
    QTRY_COMPARE_WITH_TIMEOUT(debug.lines().count(QStringLiteral(
                                  "The keyring did not answer; reading the password again in 4 s")),
                              3, 30000);
    QCoreApplication::processEvents();
    QCOMPARE(notices.count(), 1);
}

QTEST_GUILESS_MAIN(StationTest)
#include "tst_station.moc"
