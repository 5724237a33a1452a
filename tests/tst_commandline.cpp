#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>

#include "clientprocess.h"
#include "stationfixtures.h"
#include "testdatabase.h"
#include "testhttpserver.h"
#include "testsupport.h"

namespace {
// A folder for a client: cwd/ with a settings file on the web interface of a
// closed port (the client stays quiet), the first run done.
bool prepareFolder(const QTemporaryDir &dir)
{
    if (!QDir(dir.path()).mkpath(QStringLiteral("cwd")))
        return false;
    QSettings store(dir.filePath(QStringLiteral("cwd/tarnwick-desktop.ini")), QSettings::IniFormat);
    store.setValue(QStringLiteral("SingleShot/first_run"), true);
    store.setValue(QStringLiteral("DataSource/type"), 1);
    store.setValue(QStringLiteral("DataSource/url"), QStringLiteral("http://127.0.0.1:9/"));
    store.sync();
    return store.status() == QSettings::NoError;
}

// Settings on which a client takes a few seconds to make its window, given the
// frozen keyring of the fixture: it waits there for the database's password.
QString useSlowStart(const QTemporaryDir &dir)
{
    QSettings store(dir.filePath(QStringLiteral("cwd/tarnwick-desktop.ini")), QSettings::IniFormat);
    store.setValue(QStringLiteral("DataSource/type"), 0);
    store.setValue(QStringLiteral("DataSource/Database/hostname"), QStringLiteral("127.0.0.1"));
    store.setValue(QStringLiteral("DataSource/Database/port"), 9);
    store.setValue(QStringLiteral("DataSource/Database/station"), QStringLiteral("SLOW"));
    return qEnvironmentVariable("TARNWICK_FROZEN_KEYRING_BUS");
}
} // namespace

// The client's command line, its one instance per user and settings store,
// and its logging switches, run as a user runs it.
class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void informationOnly_data();
    void informationOnly();
    void unknownOption_data();
    void unknownOption();
    void secondStartHandsOver();
    void secondStartWhileFirstIsStarting();
    void simultaneousStarts();
    void staleLockOfAKilledClient();
    void hidden_data();
    void hidden();
    void loggingRules_data();
    void loggingRules();
    void librariesLoadedWhenNeeded_data();
    void librariesLoadedWhenNeeded();

private:
    std::unique_ptr<QTemporaryDir> dir;
};

void CommandLineTest::initTestCase()
{
    initClientApplication();
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"),
             "no DISPLAY: run through ctest, whose fixture starts Xvfb with trayer");
}

void CommandLineTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid() && prepareFolder(*dir));
}

void CommandLineTest::informationOnly_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected"); // a line of the output
    QTest::addColumn<QString>("language");
    QTest::newRow("--help") << "--help"
                            << "  --hidden                 Start in the system tray "
                               "without showing the window"
                            << "";
    QTest::newRow("-h") << "-h"
                        << "  -v, --version            Displays version information."
                        << "";
    QTest::newRow("--version") << "--version"
                               << "tarnwick-desktop " TARNWICK_VERSION << "";
    // In the user's language, Qt's own texts included.
    QTest::newRow("--help in German") << "--help"
                                      << "  --hidden                  Im Infobereich starten, "
                                         "ohne das Fenster zu zeigen"
                                      << "de";
    QTest::newRow("-h in French") << "-h"
                                  << "  -v, --version               Afficher les informations "
                                     "de version."
                                  << "fr";
}

// --help and --version answer and end with 0 before anything else: no
// display, no settings file, no lock of a running client.
void CommandLineTest::informationOnly()
{
    QFETCH(QString, option);
    QFETCH(QString, expected);
    QFETCH(QString, language);
    QFile::remove(dir->filePath(QStringLiteral("cwd/tarnwick-desktop.ini")));
    ClientProcess client(*dir, QString()); // no display at all
    client.environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                              dir->filePath(QStringLiteral("config")));
    client.environment.insert(QStringLiteral("LANGUAGE"), language);
    client.start({option});
    QCOMPARE(client.finish(), 0);
    QVERIFY2(client.lines().contains(expected), qPrintable(client.lines().join(u'\n')));
    QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("config"))));
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList());
}

