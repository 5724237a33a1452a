#include <QtTest>

#include <QLabel>
#include <QSettings>
#include <QStatusBar>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <memory>
#include <thread>

#include "app/mainwindow.h"
#include "common/readingformat.h"
#include "datasource/livedata.h"
#include "history/historydatabase.h"
#include "history/historystore.h"
#include "history/historysummary.h"
#include "history/liveclimate.h"
#include "history/livechart.h"
#include "history/pressuretendency.h"
#include "mainwindowtester.h"
#include "outputcapture.h"
#include "testdatasource.h"
#include "testsupport.h"

namespace {
// A moment of a local day in the test's time zone (TZ=Europe/Berlin).
qint64 at(int year, int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute)).toSecsSinceEpoch();
}

HistoryReading reading(qint64 time, double temperature, double pressure = qQNaN(),
                       double gust = qQNaN())
{
    HistoryReading r;
    r.time = time;
    r.temperature = temperature;
    r.pressure = pressure;
    r.gust = gust;
    return r;
}

const QString station = QStringLiteral("database localhost:5432/weather TEST1");

// A history file of its own, written through the store (on its thread) and
// read back through it.
class History
{
public:
    History()
        : store(HistoryStore::fileIn(dir.path()))
        , problems(&store, &HistoryStore::problem)
    {}
    // Opens the file; false where the history is off.
    bool open()
    {
        QSignalSpy opened(&store, &HistoryStore::opened);
        store.open();
        (void)QTest::qWaitFor(
            [&] {
                return opened.count() > 0
                       || std::any_of(problems.cbegin(), problems.cend(), [](const auto &each) {
                              return each.at(0).toString().startsWith(
                                  QLatin1String("The history is off"));
                          });
            },
            10000);
        return opened.count() > 0;
    }
    // Stores the readings and waits until they are in the file.
    bool add(const QList<HistoryReading> &readings, const QString &source = station)
    {
        QSignalSpy stored(&store, &HistoryStore::stored);
        for (const HistoryReading &each : readings)
            store.record(source, each);
        return QTest::qWaitFor([&] { return stored.count() >= readings.size(); }, 10000);
    }

    QTemporaryDir dir;
    HistoryStore store;
    QSignalSpy problems;
};
// A history file with a writer's connection and a reader's, as the client
// has them on its two threads.
struct WriterAndReader
{
    explicit WriterAndReader(const QString &name)
        : writer(name + QStringLiteral("-writer"))
        , reader(name + QStringLiteral("-reader"))
    {}
    bool opened()
    {
        QString problem;
        const QString path = dir.filePath(QStringLiteral("history.sqlite"));
        return writer.open(path, true, &problem) == HistoryDatabase::Opened::Ok
               && reader.open(path, false, &problem) == HistoryDatabase::Opened::Ok;
    }

    QTemporaryDir dir;
    HistoryDatabase writer;
    HistoryDatabase reader;
};
} // namespace

// The readings history: the file and its faults, what it tells of now, and
// the tool tip's lines from it. Runs with TZ=Europe/Berlin.
class HistoryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void tendency_data();
    void tendency();
    void tendencyAndTrendFromTheHistory_data();
    void tendencyAndTrendFromTheHistory();
    void dayStart_data();
    void dayStart();
    void dayExtremes_data();
    void dayExtremes();
    void timeOfDayAlone_data();
    void timeOfDayAlone();
    void readingTimes_data();
    void readingTimes();

    void storedOnceInTimeOrder();
    void chartTakesEachReadingOnce_data();
    void chartTakesEachReadingOnce();
    void climateTakesReadingsAsTheFileSumsThem();
    void sourcesKeptApart();
    void pruning();
    void hoursBefore1970();
    void damagedFiles_data();
    void damagedFiles();
    void lockedByAnotherProgram();
    void writtenBeforeTheEnd();
    void endNotHeldUpByALock();
    void fileRemovedWhileRunning();
    void folderRemovedWhileRunning();
    void fileReplacedWhileRunning();
    void olderFileBroughtUpToDate();
    void laterFileLeftAlone();
    void toolTipLines_data();
    void toolTipLines();
};

void HistoryTest::initTestCase()
{
    initClientApplication();
    QVERIFY2(localTimeIsBerlin(), "run through ctest, which sets TZ=Europe/Berlin");
}

void HistoryTest::tendency_data()
{
    QTest::addColumn<double>("change");
    QTest::addColumn<QString>("hectopascals");
    QTest::addColumn<QString>("inches");
    // clang-format off
    QTest::newRow("none") << 0.0 << "steady, 0.0\u00a0hPa in 3\u00a0h" << "steady, 0.00\u00a0inHg in 3\u00a0h";
    QTest::newRow("below a tenth") << 0.04 << "steady, 0.0\u00a0hPa in 3\u00a0h" << "steady, 0.00\u00a0inHg in 3\u00a0h";
    QTest::newRow("a tenth up") << 0.1 << "rising slowly, +0.1\u00a0hPa in 3\u00a0h" << "rising slowly, 0.00\u00a0inHg in 3\u00a0h";
    QTest::newRow("a tenth down, rounded") << -0.06 << "falling slowly, -0.1\u00a0hPa in 3\u00a0h" << "falling slowly, 0.00\u00a0inHg in 3\u00a0h";
    QTest::newRow("slowly, its top") << -1.5 << "falling slowly, -1.5\u00a0hPa in 3\u00a0h" << "falling slowly, -0.04\u00a0inHg in 3\u00a0h";
    QTest::newRow("1.54 is 1.5") << 1.54 << "rising slowly, +1.5\u00a0hPa in 3\u00a0h" << "rising slowly, +0.04\u00a0inHg in 3\u00a0h";
    QTest::newRow("1.56 is 1.6") << 1.56 << "rising, +1.6\u00a0hPa in 3\u00a0h" << "rising, +0.05\u00a0inHg in 3\u00a0h";
    QTest::newRow("changing, its top") << -3.5 << "falling, -3.5\u00a0hPa in 3\u00a0h" << "falling, -0.10\u00a0inHg in 3\u00a0h";
    QTest::newRow("quickly, its bottom") << 3.6 << "rising quickly, +3.6\u00a0hPa in 3\u00a0h" << "rising quickly, +0.11\u00a0inHg in 3\u00a0h";
    QTest::newRow("quickly, its top") << -6.0 << "falling quickly, -6.0\u00a0hPa in 3\u00a0h" << "falling quickly, -0.18\u00a0inHg in 3\u00a0h";
    QTest::newRow("very rapidly") << 6.1 << "rising very rapidly, +6.1\u00a0hPa in 3\u00a0h" << "rising very rapidly, +0.18\u00a0inHg in 3\u00a0h";
    QTest::newRow("a storm") << -12.0 << "falling very rapidly, -12.0\u00a0hPa in 3\u00a0h" << "falling very rapidly, -0.35\u00a0inHg in 3\u00a0h";
    // clang-format on
}

