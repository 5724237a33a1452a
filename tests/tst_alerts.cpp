#include <QtTest>

#include <QLabel>
#include <QSettings>

#include <cmath>

#include "alerts/alertwatcher.h"
#include "app/mainwindow.h"
#include "history/historydatabase.h"
#include "history/historystore.h"
#include "historyview/chartwidget.h"
#include "historyview/historywindow.h"
#include "mainwindowtester.h"
#include "datasource/jsondatasource.h"
#include "jsondatasourcetester.h"
#include "settings/settings.h"
#include "testclock.h"
#include "testdatasource.h"
#include "testhttpserver.h"
#include "summarywait.h"
#include "testsupport.h"

namespace {
using Kind = AlertRules::Kind;

// One reading of a sequence: the time of day it is shown at (on one day), the
// value the alert watches (the pressure's change over 3 h for that alert;
// NaN for a reading without it, and for the pressure, a reading with no
// reading 3 h before; unread for a reading without the pressure at all), and
// how many minutes old it arrives.
struct Step
{
    QTime at;
    double value;
    int minutesOld = 0;
};
using Steps = QList<Step>;
const double unread = qInf();

QDateTime on(const QTime &time)
{
    return QDateTime(QDate(2026, 12, 15), time);
}

HistoryReading readingOf(Kind kind, double value, qint64 time)
{
    HistoryReading reading;
    reading.time = time;
    switch (kind) {
    case Kind::Frost:
        reading.temperature = value;
        break;
    case Kind::Heat:
        reading.apparentTemperature = value;
        break;
    case Kind::Gust:
        reading.gust = value;
        break;
    case Kind::Pressure:
        reading.pressure = std::isinf(value) ? qQNaN() : 1000.0;
        break;
    }
    return reading;
}

const ReadingFormat metric(TemperatureUnit::Celsius, WindSpeedUnit::MetresPerSecond,
                           PressureUnit::Hectopascals, ClockFormat::TwentyFourHour);

// The window on a source the test feeds, late-data warnings off.
struct FedClient
{
    FedClient()
    {
        tester.adopt(source);
        tester.lateDataTimer()->stop();
    }
    RunningClient running;
    MainWindow &window = running.window;
    MainWindowTester tester{window};
    TestDataSource *source = new TestDataSource;
    QSignalSpy notices{&window, &MainWindow::noticeShown};
};

// What an INI file gives back of a kept state: every value as text.
QVariantMap throughIniFile(const QVariantMap &state)
{
    QVariantMap text;
    for (auto each = state.cbegin(); each != state.cend(); ++each)
        text.insert(each.key(), each.value().toString());
    return text;
}
} // namespace
Q_DECLARE_METATYPE(Step)

// Alerts on the station's own readings: which sequences of readings give which
// notices, and the alerts in the real window (notice, tool tip, the history's
// marks, a restart). Runs with TZ=Europe/Berlin.
class AlertsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void notices_data();
    void notices();
    void switchedOffOrOtherSource();
    void inTheWindow();
    void fallingPressureAcrossARestart();
    void floatReadingsAtThresholds_data();
    void floatReadingsAtThresholds();
    void webStationOnItsOwnClock_data();
    void webStationOnItsOwnClock();
};

void AlertsTest::initTestCase()
{
    initClientApplication();
    QVERIFY2(localTimeIsBerlin(), "run through ctest, which sets TZ=Europe/Berlin");
}

