/*
 * Runs the desktop client and its status commands as separate processes and checks their exit
 * status, output and log lines. Each data row gets a new temporary folder, whose settings file
 * names the source: a test database or a local web server that lives through the whole run. The
 * settings must be written before any process starts, and a client is then started where the row
 * wants one. Commands find that client through a socket whose name comes from the path of the
 * settings file. Whether a command asked the client or read the station itself is often told by
 * counting the web server's requests.
 */
#include <QtTest>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#ifndef Q_OS_WIN
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "app/singleinstance.h"
#include "status/statusrequest.h"
#ifndef Q_OS_WIN
#include "anotheruser.h"
#endif
#include "clientprocess.h"
#include "commandprocess.h"
#include "rawconnection.h"
#include "stationfixtures.h"
#include "tcprelay.h"
#include "testdatabase.h"
#include "testhttpserver.h"

namespace {
// The web tests expect these figures back, so a change here must be made there too: 25.5 is
// printed as "25.5°C", and the direction "NNE" is also expected as 22.5°. It has no indoor values,
// which is why the web row of everyPeer() expects a dash for them.
const char liveJson[]
    = R"({"temperature": 25.5, "relative_humidity": 40, "dew_point": 11.0, "wind_chill": 25.5,
         "apparent_temperature": 26.0, "absolute_pressure": 1012.0, "average_wind_speed": 1.0,
         "gust_wind_speed": 2.0, "wind_direction": "NNE", "time_stamp": "12:00:00", "age": 5})";

// NoAddress is a web source too, with its address left empty.
enum class Source { Web, Database, NoAddress };

// The folder a client makes for its socket where there is no usable runtime
// folder: missing, or already there as someone made it.
enum class OwnFolder { Missing, Link, GroupAccess, WorldAccess, AnotherUsers };

#ifndef Q_OS_WIN
// Takes lstat() rather than stat(), so a symbolic link shows as a link and not as what it points
// to. A missing path gives 0, which is no file type at all, so a caller can poll with S_ISSOCK()
// until the socket is there.
mode_t modeOf(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}
#endif
} // namespace

// Lets Qt's meta-type system carry the enums, as addColumn() and QFETCH() pass their values
// through it.
Q_DECLARE_METATYPE(Source)
Q_DECLARE_METATYPE(OwnFolder)

// --print, --json, --waybar and --follow as bars and scripts run them: against
// a running client and against none, on a web interface and on a database;
// the states a follower sees as they come and go; many followers at once
// beside one that never reads.
class StatusCommandTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before all tests, and init() and cleanup() around each data row. A
    // slot whose name ends in _data fills the table for the test of the same name.
    void initTestCase();
    void init();
    void cleanup();

    void everyPeer_data();
    void everyPeer();
    void badArguments_data();
    void badArguments();
    void noReading_data();
    void noReading();
    void unwritableOutput_data();
    void unwritableOutput();
    void readingItselfWritesNothing();
    void followerOfTheDatabase();
    void manyFollowersAndOneThatNeverReads();
    void anotherUserGetsNothing_data();
    void anotherUserGetsNothing();
    void anotherUsersServerIsNotAsked_data();
    void anotherUsersServerIsNotAsked();
    void ownFolderWithoutRuntimeFolder_data();
    void ownFolderWithoutRuntimeFolder();
    void answersAgainAfterAcceptFailed();

private:
    // Writes the settings file, so it comes before any process is started. Port 0 stands for the
    // usual server of the source; another port puts a relay, or nothing at all, in its place.
    void useSource(Source source, int port = 0);
    // A client of the folder, once it has its first reading; prepare: what
    // to change of it before it starts.
    bool startClient(const std::function<void(ClientProcess &)> &prepare = {});
    // The name of the socket of the folder's client, without its folder.
    QString socketName() const;

    // Made anew for each row, so no settings, socket or history pass from one test to the next.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TestDatabase> db;
    // Shared by all tests: its list of requests keeps growing, so tests compare its size before
    // and after a step and never with a fixed number.
    TestHttpServer web;
    // Null until a test starts a client; kept here so that cleanup() ends it even when a check has
    // failed halfway.
    std::unique_ptr<ClientProcess> client;
};

// A failure here makes Qt Test skip all the tests, so a missing database server is told once, with
// its reason, and not by each test.
void StatusCommandTest::initTestCase()
{
    const QString problem = TestDatabase::serverProblem();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    web.serve("/data/garden/live.json", QByteArray(liveJson));
}

void StatusCommandTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("cwd")));
    // Access for the owner alone is what the "through the folder" rows of anotherUserGetsNothing()
    // rest on; its other rows widen the mode themselves.
    QVERIFY(QFile::setPermissions(dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                   | QFileDevice::ExeOwner));
    db = std::make_unique<TestDatabase>(QStringLiteral("status_command"));
    REQUIRE_DB(*db);
    // The stored station is where the expected database figures come from, such as -3.3°C, 91% and
    // the name TEST1.
    QVERIFY(StationFixtures::loadV2Station(*db));
}

// Runs after a failed test as well. The order matters: the client goes first, as it may still be
// using the database and the folder, and the folder goes last.
void StatusCommandTest::cleanup()
{
    client.reset();
    db.reset();
    dir.reset();
}