// The bands of station reports, on the change taken to a tenth of a hPa.
void HistoryTest::tendency()
{
    QFETCH(double, change);
    QFETCH(QString, hectopascals);
    QFETCH(QString, inches);
    QCOMPARE(PressureTendency(change).describe(ReadingFormat()), hectopascals);
    const ReadingFormat inHg(TemperatureUnit::Celsius, WindSpeedUnit::MetresPerSecond,
                             PressureUnit::InchesOfMercury, ClockFormat::TwelveHour);
    QCOMPARE(PressureTendency(change).describe(inHg), inches);
}

void HistoryTest::tendencyAndTrendFromTheHistory_data()
{
    QTest::addColumn<QList<qint64>>("agesMinutes"); // of the readings stored
    QTest::addColumn<QString>("tendency");          // empty: none
    QTest::addColumn<QString>("trend");             // empty: none
    // Each stored reading: pressure 1010 hPa and 10 °C; now 1008.8 hPa and 11.5 °C.
    QTest::newRow("three hours and one ago")
        << QList<qint64>{180, 60} << "Pressure falling slowly, -1.2\u00a0hPa in 3\u00a0h"
        << "Temperature rose 1.5°C in the last hour";
    QTest::newRow("fourteen minutes off")
        << QList<qint64>{194, 46} << "Pressure falling slowly, -1.2\u00a0hPa in 3\u00a0h"
        << "Temperature rose 1.5°C in the last hour";
    QTest::newRow("sixteen minutes off") << QList<qint64>{196, 44} << ""
                                         << "";
    QTest::newRow("less than three hours") << QList<qint64>{120, 60} << ""
                                           << "Temperature rose 1.5°C in the last hour";
    QTest::newRow("nothing before") << QList<qint64>{} << ""
                                    << "";
}

// The pressure three hours ago and the temperature an hour ago are the
// readings nearest to then, within a quarter of an hour.
void HistoryTest::tendencyAndTrendFromTheHistory()
{
    QFETCH(QList<qint64>, agesMinutes);
    QFETCH(QString, tendency);
    QFETCH(QString, trend);
    History history;
    QVERIFY(history.open());
    const QDateTime now = QDateTime::currentDateTime();
    QList<HistoryReading> stored;
    for (qint64 age : agesMinutes)
        stored << reading(now.toSecsSinceEpoch() - age * 60, 10.0, 1010.0);
    QVERIFY(history.add(stored));
    const HistorySummary summary = HistorySummary::of(
        history.store, station, reading(now.toSecsSinceEpoch(), 11.5, 1008.8), now, 0);
    QCOMPARE(summary.tendencyText(ReadingFormat()), tendency);
    QCOMPARE(summary.trendText(ReadingFormat()), trend);
}

void HistoryTest::dayStart_data()
{
    QTest::addColumn<qint64>("now");
    QTest::addColumn<int>("startHour");
    QTest::addColumn<QString>("start"); // in UTC
    // clang-format off
    QTest::newRow("winter, midnight") << at(2026, 1, 10, 8) << 0 << "2026-01-09T23:00:00Z";
    QTest::newRow("winter, 9:00, before it") << at(2026, 1, 10, 8) << 9 << "2026-01-09T08:00:00Z";
    QTest::newRow("winter, 9:00, after it") << at(2026, 1, 10, 10) << 9 << "2026-01-10T08:00:00Z";
    QTest::newRow("summer, midnight") << at(2026, 7, 1, 0, 30) << 0 << "2026-06-30T22:00:00Z";
    // 29 March 2026: the clocks go from 2:00 to 3:00.
    QTest::newRow("spring change, midnight") << at(2026, 3, 29, 12) << 0 << "2026-03-28T23:00:00Z";
    QTest::newRow("spring change, 9:00") << at(2026, 3, 29, 12) << 9 << "2026-03-29T07:00:00Z";
    QTest::newRow("spring change, 9:00, before it") << at(2026, 3, 29, 8) << 9 << "2026-03-28T08:00:00Z";
    // 25 October 2026: from 3:00 back to 2:00.
    QTest::newRow("autumn change, midnight") << at(2026, 10, 25, 12) << 0 << "2026-10-24T22:00:00Z";
    QTest::newRow("autumn change, 9:00") << at(2026, 10, 25, 12) << 9 << "2026-10-25T08:00:00Z";
    QTest::newRow("day after autumn change") << at(2026, 10, 26, 1) << 0 << "2026-10-25T23:00:00Z";
    // clang-format on
}

// The day starts at local midnight or 9:00, whatever the clocks did that day.
void HistoryTest::dayStart()
{
    QFETCH(qint64, now);
    QFETCH(int, startHour);
    QFETCH(QString, start);
    QCOMPARE(HistorySummary::dayStart(QDateTime::fromSecsSinceEpoch(now), startHour)
                 .toUTC()
                 .toString(Qt::ISODate),
             start);
}

void HistoryTest::dayExtremes_data()
{
    QTest::addColumn<int>("startHour");
    QTest::addColumn<QString>("extremes");
    // Readings: yesterday 23:30 25 °C, today 0:30 -5 °C, 8:30 30 °C, 9:30 -2 °C;
    // now 12:00 (2 °C).
    QTest::newRow("from midnight") << 0 << "High 30.0°C at 08:30, low -5.0°C at 00:30";
    QTest::newRow("from 9:00") << 9 << "High 2.0°C at 12:00, low -2.0°C at 09:30";
}

