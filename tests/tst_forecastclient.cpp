#include <QtTest>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

#include "clientprocess.h"
#include "commandprocess.h"
#include "stationfixtures.h"
#include "testdatabase.h"

// The station's own forecast in the running client, on the test server's
// database, with three hours of readings brought into its history: none
// without an altitude or before three hours of readings, and one that
// follows the barometer as it falls.
class ForecastClientTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void followsAFallingBarometer();
    void noneFromTooLittle_data();
    void noneFromTooLittle();

private:
    // The station's reading now: 10 °C, calm, at pressure (hPa).
    bool readNow(double pressure);
    // Readings of the last three hours in the history, the oldest at pressure.
    bool importPastHours(double pressure);
    bool startClient(const QVariant &altitude);
    // The running client's tool tip, once it holds text.
    bool toolTipHolds(const QString &text, QString *toolTip);

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ClientProcess> client;
};

void ForecastClientTest::initTestCase()
{
    const QString problem = TestDatabase::serverProblem();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void ForecastClientTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("cwd")));
    QVERIFY(QFile::setPermissions(dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                   | QFileDevice::ExeOwner));
    db = std::make_unique<TestDatabase>(QStringLiteral("forecast_client"));
    REQUIRE_DB(*db);
    QVERIFY(StationFixtures::loadV2Station(*db));
    QVERIFY(readNow(990));
    QSettings store(dir->filePath(QStringLiteral("cwd/tarnwick-desktop.ini")), QSettings::IniFormat);
    StationFixtures::useStationOf(store, *db, QStringLiteral("127.0.0.1"));
    // Winter whenever the test runs: a barometer that falls in summer reads
    // 7 hPa lower on the disc.
    const int month = QDate::currentDate().month();
    store.setValue(QStringLiteral("Forecast/southern_hemisphere"), month >= 4 && month <= 9);
}

void ForecastClientTest::cleanup()
{
    client.reset();
    db.reset();
    dir.reset();
}

bool ForecastClientTest::readNow(double pressure)
{
    return db->exec(QStringLiteral("UPDATE live_data SET download_timestamp = now(), "
                                   "temperature = 10, average_wind_speed = 0, "
                                   "absolute_pressure = %1 WHERE station_id = 1")
                        .arg(pressure));
}

bool ForecastClientTest::importPastHours(double pressure)
{
    const QString path = dir->filePath(QStringLiteral("past.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("time,temperature (°C),pressure (hPa),average wind (m/s)\n");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int minutes = 180; minutes >= 30; minutes -= 30)
        file.write(QStringLiteral("%1,10,%2,0\n")
                       .arg(now.addSecs(-60 * minutes).toString(Qt::ISODate))
                       .arg(pressure - (180 - minutes) / 60.0)
                       .toUtf8());
    file.close();
    CommandProcess import(*dir, {QStringLiteral("--import-history"), path});
    return import.finish() == 0;
}

bool ForecastClientTest::startClient(const QVariant &altitude)
{
    {
        QSettings store(dir->filePath(QStringLiteral("cwd/tarnwick-desktop.ini")),
                        QSettings::IniFormat);
        store.setValue(QStringLiteral("DataSource/altitude"), altitude);
    }
    client = std::make_unique<ClientProcess>(*dir);
    client->start();
    // Asked once it listens, not read by the command itself.
    return QTest::qWaitFor([this] { return !ClientProcess::socketIn(*dir).isEmpty(); }, 10000) && QTest::qWaitFor(
        [this] {
            CommandProcess ask(*dir, {QStringLiteral("--print"), QStringLiteral("{temperature}")});
            return ask.finish() == 0;
        },
        15000);
}

bool ForecastClientTest::toolTipHolds(const QString &text, QString *toolTip)
{
    return QTest::qWaitFor(
        [&] {
            CommandProcess ask(*dir, {QStringLiteral("--print")});
            if (ask.finish() != 0)
                return false;
            *toolTip = QString::fromUtf8(ask.out);
            return toolTip->contains(text);
        },
        15000);
}

void ForecastClientTest::followsAFallingBarometer()
{
    QVERIFY(importPastHours(994));
    QVERIFY(startClient(QStringLiteral("250")));
    QString toolTip;
    // 990 hPa at 250 m and 10 °C is 1020.2 hPa at sea level, 4 hPa less
    // than three hours ago; each fall of 5 hPa takes a band of the disc.
    const char *const expected[] = {"Fine, becoming less settled", "Fairly fine, showery later",
                                    "Showery, becoming less settled", "Unsettled, rain later"};
    double pressure = 990;
    for (const char *forecast : expected) {
        const QString line
            = QStringLiteral("Forecast: %1 (the station's own, for about 12 h)").arg(QLatin1String(forecast));
        QVERIFY2(toolTipHolds(line, &toolTip), qPrintable(toolTip));
        CommandProcess placeholder(*dir, {QStringLiteral("--print"), QStringLiteral("{forecast}")});
        QCOMPARE(placeholder.finish(), 0);
        QCOMPARE(QString::fromUtf8(placeholder.out), QLatin1String(forecast) + QLatin1Char('\n'));
        pressure -= 5;
        QVERIFY(readNow(pressure));
    }
}

void ForecastClientTest::noneFromTooLittle_data()
{
    QTest::addColumn<QVariant>("altitude");
    QTest::addColumn<bool>("pastHours");
    QTest::newRow("no altitude") << QVariant(QString()) << true;
    QTest::newRow("no number of metres") << QVariant(QStringLiteral("high")) << true;
    QTest::newRow("less than three hours of readings") << QVariant(QStringLiteral("250")) << false;
}

void ForecastClientTest::noneFromTooLittle()
{
    QFETCH(QVariant, altitude);
    QFETCH(bool, pastHours);
    if (pastHours)
        QVERIFY(importPastHours(994));
    QVERIFY(startClient(altitude));
    QString toolTip;
    // Once the history has answered for the reading: its tendency, or today's high.
    QVERIFY2(toolTipHolds(pastHours ? QStringLiteral("Pressure falling") : QStringLiteral("High "),
                          &toolTip),
             qPrintable(toolTip));
    QVERIFY2(!toolTip.contains(QStringLiteral("Forecast")), qPrintable(toolTip));
    // Nor in a placeholder or the JSON.
    CommandProcess placeholder(*dir, {QStringLiteral("--print"), QStringLiteral("{forecast}")});
    QCOMPARE(placeholder.finish(), 0);
    QCOMPARE(QString::fromUtf8(placeholder.out), QStringLiteral("—\n"));
    CommandProcess json(*dir, {QStringLiteral("--json")});
    QCOMPARE(json.finish(), 0);
    const QJsonObject object = QJsonDocument::fromJson(json.out).object();
    QVERIFY2(object.contains(QStringLiteral("forecast")) && object.value(QStringLiteral("forecast")).isNull(),
             json.out.constData());
}

QTEST_GUILESS_MAIN(ForecastClientTest)
#include "tst_forecastclient.moc"