void CommandLineTest::unknownOption_data()
{
    QTest::addColumn<QString>("platform"); // empty: no display at all
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("offscreen") << "offscreen" << QStringList{"--bogus"}
                               << "tarnwick-desktop: Unknown option 'bogus'.";
    QTest::newRow("no display") << "" << QStringList{"--no-such-option"}
                                << "tarnwick-desktop: Unknown option 'no-such-option'.";
    // Qt's own options are known, also before there is a display to use them.
    QTest::newRow("no display, with Qt's options")
        << "" << QStringList{"-platform", "offscreen", "-style=fusion", "--bogus"}
        << "tarnwick-desktop: Unknown option 'bogus'.";
}

// Qt's message and the status 1, with or without a display.
void CommandLineTest::unknownOption()
{
    QFETCH(QString, platform);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    ClientProcess client(*dir, platform);
    client.start(arguments);
    QCOMPARE(client.finish(), 1);
    QCOMPARE(client.lines(), QStringList{message});
}

// A second start on the same settings shows the running client's window and
// ends with 0; the first one goes on. Qt's own options keep working.
void CommandLineTest::secondStartHandsOver()
{
    ClientProcess first(*dir);
    first.start({QStringLiteral("-platform"), QStringLiteral("offscreen")});
    QVERIFY(first.waitForLine(QStringLiteral("Read settings and connect...")));

    ClientProcess second(*dir);
    second.start();
    QCOMPARE(second.finish(), 0);
    QVERIFY(!second.lines().contains(QStringLiteral("MainWindow::MainWindow...")));
    QVERIFY(first.waitForLine(QStringLiteral("Shown for another start")));
    QCOMPARE(first.process.state(), QProcess::Running);

    // Another settings store is another client.
    QTemporaryDir otherStore;
    QVERIFY(QDir(otherStore.path()).mkpath(QStringLiteral("cwd")));
    QVERIFY(QFile::copy(dir->filePath(QStringLiteral("cwd/tarnwick-desktop.ini")),
                        otherStore.filePath(QStringLiteral("cwd/tarnwick-desktop.ini"))));
    ClientProcess other(otherStore);
    other.environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir->path());
    other.start();
    QVERIFY(other.waitForLine(QStringLiteral("Read settings and connect...")));
}

// A second start while the first one still waits for its keyring (here one
// that does not answer): the window shows at once, although the first
// started hidden, without waiting for the password.
void CommandLineTest::secondStartWhileFirstIsStarting()
{
    const QString frozenBus = useSlowStart(*dir);
    QVERIFY2(!frozenBus.isEmpty(), "run through ctest, whose fixture starts the frozen keyring");
    ClientProcess first(*dir, QStringLiteral("xcb"));
    first.environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), frozenBus);
    first.start({QStringLiteral("--hidden")});
    QVERIFY(first.waitForLine(QStringLiteral("Read settings and connect...")));

    ClientProcess second(*dir, QStringLiteral("xcb"));
    second.start();
    QCOMPARE(second.finish(30000), 0);
    QVERIFY(first.waitForLine(QStringLiteral("Shown for another start")));
    QTRY_VERIFY(!xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                          QStringLiteral("--name"), QStringLiteral("^tarnwick")})
                     .isEmpty());
}

