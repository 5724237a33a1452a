#include <QtTest>

#include <QLabel>
#include <QNetworkReply>

#include <cmath>
#include <memory>

#include "app/mainwindow.h"
#include "datasource/abstractlivedata.h"
#include "datasource/jsondatasource.h"
#include "jsondatasourcetester.h"
#include "mainwindowtester.h"
#include "outputcapture.h"
#include "settings/settings.h"
#include "testclock.h"
#include "testhttpserver.h"
#include "testsupport.h"

Q_DECLARE_METATYPE(TestHttpServer::Response)

namespace {
const QByteArray livePath = QByteArrayLiteral("/data/foo/live.json");

// A document without members: every value missing (NaN, the missing humidity,
// no text, no time); the indoor values are never set by the web source.
const QString emptyRecord = QStringLiteral(
    "t=nan rh=-2147483648 dp=nan wc=nan at=nan p=nan avg=nan gust=nan dir= time=invalid "
    "indoor=no it=0 irh=0");
} // namespace

// The web data source against a real HTTP server on 127.0.0.1.
class JsonDataSourceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void requestPath_data();
    void requestPath();
    void requestHeaders();
    void firstRequestAtConstruction();
    void freshness_data();
    void unchangedDocumentWithoutAgeIsLate_data();
    void unchangedDocumentWithoutAgeIsLate();
    void freshness();
    void documents_data();
    void documents();
    void errorReplyKeepsDocument();
    void emptyBody();
    void failedDocumentKeepsLastReading();
    void redirects_data();
    void redirects();
    void impossibleValues_data();
    void impossibleValues();
    void windowShowsOnlyPossibleValues_data();
    void windowShowsOnlyPossibleValues();
    void serverNeverAnswers();
    void recordBeforeAnyReply();
    void repliesReleased();
    void destroyedSourceIsSilent();
    void hostileReplies_data();
    void hostileReplies();
    void endlessDripIsGivenUp();
    void serverDownAndBack();
    void refusedOnIPv6();
    void windowShowsServedDocument();

private:
    // A source on the test server, with spies on its signals and its replies.
    struct Client
    {
        Client(TestHttpServer &server, const QString &path = QStringLiteral("/data/foo"))
            : Client(server, QString(), path)
        {}
        // login: "user:password@", put before the server's host.
        Client(TestHttpServer &server, const QString &login, const QString &path)
            : source(std::make_unique<JsonDataSource>(
                QString(server.baseUrl()).replace(QLatin1String("://"), "://" + login) + path,
                nullptr))
            , tester(*source)
            , replies(tester.networkManager(), &QNetworkAccessManager::finished)
            , refreshed(source.get(), &AbstractDataSource::liveDataRefreshed)
            , errors(source.get(), &JsonDataSource::networkError)
        {}
        bool waitForReplies(int count)
        {
            return replies.count() >= count
                   || QTest::qWaitFor([&] { return replies.count() >= count; }, 10000);
        }
        QString error(int i) const { return errors.value(i).value(0).toString(); }

        std::unique_ptr<JsonDataSource> source;
        JsonDataSourceTester tester;
        QSignalSpy replies;
        QSignalSpy refreshed;
        QSignalSpy errors;
    };

    std::unique_ptr<TestHttpServer> server;
};

void JsonDataSourceTest::initTestCase()
{
    initClientApplication();
}

void JsonDataSourceTest::init()
{
    server = std::make_unique<TestHttpServer>();
}

void JsonDataSourceTest::requestPath_data()
{
    QTest::addColumn<QString>("base");
    QTest::newRow("without slash") << "/data/foo";
    QTest::newRow("with slash") << "/data/foo/";
}

void JsonDataSourceTest::requestPath()
{
    QFETCH(QString, base);
    server->serve(livePath, "{}");
    Client client(*server, base);
    QVERIFY(client.waitForReplies(1));
    QCOMPARE(server->requests.size(), 1);
    QCOMPARE(server->requests[0].method, QByteArray("GET"));
    QCOMPARE(server->requests[0].path, livePath);
    QCOMPARE(client.errors.count(), 0);
}