void StatusCommandTest::useSource(Source source, int port)
{
    // QSettings writes its changes out when it is destroyed, so the file is complete once this
    // method returns and a process started afterwards sees it all.
    QSettings store(dir->filePath(QStringLiteral("cwd/tarnwick-desktop.ini")),
                    QSettings::IniFormat);
    if (source == Source::Database) {
        StationFixtures::useStationOf(store, *db, QStringLiteral("127.0.0.1"), port);
    } else {
        store.setValue(QStringLiteral("SingleShot/first_run"), true);
        store.setValue(QStringLiteral("DataSource/type"), 1);
        store.setValue(QStringLiteral("DataSource/url"),
                       source == Source::NoAddress ? QString()
                       : port ? QStringLiteral("http://127.0.0.1:%1/data/garden/").arg(port)
                              : web.baseUrl() + QStringLiteral("/data/garden/"));
    }
}

// Waits in two steps: up to 10 s for the socket to appear, then up to 15 s for a command to end
// with 0, which it does not do while there is no reading. Gives false when either wait runs out. A
// test whose source never answers, or whose socket lies elsewhere, has to start its client itself.
bool StatusCommandTest::startClient(const std::function<void(ClientProcess &)> &prepare)
{
    client = std::make_unique<ClientProcess>(*dir);
    // Has to run before start(), as it may change how the process is launched, such as its
    // descriptor limit.
    if (prepare)
        prepare(*client);
    client->start();
    // Asked once it listens, not read by the command itself.
    return QTest::qWaitFor([this] { return !ClientProcess::socketIn(*dir).isEmpty(); }, 10000)
           && QTest::qWaitFor(
               [this] {
                   // A new command for each attempt: one that ends without a reading cannot be
                   // asked again.
                   CommandProcess ask(*dir,
                                      {QStringLiteral("--print"), QStringLiteral("{temperature}")});
                   return ask.finish() == 0;
               },
               15000);
}

QString StatusCommandTest::socketName() const
{
    // Built from the absolute path of the settings file, as the tests need the very name the
    // client takes. The folder is cut off because ownFolderWithoutRuntimeFolder() looks for the
    // same name in folders of its own.
    return QFileInfo(SingleInstance::serverNameFor(
                         QDir(dir->filePath(QStringLiteral("cwd")))
                             .absoluteFilePath(QStringLiteral("tarnwick-desktop.ini"))))
        .fileName();
}