// Today's high and low: only readings of today count, the day starting at
// midnight or 9:00; also across the autumn change of the clocks.
void HistoryTest::dayExtremes()
{
    QFETCH(int, startHour);
    QFETCH(QString, extremes);
    History history;
    QVERIFY(history.open());
    QVERIFY(history.add({reading(at(2026, 10, 24, 23, 30), 25.0, qQNaN(), 4.0),
                         reading(at(2026, 10, 25, 0, 30), -5.0, qQNaN(), 9.5),
                         reading(at(2026, 10, 25, 8, 30), 30.0),
                         reading(at(2026, 10, 25, 9, 30), -2.0)}));
    const QDateTime now = QDateTime::fromSecsSinceEpoch(at(2026, 10, 25, 12));
    const ReadingFormat format(TemperatureUnit::Celsius, WindSpeedUnit::MetresPerSecond,
                               PressureUnit::Hectopascals, ClockFormat::TwentyFourHour);
    const HistorySummary summary = HistorySummary::of(
        history.store, station, reading(now.toSecsSinceEpoch(), 2.0), now, startHour);
    QCOMPARE(summary.extremesText(format), extremes);
    QCOMPARE(summary.gustText(format),
             startHour == 0 ? QStringLiteral("Highest gust 9.5\u00a0m/s at 00:30") : QString());
}

void HistoryTest::timeOfDayAlone_data()
{
    QTest::addColumn<QString>("received"); // in UTC
    QTest::addColumn<QString>("stamp");    // the station's time of day
    QTest::addColumn<QString>("taken");    // in UTC
    // clang-format off
    // 25 October 2026: 2:00 to 3:00 comes twice, at 0:00 and at 1:00 UTC.
    QTest::newRow("autumn, the first 2:30") << "2026-10-25T00:40:00Z" << "02:30:00" << "2026-10-25T00:30:00Z";
    QTest::newRow("autumn, the second 2:30") << "2026-10-25T01:40:00Z" << "02:30:00" << "2026-10-25T01:30:00Z";
    // 29 March 2026: the clocks skip 2:00 to 3:00; a station on winter time still shows it.
    QTest::newRow("spring, a time skipped") << "2026-03-29T01:40:00Z" << "02:30:00" << "2026-03-29T01:30:00Z";
    QTest::newRow("read before midnight") << "2026-01-10T23:00:30Z" << "23:59:50" << "2026-01-10T22:59:50Z";
    // clang-format on
}

// A web interface's reading without its age: its time of day, at the moment
// nearest to its arrival at which the local clock showed it.
void HistoryTest::timeOfDayAlone()
{
    QFETCH(QString, received);
    QFETCH(QString, stamp);
    QFETCH(QString, taken);
    LiveData data;
    data.setTimestamp(QDateTime::fromString(stamp, QStringLiteral("HH:mm:ss")));
    data.setTimeOfDayOnly(true);
    const QDateTime now = QDateTime::fromString(received, Qt::ISODate).toLocalTime();
    const std::optional<HistoryReading> reading = HistoryReading::from(data.reading(), now);
    QVERIFY(reading);
    QCOMPARE(QDateTime::fromSecsSinceEpoch(reading->time, Qt::UTC).toString(Qt::ISODate), taken);
}

void HistoryTest::readingTimes_data()
{
    QTest::addColumn<QString>("stamp"); // in UTC, a date and time of its own
    QTest::addColumn<bool>("kept");
    // Received on 10 January 2026 at noon UTC.
    QTest::newRow("a date parser's 1900") << "1900-01-01T15:07:09Z" << false;
    QTest::newRow("before 1900") << "1899-12-31T23:00:00Z" << false;
    QTest::newRow("1901") << "1901-01-01T00:00:00Z" << true;
    QTest::newRow("before 1970") << "1969-07-20T20:17:00Z" << true;
    QTest::newRow("a station clock a day fast") << "2026-01-11T12:00:00Z" << true;
    QTest::newRow("more than a day ahead") << "2026-01-11T12:00:01Z" << false;
    QTest::newRow("2100") << "2100-01-01T00:00:00Z" << false;
    QTest::newRow("none") << "" << false;
}

// A reading's time with a date of its own (a database's) is its own: kept as
// it is where it can be true, never taken for a web interface's time of day.
void HistoryTest::readingTimes()
{
    QFETCH(QString, stamp);
    QFETCH(bool, kept);
    LiveData data;
    const QDateTime time = QDateTime::fromString(stamp, Qt::ISODate);
    data.setTimestamp(time.toLocalTime());
    const QDateTime now = QDateTime(QDate(2026, 1, 10), QTime(12, 0), Qt::UTC).toLocalTime();
    const std::optional<HistoryReading> reading = HistoryReading::from(data.reading(), now);
    QCOMPARE(reading.has_value(), kept);
    if (kept)
        QCOMPARE(reading->time, time.toSecsSinceEpoch());
}

void HistoryTest::chartTakesEachReadingOnce_data()
{
    // The order in which a reading is stored, the history answers the
    // chart's question, the window is told of the reading and gets the answer.
    QTest::addColumn<QString>("events");
    QTest::newRow("stored before the answer was read, told after it") << "store read answer tell";
    QTest::newRow("stored after the answer was read, told before it") << "read store tell answer";
    QTest::newRow("stored after the answer was read, told after it") << "read store answer tell";
    QTest::newRow("stored and told before the answer was read") << "store tell read answer";
    QTest::newRow("stored and told before the question") << "storeFirst tell read answer";
}

// A reading stored while a chart's or the climate table's question is
// answered is in its column, and in its hour of the month, once, whichever
// comes first: the file's count of writes tells the answer from the
// readings it did not see. The climate table then says what the file does.
void HistoryTest::chartTakesEachReadingOnce()
{
    QFETCH(QString, events);
    WriterAndReader connections(QStringLiteral("chart"));
    QVERIFY(connections.opened());
    HistoryDatabase &writer = connections.writer;
    HistoryDatabase &reader = connections.reader;
    QString problem;
    const qint64 hour = 1800000000;
    const auto at = [](qint64 time, double temperature) {
        HistoryReading r;
        r.time = time;
        r.temperature = temperature;
        r.pressure = 1000 + temperature;
        return r;
    };
    QVERIFY(writer.store(station, at(hour + 60, 10), &problem));

    LiveChart chart;
    LiveClimate climate;
    const QDate day = QDateTime::fromSecsSinceEpoch(hour).date();
    ClimateMonth::Hours hours;
    qint64 hoursCommits = -1;
    const HistoryReading reading = at(hour + 120, 14);
    qint64 commit = 0;
    ChartData answer(hour, hour + 4 * 3600, 4, {HistoryDatabase::Temperature});
    qint64 answerCommits = -1;
    const auto ask = [&] {
        chart.asked();
        climate.asked();
    };
    if (!events.startsWith(QLatin1String("storeFirst")))
        ask();
    for (const QString &event : events.split(u' ')) {
        if (event.startsWith(QLatin1String("store"))) {
            QVERIFY(writer.store({HistoryDatabase::Entry(station, reading)}, &problem, &commit));
            if (event == QLatin1String("storeFirst"))
                ask();
        } else if (event == QLatin1String("read")) {
            bool ok = false;
            answer.take(reader.stretches(station, answer.from(), answer.to(),
                                         answer.columnSeconds(), &ok, &answerCommits));
            QVERIFY(ok);
            hours = ClimateMonth::hoursOf(reader, station, day.year(), day.month(), 0, &ok,
                                          &hoursCommits);
            QVERIFY(ok);
        } else if (event == QLatin1String("tell")) {
            chart.stored(reading, commit);
            climate.stored(reading, commit);
        } else {
            chart.answered(answer, answerCommits);
            climate.answered(day.year(), day.month(), 0, hours, hoursCommits);
        }
    }
    QCOMPARE(commit, 2);
    QCOMPARE(chart.data().series(0).at(0).count, 2);
    ClimateDay liveMonth, fileMonth;
    const ClimateDay live = climate.days(&liveMonth).at(day.day() - 1);
    const ClimateDay file
        = ClimateMonth::of(reader, station, day.year(), day.month(), 0, nullptr, &fileMonth)
              .at(day.day() - 1);
    for (const auto &[shown, read] : {qMakePair(live, file), qMakePair(liveMonth, fileMonth)}) {
        QCOMPARE(shown.hoursCovered, 1);
        QCOMPARE(shown.mean, 12.0);
        QCOMPARE(shown.high, read.high);
        QCOMPARE(shown.pressureMean, read.pressureMean);
        QCOMPARE(shown.pressureLow, read.pressureLow);
    }
}

