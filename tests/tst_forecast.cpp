#include <QtTest>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

#include "forecast/forecastturn.h"
#include "forecast/localforecast.h"
#include "forecast/zambretti.h"
#include "history/historystore.h"
#include "history/winddirection.h"
#include "settings/settings.h"
#include "station/station.h"
#include "summarywait.h"
#include "testclock.h"
#include "testdatasource.h"

namespace {
using Trend = Zambretti::Trend;

// A reading as the history keeps it, with what the forecast takes.
HistoryReading readingOf(double pressure, double temperature, double windDegrees, double windSpeed)
{
    HistoryReading reading;
    reading.pressure = pressure;
    reading.temperature = temperature;
    reading.windDirection = windDegrees;
    reading.windSpeed = windSpeed;
    return reading;
}

HistorySummary fallingBy(double change)
{
    HistorySummary summary;
    summary.pressureChange = change;
    summary.pressureAnswered = true;
    return summary;
}
} // namespace

// The barometer's forecast by the Zambretti disc: the method as a table, the
// pressure at sea level, what it needs before it says anything, and when a
// turn to rain or storm is told; then a station's, as its settings change
// and its readings come.
class ForecastTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void method_data();
    void method();
    void trend_data();
    void trend();
    void seasons_data();
    void seasons();
    void seaLevelPressure_data();
    void seaLevelPressure();
    void nothingFromTooLittle();
    void altitudeInTheSettings_data();
    void altitudeInTheSettings();
    void turnsToRain_data();
    void turnsToRain();
    void stationFollowsItsPlace();
    void stationTellsATurn_data();
    void stationTellsATurn();

private:
    // A history of its own for a station's test.
    bool openHistory();
    // Past readings of source at pressure (hPa), 10 °C and calm, every ten
    // minutes from from to to, in the history.
    bool pastReadings(const QString &source, double pressure, const QDateTime &from,
                      const QDateTime &to);

    QTemporaryDir workDir;
    std::unique_ptr<QTemporaryDir> historyDir;
    std::unique_ptr<HistoryStore> history;
};

void ForecastTest::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("tarnwick-desktop"));
    // The settings file in the working directory, which the store takes when it exists.
    QVERIFY(QDir::setCurrent(workDir.path()));
    QFile created(QStringLiteral("tarnwick-desktop.ini"));
    QVERIFY(created.open(QIODevice::WriteOnly));
    created.close();
    QCOMPARE(Settings::getInstance().fileName(), QDir::current().filePath(created.fileName()));
}

void ForecastTest::init()
{
    QSettings(Settings::getInstance().fileName(), QSettings::IniFormat).clear();
}

void ForecastTest::cleanup()
{
    history.reset();
    historyDir.reset();
}

bool ForecastTest::openHistory()
{
    historyDir = std::make_unique<QTemporaryDir>();
    history = std::make_unique<HistoryStore>(HistoryStore::fileIn(historyDir->path()));
    QSignalSpy opened(history.get(), &HistoryStore::opened);
    history->open();
    return opened.count() == 1 || opened.wait(10000);
}

bool ForecastTest::pastReadings(const QString &source, double pressure, const QDateTime &from,
                                const QDateTime &to)
{
    QSignalSpy stored(history.get(), &HistoryStore::stored);
    int count = 0;
    for (QDateTime at = from; at <= to; at = at.addSecs(600), ++count) {
        HistoryReading reading = readingOf(pressure, 10, qQNaN(), 0);
        reading.time = at.toSecsSinceEpoch();
        history->record(source, reading);
    }
    return QTest::qWaitFor([&] { return stored.count() == count; }, 10000);
}

