#include <QtTest>

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QSettings>

#include <memory>

#include "app/mainwindow.h"
#include "history/historystore.h"
#include "historyview/historywindow.h"
#include "mainwindowtester.h"
#include "modaldialogcatcher.h"
#include "outputcapture.h"
#include "settings/settings.h"
#include "station/station.h"
#include "station/stationlist.h"
#include "stationfixtures.h"
#include "tcprelay.h"
#include "testclock.h"
#include "testdatabase.h"
#include "testdatasource.h"
#include "testhttpserver.h"
#include "summarywait.h"
#include "testsupport.h"

namespace {
using Entry = QMap<QString, QVariant>;

// Further stations written as the settings keep them.
void writeStations(QSettings &store, const QList<Entry> &stations)
{
    store.beginWriteArray(QStringLiteral("Stations"), int(stations.size()));
    for (int i = 0; i < stations.size(); ++i) {
        store.setArrayIndex(i);
        for (auto each = stations[i].cbegin(); each != stations[i].cend(); ++each)
            store.setValue(each.key(), each.value());
    }
    store.endArray();
}

Entry databaseStation(const TestDatabase &db, const QString &code, const QString &title = {})
{
    return {{QStringLiteral("type"), 0},
            {QStringLiteral("Database/name"), db.name},
            {QStringLiteral("Database/hostname"), db.host},
            {QStringLiteral("Database/port"), db.port},
            {QStringLiteral("Database/username"), db.user},
            {QStringLiteral("Database/station"), code},
            {QStringLiteral("title"), title}};
}

Entry webStation(const QString &url, const QString &title = {})
{
    return {{QStringLiteral("type"), 1},
            {QStringLiteral("url"), url},
            {QStringLiteral("title"), title}};
}

QString label(QWidget *window, const char *name)
{
    return window->findChild<QLabel *>(QLatin1String(name))->text();
}

// What a station's views show: its window's temperature, its icon's tool tip and picture.
struct Shown
{
    QString temperature;
    QString toolTip;
    qint64 icon;

    static Shown of(MainWindow *window)
    {
        MainWindowTester tester(*window);
        return {label(window, "lblTemperature"), tester.toolTip(),
                tester.trayIcon()->icon().cacheKey()};
    }
    bool operator==(const Shown &other) const
    {
        return temperature == other.temperature && toolTip == other.toolTip && icon == other.icon;
    }
};

QString describe(const Shown &shown)
{
    return QStringLiteral("%1 | %2 | %3").arg(shown.temperature, shown.toolTip).arg(shown.icon);
}

TestDataSource::Readings readingOf(float temperature, const QDateTime &time)
{
    TestDataSource::Readings readings;
    readings.temperature = temperature;
    readings.apparentTemperature = temperature;
    readings.relativeHumidity = 50;
    readings.timestamp = time;
    return readings;
}

// The client on three stations that stay quiet, each fed by the test
// instead: the first and two further ones, "Allotment" and "Roof".
struct QuietClient
{
    QuietClient()
    {
        running = std::make_unique<Client>();
        windows = running->windows();
        window = windows.front();
        for (MainWindow *each : std::as_const(windows)) {
            auto *source = new TestDataSource;
            MainWindowTester tester(*each);
            tester.adopt(source);
            tester.lateDataTimer()->stop();
            sources << source;
        }
    }
    void publishAll(float temperature, const QDateTime &time)
    {
        for (TestDataSource *source : std::as_const(sources))
            source->publish(readingOf(temperature, time));
    }
    std::unique_ptr<Client> running;
    // The window of the station listed first.
    MainWindow *window = nullptr;
    QList<MainWindow *> windows;
    QList<TestDataSource *> sources;
};
} // namespace

// Several stations in one client: each with its own source, window, tray
// icon, notices, alerts and history, none touched by another's.
class StationsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void eachStationShowsItsOwn_data();
    void eachStationShowsItsOwn();
    void oneStationsFault_data();
    void oneStationsFault();
    void oneServerDownForSix();
    void alertsPerStation();
    void historyPerStation();
    void historyOfTwoStationsOnOneSource();
    void withoutFurtherStations();
    void passwordCorrected_data();
    void passwordCorrected();
    void removedFromItsOwnMenu_data();
    void removedFromItsOwnMenu();
    void settingsAskedWhileOpen_data();
    void settingsAskedWhileOpen();
    void namelessStation_data();
    void namelessStation();
    void handEditedList_data();
    void handEditedList();
    void historyWindowAfterOk_data();
    void historyWindowAfterOk();