// Readings the climate table takes as they come make the rows the file
// gives: in a new hour and a new day, a value missing from one, in a zone
// whose days start half an hour off UTC.
void HistoryTest::climateTakesReadingsAsTheFileSumsThem()
{
    qputenv("TZ", "Asia/Kolkata");
    tzset();
    const auto back = qScopeGuard([] {
        qputenv("TZ", "Europe/Berlin");
        tzset();
    });
    WriterAndReader connections(QStringLiteral("climate"));
    QVERIFY(connections.opened());
    HistoryDatabase &writer = connections.writer;
    HistoryDatabase &reader = connections.reader;
    QString problem;
    // 23:10 local on a day in March, 7 days before its month ends.
    const qint64 start = QDateTime(QDate(2027, 3, 24), QTime(23, 10)).toSecsSinceEpoch();
    const auto at = [](qint64 time, double temperature, double humidity) {
        HistoryReading r;
        r.time = time;
        r.temperature = temperature;
        r.humidity = humidity;
        r.gust = temperature / 2;
        r.pressure = 1000 + temperature;
        return r;
    };
    qint64 commit = 0;
    QVERIFY(writer.store({HistoryDatabase::Entry(station, at(start, 5, 80))}, &problem, &commit));
    const QDate day(2027, 3, 24);
    bool ok = false;
    qint64 commits = -1;
    LiveClimate climate;
    climate.asked();
    climate.answered(2027, 3, 0, ClimateMonth::hoursOf(reader, station, 2027, 3, 0, &ok, &commits),
                     commits);
    QVERIFY(ok);
    for (const HistoryReading &each :
         {at(start + 600, 7, 70), at(start + 1200, 3, qQNaN()), at(start + 3000, 9, 60),
          at(start + 3600 * 2, -1, 90), at(start + 3600 * 2 + 60, 1, 91)}) {
        QVERIFY(writer.store({HistoryDatabase::Entry(station, each)}, &problem, &commit));
        QVERIFY(climate.stored(each, commit));
    }
    ClimateDay liveMonth, fileMonth;
    const QList<ClimateDay> live = climate.days(&liveMonth);
    const QList<ClimateDay> file = ClimateMonth::of(reader, station, 2027, 3, 0, &ok, &fileMonth);
    QVERIFY(ok);
    for (int d : {day.day() - 1, day.day()}) {
        QCOMPARE(live[d].hoursCovered, file[d].hoursCovered);
        QCOMPARE(live[d].low, file[d].low);
        QCOMPARE(live[d].high, file[d].high);
        QVERIFY(qFuzzyCompare(live[d].mean, file[d].mean));
        QVERIFY(qFuzzyCompare(live[d].humidity, file[d].humidity));
        QCOMPARE(live[d].gust, file[d].gust);
        QVERIFY(qFuzzyCompare(live[d].pressureMean, file[d].pressureMean));
    }
    QCOMPARE(live[day.day()].hoursCovered, 2); // 00:00 and 01:00
    QCOMPARE(liveMonth.hoursCovered, fileMonth.hoursCovered);
    QVERIFY(qFuzzyCompare(liveMonth.mean, fileMonth.mean));
    QVERIFY(qFuzzyCompare(liveMonth.humidity, fileMonth.humidity));
    // A reading of another month is not its to take.
    QVERIFY(!climate.stored(at(QDateTime(QDate(2027, 4, 1), QTime(1, 0)).toSecsSinceEpoch(), 5, 5),
                            commit + 1));
}

// A reading seen again is not stored twice; one that comes late goes to its
// place; a value the station did not give is stored as missing, not as 0.
void HistoryTest::storedOnceInTimeOrder()
{
    QTemporaryDir dir;
    HistoryDatabase db(QStringLiteral("once"));
    QString problem;
    QVERIFY2(db.open(HistoryStore::fileIn(dir.path()), true, &problem)
                 == HistoryDatabase::Opened::Ok,
             qPrintable(problem));
    const qint64 t = QDateTime::currentSecsSinceEpoch() - 3600;
    for (const HistoryReading &each : {reading(t, 1.0), reading(t + 60, 2.0), reading(t, 9.0),
                                       reading(t - 60, 0.5), reading(t + 120, qQNaN(), 1012.0)})
        QVERIFY2(db.store(station, each, &problem), qPrintable(problem));
    const QList<HistoryReading> read = db.readings(station, t - 3600, t + 3600);
    QCOMPARE(read.size(), 4);
    QCOMPARE(read[0].time, t - 60);
    QCOMPARE(read[1].temperature, 1.0); // the first of the two at t
    QCOMPARE(read[2].time, t + 60);
    QVERIFY(std::isnan(read[3].temperature));
    QVERIFY(std::isnan(read[3].humidity));
    QCOMPARE(read[3].pressure, 1012.0);
    QVERIFY(std::isnan(read[0].pressure));
}