void ForecastTest::method_data()
{
    QTest::addColumn<double>("seaLevel");
    QTest::addColumn<int>("trend");
    QTest::addColumn<QString>("wind");
    QTest::addColumn<int>("month");
    QTest::addColumn<bool>("southern");
    QTest::addColumn<QString>("expected");
    const int falling = int(Trend::Falling), steady = int(Trend::Steady), rising = int(Trend::Rising);
    // clang-format off
    // The bands' edges, 4.545 hPa apart from 950 hPa, where the forecast changes.
    QTest::newRow("steady, below 1013.63") << 1013.62 << steady << "" << 1 << false << "Fine, possible showers";
    QTest::newRow("steady, above 1013.63") << 1013.64 << steady << "" << 1 << false << "Fine weather";
    QTest::newRow("falling, below 1022.72") << 1022.71 << falling << "" << 1 << false << "Fine, becoming less settled";
    QTest::newRow("falling, above 1022.72") << 1022.73 << falling << "" << 1 << false << "Fine weather";
    QTest::newRow("rising, below 977.27") << 977.26 << rising << "" << 1 << false << "Mostly very unsettled";
    QTest::newRow("rising, above 977.27") << 977.28 << rising << "" << 1 << false << "Unsettled, short fine intervals";
    // Beyond the disc's range, its last bands.
    QTest::newRow("deep low") << 940.0 << rising << "" << 1 << false << "Stormy, much rain";
    QTest::newRow("no number") << qQNaN() << steady << "" << 1 << false << "Stormy, much rain";
    QTest::newRow("the range's top") << 1050.0 << falling << "" << 1 << false << "Settled fine";
    QTest::newRow("strong high") << 1065.0 << steady << "" << 1 << false << "Settled fine";
    // The wind moves the pressure read: a northerly up by 6 hPa, a southerly
    // down by 12; south of the equator the other way round.
    QTest::newRow("calm") << 1008.0 << steady << "" << 1 << false << "Fairly fine, showers likely";
    QTest::newRow("northerly") << 1008.0 << steady << "N" << 1 << false << "Fine weather";
    QTest::newRow("southerly") << 1008.0 << steady << "S" << 1 << false << "Changeable, some rain";
    QTest::newRow("northerly, south") << 1008.0 << steady << "N" << 1 << true << "Changeable, some rain";
    QTest::newRow("southerly, south") << 1008.0 << steady << "S" << 1 << true << "Fine weather";
    // 310° is nearest to NW, which adds 1.5 hPa: over the band's edge.
    QTest::newRow("north-westerly, in degrees") << 1008.0 << steady << "310" << 1 << false << "Fine, possible showers";
    QTest::newRow("south-south-easterly") << 1020.0 << falling << "SSE" << 1 << false << "Showery, becoming less settled";
    // A rising or falling barometer in summer moves it by 7 hPa; a steady one does not.
    QTest::newRow("rising in winter") << 1001.0 << rising << "" << 1 << false << "Fairly fine, possible showers early";
    QTest::newRow("rising in summer") << 1001.0 << rising << "" << 7 << false << "Fairly fine, improving";
    QTest::newRow("rising in the south's summer") << 1001.0 << rising << "" << 1 << true << "Fairly fine, improving";
    QTest::newRow("rising in the south's winter") << 1001.0 << rising << "" << 7 << true << "Fairly fine, possible showers early";
    QTest::newRow("falling in summer") << 1020.0 << falling << "" << 7 << false << "Showery, becoming less settled";
    QTest::newRow("falling in winter") << 1020.0 << falling << "" << 1 << false << "Fine, becoming less settled";
    QTest::newRow("steady in summer") << 1008.0 << steady << "" << 7 << false << "Fairly fine, showers likely";
    QTest::newRow("low and falling, south-westerly") << 985.0 << falling << "SW" << 11 << false << "Stormy, much rain";
    QTest::newRow("low and rising") << 964.0 << rising << "" << 11 << false << "Stormy, may improve";
    // clang-format on
}

void ForecastTest::method()
{
    QFETCH(double, seaLevel);
    QFETCH(int, trend);
    QFETCH(QString, wind);
    QFETCH(int, month);
    QFETCH(bool, southern);
    QFETCH(QString, expected);
    const std::optional<double> degrees
        = wind.isEmpty() ? std::nullopt : std::optional(WindDirection::degreesOf(wind));
    const bool summer = Zambretti::summerOn(QDate(2026, month, 15), southern);
    QCOMPARE(Zambretti::text(Zambretti::forecast(seaLevel, Trend(trend), degrees, summer, southern)),
             expected);
}