private:
    std::unique_ptr<QSettings> store;
    std::unique_ptr<TestHttpServer> server;
};

void StationsTest::initTestCase()
{
    initClientApplication();
    QVERIFY2(TestDatabase::serverProblem().isEmpty(), qPrintable(TestDatabase::serverProblem()));
    store = std::make_unique<QSettings>(useFreshIniStore(), QSettings::IniFormat);
}

void StationsTest::init()
{
    store->clear();
    server = std::make_unique<TestHttpServer>();
    // The first station on a web interface that never answers.
    useQuietWebInterface(*store, *server);
    store->setValue(QStringLiteral("Units/clock"), QStringLiteral("24-hour"));
    QFile::remove(HistoryStore::fileIn(QDir::currentPath()));
}

void StationsTest::eachStationShowsItsOwn_data()
{
    QTest::addColumn<bool>("secondOnWeb");
    QTest::newRow("two database stations in one database") << false;
    QTest::newRow("a database and a web station") << true;
}

void StationsTest::eachStationShowsItsOwn()
{
    QFETCH(bool, secondOnWeb);
    TestDatabase db(QStringLiteral("stations_own"));
    QVERIFY2(StationFixtures::loadV2Station(db), qPrintable(db.lastError()));
    server->serve("/data/allotment/live.json",
                  R"({"temperature": 4.5, "relative_humidity": 70, "age": 2})");
    writeStations(*store, {databaseStation(db, QStringLiteral("TEST1"), QStringLiteral("Home")),
                           secondOnWeb ? webStation(server->baseUrl() + "/data/allotment/")
                                       : databaseStation(db, QStringLiteral("OTHER"))});
    store->sync();

    RunningClient running;
    MainWindow &window = running.window;
    const QList<MainWindow *> further = running.client.windows().mid(1);
    QCOMPARE(further.size(), 2);
    MainWindow *home = further[0];
    MainWindow *second = further[1];
    const QString secondName = secondOnWeb ? QStringLiteral("allotment") : QStringLiteral("OTHER");
    const QString secondTemperature
        = secondOnWeb ? QStringLiteral("4.5°C") : QStringLiteral("15.0°C");

    // Each its own readings, in its own window and icon, named by it.
    QTRY_COMPARE(label(home, "lblTemperature"), QStringLiteral("-3.3°C (21.5°C inside)"));
    QTRY_COMPARE(label(second, "lblTemperature").left(secondTemperature.size()), secondTemperature);
    QCOMPARE(home->windowTitle(), QStringLiteral("tarnwick - Home"));
    QCOMPARE(second->windowTitle(), QStringLiteral("tarnwick - ") + secondName);
    QTRY_VERIFY(Shown::of(home).toolTip.startsWith(QStringLiteral("Home\nTemperature: -3.3")));
    QTRY_VERIFY2(
        Shown::of(second).toolTip.startsWith(secondName + "\nTemperature: " + secondTemperature),
        qPrintable(Shown::of(second).toolTip));
    // The first station, quiet, shows nothing of theirs.
    QCOMPARE(label(&window, "lblTemperature"), QStringLiteral("\u2014"));

    // An update of the home station changes nothing of the others.
    const Shown firstBefore = Shown::of(&window);
    const Shown secondBefore = Shown::of(second);
    QVERIFY2(db.exec(QStringLiteral(
                 "UPDATE live_data SET download_timestamp = now(), temperature = 7.25,"
                 " indoor_temperature = 20 WHERE station_id = 1")),
             qPrintable(db.lastError()));
    QTRY_COMPARE(label(home, "lblTemperature"), QStringLiteral("7.3°C (20.0°C inside)"));
    QTRY_VERIFY(Shown::of(home).toolTip.startsWith(QStringLiteral("Home\nTemperature: 7.3")));
    QCOMPARE(describe(Shown::of(&window)), describe(firstBefore));
    QCOMPARE(describe(Shown::of(second)), describe(secondBefore));
}

void StationsTest::oneStationsFault_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("late data") << "late";
    QTest::newRow("network error") << "network";
    QTest::newRow("database unreachable") << "database";
}