// Each row is made twice, without and with a running client, with the same expected text: who
// reads the station must make no difference to what is printed.
void StatusCommandTest::everyPeer_data()
{
    QTest::addColumn<Source>("source");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QStringList>("units");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    const QString all = QStringLiteral(
        "{temperature}|{humidity}|{dew_point}|{apparent}|{wind_chill}|{pressure}|{wind}|{gust}|"
        "{direction}|{compass}|{indoor_temperature}|{indoor_humidity}|{station}|"
        "{temperature:value}|{tendency}");
    // A no-break space, expected between a number and units such as hPa or m/s, but not before °C
    // or %. Each %1 in the expected texts is filled with it.
    const QString nb = QStringLiteral("\u00a0");
    // The dash at the end is the tendency, for which there is no value here; a missing value
    // prints as a dash in text and as null in JSON.
    const QString fromDatabase
        = QStringLiteral("-3.3°C|91%|-6.5°C|-8.5°C|-7.8°C|1013.5%1hPa|3.5%1m/s|11.3%1m/s|270°|W|"
                         "21.5°C|45%|TEST1|-3.3|—")
              .arg(nb);
    const QString fromWeb = QStringLiteral("25.5°C|40%|11.0°C|26.0°C|25.5°C|1012.0%1hPa|1.0%1m/s|"
                                           "2.0%1m/s|22.5°|NNE|—|—|garden|25.5|—")
                                .arg(nb);
    const QStringList print{QStringLiteral("--print"), all};
    const QStringList metric;
    // The order is fixed, as everyPeer() reads the list by index: temperature, wind speed,
    // pressure, clock. An empty list leaves the units unset.
    const QStringList imperial{QStringLiteral("fahrenheit"), QStringLiteral("mph"),
                               QStringLiteral("inHg"), QStringLiteral("24-hour")};
    for (const bool running : {false, true}) {
        const char *peer = running ? "client" : "none";
        QTest::addRow("database, %s", peer)
            << Source::Database << running << metric << print << fromDatabase;
        QTest::addRow("web, %s", peer) << Source::Web << running << metric << print << fromWeb;
        // {time} is local and {time:value} is UTC, so the expected clock time is worked out in the
        // zone of the machine: one hour east of UTC it is 15:05, while the second part stays
        // 14:05:09Z.
        QTest::addRow("database's time, %s", peer)
            << Source::Database << running << imperial
            << QStringList{QStringLiteral("--print"), QStringLiteral("{time} {time:value}")}
            << QStringLiteral("%1 2026-12-15T14:05:09Z")
                   .arg(QDateTime(QDate(2026, 12, 15), QTime(14, 5, 9), Qt::UTC)
                            .toLocalTime()
                            .toString(QStringLiteral("HH:mm")));
        // Work these figures out from the stored values, not from the rounded metric row: -3.3°C
        // does give 26.1°F, but 11.3 m/s would give 25.3 mph where 25.2 is expected.
        QTest::addRow("other units, %s", peer)
            << Source::Database << running << imperial
            << QStringList{QStringLiteral("--print"),
                           QStringLiteral("{temperature} {gust} {pressure}")}
            << QStringLiteral("26.1°F 25.2%1mph 29.93%1inHg").arg(nb);
        // --print without a FORMAT prints the tool tip, which has several lines.
        QTest::addRow("tool tip, %s", peer)
            << Source::Database << running << metric << QStringList{QStringLiteral("--print")}
            << QStringLiteral("Temperature: -3.3°C (21.5°C inside)\nHumidity: 91% (45% inside)\n"
                              "Wind: 3.5%1m/s from 270° W")
                   .arg(nb);
        // Beyond the 64 KiB a running client takes as a question.
        const QString text(70000, u'x');
        // 70,000 characters are more than the 65,536 of 64 KiB, so the question cannot go to the
        // client as it is; the output must come out whole all the same.
        QTest::addRow("FORMAT longer than a question, %s", peer)
            << Source::Database << running << metric
            << QStringList{QStringLiteral("--print"), text + QStringLiteral("{temperature}")}
            << text + QStringLiteral("-3.3°C");
        // In the raw string \n stays a backslash and an n, which the JSON parser turns into a line
        // break; a real line break there would not be valid JSON.
        QTest::addRow("waybar, %s", peer)
            << Source::Database << running << metric << QStringList{QStringLiteral("--waybar")}
            << QStringLiteral(R"({"alt":"frost","class":"frost","text":"-3.3°C",)"
                              R"("tooltip":"Temperature: -3.3°C (21.5°C inside)\nHumidity: )"
                              R"(91% (45% inside)\nWind: 3.5%1m/s from 270° W"})")
                   .arg(nb);
        // Numbers come bare and already converted, with their units in an object beside them. The
        // time stays in UTC whatever the clock setting.
        QTest::addRow("json, %s", peer)
            << Source::Database << running << imperial << QStringList{QStringLiteral("--json")}
            << QStringLiteral(
                   R"({"apparent":16.7,"compass":"W","dew_point":20.3,"direction":270,)"
                   R"("error":null,"forecast":null,"gust":25.2,"high":null,"humidity":91,"indoor_humidity":45,)"
                   R"("indoor_temperature":70.7,"late":false,"low":null,"pressure":29.93,)"
                   R"("station":"TEST1","temperature":26.1,"tendency":null,)"
                   R"("time":"2026-12-15T14:05:09Z","units":{"direction":"°","humidity":"%",)"
                   R"("pressure":"inHg","temperature":"°F","tendency":"inHg in 3 h",)"
                   R"("wind":"mph"},"wind":7.8,"wind_chill":18.1})");
    }
}

void StatusCommandTest::everyPeer()
{
    QFETCH(Source, source);
    QFETCH(bool, running);
    QFETCH(QStringList, units);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
#ifdef Q_OS_WIN
    // Stays somewhat below the limit, as the path of the program and the quoting count towards it
    // too.
    if (arguments.join(u' ').size() > 32000)
        QSKIP("Windows' command lines end at 32,767 characters");
#endif
    useSource(source);
    if (!units.isEmpty()) {
        // The inner scope destroys this object, and so writes the file, before the client or the
        // command starts.
        QSettings store(dir->filePath(QStringLiteral("cwd/tarnwick-desktop.ini")),
                        QSettings::IniFormat);
        store.setValue(QStringLiteral("Units/temperature"), units[0]);
        store.setValue(QStringLiteral("Units/wind_speed"), units[1]);
        store.setValue(QStringLiteral("Units/pressure"), units[2]);
        store.setValue(QStringLiteral("Units/clock"), units[3]);
    }
    if (running)
        QVERIFY2(startClient(), "the client has its first reading");
    // Counted after startClient(), because the client's first fetch and the commands that waited
    // for it are over by then.
    const int requestsBefore = int(web.requests.size());
    CommandProcess command(*dir, arguments);
    QCOMPARE(command.finish(), 0);
    // Even a warning would fail the row: on success nothing but the answer may be written.
    QVERIFY2(command.err.isEmpty(), command.err.constData());
    const QString out = QString::fromUtf8(command.out);
    QVERIFY(out.endsWith(u'\n'));
    // JSON is compared as parsed objects, so the order of keys and the spacing do not matter.
    // Other texts must match exactly, less one line end; a second one would show as a difference.
    // An expected plain text must therefore not begin with a brace.
    if (expected.startsWith(u'{'))
        QCOMPARE(QJsonDocument::fromJson(command.out).object(),
                 QJsonDocument::fromJson(expected.toUtf8()).object());
    else
        QCOMPARE(out.chopped(1), expected);
    // A running client answers from what it has: no second fetch.
    if (running && source == Source::Web)
        QCOMPARE(int(web.requests.size()), requestsBefore);
}