void ForecastTest::trend_data()
{
    QTest::addColumn<double>("change");
    QTest::addColumn<int>("expected");
    // From a change of 1.6 hPa in three hours, as it shows to a tenth.
    QTest::newRow("steady") << 0.0 << int(Trend::Steady);
    QTest::newRow("rising slowly") << 1.5 << int(Trend::Steady);
    QTest::newRow("just short of 1.6") << 1.54 << int(Trend::Steady);
    QTest::newRow("shown as 1.6") << 1.55 << int(Trend::Rising);
    QTest::newRow("rising") << 1.6 << int(Trend::Rising);
    QTest::newRow("falling slowly") << -1.5 << int(Trend::Steady);
    QTest::newRow("falling") << -1.6 << int(Trend::Falling);
    QTest::newRow("falling fast") << -8.0 << int(Trend::Falling);
}

void ForecastTest::trend()
{
    QFETCH(double, change);
    QFETCH(int, expected);
    QCOMPARE(int(Zambretti::trendOf(change)), expected);
}

void ForecastTest::seasons_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("northernSummer");
    QTest::newRow("31 March") << QDate(2026, 3, 31) << false;
    QTest::newRow("1 April") << QDate(2026, 4, 1) << true;
    QTest::newRow("30 September") << QDate(2026, 9, 30) << true;
    QTest::newRow("1 October") << QDate(2026, 10, 1) << false;
}

void ForecastTest::seasons()
{
    QFETCH(QDate, date);
    QFETCH(bool, northernSummer);
    QCOMPARE(Zambretti::summerOn(date, false), northernSummer);
    QCOMPARE(Zambretti::summerOn(date, true), !northernSummer);
}

void ForecastTest::seaLevelPressure_data()
{
    QTest::addColumn<double>("absolute");
    QTest::addColumn<double>("altitude");
    QTest::addColumn<double>("temperature");
    QTest::addColumn<double>("expected");
    // Worked out by hand: 0.0065·h/(T + 0.0065·h + 273.15), then (1 − that)^−5.257.
    QTest::newRow("sea level") << 1013.25 << 0.0 << 15.0 << 1013.25;
    QTest::newRow("250 m") << 1000.0 << 250.0 << 15.0 << 1030.00;   // 1.625/289.775
    QTest::newRow("1,500 m") << 850.0 << 1500.0 << 5.0 << 1018.77;  // 9.75/287.9
    QTest::newRow("250 m, frost") << 990.0 << 250.0 << -10.0 << 1022.56; // 1.625/264.775
}

void ForecastTest::seaLevelPressure()
{
    QFETCH(double, absolute);
    QFETCH(double, altitude);
    QFETCH(double, temperature);
    QFETCH(double, expected);
    const double reduced = Zambretti::seaLevelPressure(absolute, altitude, temperature);
    QVERIFY2(std::abs(reduced - expected) < 0.01, qPrintable(QString::number(reduced, 'f', 3)));
}