void StationsTest::oneStationsFault()
{
    QFETCH(QString, fault);
    writeStations(*store, {webStation(server->baseUrl() + "/quiet/a/", QStringLiteral("Allotment")),
                           webStation(server->baseUrl() + "/quiet/b/", QStringLiteral("Roof"))});
    store->sync();
    TestClock clock;
    QuietClient client;
    QSignalSpy notices(client.running.get(), &Client::noticeShown);
    client.publishAll(5, clock.now());
    QTRY_VERIFY(Shown::of(client.windows[2]).toolTip.startsWith(QStringLiteral("Roof\n")));

    // The allotment's station fails; the first station and the roof go on.
    MainWindow *allotment = client.windows[1];
    if (fault == QLatin1String("late")) {
        clock.advance(61 * 1000);
        client.sources[0]->publish(readingOf(6, clock.now()));
        client.sources[2]->publish(readingOf(6, clock.now()));
    }
    const Shown firstBefore = Shown::of(client.windows[0]);
    const Shown roofBefore = Shown::of(client.windows[2]);
    if (fault == QLatin1String("late")) {
        for (MainWindow *each : std::as_const(client.windows))
            each->ld_timeout();
    } else if (fault == QLatin1String("network")) {
        allotment->networkError(QStringLiteral("Connection refused"));
        allotment->networkError(QStringLiteral("Connection refused"));
    } else {
        allotment->connection_failed(QStringLiteral("server closed the connection"));
    }

    client.running->stations().tellWaitingNotices();
    QCOMPARE(notices.count(), 1);
    QVERIFY2(notices[0][0].toString().endsWith(QStringLiteral(" at Allotment")),
             qPrintable(notices[0][0].toString()));
    QVERIFY(Shown::of(allotment).toolTip.startsWith(QStringLiteral("Allotment\n")));
    // Late data keeps the last reading under its age; an error stands alone.
    if (fault == QLatin1String("late"))
        QVERIFY(Shown::of(allotment).toolTip.startsWith(
            QStringLiteral("Allotment\nLive data is late (1 min)\nTemperature: ")));
    else
        QVERIFY(!Shown::of(allotment).toolTip.contains(QStringLiteral("Temperature")));
    QCOMPARE(describe(Shown::of(client.windows[0])), describe(firstBefore));
    QCOMPARE(describe(Shown::of(client.windows[2])), describe(roofBefore));
}

// Six stations on one database server that stops and starts again: one
// notice of the fault naming them all, and one of their recovery.
void StationsTest::oneServerDownForSix()
{
    TestDatabase db(QStringLiteral("stations_outage"));
    QVERIFY2(StationFixtures::loadV2Station(db), qPrintable(db.lastError()));
    TcpRelay server(quint16(db.port));
    QVERIFY(server.relay());
    const QString host = QStringLiteral("127.0.0.1");
    StationFixtures::useStationOf(*store, db, host, server.port());
    QList<Entry> further;
    for (const char *name : {"Allotment", "Roof", "Shed", "Gate", "Pond"}) {
        Entry station = databaseStation(db, QStringLiteral("TEST1"), QLatin1String(name));
        station[QStringLiteral("Database/hostname")] = host;
        station[QStringLiteral("Database/port")] = server.port();
        further << station;
    }
    writeStations(*store, further);
    store->sync();
    Settings &settings = Settings::getInstance();
    settings.setDatabasePassword(db.password);
    for (const StationSettings &station : settings.stations())
        settings.setStationPassword(station, db.password);

    DebugCapture quiet;
    StderrCapture dumps;
    RunningClient running;
    const QList<MainWindow *> windows = running.client.windows();
    QCOMPARE(windows.size(), 6);
    for (MainWindow *each : windows)
        QTRY_VERIFY_WITH_TIMEOUT(label(each, "lblTemperature").startsWith(QStringLiteral("-3.3")),
                                 15000);
    QSignalSpy notices(&running.client, &Client::noticeShown);

    server.close();
    for (MainWindow *each : windows)
        QTRY_VERIFY_WITH_TIMEOUT(
            Shown::of(each).toolTip.contains(QStringLiteral("Database connect failed")), 15000);
    // Told once the others had a moment to say the same.
    QTRY_COMPARE(notices.count(), 1);
    QCOMPARE(notices[0][0].toString(),
             QStringLiteral("Error at TEST1, Allotment, Roof, Shed, Gate and Pond"));
    QVERIFY2(
        notices[0][1].toString().startsWith(
            QStringLiteral("Failed to connect to the database at 127.0.0.1:%1").arg(server.port())),
        qPrintable(notices[0][1].toString()));

    QVERIFY(server.relay());
    QVERIFY(db.exec(QStringLiteral("UPDATE live_data SET download_timestamp = now(), "
                                   "temperature = 4.5 WHERE station_id = 1")));
    for (MainWindow *each : windows)
        QTRY_VERIFY_WITH_TIMEOUT(label(each, "lblTemperature").startsWith(QStringLiteral("4.5")),
                                 30000);
    // Said as soon as the last of them is back.
    QCOMPARE(notices.count(), 2);
    QCOMPARE(notices[1][0].toString(),
             QStringLiteral("Live data is back at TEST1, Allotment, Roof, Shed, Gate and Pond"));
    QCoreApplication::processEvents();
    QCOMPARE(notices.count(), 2);
}