// The client's own header is the User-Agent; the rest are Qt's standard ones.
void JsonDataSourceTest::requestHeaders()
{
    server->serve(livePath, "{}");
    Client client(*server);
    QVERIFY(client.waitForReplies(1));
    const TestHttpServer::Request &request = server->requests.value(0);
    QCOMPARE(request.header("User-Agent"), QByteArray("tarnwick-desktop v0.2"));
    const QList<QByteArray> known{"host", "user-agent", "connection", "accept-encoding",
                                  "accept-language"};
    for (const auto &header : request.headers)
        QVERIFY2(known.contains(header.first.toLower()), header.first.constData());
}

void JsonDataSourceTest::firstRequestAtConstruction()
{
    server->serve(livePath, "{}");
    Client client(*server);
    QCOMPARE(client.tester.pollTimer()->interval(), 48000);
    QVERIFY(client.tester.pollTimer()->isActive());
    QVERIFY(!client.tester.pollTimer()->isSingleShot());
    // Nobody drives the timer here: this request was sent by the constructor.
    QVERIFY(client.waitForReplies(1));
    QCOMPARE(server->requests.size(), 1);

    client.tester.pollTimer()->start(20);
    QVERIFY(client.waitForReplies(3));
}

void JsonDataSourceTest::freshness_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("announced");

    QTest::newRow("age 300") << QByteArray(R"({"age":300,"temperature":1})") << true;
    QTest::newRow("age 300.5") << QByteArray(R"({"age":300.5,"temperature":1})") << false;
    QTest::newRow("no age") << QByteArray(R"({"temperature":1})") << true;
    QTest::newRow("age 12") << QByteArray(R"({"age":12})") << true;
}

void JsonDataSourceTest::freshness()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, announced);

    server->serve(livePath, body);
    Client client(*server);
    QVERIFY(client.waitForReplies(1));
    QCOMPARE(client.refreshed.count(), announced ? 1 : 0);
    QCOMPARE(client.errors.count(), 0);
}

void JsonDataSourceTest::unchangedDocumentWithoutAgeIsLate_data()
{
    QTest::addColumn<QList<QByteArray>>("documents");
    QTest::addColumn<QList<bool>>("announced");
    const QByteArray stale(R"({"temperature":1,"time_stamp":"10:00:00"})");
    const QByteArray next(R"({"temperature":1,"time_stamp":"10:00:48"})");
    const QByteArray aged(R"({"age":5,"temperature":1})");
    // Fetched at 0 s, 48 s and 96 s.
    QTest::newRow("stops changing")
        << QList<QByteArray>{stale, stale, stale} << QList<bool>{true, true, false};
    QTest::newRow("keeps changing")
        << QList<QByteArray>{stale, next, stale} << QList<bool>{true, true, true};
    QTest::newRow("with its age") << QList<QByteArray>{aged, aged, aged}
                                  << QList<bool>{true, true, true};
}

// A server serving a stale file without its age: the same document for a
// minute announces nothing, so that the late-data warning comes.
void JsonDataSourceTest::unchangedDocumentWithoutAgeIsLate()
{
    QFETCH(QList<QByteArray>, documents);
    QFETCH(QList<bool>, announced);
    TestClock clock;
    server->serve(livePath, documents.first());
    Client client(*server);
    QList<bool> seen;
    for (int fetch = 0; fetch < documents.size(); ++fetch) {
        server->serve(livePath, documents[fetch]);
        const int before = client.refreshed.count();
        if (fetch > 0)
            client.tester.poll();
        QVERIFY(client.waitForReplies(fetch + 1));
        seen << (client.refreshed.count() > before);
        clock.advance(48000);
    }
    QCOMPARE(seen, announced);
    QCOMPARE(client.errors.count(), 0);
}