void ForecastTest::nothingFromTooLittle()
{
    const QDate january(2027, 1, 2);
    const ForecastPlace place{250.0, false};
    const HistoryReading reading = readingOf(990, 10, 270, 3.5);
    QVERIFY(LocalForecast::of(reading, fallingBy(-4), place, january));
    // No altitude, no tendency (less than three hours of readings, or a
    // change that is no number), no pressure or temperature: nothing.
    QVERIFY(!LocalForecast::of(reading, fallingBy(-4), ForecastPlace{}, january));
    QVERIFY(!LocalForecast::of(reading, HistorySummary(), place, january));
    QVERIFY(!LocalForecast::of(reading, fallingBy(qQNaN()), place, january));
    QVERIFY(!LocalForecast::of(reading, fallingBy(-qInf()), place, january));
    QVERIFY(!LocalForecast::of(readingOf(qQNaN(), 10, 270, 3.5), fallingBy(-4), place, january));
    QVERIFY(!LocalForecast::of(readingOf(990, qQNaN(), 270, 3.5), fallingBy(-4), place, january));

    // 990 hPa at 250 m and 10 °C is 1020.2 hPa at sea level; a westerly
    // takes 3 of it, a calm (whatever the vane says) or no vane nothing.
    const auto text = [&](const HistoryReading &of) {
        const std::optional<LocalForecast> forecast = LocalForecast::of(of, fallingBy(-4), place, january);
        return forecast ? forecast->text() : QString();
    };
    QCOMPARE(text(reading), QStringLiteral("Fairly fine, showery later"));
    QCOMPARE(text(readingOf(990, 10, 270, 0)), QStringLiteral("Fine, becoming less settled"));
    QCOMPARE(text(readingOf(990, 10, qQNaN(), 3.5)), QStringLiteral("Fine, becoming less settled"));
    const std::optional<LocalForecast> forecast
        = LocalForecast::of(reading, fallingBy(-4), place, january);
    QCOMPARE(forecast->line(),
             QStringLiteral("Forecast: Fairly fine, showery later (the station's own, for about 12 h)"));
}

void ForecastTest::altitudeInTheSettings_data()
{
    // As the settings file holds it, written by hand: metres, or none.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("metres");
    const QVariant none;
    QTest::newRow("metres") << QVariant(QStringLiteral("250")) << QVariant(250.0);
    QTest::newRow("with spaces") << QVariant(QStringLiteral(" 250.5 ")) << QVariant(250.5);
    QTest::newRow("below sea level") << QVariant(QStringLiteral("-500")) << QVariant(-500.0);
    QTest::newRow("the highest") << QVariant(QStringLiteral("9000")) << QVariant(9000.0);
    QTest::newRow("minus zero") << QVariant(QStringLiteral("-0")) << QVariant(0.0);
    QTest::newRow("a number") << QVariant(250) << QVariant(250.0);
    QTest::newRow("empty") << QVariant(QString()) << none;
    QTest::newRow("with its unit") << QVariant(QStringLiteral("250 m")) << none;
    QTest::newRow("a decimal comma") << QVariant(QStringLiteral("250,5")) << none;
    QTest::newRow("a list") << QVariant(QStringList{"250", "5"}) << none;
    QTest::newRow("too low") << QVariant(QStringLiteral("-500.1")) << none;
    QTest::newRow("too high") << QVariant(QStringLiteral("9000.01")) << none;
    QTest::newRow("huge") << QVariant(QStringLiteral("1e308")) << none;
    QTest::newRow("beyond a double") << QVariant(QStringLiteral("1e400")) << none;
    QTest::newRow("not a number") << QVariant(QStringLiteral("nan")) << none;
    QTest::newRow("infinite") << QVariant(QStringLiteral("-inf")) << none;
}

void ForecastTest::altitudeInTheSettings()
{
    QFETCH(QVariant, stored);
    QFETCH(QVariant, metres);
    {
        QSettings store(Settings::getInstance().fileName(), QSettings::IniFormat);
        store.setValue(QStringLiteral("DataSource/altitude"), stored);
        store.beginWriteArray(QStringLiteral("Stations"));
        store.setArrayIndex(0);
        store.setValue(QStringLiteral("url"), QStringLiteral("http://127.0.0.1:9/live.json"));
        store.setValue(QStringLiteral("altitude"), stored);
        store.endArray();
    }
    const auto read = [](std::optional<double> altitude) {
        return altitude ? QVariant(*altitude) : QVariant();
    };
    const Settings &settings = Settings::getInstance();
    QCOMPARE(read(settings.firstStation().altitude), metres);
    QCOMPARE(settings.stations().size(), 1);
    QCOMPARE(read(settings.stations().at(0).altitude), metres);
}