// Messages are fragments to be found in the error output, not the whole of it.
void StatusCommandTest::badArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QString print = QStringLiteral("--print");
    // clang-format off
    QTest::newRow("unknown placeholder") << QStringList{print, QStringLiteral("{temperature} {temp}")}
                                         << "FORMAT names {temp}, which is no placeholder";
    // The station list in the message comes from the settings useSource() writes for the web: one
    // station, garden.
    QTest::newRow("unknown station") << QStringList{QStringLiteral("--json"), QStringLiteral("--station"), QStringLiteral("Cellar")}
                                     << "No station is named \"Cellar\"; the stations are: garden.";
    QTest::newRow("json with a format") << QStringList{QStringLiteral("--json"), QStringLiteral("{temperature}")}
                                        << "--json takes no FORMAT.";
    QTest::newRow("json and waybar") << QStringList{QStringLiteral("--json"), QStringLiteral("--waybar")}
                                     << "--json and --waybar cannot go together.";
    // Without a FORMAT, --print means the tool tip, and its several lines cannot be followed as
    // one line per state.
    QTest::newRow("follow the tool tip") << QStringList{print, QStringLiteral("--follow")}
                                         << "--follow goes with --print FORMAT, --json or --waybar.";
    QTest::newRow("two formats") << QStringList{print, QStringLiteral("{temperature}"), QStringLiteral("{wind}")}
                                 << "One FORMAT at most";
    // clang-format on
}

void StatusCommandTest::badArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    useSource(Source::Web);
    CommandProcess command(*dir, arguments);
    // Scripts can tell the cases apart: 2 is for wrong arguments, 1 for a reading that could not
    // be had or written.
    QCOMPARE(command.finish(), 2);
    QVERIFY2(QString::fromUtf8(command.err).contains(message), command.err.constData());
    // The message must stay out of the standard output, where a bar would show it as a reading.
    QVERIFY(command.out.isEmpty());
}

void StatusCommandTest::noReading_data()
{
    QTest::addColumn<Source>("source");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("message");
    QTest::newRow("web, none") << Source::Web << false << "refused the connection";
    QTest::newRow("database, none")
        << Source::Database << false << "Failed to connect to the database at 127.0.0.1:9";
    QTest::newRow("web, client") << Source::Web << true << "refused the connection";
    // Told while the source is being made, before the command waits for anything.
    QTest::newRow("no address, none") << Source::NoAddress << false << "no address is set";
}

// The client row tries again until the message fits: a client that has just begun to listen may
// give another reason at first. The other rows should pass at the first attempt.
void StatusCommandTest::noReading()
{
    QFETCH(Source, source);
    QFETCH(bool, running);
    QFETCH(QString, message);
    useSource(source, 9); // a port nothing listens on
    // startClient() would not do here: it waits for a command to succeed, and with nothing
    // listening on the port none ever does. The socket alone is waited for.
    if (running) {
        client = std::make_unique<ClientProcess>(*dir);
        client->start();
        QVERIFY(
            QTest::qWaitFor([this] { return !ClientProcess::socketIn(*dir).isEmpty(); }, 10000));
    }
    QString said;
    // A running client may not have heard of its source's fault yet.
    QVERIFY(QTest::qWaitFor(
        [&] {
            CommandProcess command(*dir,
                                   {QStringLiteral("--print"), QStringLiteral("{temperature}")});
            // At once, well within the 15 s a command waits for a reading.
            if (command.finish(10000) != 1 || !command.out.isEmpty())
                return false;
            said = QString::fromUtf8(command.err);
            return said.contains(message);
        },
        10000));
}

void StatusCommandTest::unwritableOutput_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("follow");
    for (const bool running : {false, true}) {
        QTest::addRow("once, %s", running ? "client" : "none") << running << false;
        QTest::addRow("follower, %s", running ? "client" : "none") << running << true;
    }
}

// A full disk, or a bar gone (a broken pipe fails the same way, as the
// command ignores SIGPIPE): the command says so and ends, a follower too.
void StatusCommandTest::unwritableOutput()
{
    QFETCH(bool, running);
    QFETCH(bool, follow);
    // A device of Linux and some other systems: it opens like any file, but each write fails as on
    // a full disk. So the fault shows only when the command writes its output.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("No /dev/full here");
    useSource(Source::Database);
    if (running)
        QVERIFY2(startClient(), "the client has its first reading");
    QStringList arguments{QStringLiteral("--print"), QStringLiteral("{temperature}")};
    if (follow)
        arguments << QStringLiteral("--follow");
    CommandProcess command(*dir, arguments, QStringLiteral("/dev/full"));
    // The time limit is part of the check: a follower that went on waiting for new readings after
    // the failed write would not end in time.
    QCOMPARE(command.finish(10000), 1);
    QVERIFY2(command.err.contains("stdout: "), command.err.constData());
}

// Nothing is running here, so the command reads the station itself. It must leave no trace of
// that: no history file, and settings that are the same byte for byte.
void StatusCommandTest::readingItselfWritesNothing()
{
    useSource(Source::Web);
    QFile ini(dir->filePath(QStringLiteral("cwd/tarnwick-desktop.ini")));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray before = ini.readAll();
    ini.close();
    CommandProcess command(*dir, {QStringLiteral("--json")});
    QCOMPARE(command.finish(), 0);
    QVERIFY(!QFileInfo::exists(dir->filePath(QStringLiteral("cwd/history.sqlite"))));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QCOMPARE(ini.readAll(), before);
}