void JsonDataSourceTest::documents_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("record");

    // clang-format off
    QTest::newRow("four members")
        << QByteArray(R"({"temperature":12.5,"relative_humidity":87,"wind_direction":"SSW","time_stamp":"14:05:09"})")
        << "t=12.5 rh=87 dp=nan wc=nan at=nan p=nan avg=nan gust=nan dir=SSW time=14:05:09 indoor=no it=0 irh=0";
    QTest::newRow("every member")
        << QByteArray(R"({"age":3,"wind_direction":"NW","average_wind_speed":3.5,"temperature":-2.5,)"
                      R"("dew_point":-6.25,"wind_chill":-7.75,"gust_wind_speed":11,"relative_humidity":91,)"
                      R"("time_stamp":"23:59:58","apparent_temperature":-8.5,"absolute_pressure":1003.5,)"
                      R"("indoor_temperature":21,"indoor_relative_humidity":40})")
        << "t=-2.5 rh=91 dp=-6.25 wc=-7.75 at=-8.5 p=1003.5 avg=3.5 gust=11 dir=NW time=23:59:58 indoor=no it=0 irh=0";
    QTest::newRow("numeric wind direction")
        << QByteArray(R"({"wind_direction":225})")
        << "t=nan rh=-2147483648 dp=nan wc=nan at=nan p=nan avg=nan gust=nan dir=225 time=invalid indoor=no it=0 irh=0";
    QTest::newRow("nulls")
        << QByteArray(R"({"wind_direction":null,"temperature":null,"time_stamp":null})")
        << emptyRecord;
    QTest::newRow("time stamp with a date")
        << QByteArray(R"({"time_stamp":"2026-12-15 14:05:09"})") << emptyRecord;
    QTest::newRow("time stamp on a 12-hour clock")
        << QByteArray(R"({"time_stamp":"2:05:09 PM"})") << emptyRecord;
    QTest::newRow("time stamp without seconds")
        << QByteArray(R"({"time_stamp":"14:05"})") << emptyRecord;
    QTest::newRow("cut at a zero byte")
        << QByteArray(R"({"wind_direction":"N"})" "\0" R"(garbage)", 29)
        << "t=nan rh=-2147483648 dp=nan wc=nan at=nan p=nan avg=nan gust=nan dir=N time=invalid indoor=no it=0 irh=0";
    // UTF-8, as live.json is; an older station's Latin-1 still reads.
    QTest::newRow("UTF-8")
        << QByteArray("{\"wind_direction\":\"S\xc3\xbc" "d\"}")
        << QString::fromUtf8("t=nan rh=-2147483648 dp=nan wc=nan at=nan p=nan avg=nan gust=nan dir=Süd time=invalid indoor=no it=0 irh=0");
    QTest::newRow("Latin-1")
        << QByteArray("{\"wind_direction\":\"S\xfc" "d\"}")
        << QString::fromUtf8("t=nan rh=-2147483648 dp=nan wc=nan at=nan p=nan avg=nan gust=nan dir=Süd time=invalid indoor=no it=0 irh=0");
    // A number written as text is that number; a text that is none is no value.
    QTest::newRow("numbers as text")
        << QByteArray(R"({"temperature":"12.5","dew_point":"warm"})")
        << "t=12.5 rh=-2147483648 dp=nan wc=nan at=nan p=nan avg=nan gust=nan dir= time=invalid indoor=no it=0 irh=0";
    // clang-format on
}

// The members of live.json, their forms and the body's conversion to text; a
// member the document lacks is missing, never a zero; a well-formed body is
// never an error.
void JsonDataSourceTest::documents()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, record);

    server->serve(livePath, body);
    Client client(*server);
    QVERIFY(client.waitForReplies(1));
    QCOMPARE(describeRecord(client.source->getLiveData()), record);
    QCOMPARE(client.errors.count(), 0);
}

void JsonDataSourceTest::errorReplyKeepsDocument()
{
    server->serve(livePath, R"({"temperature":7.5})");
    Client client(*server);
    QVERIFY(client.waitForReplies(1));

    TestHttpServer::Response failure;
    failure.status = 500;
    failure.body = R"({"temperature":99})";
    server->serve(livePath, failure);
    client.tester.poll();
    QVERIFY(client.waitForReplies(2));

    QCOMPARE(client.errors.count(), 1);
    QVERIFY2(client.error(0).contains(QLatin1String("Internal Server Error")),
             qPrintable(client.error(0)));
    QCOMPARE(client.refreshed.count(), 1);
    QVERIFY(describeRecord(client.source->getLiveData()).startsWith(QLatin1String("t=7.5 ")));
    QVERIFY(client.source->isConnected());
}