void AlertsTest::notices_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("threshold");
    QTest::addColumn<QString>("quietHours"); // "22:00-06:00", or none
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<int>("restartBefore"); // a step's index, or -1
    QTest::addColumn<QStringList>("expected");

    const auto t = [](int hour, int minute) {
        return QTime(hour, minute);
    };
    const double none = qQNaN();
    // clang-format off
    QTest::newRow("frost, a clean crossing")
        << int(Kind::Frost) << 0.0 << QString()
        << Steps{{t(5, 0), 2.0}, {t(5, 5), 0.5}, {t(5, 12), -0.4}, {t(5, 17), -1.0}} << -1
        << QStringList{"Frost: -0.4°C at 05:12"};
    QTest::newRow("frost, at the threshold")
        << int(Kind::Frost) << 0.0 << QString()
        << Steps{{t(5, 0), 0.1}, {t(5, 5), 0.0}} << -1
        << QStringList{"Frost: 0.0°C at 05:05"};
    QTest::newRow("frost, hovering around the threshold")
        << int(Kind::Frost) << 0.0 << QString()
        << Steps{{t(5, 0), 0.3}, {t(5, 5), -0.1}, {t(5, 10), 0.4}, {t(5, 15), -0.2},
                 {t(5, 20), 0.9}, {t(5, 25), -0.3}} << -1
        << QStringList{"Frost: -0.1°C at 05:05"};
    QTest::newRow("frost, back past the margin and crossing again")
        << int(Kind::Frost) << 0.0 << QString()
        << Steps{{t(5, 0), -0.5}, {t(9, 0), 0.5}, {t(10, 0), 1.0}, {t(17, 0), -0.2}} << -1
        << QStringList{"Frost: -0.5°C at 05:00", "Frost: -0.2°C at 17:00"};
    QTest::newRow("frost, a missing value in the middle")
        << int(Kind::Frost) << 0.0 << QString()
        << Steps{{t(5, 0), 1.5}, {t(5, 5), none}, {t(5, 10), -0.5}, {t(5, 15), none},
                 {t(5, 20), -0.6}} << -1
        << QStringList{"Frost: -0.5°C at 05:10"};
    QTest::newRow("frost, late readings neither start nor end")
        << int(Kind::Frost) << 0.0 << QString()
        << Steps{{t(5, 0), -3.0, 11}, {t(5, 5), -0.5}, {t(5, 10), 5.0, 11}, {t(5, 15), -0.6}}
        << -1 << QStringList{"Frost: -0.5°C at 05:05"};
    QTest::newRow("frost, ten minutes old is not late")
        << int(Kind::Frost) << 0.0 << QString()
        << Steps{{t(5, 10), -0.5, 10}} << -1 << QStringList{"Frost: -0.5°C at 05:00"};
    QTest::newRow("heat, feels like")
        << int(Kind::Heat) << 32.0 << QString()
        << Steps{{t(13, 0), 31.0}, {t(13, 5), 32.5}, {t(13, 10), 31.5}, {t(13, 15), 33.0}} << -1
        << QStringList{"Heat: feels like 32.5°C at 13:05"};
    QTest::newRow("wind, a gust and another after the margin")
        << int(Kind::Gust) << 17.0 << QString()
        << Steps{{t(13, 0), 16.0}, {t(13, 1), 17.0}, {t(13, 2), 15.5}, {t(13, 3), 18.0},
                 {t(13, 4), 14.9}, {t(13, 5), 17.5}} << -1
        << QStringList{"Gusts: 17.0\u00a0m/s at 13:01", "Gusts: 17.5\u00a0m/s at 13:05"};
    QTest::newRow("falling pressure")
        << int(Kind::Pressure) << 3.6 << QString()
        << Steps{{t(3, 0), -3.0}, {t(3, 5), -3.6}, {t(3, 10), -2.7}, {t(3, 15), -3.7},
                 {t(4, 0), -2.6}, {t(4, 5), -4.0}} << -1
        << QStringList{"Falling pressure: -3.6\u00a0hPa in 3\u00a0h at 03:05",
                       "Falling pressure: -4.0\u00a0hPa in 3\u00a0h at 04:05"};
    QTest::newRow("falling pressure, ended when its evidence is gone")
        << int(Kind::Pressure) << 3.6 << QString()
        << Steps{{t(3, 0), -4.0}, {t(3, 5), none}, {t(3, 10), -3.8}} << -1
        << QStringList{"Falling pressure: -4.0\u00a0hPa in 3\u00a0h at 03:00",
                       "Falling pressure: -3.8\u00a0hPa in 3\u00a0h at 03:10"};
    QTest::newRow("falling pressure, a reading without the pressure")
        << int(Kind::Pressure) << 3.6 << QString()
        << Steps{{t(3, 0), -4.0}, {t(3, 5), unread}, {t(3, 10), -3.8}} << -1
        << QStringList{"Falling pressure: -4.0\u00a0hPa in 3\u00a0h at 03:00"};
    QTest::newRow("rising pressure, and no tendency yet")
        << int(Kind::Pressure) << 3.6 << QString()
        << Steps{{t(3, 0), none}, {t(3, 5), 5.0}, {t(3, 10), none}} << -1 << QStringList();
    QTest::newRow("quiet hours, an event that starts and ends in them")
        << int(Kind::Frost) << 0.0 << QStringLiteral("22:00-06:00")
        << Steps{{t(23, 0), -1.0}, {t(2, 0), 1.5}, {t(6, 30), 0.5}} << -1 << QStringList();
    QTest::newRow("quiet hours, an event that still holds at their end")
        << int(Kind::Frost) << 0.0 << QStringLiteral("22:00-06:00")
        << Steps{{t(23, 0), -1.0}, {t(5, 55), -2.0}, {t(6, 0), -2.5}, {t(6, 5), -3.0}} << -1
        << QStringList{"Frost: -2.5°C at 06:00"};
    QTest::newRow("quiet hours, told when it holds again after them")
        << int(Kind::Frost) << 0.0 << QStringLiteral("22:00-06:00")
        << Steps{{t(23, 0), -1.0}, {t(6, 5), 0.5}, {t(6, 10), -0.2}} << -1
        << QStringList{"Frost: -0.2°C at 06:10"};
    QTest::newRow("quiet hours within a day")
        << int(Kind::Gust) << 17.0 << QStringLiteral("12:00-14:00")
        << Steps{{t(11, 59), 18.0}, {t(12, 0), 12.0}, {t(12, 30), 20.0}, {t(14, 0), 12.0}}
        << -1 << QStringList{"Gusts: 18.0\u00a0m/s at 11:59"};
    QTest::newRow("a restart during an event")
        << int(Kind::Frost) << 0.0 << QString()
        << Steps{{t(5, 0), -0.5}, {t(5, 5), -0.7}, {t(5, 10), -0.2}, {t(9, 0), 1.2},
                 {t(17, 0), -0.1}} << 1
        << QStringList{"Frost: -0.5°C at 05:00", "Frost: -0.1°C at 17:00"};
    QTest::newRow("a restart in quiet hours during an event not told yet")
        << int(Kind::Frost) << 0.0 << QStringLiteral("22:00-06:00")
        << Steps{{t(23, 0), -1.0}, {t(3, 0), -2.0}, {t(6, 0), -2.5}} << 1
        << QStringList{"Frost: -2.5°C at 06:00"};
    // clang-format on
}

