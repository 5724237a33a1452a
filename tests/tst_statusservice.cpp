/*
 * Runs a StationList, a SingleInstance and a StatusService in one process and questions them over
 * a real local socket, as a separate command would. A test publishes readings or errors on a
 * station; the service turns the station's state into reply lines, which a Caller reads back and
 * the test compares. Both ends share one thread, so nothing is answered until a wait runs the
 * event loop. The stations, clock and service are made once and shared by the tests; init() puts
 * the stations back to their start state before each one. The tests run in the order of their
 * slots, which matters for the last.
 */
#include <QtTest>

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#include "alerts/alertrules.h"
#include "app/singleinstance.h"
#include "settings/settings.h"
#include "station/station.h"
#include "station/stationlist.h"
#include "status/statusrequest.h"
#include "status/statusservice.h"
#include "rawconnection.h"
#include "testclock.h"
#include "testsupport.h"
#include "testdatasource.h"

namespace {
// A command's connection to the client, reading its answers.
class Caller
{
public:
    Caller(const SingleInstance &instance, const StatusRequest &request)
        : Caller(instance, request.line())
    {}
    // Takes raw bytes, so that a test can also send what no StatusRequest would produce. A failed
    // connection leaves the socket null, and next() then returns nothing.
    Caller(const SingleInstance &instance, const QByteArray &sent)
        : socket(instance.connectToRunning())
    {
        if (socket)
            socket->write(sent);
    }
    // The next answer, within ms; none where none came.
    std::optional<StatusReply> next(int ms = 5000)
    {
        if (!socket)
            return std::nullopt;
        // Woken by the answer itself: the client's end runs in this thread too.
        const QDeadlineTimer deadline(ms);
        // One readyRead may bring only part of a long line, so the loop goes on until a whole line
        // is there. The deadline is shared by the rounds: ms bounds the total wait, not each
        // wake-up.
        while (!socket->canReadLine()) {
            QSignalSpy ready(socket.get(), &QLocalSocket::readyRead);
            if (!socket->canReadLine() && !ready.wait(int(deadline.remainingTime())))
                return std::nullopt;
        }
        return StatusReply::from(socket->readLine());
    }
    QJsonObject nextObject()
    {
        // A missing answer gives an empty object. Its values are undefined rather than null, so an
        // isNull() check on them still fails.
        const std::optional<StatusReply> reply = next();
        return reply ? QJsonDocument::fromJson(reply->text.toUtf8()).object() : QJsonObject();
    }
    bool closed()
    {
        // Needs a connected socket, unlike next(). Waiting runs the event loop, in which the
        // service's end gets to hang up.
        return QTest::qWaitFor([this] { return socket->state() != QLocalSocket::ConnectedState; },
                               5000);
    }

    std::unique_ptr<QLocalSocket> socket;
};

// An empty station asks for the first one. No format at all is different from a given one: text
// mode then answers with the tool tip.
StatusRequest asking(StatusRequest::Mode mode, bool follow, const QString &station = {},
                     std::optional<QString> format = std::nullopt)
{
    StatusRequest request;
    request.mode = mode;
    request.follow = follow;
    request.station = station;
    request.format = format;
    return request;
}

} // namespace

// The running client's answers to --print, --json and --waybar, with and
// without --follow, through its single-instance socket: its stations driven
// by the test, the states of one station followed as they come and go, and
// callers that misbehave.
class StatusServiceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void oneAnswer();
    void followsStatesAsTheyComeAndGo();
    void callerThatNeverReadsIsDropped();
    void overlongRequestIsDropped();
    void answerLongerThanTheBuffer_data();
    void answerLongerThanTheBuffer();
    // Last: the settings lose a station.
    void removedStationEndsItsFollowers();

private:
    void publish(int station, float temperature);

    std::unique_ptr<QTemporaryDir> runtime;
    std::unique_ptr<TestClock> clock;
    std::unique_ptr<StationList> stations;
    std::unique_ptr<SingleInstance> instance;
    std::unique_ptr<StatusService> service;
    // Not owned: each source was moved into its station. The index is the station's place in the
    // list, 0 for garden and 1 for the roof.
    QList<TestDataSource *> sources;
};