// An empty body is no document: reported, and nothing announced.
void JsonDataSourceTest::emptyBody()
{
    server->serve(livePath, "");
    Client client(*server);
    QVERIFY(client.waitForReplies(1));
    QCOMPARE(client.errors.count(), 1);
    QCOMPARE(client.error(0), QStringLiteral("JSON parsing failed"));
    QCOMPARE(client.refreshed.count(), 0);
}

// A reply that is no live-data document (an error page answered with 200, a
// JSON array) is reported and is no reading: the last good one stays. A
// document with only some members is a reading of those members.
void JsonDataSourceTest::failedDocumentKeepsLastReading()
{
    server->serve(livePath, R"({"temperature":7.5,"relative_humidity":80})");
    Client client(*server);
    QVERIFY(client.waitForReplies(1));
    QCOMPARE(client.refreshed.count(), 1);

    int replies = 1;
    for (const QByteArray &body :
         {QByteArray("<html><body>Service Unavailable</body></html>"), QByteArray("[1,2,3]")}) {
        server->serve(livePath, body);
        client.tester.poll();
        QVERIFY(client.waitForReplies(++replies));
        QCOMPARE(client.error(replies - 2), QStringLiteral("JSON parsing failed"));
        QCOMPARE(client.refreshed.count(), 1);
        QVERIFY(
            describeRecord(client.source->getLiveData()).startsWith(QLatin1String("t=7.5 rh=80 ")));
    }

    server->serve(livePath, R"({"temperature":5.5})");
    client.tester.poll();
    QVERIFY(client.waitForReplies(++replies));
    QCOMPARE(client.refreshed.count(), 2);
    QVERIFY(describeRecord(client.source->getLiveData())
                .startsWith(QLatin1String("t=5.5 rh=-2147483648 dp=nan ")));
}

void JsonDataSourceTest::redirects_data()
{
    QTest::addColumn<QByteArray>("location"); // of live.json's redirect; empty: none
    QTest::addColumn<QString>("notice");      // its start, "SERVER" for the server; empty: read
    QTest::addColumn<QString>("login");       // in the station's address
    QTest::newRow("to another path") << QByteArray("/moved/live.json") << ""
                                     << "";
    // A loop is named as one whoever logs in: Qt's login, or the client's own
    // header for a name beyond ASCII.
    for (const char *login : {"", "weather:pw@", "jörg:pässword@"})
        QTest::addRow("a loop, login \"%s\"", login)
            << QByteArray("/loop/live.json")
            << "The server redirects again and again (a redirect loop?); the "
               "last redirect was to SERVER/data/foo/live.json"
            << QString::fromUtf8(login);
    QTest::newRow("to https") << QByteArray("https://127.0.0.1:CLOSED/moved/live.json")
                              << "Redirected to https://127.0.0.1:CLOSED/moved/live.json: "
                                 "The web interface at 127.0.0.1:CLOSED refused the connection"
                              << "";
    QTest::newRow("without a target")
        << QByteArray() << "The server answered with a redirect (HTTP 302) that cannot be followed"
        << "";
}

// Redirects are followed as far as Qt's policy allows; one that cannot be says
// so and where it led, rather than calling the reply no live-data document.
void JsonDataSourceTest::redirects()
{
    QFETCH(QByteArray, location);
    QFETCH(QString, notice);
    QFETCH(QString, login);
    // The https server is away: its port is closed.
    quint16 closedPort = 0;
    {
        QTcpServer taken;
        QVERIFY(taken.listen(QHostAddress::LocalHost));
        closedPort = taken.serverPort();
    }
    TestHttpServer::Response redirect;
    redirect.status = 302;
    if (!location.isEmpty())
        redirect.headers
            = {{"Location", location.replace("CLOSED", QByteArray::number(closedPort))}};
    redirect.body = "<html>Found</html>";
    server->serve(livePath, redirect);
    TestHttpServer::Response back = redirect;
    back.headers = {{"Location", livePath}};
    server->serve("/loop/live.json", back);
    server->serve("/moved/live.json", R"({"temperature":4})");

    Client client(*server, login, QStringLiteral("/data/foo"));
    QVERIFY(client.waitForReplies(1));
    if (notice.isEmpty()) {
        QCOMPARE(client.errors.count(), 0);
        QCOMPARE(client.refreshed.count(), 1);
        QVERIFY(describeRecord(client.source->getLiveData()).startsWith(QLatin1String("t=4 ")));
        return;
    }
    // The client's own login follows its redirects itself, a reply each.
    QTRY_COMPARE(client.errors.count(), 1);
    const QString expected = QString(notice)
                                 .replace(QLatin1String("SERVER"), server->baseUrl())
                                 .replace(QLatin1String("CLOSED"), QString::number(closedPort));
    QVERIFY2(client.error(0).startsWith(expected), qPrintable(client.error(0)));
    QCOMPARE(client.refreshed.count(), 0);
}