void AlertsTest::notices()
{
    QFETCH(int, kind);
    QFETCH(double, threshold);
    QFETCH(QString, quietHours);
    QFETCH(Steps, steps);
    QFETCH(int, restartBefore);
    QFETCH(QStringList, expected);

    AlertRules rules;
    rules.rules[kind] = {true, threshold};
    if (!quietHours.isEmpty()) {
        rules.quietFrom
            = QTime::fromString(quietHours.section(u'-', 0, 0), QStringLiteral("HH:mm"));
        rules.quietTo = QTime::fromString(quietHours.section(u'-', 1, 1), QStringLiteral("HH:mm"));
    }
    const QString source = QStringLiteral("database localhost:5432/weather TEST1");
    auto watcher = std::make_unique<AlertWatcher>();
    watcher->setRules(rules);
    watcher->setSource(source);

    QStringList given;
    int day = 0;
    for (int i = 0; i < steps.size(); ++i) {
        if (i == restartBefore) {
            const QVariantMap kept = throughIniFile(watcher->state());
            watcher = std::make_unique<AlertWatcher>();
            watcher->restore(kept);
            watcher->setRules(rules);
            watcher->setSource(source);
        }
        const Step &step = steps[i];
        // The steps follow each other; a time of day earlier than the last is the next day.
        if (i > 0 && step.at < steps[i - 1].at)
            ++day;
        const QDateTime now = on(step.at).addDays(day);
        const HistoryReading reading
            = readingOf(Kind(kind), step.value, now.toSecsSinceEpoch() - step.minutesOld * 60);
        const std::optional<double> change = kind == Kind::Pressure && std::isfinite(step.value)
                                                 ? std::optional(step.value)
                                                 : std::nullopt;
        for (const AlertWatcher::Notice &notice : watcher->take(reading, change, now))
            given << notice.text(metric);
    }
    QCOMPARE(given, expected);
}