void StatusServiceTest::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("tarnwick-desktop"));
    runtime = std::make_unique<QTemporaryDir>();
    // The XDG standard wants the runtime directory open to its owner alone. It is set up before
    // the instance is made, so that lookups from there on find the test's own directory.
    QVERIFY(QFile::setPermissions(runtime->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                       | QFileDevice::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
    // A relative name, like the settings file below: both lie in the working directory, where an
    // earlier run may have left them.
    QFile::remove(QStringLiteral("history.sqlite"));
    {
        // Two stations, their sources the test's.
        QSettings store(QStringLiteral("tarnwick-desktop.ini"), QSettings::IniFormat);
        store.clear();
        // The first station comes from DataSource, and the Stations array adds one more, counted
        // from 1 as QSettings does. The first has no title and answers to "garden", the last part
        // of its URL. The block ends before the stations are made, so that QSettings has written
        // the file by then.
        store.setValue(QStringLiteral("SingleShot/first_run"), true);
        store.setValue(QStringLiteral("DataSource/type"), 1);
        store.setValue(QStringLiteral("DataSource/url"),
                       QStringLiteral("http://127.0.0.1:9/data/garden/"));
        store.setValue(QStringLiteral("Stations/size"), 1);
        store.setValue(QStringLiteral("Stations/1/type"), 1);
        store.setValue(QStringLiteral("Stations/1/url"),
                       QStringLiteral("http://127.0.0.1:9/data/roof/"));
        store.setValue(QStringLiteral("Stations/1/title"), QStringLiteral("Roof & Mast"));
        store.setValue(QStringLiteral("Stations/1/id"), QStringLiteral("roof"));
    }
    clock = std::make_unique<TestClock>();
    stations = std::make_unique<StationList>();
    stations->start();
    // The sources are swapped in after start(), in list order, which is what lets publish() pick a
    // station by index.
    for (Station *station : stations->stations()) {
        auto source = std::make_unique<TestDataSource>();
        sources << source.get();
        station->setDataSource(std::move(source));
    }
    QCOMPARE(sources.size(), 2);
    instance = std::make_unique<SingleInstance>(Settings::getInstance().fileName());
    QVERIFY(instance->claim());
    service = std::make_unique<StatusService>(*stations);
    // Connected before requests are accepted, so that no question arrives with nobody to serve it.
    connect(instance.get(), &SingleInstance::statusAsked, service.get(), &StatusService::serve);
    instance->acceptRequests();
}

void StatusServiceTest::init()
{
    // followsStatesAsTheyComeAndGo() leaves a frost rule behind, and other tests leave readings.
    // The rules are set first, so that readSettings() finds the default ones.
    Settings::getInstance().setAlertRules(AlertRules());
    for (Station *station : stations->stations()) {
        station->readSettings();
        station->showStartState();
    }
}

void StatusServiceTest::cleanupTestCase()
{
    // The reverse of the order they were made in: the service refers to the station list, so it
    // goes first, and the clock outlasts the stations.
    service.reset();
    instance.reset();
    stations.reset();
    clock.reset();
}

void StatusServiceTest::publish(int station, float temperature)
{
    TestDataSource::Readings readings;
    readings.temperature = temperature;
    readings.relativeHumidity = 80;
    readings.absolutePressure = 1010;
    readings.windDirection = QStringLiteral("SW");
    // Stamped with the test's clock, so a reading published after advance() counts as new.
    readings.timestamp = clock->now();
    sources[station]->publish(readings);
}

void StatusServiceTest::oneAnswer()
{
    using Kind = StatusReply::Kind;
    // A missing answer, or one after which the connection stays open, is turned into a text that
    // none of the checks expect, so is() fails and logs it.
    const auto answer = [this](const StatusRequest &request) {
        Caller caller(*instance, request);
        std::optional<StatusReply> reply = caller.next();
        // One answer, then the client closes.
        if (reply && !caller.closed())
            reply->text = QStringLiteral("left open");
        return reply ? *reply : StatusReply{Kind::Print, QStringLiteral("no answer")};
    };
    const auto is = [](const StatusReply &reply, Kind kind, const QString &text) {
        if (reply.kind == kind && reply.text.contains(text))
            return true;
        qWarning() << int(reply.kind) << reply.text;
        return false;
    };
    const StatusRequest text
        = asking(StatusRequest::Mode::Text, false, {}, QStringLiteral("{station}: {temperature}"));
    QVERIFY(is(answer(text), Kind::None, QStringLiteral("There is no reading yet.")));
    stations->stations().front()->networkError(QStringLiteral("Connection refused"));
    QVERIFY(is(answer(text), Kind::None, QStringLiteral("Connection refused")));

    publish(0, 12.5f);
    publish(1, -1.0f);
    // Wait for the roof's reading to be counted before asking about it.
    QTRY_VERIFY(stations->stations().back()->status().readings > 0);
    QVERIFY(is(answer(text), Kind::Print, QStringLiteral("garden: 12.5°C")));
    QVERIFY(is(answer(asking(StatusRequest::Mode::Text, false, QStringLiteral("Roof & Mast"),
                             QStringLiteral("{station}: {temperature}"))),
               Kind::Print, QStringLiteral("Roof & Mast: -1.0°C")));
    // Without a format, the tool tip: its station's name first, as there are two.
    QVERIFY(is(answer(asking(StatusRequest::Mode::Text, false)), Kind::Print,
               QStringLiteral("garden\nTemperature: 12.5°C")));
    // With the default rules, -1.0 is class "frost". It becomes "alert" only with a frost rule
    // set, as the next test shows.
    QVERIFY(is(answer(asking(StatusRequest::Mode::Waybar, false, QStringLiteral("Roof & Mast"))),
               Kind::Print, QStringLiteral("\"class\":\"frost\"")));

    QVERIFY(is(answer(asking(StatusRequest::Mode::Json, false, QStringLiteral("Cellar"))),
               Kind::Refused, QStringLiteral("the stations are: garden, Roof & Mast")));
    QVERIFY(is(answer(asking(StatusRequest::Mode::Text, false, {}, QStringLiteral("{temp}"))),
               Kind::Refused, QStringLiteral("{temp}")));
    // A complete line that is no request gets a refusal, where an overlong one is cut off without
    // an answer.
    Caller garbage(*instance, QByteArray("hello\n"));
    const std::optional<StatusReply> refused = garbage.next();
    QVERIFY(refused && refused->kind == Kind::Refused);
}

void StatusServiceTest::followsStatesAsTheyComeAndGo()
{
    Station *station = stations->stations().front();
    // Two followers of the same station in different formats. Lines queue up in each socket, so
    // each change is read from both to keep them in step.
    Caller bar(*instance, asking(StatusRequest::Mode::Waybar, true));
    Caller json(*instance, asking(StatusRequest::Mode::Json, true));
    const auto classOf = [](const QJsonObject &line) {
        return line.value(QStringLiteral("class")).toString();
    };
    // At once, before any reading.
    QJsonObject line = bar.nextObject();
    QCOMPARE(classOf(line), QStringLiteral("normal"));
    QCOMPARE(line.value(QStringLiteral("text")).toString(), QStringLiteral("—"));
    // Holds only if the key is there with a null value; a missing answer would not pass.
    QVERIFY(json.nextObject().value(QStringLiteral("temperature")).isNull());

    publish(0, 5.0f);
    line = bar.nextObject();
    QCOMPARE(classOf(line), QStringLiteral("normal"));
    QCOMPARE(line.value(QStringLiteral("text")).toString(), QStringLiteral("5.0°C"));
    QCOMPARE(json.nextObject().value(QStringLiteral("temperature")).toDouble(), 5.0);

    // A minute without readings.
    clock->advance(61 * 1000);
    // The clock is now 61 s on, a second past the minute, and the test calls the timeout itself
    // instead of waiting for it.
    station->ld_timeout();
    QCOMPARE(classOf(bar.nextObject()), QStringLiteral("late"));
    QCOMPARE(json.nextObject().value(QStringLiteral("late")).toBool(), true);
    publish(0, -2.0f);
    QCOMPARE(classOf(bar.nextObject()), QStringLiteral("frost"));
    line = json.nextObject();
    // A missing answer would read as false here too; the temperature on the same line shows that
    // one came.
    QCOMPARE(line.value(QStringLiteral("late")).toBool(), false);
    QCOMPARE(line.value(QStringLiteral("temperature")).toDouble(), -2.0);

    station->networkError(QStringLiteral("Host unreachable"));
    QCOMPARE(classOf(bar.nextObject()), QStringLiteral("error"));
    QCOMPARE(json.nextObject().value(QStringLiteral("error")).toString(),
             QStringLiteral("Host unreachable"));
    // The same temperature as before the error, yet a new line is due, because the error has gone.
    publish(0, -2.0f);
    QCOMPARE(classOf(bar.nextObject()), QStringLiteral("frost"));
    QVERIFY(json.nextObject().value(QStringLiteral("error")).isNull());

    AlertRules frost;
    // With this rule -3.0 gives "alert", where -2.0 gave "frost" above.
    frost.rules[AlertRules::Frost] = {true, 0.0};
    Settings::getInstance().setAlertRules(frost);
    station->readSettings();
    publish(0, -3.0f);
    QCOMPARE(classOf(bar.nextObject()), QStringLiteral("alert"));
    // Another station's reading is no line of this one's.
    publish(1, 20.0f);
    // Silence is the expected result, so the wait is spent in full and is kept short.
    QVERIFY(!bar.next(200));
}

void StatusServiceTest::removedStationEndsItsFollowers()
{
    Caller roof(*instance, asking(StatusRequest::Mode::Json, true, QStringLiteral("Roof & Mast")));
    Caller garden(*instance, asking(StatusRequest::Mode::Json, true));
    // Reading the first answers makes sure both are being followed before the station goes.
    QVERIFY(roof.next() && garden.next());
    // Empties only the list of further stations. Garden comes from DataSource and stays, and so
    // must its follower.
    Settings::getInstance().setStations({});
    stations->applySettings();
    QVERIFY(roof.closed());
    QCOMPARE(garden.socket->state(), QLocalSocket::ConnectedState);
}

void StatusServiceTest::callerThatNeverReadsIsDropped()
{
    if (underWine())
        QSKIP("Wine's pipes take all that is written, however much the caller leaves unread: "
              "no answer ever waits there");
    Caller reader(*instance, asking(StatusRequest::Mode::Json, true));
    QVERIFY(reader.next());
    // Not a QLocalSocket: that would take in whatever arrives as soon as the event loop runs, and
    // so could not play a caller that leaves its answers unread.
    RawConnection stuck(reader.socket->fullServerName());
    QVERIFY(stuck.isOpen());
    QVERIFY(stuck.write(asking(StatusRequest::Mode::Json, true).line()));

    // Far more than the system's buffer and the client's together hold; the
    // caller that reads keeps up, as a bar does.
    constexpr int readings = 3000;
    for (int i = 1; i <= readings; ++i) {
        // Runs in steps of 0.1 from -20.0 to 39.9: i = 1 gives -19.9, i = 599 gives 39.9, i = 600
        // starts again at -20.0. Neighbouring readings differ, so each one makes a new line.
        const float temperature = float(i % 600) / 10.0f - 20.0f;
        publish(0, temperature);
        const QJsonObject line = reader.nextObject();
        // The float -19.9 is not exactly -19.9 as a double, so it is rounded to one decimal to
        // match the answer.
        QCOMPARE(line.value(QStringLiteral("temperature")).toDouble(),
                 std::round(temperature * 10.0) / 10.0);
        // While the stuck caller waits, everyone else is answered.
        if (i % 1000 == 0) {
            Caller once(*instance, asking(StatusRequest::Mode::Text, false, {},
                                          QStringLiteral("{temperature}")));
            QVERIFY(once.next());
        }
    }
    QVERIFY2(stuck.drainedToTheEnd(10000), "the caller that never read is dropped");
}

void StatusServiceTest::overlongRequestIsDropped()
{
    // There is no newline in it, so the request never becomes a whole line, and its length alone
    // has to end the connection.
    Caller caller(*instance, QByteArray(SingleInstance::requestLimit + 1000, 'x'));
    QVERIFY(caller.closed());
    QVERIFY(!caller.socket->canReadLine());
}

void StatusServiceTest::answerLongerThanTheBuffer_data()
{
    // Both ways matter: a single answer has to arrive whole before the client closes, a followed
    // one while the connection stays open.
    QTest::addColumn<bool>("follow");
    QTest::newRow("once") << false;
    QTest::newRow("following") << true;
}

void StatusServiceTest::answerLongerThanTheBuffer()
{
    QFETCH(bool, follow);
    publish(1, 3.0f);
    QTRY_VERIFY(stations->stations().back()->status().reading);
    // A question within its limit whose answer is not: the station's name,
    // escaped for waybar, is longer than its placeholder.
    constexpr int times = 6000;
    // The placeholder takes 9 bytes and the escaped name 15, so 6000 of them make 54,000 bytes of
    // question and 90,000 of answer.
    const StatusRequest request
        = asking(StatusRequest::Mode::Waybar, follow, QStringLiteral("Roof & Mast"),
                 QStringLiteral("{station}").repeated(times));
    QVERIFY(request.line().size() < SingleInstance::requestLimit);
    Caller caller(*instance, request);
    const QString text = caller.nextObject().value(QStringLiteral("text")).toString();
    // This and the check on the request's size guard the test's premise: if either limit is
    // changed so that the sizes no longer fit, it fails here instead of passing without testing
    // anything.
    QVERIFY(text.toUtf8().size() > StatusService::bufferLimit);
    QCOMPARE(text, QStringLiteral("Roof &amp; Mast").repeated(times));
}

// No GUI is needed: a QCoreApplication supplies the event loop for the sockets.
QTEST_GUILESS_MAIN(StatusServiceTest)
#include "tst_statusservice.moc"