// Five starts at once, on settings that take the first a while: one client,
// whose (hidden) window the others show.
void CommandLineTest::simultaneousStarts()
{
    const QString frozenBus = useSlowStart(*dir);
    QVERIFY2(!frozenBus.isEmpty(), "run through ctest, whose fixture starts the frozen keyring");
    std::vector<std::unique_ptr<ClientProcess>> clients;
    for (int i = 0; i < 5; ++i) {
        clients.push_back(std::make_unique<ClientProcess>(*dir, QStringLiteral("xcb")));
        clients.back()->environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), frozenBus);
        clients.back()->process.setProgram(QStringLiteral(CLIENT_BINARY));
        clients.back()->process.setArguments({QStringLiteral("--hidden")});
        clients.back()->process.setProcessEnvironment(clients.back()->environment);
    }
    for (const auto &client : clients)
        client->process.start();

    const auto ended = [&clients] {
        return std::count_if(clients.begin(), clients.end(), [](const auto &client) {
            return client->process.state() == QProcess::NotRunning;
        });
    };
    QVERIFY(QTest::qWaitFor([&] { return ended() == 4; }, 30000));
    for (const auto &client : clients) {
        if (client->process.state() == QProcess::NotRunning) {
            QCOMPARE(client->process.exitStatus(), QProcess::NormalExit);
            QCOMPARE(client->process.exitCode(), 0);
        } else {
            QVERIFY(client->waitForLine(QStringLiteral("Shown for another start")));
        }
    }
    QTRY_VERIFY(!xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                          QStringLiteral("--name"), QStringLiteral("^tarnwick$")})
                     .isEmpty());
}

// A client killed outright leaves its lock and socket behind: the next start
// takes them over and runs.
void CommandLineTest::staleLockOfAKilledClient()
{
    {
        ClientProcess killed(*dir);
        killed.start();
        QVERIFY(killed.waitForLine(QStringLiteral("Read settings and connect...")));
        killed.process.kill();
        killed.finish();
    }
    QVERIFY(!QDir(dir->path()).entryList({QStringLiteral("tarnwick-desktop-*")}).isEmpty());

    ClientProcess next(*dir);
    next.start();
    QVERIFY(next.waitForLine(QStringLiteral("Read settings and connect...")));
    ClientProcess third(*dir);
    third.start();
    // The third start waits for the window as long as a start ever does.
    QVERIFY2(third.finish(30000) == 0,
             qPrintable(QStringLiteral("third: %1\nnext: %2")
                            .arg(third.lines().join(u'\n'), next.lines().join(u'\n'))));
    QVERIFY(next.waitForLine(QStringLiteral("Shown for another start")));
}

void CommandLineTest::hidden_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("shown");
    QTest::newRow("with a system tray") << "xcb" << false;
    QTest::newRow("without a system tray") << "offscreen" << true;
}

// --hidden starts in the tray where there is one; without, the window shows
// as usual. A second start brings the hidden window up.
void CommandLineTest::hidden()
{
    QFETCH(QString, platform);
    QFETCH(bool, shown);
    ClientProcess client(*dir, platform);
    client.environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                              QStringLiteral("tarnwick.timing.debug=true"));
    client.start({QStringLiteral("--hidden")});
    // "Window shown" comes before the event loop runs, where the window shows.
    QVERIFY(client.waitForLine(QStringLiteral("Event loop running")));
    QCOMPARE(client.lines().contains(QStringLiteral("Window shown")), shown);
    if (platform != QLatin1String("xcb"))
        return;

    const QStringList visible = {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                 QStringLiteral("--name"), QStringLiteral("^tarnwick$")};
    QVERIFY(xdotool(visible).isEmpty());
    ClientProcess second(*dir, platform);
    second.start();
    QCOMPARE(second.finish(), 0);
    QTRY_VERIFY(!xdotool(visible).isEmpty());
}

void CommandLineTest::loggingRules_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<bool>("windowLines");
    QTest::addColumn<bool>("pollLines");
    QTest::newRow("default") << QString() << true << true;
    QTest::newRow("poll line off") << "tarnwick.database.poll.debug=false" << true << false;
    QTest::newRow("all off") << "tarnwick.*.debug=false" << false << false;
}