// An alert switched off ends its event, and one of another station is not this one's.
void AlertsTest::switchedOffOrOtherSource()
{
    AlertRules rules;
    rules.rules[Kind::Frost] = {true, 0.0};
    AlertWatcher watcher;
    watcher.setRules(rules);
    watcher.setSource(QStringLiteral("a"));
    const QDateTime at = on(QTime(5, 0));
    const HistoryReading cold = readingOf(Kind::Frost, -1.0, at.toSecsSinceEpoch());
    QCOMPARE(watcher.take(cold, std::nullopt, at).size(), 1);
    QCOMPARE(watcher.standing(metric, at), QStringList{"Frost since 05:00"});
    // Still standing the next day, it says since when.
    QCOMPARE(watcher.standing(metric, at.addDays(1)), QStringList{"Frost since 12/15 05:00"});
    QCOMPARE(watcher.marks().value(0).second, QStringLiteral("Frost"));

    watcher.setSource(QStringLiteral("b"));
    QVERIFY(watcher.standing(metric, at).isEmpty());
    QCOMPARE(watcher.take(cold, std::nullopt, at).size(), 1);

    rules.rules[Kind::Frost].enabled = false;
    watcher.setRules(rules);
    QVERIFY(watcher.marks().isEmpty());
    QVERIFY(watcher.take(cold, std::nullopt, at).isEmpty());
    rules.rules[Kind::Frost].enabled = true;
    watcher.setRules(rules);
    QCOMPARE(watcher.take(cold, std::nullopt, at).size(), 1);
}