void ForecastTest::turnsToRain_data()
{
    // Each step: F fair, R rain, - no forecast; q in the quiet hours; off:
    // the notice not wanted. What is told: 1 at a step told, 0 otherwise.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("told");
    // clang-format off
    QTest::newRow("a turn, once") << QStringList{"F", "R", "R", "F", "R"} << "01001";
    QTest::newRow("rain at start is no turn") << QStringList{"R", "R", "F", "R"} << "0001";
    QTest::newRow("after a gap, no turn") << QStringList{"F", "-", "R"} << "000";
    QTest::newRow("quiet, still rain after") << QStringList{"F", "Rq", "Rq", "R", "R"} << "00010";
    QTest::newRow("quiet, over by their end") << QStringList{"F", "Rq", "Fq", "F", "R"} << "00001";
    QTest::newRow("not wanted") << QStringList{"F", "Roff", "F", "R"} << "0001";
    // clang-format on
}

void ForecastTest::turnsToRain()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, told);
    const QDate january(2027, 1, 2);
    const ForecastPlace place{0.0, false};
    // 1030 hPa steady is "Settled fine"; 990 hPa falling "Stormy, much rain".
    const std::optional<LocalForecast> fair
        = LocalForecast::of(readingOf(1030, 10, qQNaN(), 0), fallingBy(0), place, january);
    const std::optional<LocalForecast> rain
        = LocalForecast::of(readingOf(990, 10, qQNaN(), 0), fallingBy(-5), place, january);
    QVERIFY(fair && !fair->rainOrStorm() && rain && rain->rainOrStorm());
    ForecastTurn turn;
    QString said;
    for (const QString &step : steps) {
        const std::optional<LocalForecast> forecast
            = step.startsWith(u'F') ? fair : step.startsWith(u'R') ? rain : std::nullopt;
        said += turn.take(forecast, !step.endsWith(QLatin1String("off")),
                          step.endsWith(u'q'))
                    ? u'1'
                    : u'0';
    }
    QCOMPARE(said, told);
}

// A station's forecast goes at once where its altitude goes, and is another
// once its place changes: nothing of the place before stands anywhere.
void ForecastTest::stationFollowsItsPlace()
{
    QVERIFY(openHistory());
    TestClock clock(QDateTime(QDate(2027, 1, 15), QTime(12, 0)));
    StationSettings settings;
    settings.type = StationSettings::WebInterface;
    settings.url = QStringLiteral("http://127.0.0.1:9/data/roof/live.json");
    settings.altitude = 250;
    QVERIFY(pastReadings(settings.readingsSource(), 994, clock.now().addSecs(-3 * 3600),
                         clock.now().addSecs(-2 * 3600)));
    Station station(settings, *history);
    auto *source = new TestDataSource;
    station.setDataSource(std::unique_ptr<AbstractDataSource>(source));
    // 990 hPa, 4 less than three hours before, at 10 °C and calm.
    const auto readNow = [&] {
        TestDataSource::Readings reading;
        reading.temperature = 10;
        reading.absolutePressure = 990;
        reading.timestamp = clock.now();
        const bool summarised = publishedAndSummarised(*history, [&] { source->publish(reading); });
        clock.advance(10 * 60 * 1000);
        return summarised;
    };
    // The forecast text (none: empty) in the line, the tool tip and the status.
    const auto shows = [&station](const QString &text) {
        const QString line
            = text.isEmpty()
                  ? QString()
                  : QStringLiteral("Forecast: %1 (the station's own, for about 12 h)").arg(text);
        const bool inToolTip = station.toolTip().contains(QStringLiteral("Forecast"))
                               == !text.isEmpty();
        return station.forecastLine() == line && station.status().forecast == text && inToolTip
               && (text.isEmpty() || station.toolTip().contains(line));
    };
    QVERIFY(readNow());
    QVERIFY2(shows(QStringLiteral("Fine, becoming less settled")), qPrintable(station.toolTip()));

    settings.altitude.reset();
    station.setSettings(settings);
    QVERIFY2(shows(QString()), qPrintable(station.toolTip()));
    QVERIFY(readNow());
    QVERIFY2(shows(QString()), qPrintable(station.toolTip()));

    // At sea level the barometer reads 30 hPa lower on the disc; south of
    // the equator January is summer, 7 hPa lower still as it falls.
    settings.altitude = 0;
    station.setSettings(settings);
    QVERIFY(readNow());
    QVERIFY2(shows(QStringLiteral("Rain, very unsettled")), qPrintable(station.toolTip()));
    Settings::getInstance().setSouthernHemisphere(true);
    station.readSettings();
    QVERIFY2(shows(QString()), qPrintable(station.toolTip()));
    QVERIFY(readNow());
    QVERIFY2(shows(QStringLiteral("Stormy, much rain")), qPrintable(station.toolTip()));
}