void StationsTest::alertsPerStation()
{
    store->setValue(QStringLiteral("Alerts/frost_enabled"), true);
    store->setValue(QStringLiteral("Alerts/frost_below"), 0.0);
    writeStations(*store, {webStation(server->baseUrl() + "/quiet/a/", QStringLiteral("Allotment")),
                           webStation(server->baseUrl() + "/quiet/b/", QStringLiteral("Roof"))});
    store->sync();
    TestClock clock(QDateTime(QDate::currentDate(), QTime(5, 12, 10)));
    {
        QuietClient client;
        QSignalSpy notices(client.running.get(), &Client::noticeShown);
        client.sources[0]->publish(readingOf(3, clock.now()));
        client.sources[1]->publish(readingOf(-0.4f, clock.now()));
        client.sources[2]->publish(readingOf(2, clock.now()));
        QTRY_COMPARE(notices.count(), 1);
        QCOMPARE(notices[0][0].toString(), QStringLiteral("Frost at Allotment"));
        QCOMPARE(notices[0][1].toString(), QStringLiteral("Frost at Allotment: -0.4°C at 05:12"));
        QVERIFY(Shown::of(client.windows[1]).toolTip.contains(QStringLiteral("Frost since 05:12")));
        QVERIFY(!Shown::of(client.windows[2]).toolTip.contains(QStringLiteral("Frost")));
    }
    // A restart repeats none; the roof's frost is news, told once.
    clock.advance(60 * 1000);
    QuietClient client;
    QSignalSpy notices(client.running.get(), &Client::noticeShown);
    QVERIFY(publishedAndSummarised(client.running->stations().history(), [&] {
        client.sources[1]->publish(readingOf(-0.6f, clock.now()));
    }));
    QCOMPARE(notices.count(), 0);
    client.sources[2]->publish(readingOf(-1, clock.now()));
    QTRY_COMPARE(notices.count(), 1);
    QCOMPARE(notices[0][1].toString(), QStringLiteral("Frost at Roof: -1.0°C at 05:13"));
}

void StationsTest::historyPerStation()
{
    writeStations(*store, {webStation(server->baseUrl() + "/quiet/a/", QStringLiteral("Allotment")),
                           webStation(server->baseUrl() + "/quiet/b/", QStringLiteral("Roof"))});
    store->sync();
    TestClock clock;
    QuietClient client;
    MainWindowTester first(*client.window);
    QTRY_VERIFY(first.history()->isOpen());
    QSignalSpy stored(first.history(), &HistoryStore::stored);
    for (int i = 0; i < client.sources.size(); ++i)
        client.sources[i]->publish(readingOf(float(i + 10), clock.now()));
    QTRY_COMPARE(stored.count(), 3);
    // Each station's reading under its own source.
    QStringList sources;
    for (int i = 0; i < 3; ++i) {
        const QString source = MainWindowTester(*client.windows[i]).station()->readingsSource();
        sources << source;
        QCOMPARE(stored[i][0].toString(), source);
        QCOMPARE(stored[i][1].value<HistoryReading>().temperature, double(i + 10));
    }
    QCOMPARE(QSet<QString>(sources.cbegin(), sources.cend()).size(), 3);

    // The History window opens on the station whose menu asked, and offers the others.
    client.windows[2]->showHistory();
    HistoryWindow *history = client.running->historyWindow();
    QVERIFY(history);
    QCOMPARE(history->shownSource(), sources[2]);
    auto *choice = history->findChild<QComboBox *>(QStringLiteral("stationComboBox"));
    QVERIFY(!choice->isHidden());
    QStringList names;
    for (int i = 0; i < choice->count(); ++i)
        names << choice->itemText(i);
    QCOMPARE(names, QStringList({QStringLiteral("quiet"), QStringLiteral("Allotment"),
                                 QStringLiteral("Roof")}));
    QCOMPARE(choice->currentIndex(), 2);
    emit choice->activated(1);
    QCOMPARE(history->shownSource(), sources[1]);
    QCOMPARE(choice->currentIndex(), 1);
}