// The window: the notice through the tray, the tool tip naming the event, the
// History window's mark at its start, and after a restart no second notice.
void AlertsTest::inTheWindow()
{
    useFreshIniStore();
    QSettings store(QStringLiteral("tarnwick-desktop.ini"), QSettings::IniFormat);
    store.setValue(QStringLiteral("SingleShot/first_run"), true);
    store.setValue(QStringLiteral("DataSource/type"), 1);
    store.setValue(QStringLiteral("DataSource/url"), QStringLiteral("http://127.0.0.1:9/quiet/"));
    store.setValue(QStringLiteral("Units/clock"), QStringLiteral("24-hour"));
    store.setValue(QStringLiteral("Alerts/frost_enabled"), true);
    store.setValue(QStringLiteral("Alerts/frost_below"), 0.5);
    store.sync();
    QFile::remove(HistoryStore::fileIn(QDir::currentPath()));

    const QDateTime now = QDateTime::currentDateTime();
    const QString clock = now.toString(QStringLiteral("HH:mm"));
    TestDataSource::Readings cold;
    cold.temperature = -0.5f;
    cold.absolutePressure = 1000.0f;
    cold.timestamp = now;
    {
        FedClient client;
        client.source->publish(cold);
        QTRY_COMPARE(client.notices.count(), 1);
        QCOMPARE(client.notices[0][0].toString(), QStringLiteral("Frost"));
        QCOMPARE(client.notices[0][1].toString(), QStringLiteral("Frost: -0.5°C at %1").arg(clock));
        // Second, after the temperature: the most important lines first.
        QCOMPARE(client.tester.toolTip().split(u'\n').value(1),
                 QStringLiteral("Frost since %1").arg(clock));
        // The same reading again: nothing asked, nothing told.
        client.source->publish(cold);
        QCOMPARE(client.notices.count(), 1);

        client.window.showHistory();
        for (const ChartWidget *chart :
             client.running.client.historyWindow()->findChildren<ChartWidget *>())
            QCOMPARE(chart->shownMarks(),
                     (QList<QPair<qint64, QString>>{{now.toSecsSinceEpoch(), "Frost"}}));
    }
    // Started again while it is still cold: nothing new to tell.
    FedClient client;
    cold.temperature = -0.7f;
    QVERIFY(
        publishedAndSummarised(*client.tester.history(), [&] { client.source->publish(cold); }));
    QCOMPARE(client.notices.count(), 0);
    QCOMPARE(client.tester.toolTip().split(u'\n').value(1),
             QStringLiteral("Frost since %1").arg(clock));
}

// A falling pressure told, and the client started again while it still
// falls: its first reading comes before the history is open, which cannot
// say then whether there was a reading three hours before. Nothing new to tell.
void AlertsTest::fallingPressureAcrossARestart()
{
    useFreshIniStore();
    QSettings store(QStringLiteral("tarnwick-desktop.ini"), QSettings::IniFormat);
    store.setValue(QStringLiteral("SingleShot/first_run"), true);
    store.setValue(QStringLiteral("DataSource/type"), 1);
    store.setValue(QStringLiteral("DataSource/url"), QStringLiteral("http://127.0.0.1:9/quiet/"));
    store.setValue(QStringLiteral("Alerts/pressure_enabled"), true);
    store.setValue(QStringLiteral("Alerts/pressure_fall"), 3.6);
    store.sync();
    const QString path = HistoryStore::fileIn(QDir::currentPath());
    QFile::remove(path);
    const QDateTime now = QDateTime::currentDateTime();
    {
        HistoryDatabase db(QStringLiteral("three hours before"));
        QString problem;
        QCOMPARE(db.open(path, true, &problem), HistoryDatabase::Opened::Ok);
        HistoryReading before;
        before.time = now.toSecsSinceEpoch() - 3 * 3600;
        before.pressure = 1010.0;
        QVERIFY(db.store(QStringLiteral("web http://127.0.0.1:9/quiet/"), before, &problem));
    }
    TestDataSource::Readings falling;
    falling.absolutePressure = 1005.0f;
    falling.timestamp = now;
    {
        FedClient client;
        QTRY_VERIFY(client.tester.history()->isOpen());
        client.source->publish(falling);
        QTRY_COMPARE(client.notices.count(), 1);
    }
    FedClient client;
    falling.timestamp = now.addSecs(60);
    QVERIFY(
        publishedAndSummarised(*client.tester.history(), [&] { client.source->publish(falling); }));
    QTRY_VERIFY(client.tester.history()->isOpen());
    falling.timestamp = now.addSecs(120);
    QVERIFY(
        publishedAndSummarised(*client.tester.history(), [&] { client.source->publish(falling); }));
    QCOMPARE(client.notices.count(), 0);
}