void ForecastTest::stationTellsATurn_data()
{
    // A reading every ten minutes from 23:30, the quiet hours (where set)
    // from 23:50 to 00:10: F fair, R rain, N a reading without the pressure,
    // T one without the temperature, B the station switched to another source of the same place, where
    // the next reading comes from. What is told: 1 at a step told.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("quietHours");
    QTest::addColumn<QString>("told");
    // clang-format off
    QTest::newRow("a turn") << QStringList{"F", "R", "R"} << false << "010";
    QTest::newRow("a reading without the pressure between") << QStringList{"F", "N", "R"} << false << "001";
    QTest::newRow("a reading without the temperature between") << QStringList{"F", "T", "R"} << false << "001";
    QTest::newRow("quiet hours over midnight") << QStringList{"F", "F", "R", "R", "R", "R"} << true << "000010";
    QTest::newRow("quiet hours, a reading without the pressure in them") << QStringList{"F", "F", "R", "N", "R"} << true << "00001";
    QTest::newRow("another station's first forecast") << QStringList{"F", "B", "R"} << false << "000";
    // clang-format on
}

void ForecastTest::stationTellsATurn()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, quietHours);
    QFETCH(QString, told);
    QVERIFY(openHistory());
    TestClock clock(QDateTime(QDate(2027, 1, 15), QTime(23, 30)));
    Settings &settings = Settings::getInstance();
    settings.setForecastNotice(true);
    if (quietHours) {
        AlertRules rules = settings.alertRules();
        rules.quietFrom = QTime(23, 50);
        rules.quietTo = QTime(0, 10);
        settings.setAlertRules(rules);
    }
    StationSettings first;
    first.type = StationSettings::WebInterface;
    first.url = QStringLiteral("http://127.0.0.1:9/data/roof/live.json");
    first.altitude = 0;
    StationSettings other = first;
    other.url = QStringLiteral("http://127.0.0.1:9/data/allotment/live.json");
    // 1000 hPa three hours before each step: 1030 now is "Settled fine",
    // 990 "Rain, very unsettled".
    for (const StationSettings &each : {first, other})
        QVERIFY(pastReadings(each.readingsSource(), 1000, clock.now().addSecs(-3 * 3600 - 600),
                             clock.now().addSecs(-3 * 3600 + 600 * int(steps.size()))));
    Station station(first, *history);
    QSignalSpy notices(&station, &Station::notice);
    auto *source = new TestDataSource;
    station.setDataSource(std::unique_ptr<AbstractDataSource>(source));
    QString said;
    for (const QString &step : steps) {
        const qsizetype before = notices.count();
        if (step == u'B') {
            station.setSettings(other);
            source = new TestDataSource;
            station.setDataSource(std::unique_ptr<AbstractDataSource>(source));
        } else {
            TestDataSource::Readings reading;
            reading.temperature = step == u'T' ? qQNaN() : 10;
            reading.absolutePressure = step == u'F' || step == u'T' ? 1030
                                       : step == u'R'               ? 990
                                                                    : qQNaN();
            reading.timestamp = clock.now();
            QVERIFY(publishedAndSummarised(*history, [&] { source->publish(reading); }));
        }
        said += notices.count() > before ? u'1' : u'0';
        clock.advance(10 * 60 * 1000);
    }
    QCOMPARE(said, told);
    for (const QList<QVariant> &notice : std::as_const(notices))
        QCOMPARE(notice.at(0).value<StationNotice>().title, QStringLiteral("Forecast"));
}

QTEST_GUILESS_MAIN(ForecastTest)
#include "tst_forecast.moc"