// Two stations, or one station's database and web interface, never mix.
void HistoryTest::sourcesKeptApart()
{
    History history;
    QVERIFY(history.open());
    const qint64 t = QDateTime::currentSecsSinceEpoch() - 600;
    const QString web = QStringLiteral("web http://weather.example.com/data/foo/");
    QVERIFY(history.add({reading(t, 1.0)}));
    QVERIFY(history.add({reading(t, 2.0), reading(t + 60, 3.0)}, web));
    QCOMPARE(history.store.readings(station, 0, t + 3600).size(), 1);
    QCOMPARE(history.store.readings(web, 0, t + 3600).size(), 2);
    QCOMPARE(history.store.readings(web, 0, t + 3600).first().temperature, 2.0);
    QCOMPARE(history.store.readings(QStringLiteral("elsewhere"), 0, t + 3600).size(), 0);
}

// Raw readings go after 31 days into hourly summaries with their count,
// which stay for ten calendar years; a reading that comes late for an hour
// summed up already goes into it; the log file is emptied afterwards.
void HistoryTest::pruning()
{
    QTemporaryDir dir;
    HistoryDatabase db(QStringLiteral("pruning"));
    QString problem;
    const QString path = HistoryStore::fileIn(dir.path());
    QVERIFY2(db.open(path, true, &problem) == HistoryDatabase::Opened::Ok, qPrintable(problem));
    const qint64 now = at(2026, 12, 15, 12);
    const qint64 oldHour = at(2026, 11, 1, 10); // 44 days before
    // Ten years are 3652 days here: the 16th of December 2016 is within them.
    const qint64 tenYearsHour = at(2016, 12, 16, 10);
    for (const HistoryReading &each :
         {reading(oldHour, 4.0), reading(oldHour + 1200, 6.0), reading(oldHour + 2400, qQNaN()),
          reading(oldHour + 3000, 11.0), reading(at(2016, 12, 14, 10), 3.0),
          reading(tenYearsHour, 2.0), reading(now - 86400, 8.0)})
        QVERIFY(db.store(station, each, &problem));
    QVERIFY2(db.prune(now, &problem), qPrintable(problem));

    const QList<HistoryReading> raw = db.readings(station, 0, now);
    QCOMPARE(raw.size(), 1);
    QCOMPARE(raw.first().time, now - 86400);
    QList<HistoryDatabase::Hour> hours = db.temperatureHours(station);
    QCOMPARE(hours.size(), 2); // the 14th of December 2016 is more than ten years ago
    QCOMPARE(hours[0].hour, tenYearsHour);
    QCOMPARE(hours[1].hour, oldHour);
    QCOMPARE(hours[1].minimum, 4.0);
    QCOMPARE(hours[1].mean, 7.0);
    QCOMPARE(hours[1].maximum, 11.0);
    QCOMPARE(hours[1].count, std::optional<int>(4));
    QCOMPARE(QFileInfo(path + QStringLiteral("-wal")).size(), 0);

    // Again the next day, with a reading for the old hour that came late:
    // it goes into the hour, nothing is lost or counted twice; the hour ten
    // years ago is older than that now.
    QVERIFY(db.store(station, reading(oldHour + 600, 19.0), &problem));
    QVERIFY(db.prune(now + 86400, &problem));
    hours = db.temperatureHours(station);
    QCOMPARE(hours.size(), 1);
    QCOMPARE(hours[0].count, std::optional<int>(5));
    QCOMPARE(hours[0].maximum, 19.0);
    QCOMPARE(hours[0].minimum, 4.0);
    QCOMPARE(hours[0].mean, (7.0 * 4 + 19.0) / 5);
    QVERIFY(db.readings(station, 0, oldHour + 3600).isEmpty());
}

// Readings on either side of 1970, where % keeps a time's minus sign: each
// is summed up into its own hour, in the summaries kept with the readings
// (which long stretches and extremes read) and in the hourly ones.
void HistoryTest::hoursBefore1970()
{
    QTemporaryDir dir;
    HistoryDatabase db(QStringLiteral("before1970"));
    QString problem;
    QVERIFY2(db.open(HistoryStore::fileIn(dir.path()), true, &problem)
                 == HistoryDatabase::Opened::Ok,
             qPrintable(problem));
    double temperature = 1;
    for (const qint64 time : {-7199, -3601, -3600, -1, 0, 1799})
        QVERIFY2(db.store(station, reading(time, temperature++), &problem), qPrintable(problem));
    const auto hoursOf = [](const QList<HistoryDatabase::Stretch> &stretches) {
        QStringList hours;
        for (const HistoryDatabase::Stretch &each : stretches)
            hours << QStringLiteral("%1: %2 from %3 to %4")
                         .arg(each.start)
                         .arg(each.count)
                         .arg(each.low[HistoryDatabase::Temperature])
                         .arg(each.high[HistoryDatabase::Temperature]);
        return hours;
    };
    const QStringList expected{"-7200: 2 from 1 to 2", "-3600: 2 from 3 to 4", "0: 2 from 5 to 6"};
    QCOMPARE(hoursOf(db.stretches(station, -7200, 3600, 3600)), expected);
    const auto highest = db.extreme(station, "temperature", -7200, 3599, true);
    QVERIFY(highest);
    QCOMPARE(highest->time, qint64(1799));
    const auto lowest = db.extreme(station, "temperature", -7200, 3599, false);
    QVERIFY(lowest);
    QCOMPARE(lowest->time, qint64(-7199));

    // Summed up into hourly summaries, nine years on.
    QVERIFY2(db.prune(at(1979, 6, 1, 12), &problem), qPrintable(problem));
    QVERIFY(db.readings(station, -7200, 3600).isEmpty());
    QStringList hours;
    for (const HistoryDatabase::Hour &each : db.temperatureHours(station))
        hours << QStringLiteral("%1: %2 from %3 to %4")
                     .arg(each.hour)
                     .arg(each.count.value_or(0))
                     .arg(each.minimum)
                     .arg(each.maximum);
    QCOMPARE(hours, expected);
    QCOMPARE(hoursOf(db.stretches(station, -7200, 3600, 3600)), expected);
}

// A history file of an earlier run: readings every minute for two days,
// checkpointed into the file, as the client leaves it when it ends.
void writeGoodHistory(const QString &path)
{
    HistoryDatabase db(QStringLiteral("good"));
    QString problem;
    QVERIFY2(db.open(path, true, &problem) == HistoryDatabase::Opened::Ok, qPrintable(problem));
    QList<HistoryDatabase::Entry> entries;
    const qint64 start = QDateTime::currentSecsSinceEpoch() - 2 * 86400;
    for (int minute = 0; minute < 2 * 1440; ++minute)
        entries << HistoryDatabase::Entry(
            station, reading(start + minute * 60, minute % 300 / 10.0, 1000.0 + minute % 20));
    QVERIFY2(db.store(entries, &problem), qPrintable(problem));
}