void JsonDataSourceTest::impossibleValues_data()
{
    QTest::addColumn<QByteArray>("member");
    QTest::addColumn<QByteArray>("value"); // JSON
    QTest::addColumn<bool>("possible");
    for (const char *member : {"temperature", "dew_point", "wind_chill", "apparent_temperature"}) {
        for (const char *value : {"-100", "70"})
            QTest::addRow("%s %s", member, value)
                << QByteArray(member) << QByteArray(value) << true;
        // 1e39 is beyond a float: checked before it would become one.
        for (const char *value : {"-100.1", "70.1", "1.0e39", "1.0e400", "-1.0e400"})
            QTest::addRow("%s %s", member, value)
                << QByteArray(member) << QByteArray(value) << false;
    }
    for (const char *value : {"0", "100"})
        QTest::addRow("relative_humidity %s", value)
            << QByteArray("relative_humidity") << QByteArray(value) << true;
    for (const char *value : {"-1", "101", "250", "1.0e12", "1.0e400"})
        QTest::addRow("relative_humidity %s", value)
            << QByteArray("relative_humidity") << QByteArray(value) << false;
    for (const char *value : {"300", "1100"})
        QTest::addRow("absolute_pressure %s", value)
            << QByteArray("absolute_pressure") << QByteArray(value) << true;
    for (const char *value : {"299.9", "1100.1", "1.0e30", "1.0e39", "1.0e400"})
        QTest::addRow("absolute_pressure %s", value)
            << QByteArray("absolute_pressure") << QByteArray(value) << false;
    for (const char *member : {"average_wind_speed", "gust_wind_speed"}) {
        QTest::addRow("%s 0", member) << QByteArray(member) << QByteArray("0") << true;
        for (const char *value : {"-0.1", "-3", "1.0e39", "1.0e400"})
            QTest::addRow("%s %s", member, value)
                << QByteArray(member) << QByteArray(value) << false;
    }
}

// A value no station can measure is missing; one just inside the limits is a
// reading.
void JsonDataSourceTest::impossibleValues()
{
    QFETCH(QByteArray, member);
    QFETCH(QByteArray, value);
    QFETCH(bool, possible);
    server->serve(livePath, "{\"" + member + "\":" + value + ",\"wind_direction\":\"N\"}");
    Client client(*server);
    QVERIFY(client.waitForReplies(1));
    DebugCapture debug;
    const std::unique_ptr<AbstractLiveData> record(client.source->getLiveData());
    const int humidity = record->getRelativeHumidity();
    const QHash<QByteArray, double> values{
        {"temperature", record->getTemperature()},
        {"dew_point", record->getDewPoint()},
        {"wind_chill", record->getWindChill()},
        {"apparent_temperature", record->getApparentTemperature()},
        {"relative_humidity", humidity == AbstractLiveData::missingValue ? qQNaN() : humidity},
        {"absolute_pressure", record->getAbsolutePressure()},
        {"average_wind_speed", record->getAverageWindSpeed()},
        {"gust_wind_speed", record->getGustWindSpeed()},
    };
    const double read = values.value(member);
    QCOMPARE(!std::isnan(read), possible);
    if (possible)
        QCOMPARE(read, value.toDouble());
    else
        QCOMPARE(debug
                     .startingWith(QStringLiteral("Impossible reading taken as missing: %1 = ")
                                       .arg(QLatin1String(member)))
                     .size(),
                 1);
    QCOMPARE(record->getWindDirection(), QStringLiteral("N"));
    QCOMPARE(client.errors.count(), 0);
}