void AlertsTest::floatReadingsAtThresholds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("units");         // temperature, wind, pressure as in Units/
    QTest::addColumn<double>("entered");        // the threshold as typed, in those units
    QTest::addColumn<double>("stored");         // as kept, in the station's units
    QTest::addColumn<QList<float>>("readings"); // the value, or for the pressure P then and P now
    QTest::addColumn<bool>("alert");
    // clang-format off
    // 1013.0 -> 1009.4 hPa is a fall of 3.59998 in floats; shown, it is 3.6.
    QTest::newRow("a fall of 3.6 hPa in floats")
        << int(Kind::Pressure) << "celsius,m/s,hPa" << 3.6 << 3.6
        << QList<float>{1013.0f, 1009.4f} << true;
    QTest::newRow("a fall of 3.5 hPa")
        << int(Kind::Pressure) << "celsius,m/s,hPa" << 3.6 << 3.6
        << QList<float>{1013.0f, 1009.5f} << false;
    // The smallest fall in inHg is 0.01 inHg, at least a tenth of a hPa: not
    // a steady pressure.
    QTest::newRow("the smallest inHg threshold, steady")
        << int(Kind::Pressure) << "celsius,m/s,inHg" << 0.01 << 0.2
        << QList<float>{1013.0f, 1013.0f} << false;
    QTest::newRow("the smallest inHg threshold, a fall of 0.01 inHg")
        << int(Kind::Pressure) << "celsius,m/s,inHg" << 0.01 << 0.2
        << QList<float>{1013.0f, 1012.8f} << true;
    QTest::newRow("0.00 inHg typed")
        << int(Kind::Pressure) << "celsius,m/s,inHg" << 0.0 << 0.1
        << QList<float>{1013.0f, 1013.0f} << false;
    // 32.2 °C shows as 90.0 °F.
    QTest::newRow("heat at 90 °F, shown 90.0 °F")
        << int(Kind::Heat) << "fahrenheit,m/s,hPa" << 90.0 << 32.2
        << QList<float>{32.2f} << true;
    QTest::newRow("heat at 90 °F, shown 89.8 °F")
        << int(Kind::Heat) << "fahrenheit,m/s,hPa" << 90.0 << 32.2
        << QList<float>{32.1f} << false;
    QTest::newRow("frost at exactly the threshold")
        << int(Kind::Frost) << "celsius,m/s,hPa" << 0.1 << 0.1
        << QList<float>{0.1f} << true;
    QTest::newRow("frost a tenth above the threshold")
        << int(Kind::Frost) << "celsius,m/s,hPa" << 0.1 << 0.1
        << QList<float>{0.2f} << false;
    // 28.0 °F is -2.22 °C; -2.2 °C shows as 28.0 °F.
    QTest::newRow("frost at 28 °F, shown 28.0 °F")
        << int(Kind::Frost) << "fahrenheit,m/s,hPa" << 28.0 << -2.2
        << QList<float>{-2.2f} << true;
    QTest::newRow("gusts of 40 mph, shown 40.0 mph")
        << int(Kind::Gust) << "celsius,mph,hPa" << 40.0 << 17.9
        << QList<float>{17.9f} << true;
    QTest::newRow("gusts of 40 mph, shown 39.8 mph")
        << int(Kind::Gust) << "celsius,mph,hPa" << 40.0 << 17.9
        << QList<float>{17.8f} << false;
    // clang-format on
}