void StatusCommandTest::followerOfTheDatabase()
{
#ifdef Q_OS_WIN
    QSKIP("Not yet on Windows: under Wine the client does not notice a database connection "
          "that is cut (an outage reaches no follower)");
#endif
    // The relay stands between the client and the database, so the connection can be cut while the
    // server itself keeps running.
    TcpRelay relay(quint16(db->port));
    QVERIFY(relay.relay());
    useSource(Source::Database, relay.port());
    QVERIFY(startClient());
    CommandProcess follower(*dir, {QStringLiteral("--follow"), QStringLiteral("--waybar")});
    QVERIFY(follower.waitForLineWith(QStringLiteral("\"class\":\"frost\"")));

    // This goes to the database directly and not through the relay. 4.5°C is above freezing, so
    // the class has to change from frost to normal along with the text.
    QVERIFY(
        db->exec(QStringLiteral("UPDATE live_data SET temperature = 4.5 WHERE station_id = 1")));
    QVERIFY(follower.waitForLineWith(QStringLiteral("\"text\":\"4.5°C\"")));
    QVERIFY(follower.lines().last().contains(QStringLiteral("\"class\":\"normal\"")));

    // The server goes away and comes back.
    relay.close();
    // Comes after the relay has closed: were it still listening, the client could connect again at
    // once and the follower might see no error.
    relay.cut(0);
    QVERIFY(follower.waitForLineWith(QStringLiteral("\"class\":\"error\"")));
    QVERIFY(follower.lines().last().contains(QStringLiteral("Failed to connect to the database")));
    // The client still has the port from its settings, so the relay must come back on that same
    // port.
    QVERIFY(relay.relay());
    // Looks at the last line because a line with the class normal was already printed before the
    // outage; only a new one after the error shows that the client has recovered.
    QVERIFY(QTest::qWaitFor(
        [&] { return follower.lines().last().contains(QStringLiteral("\"class\":\"normal\"")); },
        20000));

    // The follower ends with the client.
    client->process.terminate();
    // The end of the client is a regular end for a follower, so it gives 0 and not the 1 of a
    // failure.
    QCOMPARE(follower.finish(10000), 0);
}

void StatusCommandTest::manyFollowersAndOneThatNeverReads()
{
    useSource(Source::Database);
    QVERIFY(startClient());
    std::vector<std::unique_ptr<CommandProcess>> followers;
    for (int i = 0; i < 10; ++i)
        followers.push_back(std::make_unique<CommandProcess>(
            *dir, QStringList{QStringLiteral("--follow"), QStringLiteral("--json")}));
    // One that asks to follow and never reads a line.
    RawConnection stuck(ClientProcess::socketIn(*dir));
    QVERIFY(stuck.isOpen());
    // A request is one line of JSON, and the line end completes it. From here on the client has a
    // follower whose lines pile up unread.
    QVERIFY(stuck.write(R"({"status":{"mode":"json","follow":true,"station":""}})"
                        "\n"));
    // All followers must have the first reading before the first update; one that joined later
    // would miss a line and break the count at the end.
    for (const auto &follower : followers)
        QVERIFY(follower->waitForLineWith(QStringLiteral("\"temperature\":-3.3")));

    // The temperatures run from 11 to 15. Each is awaited by every follower before the next is
    // written, so that no two changes can merge into one line.
    for (int i = 1; i <= 5; ++i) {
        QVERIFY(
            db->exec(QStringLiteral("UPDATE live_data SET temperature = %1 WHERE station_id = 1")
                         .arg(10 + i)));
        // The client answers others meanwhile.
        CommandProcess once(*dir,
                            {QStringLiteral("--print"), QStringLiteral("{temperature:value}")});
        // The short limit shows that the connection that never reads does not hold up the client's
        // other callers.
        QCOMPARE(once.finish(5000), 0);
        for (const auto &follower : followers)
            QVERIFY(follower->waitForLineWith(QStringLiteral("\"temperature\":%1").arg(10 + i)));
    }
    // One line for the first reading of -3.3 and one for each of the five updates: a state sent
    // twice would make it more than 6.
    for (const auto &follower : followers)
        QCOMPARE(follower->lines().size(), 6);
}

void StatusCommandTest::anotherUserGetsNothing_data()
{
    QTest::addColumn<bool>("opened"); // the folder and the socket opened to all by the test
    QTest::addColumn<QByteArray>("request");
    StatusRequest reading;
    reading.mode = StatusRequest::Mode::Json;
    for (const bool opened : {false, true}) {
        const char *way = opened ? "past the folder" : "through the folder";
        // The line end is taken off so that both kinds of request reach ask() in the same form, as
        // "activate" has none either.
        QTest::addRow("a reading, %s", way) << opened << reading.line().chopped(1);
        QTest::addRow("the window, %s", way) << opened << QByteArray("activate");
    }
}