void JsonDataSourceTest::windowShowsOnlyPossibleValues_data()
{
    QTest::addColumn<QByteArray>("temperature");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("picture");
    QTest::newRow("the highest") << QByteArray("70") << "70.0°C"
                                 << ":/icons/systray_icon";
    QTest::newRow("the lowest") << QByteArray("-100") << "-100.0°C"
                                << ":/icons/systray_subzero";
    // The picture of a missing temperature, whatever the value would have said.
    QTest::newRow("too hot") << QByteArray("250") << "—"
                             << ":/icons/systray_subzero";
    QTest::newRow("infinity") << QByteArray("1.0e400") << "—"
                              << ":/icons/systray_subzero";
    QTest::newRow("missing") << QByteArray("null") << "—"
                             << ":/icons/systray_subzero";
    // Numbers the reader does not convert are none, never a 0.
    QTest::newRow("exponent") << QByteArray("-2e1") << "—"
                              << ":/icons/systray_subzero";
    QTest::newRow("stray sign") << QByteArray("1-2") << "—"
                                << ":/icons/systray_subzero";
}

// The window and the tray picture show a temperature only where it is one.
void JsonDataSourceTest::windowShowsOnlyPossibleValues()
{
    QFETCH(QByteArray, temperature);
    QFETCH(QString, shown);
    QFETCH(QString, picture);
    server->serve(livePath, R"({"relative_humidity":250,"temperature":)" + temperature + "}");
    QSettings store(useFreshIniStore(), QSettings::IniFormat);
    store.setValue(QStringLiteral("DataSource/type"), 1);
    store.setValue(QStringLiteral("DataSource/url"), server->baseUrl() + "/data/foo/");
    store.setValue(QStringLiteral("SingleShot/first_run"), true);
    store.sync();

    DebugCapture quiet;
    RunningClient running;
    MainWindow &window = running.window;
    MainWindowTester tester(window);
    const auto label = [&window](const char *name) {
        return window.findChild<QLabel *>(QLatin1String(name))->text();
    };
    QTRY_VERIFY(!tester.toolTip().startsWith(QLatin1String("No data")));
    QCOMPARE(label("lblTemperature"), shown);
    QCOMPARE(label("lblRelativeHumidity"), QStringLiteral("—"));
    const auto image = [](const QIcon &icon) {
        return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    QCOMPARE(image(tester.trayIcon()->icon()), image(QIcon(picture)));
}

// A server that accepts and never answers: each request ends after the poll
// interval as an error, and requests do not pile up.
void JsonDataSourceTest::serverNeverAnswers()
{
    TestHttpServer::Response silence;
    silence.answer = false;
    server->serve(livePath, silence);

    Client client(*server);
    client.tester.pollTimer()->start(100);
    QVERIFY(QTest::qWaitFor([&] { return client.errors.count() >= 5; }, 10000));
    QCOMPARE(client.error(0), QStringLiteral("No answer from the server within 48 s"));
    QCOMPARE(client.refreshed.count(), 0);
    // The request sent at construction still waits out its own 48 s; every
    // later one ends before the next is sent.
    QVERIFY2(server->mostOpenConnections <= 3,
             qPrintable(QString::number(server->mostOpenConnections)));
}

void JsonDataSourceTest::recordBeforeAnyReply()
{
    TestHttpServer::Response silence;
    silence.answer = false;
    server->serve(livePath, silence);
    Client client(*server);
    QCOMPARE(describeRecord(client.source->getLiveData()), emptyRecord);
    QCOMPARE(client.errors.count(), 0);
    QVERIFY(client.source->isConnected());
}

void JsonDataSourceTest::repliesReleased()
{
    server->serve(livePath, "{}");
    Client client(*server);
    client.tester.poll();
    QVERIFY(client.waitForReplies(2));
    QTRY_VERIFY(client.tester.networkManager()->findChildren<QNetworkReply *>().isEmpty());
}

// Deleting a source with a request under way leaves nothing behind that emits.
void JsonDataSourceTest::destroyedSourceIsSilent()
{
    TestHttpServer::Response silence;
    silence.answer = false;
    server->serve(livePath, silence);
    auto source = std::make_unique<JsonDataSource>(server->baseUrl() + "/data/foo", nullptr);
    QTRY_COMPARE(server->requests.size(), 1);

    int signalsAfterwards = 0;
    connect(source.get(), &JsonDataSource::networkError, this, [&] { ++signalsAfterwards; });
    connect(source.get(), &AbstractDataSource::liveDataRefreshed, this,
            [&] { ++signalsAfterwards; });
    source.reset();
    QCoreApplication::processEvents();
    QCOMPARE(signalsAfterwards, 0);
}

void JsonDataSourceTest::hostileReplies_data()
{
    QTest::addColumn<TestHttpServer::Response>("response");
    QTest::addColumn<QString>("notice"); // empty: none
    QTest::addColumn<QString>("record"); // its start; empty: not checked

    QRandomGenerator random(7);
    QByteArray noise(4096, '\0');
    for (char &byte : noise)
        byte = char(random.bounded(256));
    noise[0] = char(0xff); // starts no JSON value

    TestHttpServer::Response response;
    response.body = noise;
    QTest::newRow("random bytes") << response << "JSON parsing failed"
                                  << "";

    // Given up at 1 MiB: the reply never buffers more.
    response.body = QByteArray(10 * 1024 * 1024, 'x');
    QTest::newRow("10 MB body") << response << "The reply from the server is too large"
                                << "";

    // Chunk after chunk, and no last one: as large as a body of no length.
    response = {};
    response.raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    while (response.raw.size() < 4 * 1024 * 1024)
        response.raw += "1000\r\n" + QByteArray(4096, ' ') + "\r\n";
    QTest::newRow("chunks without end") << response << "The reply from the server is too large"
                                        << "";

    response = {};
    response.body = QByteArray(100000, '[');
    QTest::newRow("deeply nested") << response << "JSON parsing failed"
                                   << "";

    response.body
        = QByteArray("{\"temperature\":3.5,\"wind_direction\":\"\xe2\x82\xac\"}\0{broken", 48);
    QTest::newRow("non-ASCII and NUL")
        << response << ""
        << QString::fromUtf8("t=3.5 rh=-2147483648 dp=nan wc=nan at=nan p=nan avg=nan gust=nan "
                             "dir=\u20ac ");

    response = {};
    response.raw = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n{\"temperature\": 1";
    QTest::newRow("body cut short") << response << "closed"
                                    << "";

    response = {};
    response.body = R"({"temperature":2.5})";
    response.dripMs = 5;
    QTest::newRow("slow drip that ends") << response << ""
                                         << "t=2.5 ";
}

// Whatever the server sends, the client reports it clearly or reads it, and
// never crashes.
void JsonDataSourceTest::hostileReplies()
{
    QFETCH(TestHttpServer::Response, response);
    QFETCH(QString, notice);
    QFETCH(QString, record);

    server->serve(livePath, response);
    Client client(*server);
    QVERIFY(client.waitForReplies(1));
    if (notice.isEmpty()) {
        QCOMPARE(client.errors.count(), 0);
    } else {
        QVERIFY(client.errors.count() >= 1);
        QVERIFY2(client.error(0).contains(notice, Qt::CaseInsensitive),
                 qPrintable(client.error(0)));
        // A reply that failed is no reading.
        QCOMPARE(client.refreshed.count(), 0);
    }
    if (!record.isEmpty())
        QVERIFY(describeRecord(client.source->getLiveData()).startsWith(record));
}

// A server that drips its answer forever keeps resetting the transfer timeout;
// the request is given up when the next one is due, so requests never pile up.
void JsonDataSourceTest::endlessDripIsGivenUp()
{
    TestHttpServer::Response drip;
    drip.body = QByteArray(1000000, ' ');
    drip.dripMs = 20;
    server->serve(livePath, drip);

    Client client(*server);
    client.tester.pollTimer()->start(150);
    QVERIFY(QTest::qWaitFor([&] { return client.errors.count() >= 4; }, 10000));
    QCOMPARE(client.error(0), QStringLiteral("No answer from the server within 48 s"));
    QVERIFY2(server->mostOpenConnections <= 2,
             qPrintable(QString::number(server->mostOpenConnections)));
}

// The web server goes away and comes back: errors while it is down, readings
// once it is back, and no requests piling up meanwhile.
void JsonDataSourceTest::serverDownAndBack()
{
    server->serve(livePath, R"({"temperature":5.5})");
    Client client(*server);
    QVERIFY(client.waitForReplies(1));
    QCOMPARE(client.refreshed.count(), 1);

    const quint16 port = server->port();
    server->stop();
    client.tester.poll();
    QVERIFY(client.waitForReplies(2));
    QCOMPARE(client.errors.count(), 1);
    QVERIFY2(client.error(0).contains(QLatin1String("refused")), qPrintable(client.error(0)));
    client.tester.poll();
    QVERIFY(client.waitForReplies(3));
    QCOMPARE(client.errors.count(), 2);

    QVERIFY(server->restart(port));
    server->serve(livePath, R"({"temperature":6.5})");
    client.tester.poll();
    QVERIFY(client.waitForReplies(4));
    QCOMPARE(client.refreshed.count(), 2);
    QVERIFY(describeRecord(client.source->getLiveData()).startsWith(QLatin1String("t=6.5 ")));
    QVERIFY(server->mostOpenConnections <= 1);
}

// A server at an IPv6 address that refuses: named with the address in
// brackets, as in the URL, so that its port stands apart.
void JsonDataSourceTest::refusedOnIPv6()
{
    quint16 closedPort = 0;
    {
        QTcpServer taken;
        QVERIFY(taken.listen(QHostAddress::LocalHostIPv6));
        closedPort = taken.serverPort();
    }
    JsonDataSource source(QStringLiteral("http://[::1]:%1/data/foo/").arg(closedPort), nullptr);
    QSignalSpy errors(&source, &JsonDataSource::networkError);
    QVERIFY(errors.wait(10000));
    QCOMPARE(
        errors.at(0).at(0).toString(),
        QStringLiteral("The web interface at [::1]:%1 refused the connection").arg(closedPort));
}

// The whole road: settings in an INI file choose the web interface, and the
// window shows what the server serves.
void JsonDataSourceTest::windowShowsServedDocument()
{
    server->serve(livePath, R"({"age":4,"temperature":12.34,"relative_humidity":80,)"
                            R"("wind_direction":"SSW","time_stamp":"15:07:09","dew_point":8.9,)"
                            R"("absolute_pressure":1013.2})");
    QSettings store(useFreshIniStore(), QSettings::IniFormat);
    store.setValue(QStringLiteral("DataSource/type"), 1);
    store.setValue(QStringLiteral("DataSource/url"), server->baseUrl() + "/data/foo/");
    store.setValue(QStringLiteral("SingleShot/first_run"), true);
    store.sync();

    RunningClient running;
    MainWindow &window = running.window;
    MainWindowTester tester(window);
    QVERIFY(qobject_cast<JsonDataSource *>(tester.dataSource()));
    QVERIFY(tester.lateDataTimer()->isActive());
    const auto label = [&window](const char *name) {
        return window.findChild<QLabel *>(QLatin1String(name))->text();
    };
    QTRY_COMPARE(label("lblTemperature"), QStringLiteral("12.3°C"));
    QCOMPARE(label("lblRelativeHumidity"), QStringLiteral("80%"));
    QCOMPARE(label("lblWindDirection"), QStringLiteral("SSW"));
    QCOMPARE(label("lblTimestamp"), QStringLiteral("3:07 PM"));
    QCOMPARE(label("lblDewPoint"), QStringLiteral("8.9°C"));
    QCOMPARE(label("lblAbsolutePressure"), QStringLiteral("1013.2\u00a0hPa"));
    QCOMPARE(tester.toolTip().section(u'\n', 0, 1),
             QStringLiteral("Temperature: 12.3°C\nHumidity: 80%"));
    QCOMPARE(window.windowTitle(), QStringLiteral("tarnwick"));
}

QTEST_MAIN(JsonDataSourceTest)
#include "tst_jsondatasource.moc"