// Two stations on one source (the same web interface under two names): the
// History window shows each by its own name, from its menu, from the choice
// and after OK in the settings.
void StationsTest::historyOfTwoStationsOnOneSource()
{
    const QString url = server->baseUrl() + "/quiet/a/";
    writeStations(*store, {webStation(url, QStringLiteral("Garden")),
                           webStation(url, QStringLiteral("Shed"))});
    store->sync();
    QuietClient client;
    const auto choice = [&] {
        return client.running->historyWindow()->findChild<QComboBox *>(
            QStringLiteral("stationComboBox"));
    };
    client.windows[2]->showHistory();
    QCOMPARE(choice()->currentText(), QStringLiteral("Shed"));
    client.windows[1]->showHistory();
    QCOMPARE(choice()->currentText(), QStringLiteral("Garden"));
    emit choice()->activated(2);
    QCOMPARE(choice()->currentText(), QStringLiteral("Shed"));

    ModalDialogCatcher accepter([](QDialog *dialog) {
        dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
            ->button(QDialogButtonBox::Ok)
            ->click();
    });
    client.running->showSettings();
    QCOMPARE(accepter.count("SettingsDialog"), 1);
    QCOMPARE(choice()->currentText(), QStringLiteral("Shed"));
}

void StationsTest::withoutFurtherStations()
{
    // No Stations in the settings: one window, one icon, nothing named.
    store->sync();
    QuietClient client;
    QCOMPARE(client.windows.size(), 1);
    QSignalSpy notices(client.running.get(), &Client::noticeShown);
    client.window->networkError(QStringLiteral("Connection refused"));
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices[0][0].toString(), QStringLiteral("Error"));
    QVERIFY(Shown::of(client.window).toolTip.startsWith(QStringLiteral("Network Error")));
    client.window->showHistory();
    auto *choice = client.running->historyWindow()->findChild<QComboBox *>(
        QStringLiteral("stationComboBox"));
    QVERIFY(choice->isHidden());
}

void StationsTest::passwordCorrected_data()
{
    QTest::addColumn<bool>("web");
    QTest::newRow("database") << false;
    QTest::newRow("web interface") << true;
}