// Another user cannot enter the socket's folder; one who gets past it is let
// go before anything is read from it or sent to it.
void StatusCommandTest::anotherUserGetsNothing()
{
#ifdef Q_OS_WIN
    QSKIP("Unix users and folders: a pipe on Windows is its user's by its own rules");
#else
    QFETCH(bool, opened);
    QFETCH(QByteArray, request);
    const AnotherUser user;
    QVERIFY2(user.problem().isEmpty(), qPrintable(user.problem()));
    useSource(Source::Web);
    QVERIFY(startClient());
    const QString socket = ClientProcess::socketIn(*dir);
    if (opened) {
        // 0711 lets others pass through the folder without listing it. Connecting to a Unix socket
        // also needs write permission on the socket itself, hence the second chmod.
        QCOMPARE(::chmod(QFile::encodeName(dir->path()).constData(), 0711), 0);
        QCOMPARE(::chmod(QFile::encodeName(socket).constData(), 0777), 0);
    }
    const QString learnt = user.ask(socket, request);
    if (opened) {
        // The b'' is an empty byte string: the caller was connected, yet got nothing before the
        // connection ended.
        QVERIFY2(learnt.startsWith(QLatin1String("got b'' ")), qPrintable(learnt));
        QVERIFY(client->waitForLine(
            QStringLiteral("A connection of another user (uid %1), closed unanswered")
                .arg(user.uid())));
    } else {
        // The system itself turns the caller away at the folder, so the client never hears of it
        // and there is no log line to wait for.
        QCOMPARE(learnt, QStringLiteral("refused EACCES"));
    }
    // The window stays as it was, and the client's own user is answered as ever.
    CommandProcess own(*dir, {QStringLiteral("--print"), QStringLiteral("{temperature}")});
    QCOMPARE(own.finish(), 0);
    QCOMPARE(QString::fromUtf8(own.out), QStringLiteral("25.5°C\n"));
    // This line would mean that the foreign "activate" had brought up the window.
    QVERIFY(!client->lines().contains(QStringLiteral("Shown for another start")));
#endif
}

void StatusCommandTest::anotherUsersServerIsNotAsked_data()
{
    QTest::addColumn<QStringList>("arguments"); // none: a second start
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply"); // what the server would have its callers take
    // The reply is a well-formed one with a word that occurs nowhere else, so any use of it can be
    // found in what the callers print.
    const QByteArray reading
        = StatusReply{StatusReply::Kind::Print, QStringLiteral("FOREIGN")}.line().chopped(1);
    // clang-format off
    QTest::newRow("--print") << QStringList{QStringLiteral("--print"), QStringLiteral("{temperature}")} << 1 << reading;
    QTest::newRow("--json") << QStringList{QStringLiteral("--json")} << 1 << reading;
    QTest::newRow("--waybar --follow") << QStringList{QStringLiteral("--waybar"), QStringLiteral("--follow")} << 1 << reading;
    // A second start ends with 0 even so, unlike the commands.
    QTest::newRow("second start") << QStringList() << 0 << QByteArray("activated");
    // clang-format on
}