#ifdef Q_OS_WIN
// Another connection, of this program, in a thread of its own, holds the
// history file's write lock until it is told to let go or for seconds: under
// Wine a program of the host would lock the file on the host's side alone.
class Locker
{
public:
    Locker(const QString &path, int seconds)
        : holder([this, path, seconds] { hold(path, seconds); })
    {}
    ~Locker() { holder.join(); }
    bool locked()
    {
        return QTest::qWaitFor([this] { return isLocked.load(); }, 10000);
    }
    void release() { letGo = true; }

private:
    void hold(const QString &path, int seconds)
    {
        const QString name = QStringLiteral("locker-%1").arg(quintptr(this));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            QSqlQuery query(db);
            if (db.open() && query.exec(QStringLiteral("BEGIN EXCLUSIVE"))) {
                isLocked = true;
                const QDeadlineTimer until(seconds * 1000);
                while (!letGo && !until.hasExpired())
                    QThread::msleep(10);
                query.exec(QStringLiteral("COMMIT"));
            }
        }
        QSqlDatabase::removeDatabase(name);
    }

    std::atomic<bool> isLocked{false};
    std::atomic<bool> letGo{false};
    std::thread holder;
};
#else
// A python3 that holds the history file's write lock, as another program
// (sqlite3, a backup tool) may, until it is told to let go or for seconds.
class Locker
{
public:
    Locker(const QString &path, int seconds)
    {
        process.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-c"),
                       QStringLiteral("import sqlite3, sys, time\n"
                                      "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                      "c.execute('BEGIN EXCLUSIVE')\n"
                                      "print('locked', flush=True)\n"
                                      "time.sleep(float(sys.argv[2]))\n"
                                      "c.execute('COMMIT')\n"),
                       path, QString::number(seconds)});
    }
    ~Locker() { process.waitForFinished(30000); }
    bool locked()
    {
        return process.waitForReadyRead(10000) && process.readAll().startsWith("locked");
    }
    void release() { process.kill(); }

    QProcess process;
};
#endif

void HistoryTest::damagedFiles_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("truncated") << "truncated";
    QTest::newRow("garbled schema page") << "schema";
    QTest::newRow("garbled data page") << "data";
    QTest::newRow("not a database") << "no database";
    QTest::newRow("zero length") << "empty";
}

// A file that is damaged or no database at all is set aside with one notice,
// and a new history begins with the next reading.
void HistoryTest::damagedFiles()
{
    QFETCH(QString, damage);
    History history;
    const QString path = HistoryStore::fileIn(history.dir.path());
    QByteArray bytes;
    if (damage == QLatin1String("no database")) {
        bytes = QByteArray(8192, 'x');
    } else if (damage != QLatin1String("empty")) {
        writeGoodHistory(path);
        if (QTest::currentTestFailed())
            return;
        QFile good(path);
        QVERIFY(good.open(QIODevice::ReadOnly));
        bytes = good.readAll();
        QVERIFY(bytes.size() > 12 * 4096);
        QRandomGenerator garbage(7);
        const auto garble = [&](qsizetype from, qsizetype count) {
            for (qsizetype i = from; i < from + count; ++i)
                bytes[i] = char(garbage.bounded(256));
        };
        if (damage == QLatin1String("truncated"))
            bytes.truncate(6000); // as head -c 6000 leaves it
        else if (damage == QLatin1String("schema"))
            garble(100, 500); // past the file's header: the table of tables
        else
            garble(bytes.size() / 4096 / 2 * 4096, 4096); // a page in the middle
    }
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    QVERIFY(history.open());
    QCOMPARE(history.problems.count(), 1);
    const QString message = history.problems.at(0).at(0).toString();
    QVERIFY2(
        message.startsWith(QLatin1String("The history file was damaged: it was set aside as ")),
        qPrintable(message));
    const QStringList aside
        = QDir(history.dir.path()).entryList({QStringLiteral("history.sqlite.corrupt-*")});
    QCOMPARE(aside.size(), 1);
    QVERIFY2(message.contains(aside.first()), qPrintable(message));
    QCOMPARE(QFileInfo(QDir(history.dir.path()).filePath(aside.first())).size(), bytes.size());

    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QVERIFY(history.add({reading(now, 1.0)}));
    QCOMPARE(history.store.readings(station, now, now).size(), 1);
    QCOMPARE(history.problems.count(), 1);
}

// Another program holds the file's lock for longer than SQLite waits: the
// readings wait and are all written once it lets go, without a word, and
// today's extremes are there throughout.
void HistoryTest::lockedByAnotherProgram()
{
    History history;
    QVERIFY(history.open());
    const qint64 start = QDateTime::currentSecsSinceEpoch() - 60;
    QVERIFY(history.add({reading(start, 5.0)}));
    QSignalSpy stored(&history.store, &HistoryStore::stored);
    Locker locker(history.store.path(), 8);
    QVERIFY(locker.locked());
    QList<HistoryReading> readings;
    for (int i = 1; i <= 8; ++i) {
        readings << reading(start + i, 5.0 + i);
        history.store.record(station, readings.last());
        QTest::qWait(500);
        const HistorySummary summary = HistorySummary::of(
            history.store, station, readings.last(), QDateTime::fromSecsSinceEpoch(start + i), 0);
        QVERIFY(summary.high && summary.low);
        QCOMPARE(summary.low->value, 5.0);
    }
    QTRY_COMPARE_WITH_TIMEOUT(stored.count(), readings.size(), 20000);
    QCOMPARE(history.store.readings(station, start, start + 8).size(), 9);
    QCOMPARE(history.problems.count(), 0);
}

// Readings still waiting when the client ends (here behind another program's
// lock) are in the file afterwards.
void HistoryTest::writtenBeforeTheEnd()
{
    QTemporaryDir dir;
    const QString path = HistoryStore::fileIn(dir.path());
    const qint64 start = QDateTime::currentSecsSinceEpoch() - 600;
    {
        HistoryStore store(path);
        QSignalSpy opened(&store, &HistoryStore::opened);
        store.open();
        QVERIFY(opened.wait(10000));
        Locker locker(path, 2);
        QVERIFY(locker.locked());
        for (int i = 0; i < 300; ++i)
            store.record(station, reading(start + i, i / 10.0));
    }
    HistoryDatabase db(QStringLiteral("after"));
    QString problem;
    QVERIFY2(db.open(path, false, &problem) == HistoryDatabase::Opened::Ok, qPrintable(problem));
    QCOMPARE(db.readings(station, start, start + 600).size(), 300);
}