// A further station's password corrected in the settings, and nothing else:
// its source is built again with it.
void StationsTest::passwordCorrected()
{
    QFETCH(bool, web);
    TestDatabase db(QStringLiteral("stations_password"));
    QVERIFY2(StationFixtures::loadV2Station(db), qPrintable(db.lastError()));
    TestHttpServer::Response document;
    document.body = R"({"temperature": 4.5, "relative_humidity": 70, "age": 2})";
    document.authorization = "Basic " + QByteArray("u:right").toBase64();
    server->serve("/data/roof/live.json", document);
    const QString url = QStringLiteral("http://u@127.0.0.1:%1/data/roof/").arg(server->port());
    writeStations(*store, {web ? webStation(url) : databaseStation(db, QStringLiteral("TEST1"))});
    store->sync();
    Settings &settings = Settings::getInstance();
    settings.setStationPassword(settings.stations().at(0), QStringLiteral("wrong"));

    RunningClient running;
    MainWindow &window = running.window;
    MainWindow *roof = running.client.windows().mid(1).at(0);
    const QString failed
        = web ? QStringLiteral("Network Error") : QStringLiteral("Database connect failed");
    QTRY_VERIFY2(Shown::of(roof).toolTip.contains(failed), qPrintable(Shown::of(roof).toolTip));

    QDialog *settingsDialog = nullptr;
    ModalDialogCatcher accepter([&](QDialog *dialog) {
        // Seen again once the station dialog closes: answered already.
        if (dialog == settingsDialog)
            return;
        if (QLatin1String(dialog->metaObject()->className()) == QLatin1String("StationDialog")) {
            if (web)
                dialog->findChild<QLineEdit *>(QStringLiteral("UrlLineEdit"))
                    ->setText(QStringLiteral("http://u:right@127.0.0.1:%1/data/roof/")
                                  .arg(server->port()));
            else
                dialog->findChild<QLineEdit *>(QStringLiteral("passwordLineEdit"))
                    ->setText(db.password);
            dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
                ->button(QDialogButtonBox::Ok)
                ->click();
            return;
        }
        // Later: the catcher answers the dialogs this opens meanwhile.
        settingsDialog = dialog;
        QTimer::singleShot(0, dialog, [dialog] {
            dialog->findChild<QListWidget *>(QStringLiteral("stationsList"))->setCurrentRow(0);
            dialog->findChild<QPushButton *>(QStringLiteral("editStationButton"))->click();
            dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
                ->button(QDialogButtonBox::Ok)
                ->click();
        });
    });
    window.showSettings();
    QTRY_COMPARE(accepter.count("StationDialog"), 1);
    QCOMPARE(running.client.windows().mid(1).size(), 1);
    roof = running.client.windows().mid(1).at(0);
    QTRY_COMPARE(label(roof, "lblTemperature").left(5),
                 web ? QStringLiteral("4.5°C") : QStringLiteral("-3.3°"));
}

void StationsTest::removedFromItsOwnMenu_data()
{
    QTest::addColumn<bool>("fromTray");
    QTest::newRow("its tool bar") << false;
    QTest::newRow("its tray icon's menu") << true;
}

// A further station removed in the settings its own window or icon asked
// for: the dialog runs once the click is over, not inside the widgets the
// OK destroys.
void StationsTest::removedFromItsOwnMenu()
{
    QFETCH(bool, fromTray);
    writeStations(*store, {webStation(server->baseUrl() + "/quiet/a/", QStringLiteral("Allotment")),
                           webStation(server->baseUrl() + "/quiet/b/", QStringLiteral("Roof"))});
    store->sync();
    RunningClient running;
    MainWindow &window = running.window;
    QPointer<MainWindow> allotment = running.client.windows().mid(1).at(0);
    ModalDialogCatcher accepter([](QDialog *dialog) {
        dialog->findChild<QListWidget *>(QStringLiteral("stationsList"))->setCurrentRow(0);
        dialog->findChild<QPushButton *>(QStringLiteral("removeStationButton"))->click();
        dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
            ->button(QDialogButtonBox::Ok)
            ->click();
    });
    MainWindowTester tester(*allotment);
    if (fromTray) {
        QMenu *menu = tester.trayMenu();
        menu->popup(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(tester.settingsAction()).center());
    } else {
        allotment->show();
        QVERIFY(QTest::qWaitForWindowExposed(allotment));
        auto *toolBar = allotment->findChild<QToolBar *>(QStringLiteral("mainToolBar"));
        QTest::mouseClick(toolBar->widgetForAction(
                              allotment->findChild<QAction *>(QStringLiteral("actionSettings"))),
                          Qt::LeftButton);
    }
    QCOMPARE(accepter.count("SettingsDialog"), 0);
    QTRY_COMPARE(accepter.count("SettingsDialog"), 1);
    QTRY_VERIFY(!allotment);
    QCOMPARE(running.client.windows().mid(1).size(), 1);
    QCOMPARE(running.client.windows().mid(1).at(0)->windowTitle(),
             QStringLiteral("tarnwick - Roof"));
}

void StationsTest::settingsAskedWhileOpen_data()
{
    QTest::addColumn<int>("asking"); // the window whose tray menu asks: 0 the first
    QTest::newRow("the first window's icon") << 0;
    QTest::newRow("a further window's icon") << 1;
}