// Alerts judge what the user sees: float readings to a tenth, a threshold
// typed in other units kept so that the value shown equal to it crosses it.
void AlertsTest::floatReadingsAtThresholds()
{
    QFETCH(int, kind);
    QFETCH(QString, units);
    QFETCH(double, entered);
    QFETCH(double, stored);
    QFETCH(QList<float>, readings);
    QFETCH(bool, alert);

    const QStringList unit = units.split(u',');
    const ReadingFormat format(unit[0] == QLatin1String("fahrenheit") ? TemperatureUnit::Fahrenheit
                                                                      : TemperatureUnit::Celsius,
                               unit[1] == QLatin1String("mph") ? WindSpeedUnit::MilesPerHour
                                                               : WindSpeedUnit::MetresPerSecond,
                               unit[2] == QLatin1String("inHg") ? PressureUnit::InchesOfMercury
                                                                : PressureUnit::Hectopascals,
                               ClockFormat::TwentyFourHour);
    const double threshold = AlertRules::storedThreshold(format, Kind(kind), entered);
    QVERIFY2(std::abs(threshold - stored) < 1e-9, qPrintable(QString::number(threshold, 'g', 17)));

    AlertRules rules;
    rules.rules[kind] = {true, threshold};
    AlertWatcher watcher;
    watcher.setRules(rules);
    const QDateTime now = on(QTime(6, 0));
    HistoryReading reading;
    std::optional<double> change;
    if (kind == Kind::Pressure) {
        // The history's change: the double of one float less the other's.
        reading = readingOf(Kind::Pressure, qQNaN(), now.toSecsSinceEpoch());
        reading.pressure = readings[1];
        change = double(readings[1]) - double(readings[0]);
    } else {
        reading = readingOf(Kind(kind), readings[0], now.toSecsSinceEpoch());
    }
    QCOMPARE(watcher.take(reading, change, now).size(), alert ? 1 : 0);
}

void AlertsTest::webStationOnItsOwnClock_data()
{
    QTest::addColumn<int>("stationAheadMinutes"); // of the client's time of day
    QTest::newRow("an hour behind") << -60;
    QTest::newRow("in another zone") << 5 * 60 + 30;
    QTest::newRow("on the client's time") << 0;
}

// A web station's clock says only what it shows: the reading is taken at
// the client's time less the document's age, kept so, and judged so.
void AlertsTest::webStationOnItsOwnClock()
{
    QFETCH(int, stationAheadMinutes);
    TestHttpServer server;
    useFreshIniStore();
    QSettings store(QStringLiteral("tarnwick-desktop.ini"), QSettings::IniFormat);
    store.setValue(QStringLiteral("SingleShot/first_run"), true);
    store.setValue(QStringLiteral("DataSource/type"), 1);
    store.setValue(QStringLiteral("DataSource/url"), server.baseUrl() + QStringLiteral("/x/"));
    store.setValue(QStringLiteral("Units/clock"), QStringLiteral("24-hour"));
    store.setValue(QStringLiteral("Alerts/frost_enabled"), true);
    store.setValue(QStringLiteral("Alerts/frost_below"), 0.0);
    store.sync();
    QFile::remove(HistoryStore::fileIn(QDir::currentPath()));

    TestClock clock(QDateTime(QDate::currentDate(), QTime(12, 0, 30)));
    const QString stamp
        = clock.now().addSecs(stationAheadMinutes * 60 - 5).toString(QStringLiteral("HH:mm:ss"));
    server.serve("/x/live.json", QStringLiteral(R"({"temperature": -1.2, "relative_humidity": 90,)"
                                                R"( "time_stamp": "%1", "age": 5})")
                                     .arg(stamp)
                                     .toUtf8());
    RunningClient running;
    MainWindow &window = running.window;
    MainWindowTester tester(window);
    QSignalSpy notices(&window, &MainWindow::noticeShown);
    QTRY_VERIFY(tester.history()->isOpen());
    QSignalSpy stored(tester.history(), &HistoryStore::stored);
    // The first request went out before the history was open: once more.
    JsonDataSourceTester(*static_cast<JsonDataSource *>(tester.dataSource())).poll();
    QTRY_COMPARE(notices.count(), 1);
    QCOMPARE(notices[0][1].toString(), QStringLiteral("Frost: -1.2°C at 12:00"));
    QTRY_VERIFY(stored.count() >= 1);
    const qint64 taken = clock.now().toSecsSinceEpoch() - 5;
    QCOMPARE(stored.last().at(1).value<HistoryReading>().time, taken);
    // The window shows the station's own time of day.
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblTimestamp"))->text(), stamp.left(5));
}

QTEST_MAIN(AlertsTest)
#include "tst_alerts.moc"