// Another program holds the file's lock beyond the end: the end waits for
// it no longer than it promises.
void HistoryTest::endNotHeldUpByALock()
{
    QTemporaryDir dir;
    const QString path = HistoryStore::fileIn(dir.path());
    const qint64 start = QDateTime::currentSecsSinceEpoch() - 600;
    std::unique_ptr<Locker> locker;
    QElapsedTimer ending;
    {
        HistoryStore store(path);
        QSignalSpy opened(&store, &HistoryStore::opened);
        store.open();
        QVERIFY(opened.wait(10000));
        locker = std::make_unique<Locker>(path, 30);
        QVERIFY(locker->locked());
        for (int i = 0; i < 30; ++i)
            store.record(station, reading(start + i, i / 10.0));
        QTest::qWait(1000);
        ending.start();
    }
    QVERIFY2(ending.elapsed() < HistoryStore::stopWithinMs + 1000,
             qPrintable(QString::number(ending.elapsed())));
    locker->release();
}

// A history file removed while the client runs: noticed at the next write,
// told once, and a new one takes that reading.
void HistoryTest::fileRemovedWhileRunning()
{
#ifdef Q_OS_WIN
    QSKIP("Windows removes, moves or replaces no file that a program holds open");
#endif
    History history;
    QVERIFY(history.open());
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QVERIFY(history.add({reading(now - 60, 1.0)}));
    QVERIFY(QFile::remove(history.store.path()));
    QSignalSpy opened(&history.store, &HistoryStore::opened);
    QVERIFY(history.add({reading(now, 2.0)}));
    QCOMPARE(history.problems.count(), 1);
    QVERIFY2(history.problems.at(0).at(0).toString().contains(QLatin1String("was removed")),
             qPrintable(history.problems.at(0).at(0).toString()));
    QTRY_COMPARE(opened.count(), 1);
    const QList<HistoryReading> kept = history.store.readings(station, 0, now);
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().temperature, 2.0);
    QVERIFY(QFile::exists(history.store.path()));
}

// The history's folder removed while the client runs (a clean-up of the
// user's data folder): made again, with a new file for the next reading.
void HistoryTest::folderRemovedWhileRunning()
{
#ifdef Q_OS_WIN
    QSKIP("Windows removes, moves or replaces no file that a program holds open");
#endif
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("tarnwick-desktop"));
    QVERIFY(QDir().mkpath(folder));
    HistoryStore store(HistoryStore::fileIn(folder));
    QSignalSpy problems(&store, &HistoryStore::problem);
    QSignalSpy opened(&store, &HistoryStore::opened);
    QSignalSpy stored(&store, &HistoryStore::stored);
    store.open();
    QVERIFY(opened.wait(10000));
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    store.record(station, reading(now - 60, 1.0));
    QTRY_COMPARE(stored.count(), 1);
    QVERIFY(QDir(folder).removeRecursively());

    store.record(station, reading(now, 2.0));
    QTRY_COMPARE(stored.count(), 2);
    QCOMPARE(problems.count(), 1);
    QVERIFY2(problems.at(0).at(0).toString().contains(QLatin1String("was removed")),
             qPrintable(problems.at(0).at(0).toString()));
    QTRY_COMPARE(opened.count(), 2);
    QCOMPARE(store.readings(station, 0, now).size(), 1);
}

// Another history file moved to the file's place while the client runs (the
// old one moved aside): the history goes on in it, its readings kept, with
// one notice; the old file keeps every reading written to it, also those
// that were still in its log.
void HistoryTest::fileReplacedWhileRunning()
{
#ifdef Q_OS_WIN
    QSKIP("Windows removes, moves or replaces no file that a program holds open");
#endif
    History history;
    QVERIFY(history.open());
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QList<HistoryReading> before;
    for (int i = 0; i < 50; ++i)
        before << reading(now - 3600 + i, 1.0);
    QVERIFY(history.add(before));
    const QString path = history.store.path();
    const QString aside = history.dir.filePath(QStringLiteral("aside.sqlite"));
    const QString other = history.dir.filePath(QStringLiteral("other.sqlite"));
    writeGoodHistory(other);
    const qint64 otherReadings = 2 * 1440;
    QVERIFY(QFile::rename(path, aside));
    QVERIFY(QFile::rename(other, path));

    QSignalSpy opened(&history.store, &HistoryStore::opened);
    QVERIFY(history.add({reading(now, 2.0)}));
    QTRY_COMPARE(opened.count(), 1);
    QCOMPARE(history.problems.count(), 1);
    QVERIFY2(history.problems.at(0).at(0).toString().contains(QLatin1String("was replaced")),
             qPrintable(history.problems.at(0).at(0).toString()));
    QVERIFY(QDir(history.dir.path()).entryList({QStringLiteral("*.corrupt-*")}).isEmpty());
    QCOMPARE(history.store.readings(station, 0, now).size(), otherReadings + 1);

    HistoryDatabase old(QStringLiteral("aside"));
    QString problem;
    QCOMPARE(old.open(aside, false, &problem), HistoryDatabase::Opened::Ok);
    QCOMPARE(old.readings(station, 0, now).size(), before.size());
}