// The settings asked for from a tray menu (which a modal dialog does not
// block) while the dialog is open: no second dialog, and the open one's
// input is what is kept.
void StationsTest::settingsAskedWhileOpen()
{
    QFETCH(int, asking);
    writeStations(*store, {webStation(server->baseUrl() + "/quiet/a/", QStringLiteral("Allotment")),
                           webStation(server->baseUrl() + "/quiet/b/", QStringLiteral("Roof"))});
    store->sync();
    RunningClient running;
    MainWindow &window = running.window;
    QList<MainWindow *> windows{&window};
    windows << running.client.windows().mid(1);
    QAction *ask = MainWindowTester(*windows[asking]).settingsAction();
    QDialog *first = nullptr;
    ModalDialogCatcher accepter([ask, &first](QDialog *dialog) {
        // A second settings dialog is refused; the first, seen again, is answered already.
        if (first) {
            if (dialog != first)
                dialog->reject();
            return;
        }
        first = dialog;
        QTimer::singleShot(0, dialog, [dialog, ask] {
            dialog->findChild<QListWidget *>(QStringLiteral("stationsList"))->setCurrentRow(0);
            dialog->findChild<QPushButton *>(QStringLiteral("removeStationButton"))->click();
            ask->trigger();
            QCoreApplication::processEvents();
            dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
                ->button(QDialogButtonBox::Ok)
                ->click();
        });
    });
    window.showSettings();
    QTRY_COMPARE(accepter.count("SettingsDialog"), 1);
    QCOMPARE(Settings::getInstance().stations().size(), 1);
    QCOMPARE(running.client.windows().mid(1).size(), 1);
}

void StationsTest::namelessStation_data()
{
    QTest::addColumn<QVariantMap>("entry");
    QTest::newRow("web interface without an address") << QVariantMap{{QStringLiteral("type"), 1}};
    QTest::newRow("database without a station code") << QVariantMap{
        {QStringLiteral("type"), 0}, {QStringLiteral("Database/name"), QStringLiteral("weather")}};
}

// A further station written by hand with neither title, station code nor
// address: its window, icon and notices still say which station it is.
void StationsTest::namelessStation()
{
    QFETCH(QVariantMap, entry);
    writeStations(
        *store, {webStation(server->baseUrl() + "/quiet/a/", QStringLiteral("Allotment")), entry});
    store->sync();
    RunningClient running;
    MainWindow &window = running.window;
    MainWindow *nameless = running.client.windows().mid(1).at(1);
    QCOMPARE(nameless->windowTitle(), QStringLiteral("tarnwick - Station 2"));
    QVERIFY2(Shown::of(nameless).toolTip.startsWith(QStringLiteral("Station 2\n")),
             qPrintable(Shown::of(nameless).toolTip));
    QVERIFY(Shown::of(running.client.windows().mid(1).at(0))
                .toolTip.startsWith(QStringLiteral("Allotment\n")));
}