// A server of another user's in the place of the client's socket (only root
// could put it there): a command ends as where the running client does not
// answer, a second start as where it cannot ask; both say why, show nothing
// of its answer and send it nothing.
void StatusCommandTest::anotherUsersServerIsNotAsked()
{
#ifdef Q_OS_WIN
    QSKIP("Unix users and folders: a pipe on Windows is its user's by its own rules");
#else
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    const AnotherUser user;
    QVERIFY2(user.problem().isEmpty(), qPrintable(user.problem()));
    useSource(Source::Web);
    QVERIFY(startClient());
    const QString socket = ClientProcess::socketIn(*dir);
    QTemporaryDir shared;
    // Open to all with the sticky bit, like /tmp, so that the other user can make its server's
    // folder in it.
    QCOMPARE(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
    const QString foreign = shared.filePath(QStringLiteral("foreign/socket"));
    const AnotherUser::Process server = user.serve(reply, {foreign});
    QVERIFY(server);
    // Replaces the client's socket in one step. The foreign server stays bound to the moved
    // socket, so whoever opens the usual path now reaches it, while the client itself runs on. A
    // rename works only within one file system, so both temporary folders must be on the same one.
    QCOMPARE(
        std::rename(QFile::encodeName(foreign).constData(), QFile::encodeName(socket).constData()),
        0);

    QString said;
    QByteArray shown;
    if (arguments.isEmpty()) {
        ClientProcess second(*dir);
        second.start();
        QCOMPARE(second.finish(), status);
        said = second.lines().join(u'\n');
        // The line would show that the second start had gone on to open a window of its own.
        QVERIFY(!said.contains(QStringLiteral("MainWindow::MainWindow...")));
    } else {
        CommandProcess command(*dir, arguments);
        QCOMPARE(command.finish(), status);
        said = QString::fromUtf8(command.err);
        shown = command.out;
    }
    QVERIFY2(said.contains(QStringLiteral("%1 is served by a program of another user (uid %2), "
                                          "not by this user's tarnwick-desktop: it was not asked.")
                               .arg(socket)
                               .arg(user.uid())),
             qPrintable(said));
    QVERIFY(!said.contains(QStringLiteral("FOREIGN")));
    QVERIFY2(shown.isEmpty(), shown.constData());
    // It saw a caller come and go, without a byte.
    QVERIFY(QTest::qWaitFor([&] { return server->canReadLine(); }, 5000));
    QCOMPARE(server->readLine(), QByteArray("got b''\n"));
#endif
}

void StatusCommandTest::ownFolderWithoutRuntimeFolder_data()
{
    QTest::addColumn<bool>("openRuntimeFolder"); // XDG_RUNTIME_DIR set to one open to others
    QTest::addColumn<OwnFolder>("folder");
    QTest::addColumn<QString>("reason"); // why the folder is refused; empty where it is taken
    // clang-format off
    QTest::newRow("no runtime folder") << false << OwnFolder::Missing << QString();
    QTest::newRow("a runtime folder open to others") << true << OwnFolder::Missing << QString();
    QTest::newRow("a link") << false << OwnFolder::Link << QStringLiteral("it is a symbolic link");
    QTest::newRow("group access") << false << OwnFolder::GroupAccess << QStringLiteral("other users have access to it (mode 0750)");
    QTest::newRow("world access") << false << OwnFolder::WorldAccess << QStringLiteral("other users have access to it (mode 0777)");
    // The uid is known only once the test has its other user, so the %1 is filled in there.
    QTest::newRow("another user's") << false << OwnFolder::AnotherUsers << QStringLiteral("it belongs to another user (uid %1)");
    // clang-format on
}

// Without a usable runtime folder the client keeps its socket and its lock
// in a folder of its own in the temporary folder, made for the user alone.
// One that another user could use, or made, is refused: the client runs
// without a socket and a command reads the station itself, both say why,
// and another user's server there (and at the name clients once took in
// the temporary folder itself) has no caller.
void StatusCommandTest::ownFolderWithoutRuntimeFolder()
{
#ifdef Q_OS_WIN
    QSKIP("Unix users and folders: a pipe on Windows is its user's by its own rules");
#else
    QFETCH(bool, openRuntimeFolder);
    QFETCH(OwnFolder, folder);
    QFETCH(QString, reason);
    // The temporary folder of client and commands, which anyone may write as /tmp.
    QTemporaryDir temporary;
    QCOMPARE(::chmod(QFile::encodeName(temporary.path()).constData(), 01777), 0);
    const QString own = temporary.filePath(QStringLiteral("tarnwick-desktop-%1").arg(::geteuid()));
    const QString runtime = temporary.filePath(QStringLiteral("runtime"));
    // Used for the client and for the commands alike: with different variables they would look for
    // the socket in different folders.
    const auto withoutRuntimeFolder = [&](QProcessEnvironment &environment) {
        environment.insert(QStringLiteral("TMPDIR"), temporary.path());
        if (openRuntimeFolder)
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        else
            environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    };
    QVERIFY(QDir(temporary.path()).mkdir(QStringLiteral("runtime")));
    // Readable by others, so it does not count as a usable runtime folder. The rows that leave
    // XDG_RUNTIME_DIR unset have this folder too, but nothing points to it.
    QCOMPARE(::chmod(QFile::encodeName(runtime).constData(), 0755), 0);

    // Where the folder's entries really are.
    QString entries = own;
    AnotherUser::Process server;
    // The mode is set by a chmod of its own, since the umask takes bits away from a newly made
    // folder: 0777 would often become 0755.
    const auto makeOwn = [&](mode_t mode) {
        return QDir(temporary.path()).mkdir(QFileInfo(own).fileName())
               && ::chmod(QFile::encodeName(own).constData(), mode) == 0;
    };
    switch (folder) {
    case OwnFolder::Missing:
        break;
    case OwnFolder::Link:
        entries = temporary.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir(temporary.path()).mkdir(QStringLiteral("elsewhere")));
        // The target has the right mode and owner, so the link itself is the one thing left to
        // refuse.
        QCOMPARE(::chmod(QFile::encodeName(entries).constData(), 0700), 0);
        QVERIFY(QFile::link(entries, own));
        break;
    case OwnFolder::GroupAccess:
        QVERIFY(makeOwn(0750));
        break;
    case OwnFolder::WorldAccess:
        QVERIFY(makeOwn(0777));
        break;
    case OwnFolder::AnotherUsers: {
        const AnotherUser user;
        QVERIFY2(user.problem().isEmpty(), qPrintable(user.problem()));
        reason = reason.arg(user.uid());
        // Served at two paths: in the refused folder and directly in the temporary folder. A
        // caller at either would make the server print a line.
        server = user.serve(
            StatusReply{StatusReply::Kind::Print, QStringLiteral("FOREIGN")}.line().chopped(1),
            {own + u'/' + socketName(), temporary.filePath(socketName())});
        QVERIFY(server);
        break;
    }
    }
    // Sockets are listed only with QDir::System; without it a socket made in the refused folder
    // would go unnoticed.
    const auto listed = [](const QString &folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden
                                      | QDir::NoDotAndDotDot);
    };
    // Taken before the client starts but after the foreign server has made its entries, so a later
    // difference comes from the client or a command.
    const QStringList before = listed(entries);

    useSource(Source::Web);
    // Not by startClient(), which waits for a socket in the test's usual folder; here it lies
    // elsewhere or is not made at all.
    client = std::make_unique<ClientProcess>(*dir);
    withoutRuntimeFolder(client->environment);
    client->start();
    // The refusal is looked for below without a further wait, so it has to be in the log by the
    // time this line is.
    QVERIFY(client->waitForLine(QStringLiteral("Read settings and connect...")));
    QProcessEnvironment environment = CommandProcess::environmentFor(*dir);
    withoutRuntimeFolder(environment);
    const QStringList print{QStringLiteral("--print"), QStringLiteral("{temperature}")};
    if (reason.isEmpty()) {
        const QString socket = own + u'/' + socketName();
        QVERIFY(QTest::qWaitFor([&] { return S_ISSOCK(modeOf(socket)); }, 10000));
        // Compares the file type together with all permission bits, the sticky and set-id ones
        // included: exactly a folder with mode 0700.
        QCOMPARE(modeOf(own) & (S_IFMT | 07777), mode_t(S_IFDIR | 0700));
        QCOMPARE(QFileInfo(own).ownerId(), uint(::geteuid()));
        QVERIFY(QFileInfo::exists(socket + QStringLiteral(".lock")));
        QCOMPARE(listed(runtime), QStringList());
        // Answered by the client, once it has its reading: no fetch of the command's own.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const qsizetype fetched = web.requests.size();
                CommandProcess ask(*dir, print, environment);
                return ask.finish() == 0 && ask.err.isEmpty() && web.requests.size() == fetched
                       && QString::fromUtf8(ask.out) == QStringLiteral("25.5°C\n");
            },
            15000));
    } else {
        const QString refused
            = QStringLiteral("The folder %1 is not used for the client's socket: %2.")
                  .arg(own, reason);
        QVERIFY2(client->lines().contains(refused), qPrintable(client->lines().join(u'\n')));
        QVERIFY(client->lines().contains(
            QStringLiteral("tarnwick-desktop runs without it: later starts and commands do not "
                           "reach this client.")));
        CommandProcess ask(*dir, print, environment);
        // A refused folder is no failure for the command: it reads the station itself, ends with 0
        // and gives the reason on the error output only.
        QCOMPARE(ask.finish(), 0);
        QCOMPARE(QString::fromUtf8(ask.out), QStringLiteral("25.5°C\n"));
        QCOMPARE(QString::fromUtf8(ask.err).split(u'\n').mid(0, 2),
                 (QStringList{refused, QStringLiteral("The station is read here instead.")}));
        // Neither client nor command may have left a socket or lock in the refused folder.
        QCOMPARE(listed(entries), before);
    }
    // Nothing beside the settings.
    QCOMPARE(QDir(dir->filePath(QStringLiteral("cwd")))
                 .entryList({QStringLiteral("*.lock"), QStringLiteral("tarnwick-desktop-*")},
                            QDir::AllEntries | QDir::System),
             QStringList());
    if (server) {
        // Gives a late line a moment to arrive. An empty output means no caller at all, as even
        // one that sends nothing makes the server print a line.
        server->waitForReadyRead(100);
        QCOMPARE(server->readAllStandardOutput(), QByteArray());
    }