// A file of the previous version is brought up to date in place, its
// readings and summaries kept: it is neither set aside nor emptied.
void HistoryTest::olderFileBroughtUpToDate()
{
    QTemporaryDir dir;
    const QString path = HistoryStore::fileIn(dir.path());
    const qint64 hour = at(2026, 11, 1, 10);
    {
        // The first version's tables, as its client made them.
        QSqlDatabase db
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v1"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QString columns, summaries;
        for (const char *each :
             {"temperature", "humidity", "dew_point", "apparent_temperature", "wind_chill",
              "pressure", "wind_speed", "gust", "indoor_temperature", "indoor_humidity"}) {
            columns += QStringLiteral(", %1 REAL").arg(QLatin1String(each));
            for (const char *part : {"_min", "_mean", "_max"})
                summaries
                    += QStringLiteral(", %1%2 REAL").arg(QLatin1String(each), QLatin1String(part));
        }
        for (const QString &statement :
             {QStringLiteral("PRAGMA journal_mode = WAL"),
              QStringLiteral("CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT)"),
              QStringLiteral("INSERT INTO meta VALUES ('schema_version', '1')"),
              QStringLiteral("CREATE TABLE sources (id INTEGER PRIMARY KEY, name TEXT NOT NULL "
                             "UNIQUE)"),
              QStringLiteral("INSERT INTO sources VALUES (1, '%1')").arg(station),
              QStringLiteral("CREATE TABLE readings (source INTEGER NOT NULL, time INTEGER NOT "
                             "NULL%1, PRIMARY KEY (source, time)) WITHOUT ROWID")
                  .arg(columns),
              QStringLiteral("INSERT INTO readings (source, time, temperature) VALUES (1, %1, 4.5)")
                  .arg(QDateTime::currentSecsSinceEpoch() - 3600),
              QStringLiteral("CREATE TABLE hourly (source INTEGER NOT NULL, hour INTEGER NOT "
                             "NULL%1, PRIMARY KEY (source, hour)) WITHOUT ROWID")
                  .arg(summaries),
              QStringLiteral("INSERT INTO hourly (source, hour, temperature_min, "
                             "temperature_mean, temperature_max) VALUES (1, %1, 2, 3, 4)")
                  .arg(hour)})
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("v1"));

    History history;
    QVERIFY(QFile::copy(path, HistoryStore::fileIn(history.dir.path())));
    QVERIFY(history.open());
    QCOMPARE(history.problems.count(), 0);
    QCOMPARE(history.store.readings(station, 0, QDateTime::currentSecsSinceEpoch()).size(), 1);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QVERIFY(history.add({reading(now, 6.0)}));

    HistoryDatabase db(QStringLiteral("migrated"));
    QString problem;
    QVERIFY(db.open(HistoryStore::fileIn(history.dir.path()), false, &problem)
            == HistoryDatabase::Opened::Ok);
    const QList<HistoryDatabase::Hour> hours = db.temperatureHours(station);
    QCOMPARE(hours.size(), 1);
    QCOMPARE(hours.first().mean, 3.0);
    QVERIFY(!hours.first().count); // not counted then
    QCOMPARE(db.readings(station, 0, now).size(), 2);
    QVERIFY(QDir(history.dir.path()).entryList({QStringLiteral("*.corrupt-*")}).isEmpty());
}

// A file that a later version of the client wrote is refused before
// anything is written to it, and the history is off.
void HistoryTest::laterFileLeftAlone()
{
    History history;
    const QString path = HistoryStore::fileIn(history.dir.path());
    {
        QSqlDatabase db
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("later"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT)")));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO meta VALUES ('schema_version', '99')")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("later"));
    const auto contents = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = contents();
    QVERIFY(!history.open());
    QCOMPARE(history.problems.count(), 1);
    QCOMPARE(history.problems.at(0).at(0).toString(),
             QStringLiteral("The history is off until tarnwick quits: written by a later version "
                            "(99)"));
    QCOMPARE(contents(), before);
    QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
}

void HistoryTest::toolTipLines_data()
{
    QTest::addColumn<QString>("units"); // Units/ keys: temperature, pressure
    QTest::addColumn<QString>("extremes");
    QTest::addColumn<QString>("tendency");
    QTest::newRow("metric") << "celsius,hPa"
                            << "High 12.0°C at %1, low 8.0°C at %2"
                            << "Pressure falling slowly, -1.2\u00a0hPa in 3\u00a0h";
    QTest::newRow("imperial") << "fahrenheit,inHg"
                              << "High 53.6°F at %1, low 46.4°F at %2"
                              << "Pressure falling slowly, -0.04\u00a0inHg in 3\u00a0h";
}

// The tray's tool tip: the readings, then today's high and low with their
// times and the pressure's tendency, in the units chosen.
void HistoryTest::toolTipLines()
{
    QFETCH(QString, units);
    QFETCH(QString, extremes);
    QFETCH(QString, tendency);
    // The readings below are all of one day.
    if (QTime::currentTime() < QTime(0, 1))
        QTest::qWait(QTime::currentTime().msecsTo(QTime(0, 1)));
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QString web = QStringLiteral("http://127.0.0.1:9/quiet/");
    const QString folder = QFileInfo(useFreshIniStore()).absolutePath();
    QFile::remove(HistoryStore::fileIn(folder));
    {
        // Kept by an earlier run: the pressure three hours ago, a colder reading just now.
        HistoryDatabase db(QStringLiteral("earlier"));
        QString problem;
        QCOMPARE(db.open(HistoryStore::fileIn(folder), true, &problem),
                 HistoryDatabase::Opened::Ok);
        QVERIFY(db.store(QStringLiteral("web ") + web, reading(now - 3 * 3600, qQNaN(), 1010.0),
                         &problem));
        QVERIFY(db.store(QStringLiteral("web ") + web, reading(now - 10, 8.0), &problem));
    }
    QSettings store(QStringLiteral("tarnwick-desktop.ini"), QSettings::IniFormat);
    store.setValue(QStringLiteral("SingleShot/first_run"), true);
    store.setValue(QStringLiteral("DataSource/type"), 1);
    store.setValue(QStringLiteral("DataSource/url"), web);
    store.setValue(QStringLiteral("Units/temperature"), units.section(u',', 0, 0));
    store.setValue(QStringLiteral("Units/pressure"), units.section(u',', 1, 1));
    store.setValue(QStringLiteral("Units/clock"), QStringLiteral("24-hour"));
    store.sync();

    RunningClient running;
    MainWindow &window = running.window;
    MainWindowTester tester(window);
    auto *source = new TestDataSource;
    tester.adopt(source);
    tester.lateDataTimer()->stop();
    QTRY_VERIFY(tester.history()->isOpen());
    TestDataSource::Readings r;
    r.temperature = 12.0f;
    r.absolutePressure = 1008.8f;
    r.timestamp = QDateTime::fromSecsSinceEpoch(now);
    source->publish(r);
    const auto clock = [](qint64 time) {
        return QDateTime::fromSecsSinceEpoch(time).toString(QStringLiteral("HH:mm"));
    };
    // Once the history has answered for the reading.
    QTRY_COMPARE(tester.toolTip().split(u'\n').size(), 4);
    const QStringList lines = tester.toolTip().split(u'\n');
    QCOMPARE(lines[2], extremes.arg(clock(now), clock(now - 10)));
    QCOMPARE(lines[3], tendency);
}

QTEST_MAIN(HistoryTest)
#include "tst_history.moc"