void StationsTest::handEditedList_data()
{
    // Keys under Stations, as a settings file edited by hand holds them.
    QTest::addColumn<QVariantMap>("keys");
    QTest::addColumn<QStringList>("ids");
    const auto entry = [](int place, const QString &id) {
        return QVariantMap{
            {QStringLiteral("%1/type").arg(place), 1},
            {QStringLiteral("%1/url").arg(place), QStringLiteral("http://h/%1/").arg(place)},
            {QStringLiteral("%1/id").arg(place), id}};
    };
    QVariantMap larger = entry(1, QStringLiteral("a"));
    larger.insert(QStringLiteral("size"), 3);
    QTest::newRow("size larger than the entries") << larger << QStringList{QStringLiteral("a")};
    QVariantMap huge = entry(1, QStringLiteral("a"));
    huge.insert(entry(7, QStringLiteral("b")));
    huge.insert(QStringLiteral("size"), 2147483647);
    QTest::newRow("huge size, a gap")
        << huge << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    // Every numbered entry counts, whatever the size says.
    QVariantMap negative = entry(1, QStringLiteral("a"));
    negative.insert(QStringLiteral("size"), -4);
    QTest::newRow("negative size") << negative << QStringList{QStringLiteral("a")};
    QVariantMap beyond = entry(1, QStringLiteral("a"));
    beyond.insert(entry(3, QStringLiteral("b")));
    beyond.insert(QStringLiteral("size"), 2);
    QTest::newRow("an entry beyond the size")
        << beyond << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    QVariantMap three = entry(1, QStringLiteral("a"));
    three.insert(entry(2, QStringLiteral("b")));
    three.insert(entry(3, QStringLiteral("c")));
    const QStringList all{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    QTest::newRow("no size") << three << all;
    QVariantMap smaller = three;
    smaller.insert(QStringLiteral("size"), 1);
    QTest::newRow("size smaller than the entries") << smaller << all;
    QVariantMap noNumber = three;
    noNumber.insert(QStringLiteral("size"), QStringLiteral("abc"));
    QTest::newRow("size no number") << noNumber << all;
    QVariantMap duplicate = entry(1, QStringLiteral("x"));
    duplicate.insert(entry(2, QStringLiteral("x")));
    duplicate.insert(entry(3, QString()));
    duplicate.insert(QStringLiteral("size"), 3);
    QTest::newRow("an id twice, one missing")
        << duplicate << QStringList{QStringLiteral("x"), QStringLiteral("2"), QStringLiteral("3")};
    QVariantMap nested = entry(1, QStringLiteral("x"));
    nested.insert(entry(2, QStringLiteral("x/y")));
    nested.insert(QStringLiteral("size"), 2);
    QTest::newRow("an id inside another's group")
        << nested << QStringList{QStringLiteral("x"), QStringLiteral("2")};
    QVariantMap placeTaken = entry(1, QString());
    placeTaken.insert(entry(2, QStringLiteral("1")));
    placeTaken.insert(QStringLiteral("size"), 2);
    QTest::newRow("a missing id whose place another holds")
        << placeTaken << QStringList{QStringLiteral("1"), QStringLiteral("2")};
}

void StationsTest::handEditedList()
{
    QFETCH(QVariantMap, keys);
    QFETCH(QStringList, ids);
    for (auto key = keys.cbegin(); key != keys.cend(); ++key)
        store->setValue(QStringLiteral("Stations/") + key.key(), key.value());
    store->sync();
    QStringList read;
    const QList<StationSettings> stations = Settings::getInstance().stations();
    for (const StationSettings &station : stations)
        read << station.id;
    QCOMPARE(read, ids);

    // OK in the settings writes back every station it read, and only those.
    Settings::getInstance().setStations(stations);
    store->sync();
    QStringList again;
    for (const StationSettings &station : Settings::getInstance().stations())
        again << station.id;
    QCOMPARE(again, ids);
    QCOMPARE(store->value(QStringLiteral("Stations/size")).toInt(), int(ids.size()));
}

void StationsTest::historyWindowAfterOk_data()
{
    QTest::addColumn<bool>("removed"); // the shown station removed, or its address changed
    QTest::addColumn<int>("expected"); // the station then shown: 0 the first
    QTest::newRow("its address changed") << false << 1;
    QTest::newRow("removed") << true << 0;
}

// The History window shows a further station as the settings get their OK:
// it stays on that station, under its new address, while the station is
// listed, and goes to the first one once it is not.
void StationsTest::historyWindowAfterOk()
{
    QFETCH(bool, removed);
    QFETCH(int, expected);
    writeStations(*store, {webStation(server->baseUrl() + "/quiet/a/", QStringLiteral("Allotment")),
                           webStation(server->baseUrl() + "/quiet/b/", QStringLiteral("Roof"))});
    store->sync();
    RunningClient running;
    running.client.windows().at(1)->showHistory();
    HistoryWindow *history = running.client.historyWindow();
    QCOMPARE(history->shownSource(), running.client.windows().at(1)->station().readingsSource());

    Settings &settings = Settings::getInstance();
    QList<StationSettings> stations = settings.stations();
    if (removed)
        stations.removeFirst();
    else
        stations[0].url = server->baseUrl() + QStringLiteral("/quiet/a2/");
    settings.setStations(stations);
    ModalDialogCatcher accepter([](QDialog *dialog) {
        dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
            ->button(QDialogButtonBox::Ok)
            ->click();
    });
    running.client.showSettings();
    QCOMPARE(accepter.count("SettingsDialog"), 1);
    const Station &shown = running.client.windows().at(expected)->station();
    QCOMPARE(history->shownSource(), shown.readingsSource());
    auto *choice = history->findChild<QComboBox *>(QStringLiteral("stationComboBox"));
    QCOMPARE(choice->currentIndex(), expected);
    QCOMPARE(choice->count(), 3 - int(removed));
}

QTEST_MAIN(StationsTest)
#include "tst_stations.moc"