#endif
}

// Qt's server closes itself, removing its socket, when accept() fails: here
// the client's descriptors run out under callers that ask nothing. It
// listens again, and once they are gone a command is answered by it.
void StatusCommandTest::answersAgainAfterAcceptFailed()
{
#ifdef Q_OS_WIN
    QSKIP("Unix descriptor limits");
#else
    useSource(Source::Web);
    QVERIFY(startClient([](ClientProcess &starting) {
        // The modifier runs in the child process just before the program is started, so the limit
        // holds for the client and not for the test, which needs hundreds of descriptors itself.
        starting.process.setChildProcessModifier([] {
            const rlimit few{64, 64};
            ::setrlimit(RLIMIT_NOFILE, &few);
        });
    }));
    const QString socket = ClientProcess::socketIn(*dir);
    {
        // 300 callers against 64 descriptors, so accept() is sure to run out. The block ends their
        // connections all at once, which gives the client its descriptors back before the next
        // check.
        std::vector<std::unique_ptr<RawConnection>> callers;
        for (int i = 0; i < 300; ++i)
            callers.push_back(std::make_unique<RawConnection>(socket));
        QVERIFY(QTest::qWaitFor(
            [this] {
                const QStringList lines = client->lines();
                return std::any_of(lines.begin(), lines.end(), [](const QString &line) {
                    return line.startsWith(QLatin1String("Listening again for later starts"));
                });
            },
            10000));
    }
    QVERIFY(QTest::qWaitFor(
        [&] {
            // A command that finds no client would read the station itself and print the same
            // text. The unchanged number of requests shows that the client gave the answer.
            const qsizetype fetched = web.requests.size();
            CommandProcess ask(*dir, {QStringLiteral("--print"), QStringLiteral("{temperature}")});
            return ask.finish() == 0 && web.requests.size() == fetched
                   && QString::fromUtf8(ask.out) == QStringLiteral("25.5°C\n");
        },
        15000));
#endif
}

// Needs no display, as windows belong to the processes the tests start. The moc file is included
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(StatusCommandTest)
#include "tst_statuscommand.moc"