// By default the client's lines are as they always were (no category in
// front); QT_LOGGING_RULES silences a part, or the line of each look at the
// notification connection alone.
void CommandLineTest::loggingRules()
{
    QFETCH(QString, rules);
    QFETCH(bool, windowLines);
    QFETCH(bool, pollLines);
    const QString problem = TestDatabase::serverProblem();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    TestDatabase db(QStringLiteral("tarnwick_logging"));
    QVERIFY2(db.lastError().isEmpty(), qPrintable(db.lastError()));
    QVERIFY(StationFixtures::loadV2Station(db));
    {
        QSettings store(dir->filePath(QStringLiteral("cwd/tarnwick-desktop.ini")),
                        QSettings::IniFormat);
        StationFixtures::useStationOf(store, db);
    }

    ClientProcess client(*dir);
    if (!rules.isEmpty())
        client.environment.insert(QStringLiteral("QT_LOGGING_RULES"), rules);
    client.start();
    // The data load comes after connecting, the poll line with the next
    // notification, and the row's load after it.
    const QString load = QStringLiteral("V2 data load for station id 1");
    if (windowLines)
        QVERIFY(client.waitForLine(load));
    QVERIFY(db.exec(QStringLiteral("UPDATE live_data SET temperature = 3")));
    if (pollLines)
        QVERIFY(client.waitForLine(QStringLiteral("Checking for live data")));
    if (windowLines)
        QVERIFY(QTest::qWaitFor([&] { return client.lines().count(load) == 2; }, 10000));
    else
        QTest::qWait(1500);
    const QStringList lines = client.lines();
    QCOMPARE(lines.contains(QStringLiteral("MainWindow::MainWindow...")), windowLines);
    QCOMPARE(lines.contains(QStringLiteral("Connecting to target \"%1@%2:%3\" as user \"%4\"")
                                .arg(db.name, db.host)
                                .arg(db.port)
                                .arg(db.user)),
             windowLines);
    QCOMPARE(lines.contains(QStringLiteral("Checking for live data")), pollLines);
    for (const QString &line : lines)
        QVERIFY2(!line.startsWith(QLatin1String("tarnwick.")), qPrintable(line));
}

void CommandLineTest::librariesLoadedWhenNeeded_data()
{
    QTest::addColumn<bool>("database");
    QTest::newRow("web interface") << false;
    QTest::newRow("database") << true;
}

// The database client libraries and the keyring's come only with a source
// that needs them: after its first reading, a client on a web interface
// without a login has none of them in its memory, one on a database has them.
void CommandLineTest::librariesLoadedWhenNeeded()
{
    QFETCH(bool, database);
    TestHttpServer server;
    server.serve("/station/live.json",
                 QByteArrayLiteral(R"({"temperature": 12.5, "relative_humidity": 80})"));
    std::unique_ptr<TestDatabase> db;
    {
        QSettings store(dir->filePath(QStringLiteral("cwd/tarnwick-desktop.ini")),
                        QSettings::IniFormat);
        if (database) {
            const QString problem = TestDatabase::serverProblem();
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            db = std::make_unique<TestDatabase>(QStringLiteral("tarnwick_libraries"));
            QVERIFY2(db->lastError().isEmpty(), qPrintable(db->lastError()));
            QVERIFY(StationFixtures::loadV2Station(*db));
            StationFixtures::useStationOf(store, *db);
        } else {
            store.setValue(QStringLiteral("DataSource/url"), server.baseUrl() + "/station/");
        }
    }

    ClientProcess client(*dir);
    client.environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                              QStringLiteral("tarnwick.timing.debug=true"));
    client.start();
    QVERIFY2(client.waitForLine(QStringLiteral("Readings shown")),
             qPrintable(client.lines().join(u'\n')));
    QFile maps(QStringLiteral("/proc/%1/maps").arg(client.process.processId()));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    for (const char *library :
         {"/libpq.so", "/libecpg.so", "/libqt6keychain.so", "/tarnwick-database.so"})
        QVERIFY2(mapped.contains(library) == database, library);
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
