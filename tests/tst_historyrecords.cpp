#include <QtTest>

#include <QTemporaryDir>

#include <cmath>
#include <memory>

#include "common/readingformat.h"
#include "history/chartdata.h"
#include "history/climatemonth.h"
#include "history/historydatabase.h"
#include "history/historyrecords.h"
#include "history/historysql.h"
#include "history/historystore.h"
#include "history/winddirection.h"
#include "history/windrose.h"
#include "historyview/chartscale.h"

// The long view's questions of a generated history: the records, the climate
// table, hourly and daily bands, and the wind rose. In Berlin's time (the
// test's TZ), whose clocks go forward on 2026-03-29 at 2:00 and back on
// 2026-10-25 at 3:00.
namespace {
using Value = HistoryDatabase::Value;
const QString station = QStringLiteral("database localhost:5432/weather TEST1");

QDateTime local(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute));
}

// 2:37 in the second (winter) pass of the hour repeated on 25 October.
QDateTime secondTwoThirtySeven()
{
    return QDateTime(QDate(2026, 10, 25), QTime(1, 37), Qt::UTC).toLocalTime();
}

// A calm, steady day's reading.
HistoryReading steady(qint64 time)
{
    HistoryReading r;
    r.time = time;
    r.temperature = 10;
    r.humidity = 70;
    r.dewPoint = 5;
    r.apparentTemperature = 9;
    r.windChill = 9;
    r.pressure = 1010;
    r.windSpeed = 1;
    r.gust = 3;
    r.indoorTemperature = 21;
    r.indoorHumidity = 40;
    r.windDirection = 180;
    return r;
}

// What stands out of the steady readings, at minutes off their quarter hours.
QList<HistoryReading> outstanding()
{
    QList<HistoryReading> list;
    const auto add = [&list](const QDateTime &at, auto change) {
        HistoryReading r = steady(at.toSecsSinceEpoch());
        change(r);
        list << r;
    };
    add(secondTwoThirtySeven(), [](HistoryReading &r) { r.temperature = 30; });
    add(local(10, 25, 10, 7), [](HistoryReading &r) {
        r.temperature = -5;
        r.apparentTemperature = -8;
        r.pressure = 990;
        r.humidity = 20;
    });
    add(local(10, 24, 8, 7), [](HistoryReading &r) {
        r.temperature = 25;
        r.gust = 30;
    });
    add(local(10, 3, 14, 7), [](HistoryReading &r) {
        r.temperature = 35;
        r.windSpeed = 15;
    });
    // Before 9:00 on the 1st: still September's, where days start at 9:00.
    add(local(10, 1, 8, 7), [](HistoryReading &r) { r.temperature = 37; });
    // More than 31 days before "now": kept in its hour's summary alone.
    add(local(8, 10, 15, 22), [](HistoryReading &r) {
        r.temperature = 40;
        r.pressure = 1040;
    });
    // The night the clocks go forward, before they do.
    add(local(3, 29, 1, 7), [](HistoryReading &r) { r.temperature = -10; });
    return list;
}

// Local time in another zone while it lives, Berlin's after.
class Zone
{
public:
    explicit Zone(const QByteArray &name)
        : before(qgetenv("TZ"))
    {
        set(name);
    }
    ~Zone() { set(before); }

private:
    static void set(const QByteArray &name)
    {
        qputenv("TZ", name);
        tzset();
    }
    const QByteArray before;
};

// The file's "now": midday of the day the clocks go back.
const QDateTime autumnNow = local(10, 25, 12);
} // namespace

class HistoryRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void records_data();
    void records();
    void climateTable_data();
    void climateTable();
    void daysInOtherZones_data();
    void daysInOtherZones();
    void halfHourZones_data();
    void halfHourZones();
    void hourlyAndDailyBands();
    void hoursAnswerAsReadings_data();
    void hoursAnswerAsReadings();
    void compassTexts_data();
    void compassTexts();
    void windRose_data();
    void windRose();

private:
    QTemporaryDir dir;
    std::unique_ptr<HistoryDatabase> history;
};

// Readings every quarter of an hour from March to "now" but for most of
// 30 March, what stands out among them, and all older than 31 days summed up
// in hours.
void HistoryRecordsTest::initTestCase()
{
    QCOMPARE(local(3, 29, 3).offsetFromUtc(), 7200); // the zone the cases are written for
    history = std::make_unique<HistoryDatabase>(QStringLiteral("records"));
    QString problem;
    QVERIFY2(history->open(HistoryStore::fileIn(dir.path()), true, &problem)
                 == HistoryDatabase::Opened::Ok,
             qPrintable(problem));
    QList<HistoryDatabase::Entry> entries;
    const qint64 end = autumnNow.toSecsSinceEpoch();
    const qint64 partialFrom = local(3, 30, 9).toSecsSinceEpoch();
    const qint64 partialTo = local(3, 30, 12).toSecsSinceEpoch();
    const qint64 partialDayEnd = local(3, 31, 0).toSecsSinceEpoch();
    for (qint64 t = local(3, 1, 0).toSecsSinceEpoch(); t < end; t += 900) {
        if (t >= local(3, 30, 0).toSecsSinceEpoch() && t < partialDayEnd
            && (t < partialFrom || t >= partialTo))
            continue;
        entries << HistoryDatabase::Entry{station, steady(t)};
    }
    for (const HistoryReading &each : outstanding())
        entries << HistoryDatabase::Entry{station, each};
    QVERIFY2(history->store(entries, &problem), qPrintable(problem));
    QVERIFY2(history->prune(end, &problem), qPrintable(problem));
    QVERIFY(history->readings(station, 0, local(9, 1, 0).toSecsSinceEpoch()).isEmpty());
}

void HistoryRecordsTest::records_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("dayStart");
    QTest::addColumn<int>("kind"); // in HistoryRecords::kinds()
    QTest::addColumn<int>("period");
    QTest::addColumn<double>("value");
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<bool>("toTheHour");
    enum {
        HighT,
        LowT,
        HighApparent,
        LowApparent,
        Gust,
        Wind,
        HighPressure,
        LowPressure,
        LowHumidity,
        HighIndoor,
        LowIndoor
    };
    using R = HistoryRecords;
    const QDateTime twoThirtySeven = secondTwoThirtySeven();
    const QDateTime n = autumnNow;
    // clang-format off
    // Days from midnight, on the day the clocks go back.
    QTest::newRow("today's high, in the hour repeated") << n << 0 << int(HighT) << int(R::Today) << 30.0 << twoThirtySeven << false;
    QTest::newRow("today's low") << n << 0 << int(LowT) << int(R::Today) << -5.0 << local(10, 25, 10, 7) << false;
    QTest::newRow("today's lowest apparent") << n << 0 << int(LowApparent) << int(R::Today) << -8.0 << local(10, 25, 10, 7) << false;
    QTest::newRow("today's lowest pressure") << n << 0 << int(LowPressure) << int(R::Today) << 990.0 << local(10, 25, 10, 7) << false;
    QTest::newRow("today's lowest humidity") << n << 0 << int(LowHumidity) << int(R::Today) << 20.0 << local(10, 25, 10, 7) << false;
    QTest::newRow("yesterday's high") << n << 0 << int(HighT) << int(R::Yesterday) << 25.0 << local(10, 24, 8, 7) << false;
    QTest::newRow("yesterday's gust") << n << 0 << int(Gust) << int(R::Yesterday) << 30.0 << local(10, 24, 8, 7) << false;
    QTest::newRow("the month's high, early on the 1st") << n << 0 << int(HighT) << int(R::ThisMonth) << 37.0 << local(10, 1, 8, 7) << false;
    QTest::newRow("the month's average wind") << n << 0 << int(Wind) << int(R::ThisMonth) << 15.0 << local(10, 3, 14, 7) << false;
    QTest::newRow("the year's high, in an hour's summary") << n << 0 << int(HighT) << int(R::ThisYear) << 40.0 << local(8, 10, 15) << true;
    QTest::newRow("the year's low, raw beats no summary") << n << 0 << int(LowApparent) << int(R::ThisYear) << -8.0 << local(10, 25, 10, 7) << false;
    QTest::newRow("all time's low, before the clocks went forward") << n << 0 << int(LowT) << int(R::AllTime) << -10.0 << local(3, 29, 1) << true;
    QTest::newRow("all time's highest pressure") << n << 0 << int(HighPressure) << int(R::AllTime) << 1040.0 << local(8, 10, 15) << true;
    QTest::newRow("indoor, of alike the first") << n << 0 << int(HighIndoor) << int(R::AllTime) << 21.0 << local(3, 1, 0) << true;
    // Days from 9:00: the night belongs to the day before, the 1st's early hours to September.
    QTest::newRow("9:00: today's high, the first of alike") << n << 9 << int(HighT) << int(R::Today) << 10.0 << local(10, 25, 9) << false;
    QTest::newRow("9:00: today's low") << n << 9 << int(LowT) << int(R::Today) << -5.0 << local(10, 25, 10, 7) << false;
    QTest::newRow("9:00: yesterday's high, in the night") << n << 9 << int(HighT) << int(R::Yesterday) << 30.0 << twoThirtySeven << false;
    QTest::newRow("9:00: yesterday's gust, of the day before") << n << 9 << int(Gust) << int(R::Yesterday) << 3.0 << local(10, 24, 9) << false;
    QTest::newRow("9:00: the month from the 1st at 9:00") << n << 9 << int(HighT) << int(R::ThisMonth) << 35.0 << local(10, 3, 14, 7) << false;
    // The day the clocks go forward, from hourly summaries alone.
    const QDateTime spring = local(3, 29, 12);
    QTest::newRow("spring: today's low") << spring << 0 << int(LowT) << int(R::Today) << -10.0 << local(3, 29, 1) << true;
    QTest::newRow("spring, 9:00: today's low") << spring << 9 << int(LowT) << int(R::Today) << 10.0 << local(3, 29, 9) << true;
    QTest::newRow("spring, 9:00: yesterday's low") << spring << 9 << int(LowT) << int(R::Yesterday) << -10.0 << local(3, 29, 1) << true;
    QTest::newRow("spring: the month's high") << spring << 0 << int(HighT) << int(R::ThisMonth) << 10.0 << local(3, 1, 0) << true;
    // clang-format on
}

// Each period's extremes with their times, raw or to the hour, counted from
// the day start in local time across both changes of the clocks.
void HistoryRecordsTest::records()
{
    QFETCH(QDateTime, now);
    QFETCH(int, dayStart);
    QFETCH(int, kind);
    QFETCH(int, period);
    QFETCH(double, value);
    QFETCH(QDateTime, when);
    QFETCH(bool, toTheHour);
    bool ok = false;
    const HistoryRecords records = HistoryRecords::of(*history, station, now, dayStart, &ok);
    QVERIFY(ok);
    const std::optional<HistoryRecords::Record> &record = records.records.at(kind)[period];
    QVERIFY(record);
    QCOMPARE(record->value, value);
    QCOMPARE(QDateTime::fromSecsSinceEpoch(record->time), when);
    QCOMPARE(record->toTheHour, toTheHour);
}

void HistoryRecordsTest::climateTable_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("dayStart");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("covered");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("gust");
    QTest::addColumn<double>("humidity");
    QTest::addColumn<double>("pressureLow");
    // Each hour's mean counts alike: an hour of four steady readings and one
    // that stands out has the mean of the five.
    const double nightOf29March = (4 * 10.0 - 10) / 5;
    const double twoThirtySevensHour = (4 * 10.0 + 30) / 5;
    const double tenOClock = (4 * 10.0 - 5) / 5;
    const double tenOClockHumidity = (4 * 70.0 + 20) / 5;
    // clang-format off
    // From hourly summaries.
    QTest::newRow("March 1st") << 3 << 0 << 1 << 24 << 24 << 10.0 << 10.0 << 10.0 << 3.0 << 70.0 << 1010.0;
    QTest::newRow("29 March, 23 hours") << 3 << 0 << 29 << 23 << 23 << -10.0 << 10.0 << (22 * 10.0 + nightOf29March) / 23 << 3.0 << 70.0 << 1010.0;
    QTest::newRow("30 March, three hours recorded") << 3 << 0 << 30 << 24 << 3 << 10.0 << 10.0 << 10.0 << 3.0 << 70.0 << 1010.0;
    QTest::newRow("9:00: 28 March to the 29th, 23 hours") << 3 << 9 << 28 << 23 << 23 << -10.0 << 10.0 << (22 * 10.0 + nightOf29March) / 23 << 3.0 << 70.0 << 1010.0;
    // From raw readings.
    QTest::newRow("24 October") << 10 << 0 << 24 << 24 << 24 << 10.0 << 25.0 << (23 * 10.0 + (4 * 10.0 + 25) / 5) / 24 << 30.0 << 70.0 << 1010.0;
    QTest::newRow("25 October, 25 hours, recorded to midday") << 10 << 0 << 25 << 25 << 13 << -5.0 << 30.0 << (11 * 10.0 + twoThirtySevensHour + tenOClock) / 13 << 3.0 << (12 * 70.0 + tenOClockHumidity) / 13 << 990.0;
    QTest::newRow("9:00: 24 October to the 25th, 25 hours") << 10 << 9 << 24 << 25 << 25 << 10.0 << 30.0 << (24 * 10.0 + twoThirtySevensHour) / 25 << 3.0 << 70.0 << 1010.0;
    QTest::newRow("9:00: 25 October from 9:00, three hours") << 10 << 9 << 25 << 24 << 3 << -5.0 << 10.0 << (2 * 10.0 + tenOClock) / 3 << 3.0 << (2 * 70.0 + tenOClockHumidity) / 3 << 990.0;
    QTest::newRow("a day not recorded") << 10 << 0 << 31 << 24 << 0 << qQNaN() << qQNaN() << qQNaN() << qQNaN() << qQNaN() << qQNaN();
    // clang-format on
}

// A month's days, each from its day start to the next in local time: 23 or 25
// hours where the clocks change, and a day recorded in part marked so, with
// the values of its hours alone.
void HistoryRecordsTest::climateTable()
{
    QFETCH(int, month);
    QFETCH(int, dayStart);
    QFETCH(int, day);
    QFETCH(int, hours);
    QFETCH(int, covered);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(double, mean);
    QFETCH(double, gust);
    QFETCH(double, humidity);
    QFETCH(double, pressureLow);
    bool ok = false;
    ClimateDay whole;
    const QList<ClimateDay> days
        = ClimateMonth::of(*history, station, 2026, month, dayStart, &ok, &whole);
    QVERIFY(ok);
    QCOMPARE(days.size(), QDate(2026, month, 1).daysInMonth());
    // The month as one: its days' hours, every hour's mean counting alike.
    int hoursOfMonth = 0;
    int coveredOfMonth = 0;
    double temperatureSum = 0;
    double lowest = qInf();
    for (const ClimateDay &each : days) {
        hoursOfMonth += each.hours;
        coveredOfMonth += each.hoursCovered;
        if (each.hoursCovered) {
            temperatureSum += each.mean * each.hoursCovered;
            lowest = std::min(lowest, each.low);
        }
    }
    QCOMPARE(whole.date, QDate(2026, month, 1));
    QCOMPARE(whole.hours, hoursOfMonth);
    QCOMPARE(whole.hoursCovered, coveredOfMonth);
    QCOMPARE(whole.low, lowest);
    QVERIFY2(std::abs(whole.mean - temperatureSum / coveredOfMonth) < 1e-9,
             qPrintable(QString::number(whole.mean, 'g', 12)));
    const ClimateDay &row = days.at(day - 1);
    QCOMPARE(row.date, QDate(2026, month, day));
    QCOMPARE(row.hours, hours);
    QCOMPARE(row.hoursCovered, covered);
    QCOMPARE(row.partial(), covered < hours);
    const auto same = [](double a, double b) {
        return (std::isnan(a) && std::isnan(b)) || std::abs(a - b) < 1e-9;
    };
    QVERIFY2(same(row.low, low), qPrintable(QString::number(row.low)));
    QVERIFY2(same(row.high, high), qPrintable(QString::number(row.high)));
    QVERIFY2(same(row.mean, mean), qPrintable(QString::number(row.mean, 'g', 12)));
    QVERIFY2(same(row.gust, gust), qPrintable(QString::number(row.gust)));
    QVERIFY2(same(row.humidity, humidity), qPrintable(QString::number(row.humidity, 'g', 12)));
    QVERIFY2(same(row.pressureLow, pressureLow), qPrintable(QString::number(row.pressureLow)));
    QVERIFY2(same(row.pressureMean,
                  covered ? 1010.0 - (month == 10 && day == 25 ? 4.0 / covered : 0) : qQNaN()),
             qPrintable(QString::number(row.pressureMean, 'g', 12)));
}

void HistoryRecordsTest::daysInOtherZones_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("dayStart");
    QTest::addColumn<int>("hours"); // the day's length
    // clang-format off
    QTest::newRow("Santiago: midnight skipped") << QByteArray("America/Santiago") << QDate(2026, 9, 6) << 0 << 23;
    QTest::newRow("Santiago: midnight skipped, 9:00") << QByteArray("America/Santiago") << QDate(2026, 9, 6) << 9 << 24;
    QTest::newRow("Cairo: midnight skipped") << QByteArray("Africa/Cairo") << QDate(2026, 4, 24) << 0 << 23;
    QTest::newRow("Havana: midnight skipped") << QByteArray("America/Havana") << QDate(2026, 3, 8) << 0 << 23;
    QTest::newRow("Havana: midnight twice") << QByteArray("America/Havana") << QDate(2026, 11, 1) << 0 << 25;
    QTest::newRow("St. John's: half an hour off") << QByteArray("America/St_Johns") << QDate(2026, 3, 8) << 0 << 23;
    QTest::newRow("Lord Howe: half an hour forward") << QByteArray("Australia/Lord_Howe") << QDate(2026, 10, 4) << 0 << 24;
    QTest::newRow("Apia: the day after the one skipped") << QByteArray("Pacific/Apia") << QDate(2011, 12, 31) << 0 << 24;
    // clang-format on
}

// Today from the day's start to now and yesterday up to today, the day
// before starting where it did, wherever the clocks skip or repeat the
// hour the day starts at; the climate table's day as long as it was; and
// the charts' ticks at each day's first moment and the clock's whole hours.
void HistoryRecordsTest::daysInOtherZones()
{
#ifdef Q_OS_WIN
    QSKIP("Windows' C library takes no zone name in TZ: a program cannot change its own zone");
#endif
    QFETCH(QByteArray, zone);
    QFETCH(QDate, day);
    QFETCH(int, dayStart);
    QFETCH(int, hours);
    const Zone local(zone);
    const QDateTime now(day, QTime(15, 0));
    // The first moment the clock showed a day's hour or later, found by
    // quarters of an hour from two days before (the day before may have been skipped).
    const auto startAt = [](const QDate &date, int hour) {
        for (qint64 at = QDateTime(date.addDays(-2), QTime(12, 0)).toSecsSinceEpoch();; at += 900) {
            const QDateTime local = QDateTime::fromSecsSinceEpoch(at);
            if (local.date() > date || (local.date() == date && local.time() >= QTime(hour, 0)))
                return at;
        }
    };
    using R = HistoryRecords;
    const qint64 today = startAt(day, dayStart);
    QCOMPARE(R::periodOf(R::Today, now, dayStart), qMakePair(today, now.toSecsSinceEpoch()));
    // The day before that was, not one the clocks skipped.
    QDate yesterday = day.addDays(-1);
    while (startAt(yesterday, dayStart) >= today)
        yesterday = yesterday.addDays(-1);
    QCOMPARE(R::periodOf(R::Yesterday, now, dayStart),
             qMakePair(startAt(yesterday, dayStart), today - 1));
    QCOMPARE((startAt(day.addDays(1), dayStart) - today + 1800) / 3600, qint64(hours));

    bool ok = false;
    const QList<ClimateDay> days
        = ClimateMonth::of(*history, station, day.year(), day.month(), dayStart, &ok);
    QVERIFY(ok);
    QCOMPARE(days.at(day.day() - 1).hours, hours);

    // A week's chart over the day: a tick at each day's first moment.
    const qint64 weekFrom = now.toSecsSinceEpoch() - 3 * 86400;
    const qint64 weekTo = weekFrom + 7 * 86400;
    QList<qint64> midnights;
    for (QDate each = day.addDays(-3); each <= day.addDays(4); each = each.addDays(1)) {
        const qint64 first = startAt(each, 0);
        if (first >= weekFrom && first <= weekTo && !midnights.contains(first))
            midnights << first;
    }
    QCOMPARE(ChartScale::timeTicks(weekFrom, weekTo), midnights);
    // A day's chart from the night: whole hours on the clock, every three.
    const qint64 dayFrom = QDateTime(day, QTime(2, 40)).toSecsSinceEpoch();
    const QList<qint64> hourly = ChartScale::timeTicks(dayFrom, dayFrom + 86400);
    QVERIFY(hourly.size() >= 7);
    for (qsizetype i = 0; i < hourly.size(); ++i) {
        const QTime time = QDateTime::fromSecsSinceEpoch(hourly[i]).time();
        QVERIFY2(time.minute() == 0 && time.hour() % 3 == 0, qPrintable(time.toString()));
        QVERIFY(i == 0 || hourly[i] - hourly[i - 1] <= 4 * 3600);
    }
    // A history of an hour or five ("All" on its first day): ticks all the same.
    for (const qint64 span : {qint64(3600), qint64(5 * 3600)}) {
        const QList<qint64> short_ = ChartScale::timeTicks(dayFrom, dayFrom + span);
        QVERIFY2(short_.size() >= 3, qPrintable(QString::number(span)));
        for (qint64 tick : short_)
            QCOMPARE(QDateTime::fromSecsSinceEpoch(tick).time().minute() % 15, 0);
    }
}

// An hour's low, mean and high from readings at odd times, a missing value
// left out; a day's from its hours' summaries, each hour's mean weighing as
// its readings; and a chart's columns taken from them, drawn as a band.
void HistoryRecordsTest::halfHourZones_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("warmest"); // local time, the day's one warm reading
    QTest::addColumn<bool>("old");          // summed up in hours by then
    // clang-format off
    QTest::newRow("Kathmandu, just after midnight") << QByteArray("Asia/Kathmandu") << QDateTime(QDate(2026, 6, 10), QTime(0, 20)) << true;
    QTest::newRow("Kathmandu, just before midnight") << QByteArray("Asia/Kathmandu") << QDateTime(QDate(2026, 6, 10), QTime(23, 40)) << true;
    QTest::newRow("Kolkata, just after midnight") << QByteArray("Asia/Kolkata") << QDateTime(QDate(2026, 6, 10), QTime(0, 10)) << true;
    QTest::newRow("Kolkata, before 1970") << QByteArray("Asia/Kolkata") << QDateTime(QDate(1969, 12, 10), QTime(0, 10)) << true;
    QTest::newRow("Kolkata, readings just before midnight") << QByteArray("Asia/Kolkata") << QDateTime(QDate(2026, 6, 10), QTime(23, 50)) << false;
    QTest::newRow("Adelaide, winter") << QByteArray("Australia/Adelaide") << QDateTime(QDate(2026, 6, 10), QTime(0, 10)) << true;
    QTest::newRow("Adelaide, summer") << QByteArray("Australia/Adelaide") << QDateTime(QDate(2026, 1, 10), QTime(0, 10)) << true;
    QTest::newRow("Lord Howe, winter") << QByteArray("Australia/Lord_Howe") << QDateTime(QDate(2026, 6, 10), QTime(0, 10)) << true;
    // clang-format on
}

// In a zone half an hour (or a quarter) off UTC, a day of hours' summaries
// takes each hour where most of it lies, not where the UTC hour starts: a
// reading just after midnight is the new day's, in the climate table's
// day and month and in the records; readings themselves are cut exactly.
void HistoryRecordsTest::halfHourZones()
{
#ifdef Q_OS_WIN
    QSKIP("Windows' C library takes no zone name in TZ: a program cannot change its own zone");
#endif
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, warmest);
    QFETCH(bool, old);
    const Zone local(zone);
    const QDateTime when(warmest.date(), warmest.time()); // in the zone now set
    QTemporaryDir folder;
    HistoryDatabase file(QStringLiteral("half-hours"));
    QString problem;
    QVERIFY(file.open(folder.filePath(QStringLiteral("h.sqlite")), true, &problem)
            == HistoryDatabase::Opened::Ok);
    // The warm reading first: a mild one at its time is then let go.
    HistoryReading warm;
    warm.time = when.toSecsSinceEpoch();
    warm.temperature = 30;
    QList<HistoryDatabase::Entry> entries{{station, warm}};
    const qint64 from = QDateTime(when.date().addDays(-1), QTime(0, 0)).toSecsSinceEpoch();
    const qint64 to = QDateTime(when.date().addDays(2), QTime(0, 0)).toSecsSinceEpoch();
    for (qint64 t = from; t < to; t += 1200) {
        HistoryReading r;
        r.time = t;
        r.temperature = 10;
        entries << HistoryDatabase::Entry{station, r};
    }
    QVERIFY(file.store(entries, &problem));
    const QDateTime now = old ? when.addDays(60) : when.addDays(1);
    if (old) {
        QVERIFY(file.prune(now.toSecsSinceEpoch(), &problem));
        QVERIFY(file.readings(station, from, to).isEmpty());
    }

    bool ok = false;
    ClimateDay month;
    const QList<ClimateDay> days
        = ClimateMonth::of(file, station, when.date().year(), when.date().month(), 0, &ok, &month);
    QVERIFY(ok);
    const int day = when.date().day();
    QCOMPARE(days.at(day - 1).high, 30.0);
    QCOMPARE(days.at(day - 1).hours, 24);
    QCOMPARE(days.at(day - 1).hoursCovered, 24);
    for (const int other : {day - 2, day})
        if (other >= 0 && other < days.size())
            QCOMPARE(days.at(other).high, 10.0);
    QCOMPARE(month.high, 30.0);

    // All time's highest, before 1970 too, at the warm hour (or reading).
    const HistoryRecords records = HistoryRecords::of(file, station, now, 0, &ok);
    QVERIFY(ok);
    const auto &highest = records.records.at(0).at(HistoryRecords::AllTime);
    QVERIFY(highest.has_value());
    QCOMPARE(highest->value, 30.0);
    QCOMPARE(highest->time, old ? HistorySql::hourStart(warm.time) : warm.time);
}

void HistoryRecordsTest::hourlyAndDailyBands()
{
    QTemporaryDir bandDir;
    HistoryDatabase file(QStringLiteral("bands"));
    QString problem;
    QVERIFY(file.open(HistoryStore::fileIn(bandDir.path()), true, &problem)
            == HistoryDatabase::Opened::Ok);
    const qint64 hour = local(11, 2, 10).toSecsSinceEpoch();
    const auto reading = [](qint64 time, double temperature, double pressure, double gust) {
        HistoryReading r;
        r.time = time;
        r.temperature = temperature;
        r.pressure = pressure;
        r.gust = gust;
        return r;
    };
    QList<HistoryDatabase::Entry> entries;
    for (const HistoryReading &r :
         {reading(hour + 5, 4, 1000, 2), reading(hour + 6, 8, qQNaN(), 4),
          reading(hour + 1860, qQNaN(), 1002, 6), reading(hour + 3599, 12, 1004, 8),
          reading(hour + 3600, 50, 1, 20)})
        entries << HistoryDatabase::Entry{station, r};
    QVERIFY(file.store(entries, &problem));
    bool ok = false;
    const QList<HistoryDatabase::Stretch> hours
        = file.stretches(station, hour, hour + 3600, 3600, &ok);
    QVERIFY(ok);
    QCOMPARE(hours.size(), 1);
    QCOMPARE(hours[0].start, hour);
    QCOMPARE(hours[0].first, hour + 5);
    QCOMPARE(hours[0].count, 4);
    QCOMPARE(hours[0].low[Value::Temperature], 4.0);
    QCOMPARE(hours[0].mean[Value::Temperature], 8.0);
    QCOMPARE(hours[0].high[Value::Temperature], 12.0);
    QCOMPARE(hours[0].mean[Value::Pressure], 1002.0);
    QVERIFY(std::isnan(hours[0].mean[Value::Humidity]));

    // Summed up in hours (a month later), the day is one stretch: its mean
    // that of all five readings, not of the two hours' means.
    QVERIFY(file.prune(hour + 40 * 86400, &problem));
    QVERIFY(file.readings(station, 0, hour + 7200).isEmpty());
    const qint64 day = local(11, 2, 0).toSecsSinceEpoch();
    const QList<HistoryDatabase::Stretch> days
        = file.stretches(station, day, day + 86400, 86400, &ok);
    QVERIFY(ok);
    QCOMPARE(days.size(), 1);
    QCOMPARE(days[0].low[Value::Temperature], 4.0);
    QCOMPARE(days[0].high[Value::Temperature], 50.0);
    QCOMPARE(days[0].mean[Value::Gust], (2 + 4 + 6 + 8 + 20) / 5.0);

    ChartData chart(day - 5 * 86400, day + 86400, 6, {Value::Temperature, Value::Pressure});
    chart.take(file.stretches(station, chart.from(), chart.to(), chart.columnSeconds(), &ok));
    QVERIFY(chart.isBand());
    QCOMPARE(chart.series(0)[5].low, 4.0);
    QCOMPARE(chart.series(0)[5].high, 50.0);
    QCOMPARE(chart.series(0)[4].count, 0);
    QVERIFY(chart.maxGap() >= 86400);
}

void HistoryRecordsTest::hoursAnswerAsReadings_data()
{
    QTest::addColumn<int>("fromOffset"); // from the first hour's start, in seconds
    QTest::addColumn<int>("toOffset");
    QTest::newRow("whole hours") << 0 << 5 * 3600 - 1;
    QTest::newRow("part hours at both ends") << 1234 << 4 * 3600 + 77;
    QTest::newRow("a minute into the first, to the last reading") << 60 << 6 * 3600;
    QTest::newRow("within two hours") << 3000 << 3600 + 3000;
    QTest::newRow("beyond the readings") << -7200 << 9 * 3600;
}

// Extremes and hourly stretches are read from the hours' summaries where
// that is quicker; they answer as the readings themselves do, also where
// readings came late for an earlier hour, where the same value comes in
// several hours (the earliest counts) and where values are missing.
void HistoryRecordsTest::hoursAnswerAsReadings()
{
    QFETCH(int, fromOffset);
    QFETCH(int, toOffset);
    QTemporaryDir hoursDir;
    HistoryDatabase file(QStringLiteral("hours"));
    QString problem;
    QVERIFY(file.open(HistoryStore::fileIn(hoursDir.path()), true, &problem)
            == HistoryDatabase::Opened::Ok);
    const qint64 start = local(11, 2, 10).toSecsSinceEpoch();
    QList<HistoryDatabase::Entry> late;
    for (qint64 time = start + 3; time < start + 6 * 3600; time += 13) {
        HistoryReading r;
        r.time = time;
        // A few values over and over: the same high and low in every hour.
        r.temperature = double((time * 37) % 23) / 2;
        r.gust = time % 5 == 0 ? qQNaN() : double(time % 13);
        // Every fourth reading comes an hour late, in a batch of its own.
        if (time % 4 == 0) {
            late << HistoryDatabase::Entry{station, r};
        } else {
            QVERIFY(file.store(station, r, &problem));
        }
        if (late.size() == 50) {
            QVERIFY(file.store(late, &problem));
            late.clear();
        }
    }
    QVERIFY(file.store(late, &problem));

    const qint64 from = start + fromOffset;
    const qint64 to = start + toOffset;
    const QList<HistoryReading> all = file.readings(station, from, to);
    QVERIFY(!all.isEmpty());
    for (const char *column : {"temperature", "gust"}) {
        for (const bool highest : {true, false}) {
            std::optional<HistoryDatabase::Point> expected;
            for (const HistoryReading &r : all) {
                const double value = qstrcmp(column, "gust") == 0 ? r.gust : r.temperature;
                if (!std::isnan(value)
                    && (!expected || (highest ? value > expected->value : value < expected->value)))
                    expected = HistoryDatabase::Point{r.time, value};
            }
            bool ok = false;
            const auto found = file.extreme(station, column, from, to, highest, &ok);
            QVERIFY(ok);
            QVERIFY(found && expected);
            QCOMPARE(found->value, expected->value);
            QCOMPARE(found->time, expected->time);
        }
    }

    const qint64 hourFrom = from - from % 3600;
    const qint64 hourTo = to - to % 3600 + 3600;
    bool ok = false;
    const QList<HistoryDatabase::Stretch> hours
        = file.stretches(station, hourFrom, hourTo, 3600, &ok);
    QVERIFY(ok);
    qsizetype counted = 0;
    for (const HistoryDatabase::Stretch &hour : hours)
        counted += hour.count;
    QCOMPARE(counted, file.readings(station, hourFrom, hourTo - 1).size());
    for (const HistoryDatabase::Stretch &hour : hours) {
        const QList<HistoryReading> in = file.readings(station, hour.start, hour.start + 3599);
        double low = qInf(), high = -qInf(), sum = 0;
        for (const HistoryReading &r : in) {
            low = std::min(low, r.temperature);
            high = std::max(high, r.temperature);
            sum += r.temperature;
        }
        QCOMPARE(hour.count, int(in.size()));
        QCOMPARE(hour.first, in.first().time);
        QCOMPARE(hour.low[Value::Temperature], low);
        QCOMPARE(hour.high[Value::Temperature], high);
        QCOMPARE(hour.mean[Value::Temperature], sum / double(in.size()));
    }
}

void HistoryRecordsTest::compassTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("degrees"); // NaN: not a direction
    QTest::addColumn<int>("point");
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::newRow("N") << "N" << 0.0 << 0 << "N";
    QTest::newRow("ssw, padded") << " ssw " << 202.5 << 9 << " ssw ";
    QTest::newRow("WNW") << "WNW" << 292.5 << 13 << "WNW";
    QTest::newRow("250") << "250" << 250.0 << 11 << "250° WSW";
    QTest::newRow("360 is north") << "360" << 0.0 << 0 << "360° N";
    QTest::newRow("just below a sector's edge") << "11.24" << 11.24 << 0 << "11.24";
    QTest::newRow("a sector's edge") << "11.25" << 11.25 << 1 << "11.25";
    QTest::newRow("just west of north") << "349" << 349.0 << 0 << "349° N";
    QTest::newRow("negative") << "-5" << qQNaN() << -1 << "-5";
    QTest::newRow("beyond a turn") << "361" << qQNaN() << -1 << "361";
    QTest::newRow("not a number") << "nan" << qQNaN() << -1 << "nan";
    QTest::newRow("infinite") << "inf" << qQNaN() << -1 << "inf";
    QTest::newRow("a word") << "North" << qQNaN() << -1 << "North";
    QTest::newRow("empty") << "" << qQNaN() << -1 << "";
    // clang-format on
}

// A station's direction as degrees and compass point: its text or its number,
// and anything else as missing; a number shown with its point.
void HistoryRecordsTest::compassTexts()
{
    QFETCH(QString, text);
    QFETCH(double, degrees);
    QFETCH(int, point);
    QFETCH(QString, shown);
    const double found = WindDirection::degreesOf(text);
    if (std::isnan(degrees)) {
        QVERIFY2(std::isnan(found), qPrintable(QString::number(found)));
    } else {
        QCOMPARE(found, degrees);
        QCOMPARE(WindDirection::pointOf(found), point);
    }
    QCOMPARE(WindDirection::shown(text), shown);
}

void HistoryRecordsTest::windRose_data()
{
    QTest::addColumn<int>("unit");      // WindSpeedUnit
    QTest::addColumn<int>("fiveClass"); // the class of 5 m/s
    QTest::addColumn<int>("nineClass"); // of 9 m/s
    QTest::addColumn<QString>("firstClass");
    QTest::addColumn<QString>("lastClass");
    // clang-format off
    QTest::newRow("m/s") << int(WindSpeedUnit::MetresPerSecond) << 2 << 4 << "below 2\u00a0m/s" << "8\u00a0m/s and more";
    QTest::newRow("km/h") << int(WindSpeedUnit::KilometresPerHour) << 1 << 3 << "below 10\u00a0km/h" << "40\u00a0km/h and more";
    QTest::newRow("mph") << int(WindSpeedUnit::MilesPerHour) << 4 << 4 << "below 2\u00a0mph" << "8\u00a0mph and more";
    QTest::newRow("knots") << int(WindSpeedUnit::Knots) << 2 << 4 << "below 4\u00a0kn" << "16\u00a0kn and more";
    // clang-format on
}

// The rose's shares are of time: a reading stands for the time to the next,
// so a burst of readings a second apart weighs its seconds; calms apart; a
// reading without a direction left out; an hour's summary, its direction the
// mean of its winds around the compass, weighs its hour; speed classes in
// round numbers of each unit.
void HistoryRecordsTest::windRose()
{
    QFETCH(int, unit);
    QFETCH(int, fiveClass);
    QFETCH(int, nineClass);
    QFETCH(QString, firstClass);
    QFETCH(QString, lastClass);
    const ReadingFormat format(TemperatureUnit::Celsius, WindSpeedUnit(unit),
                               PressureUnit::Hectopascals, ClockFormat::TwentyFourHour);
    QCOMPARE(WindRose::classNames(format).first(), firstClass);
    QCOMPARE(WindRose::classNames(format).last(), lastClass);

    QTemporaryDir roseDir;
    HistoryDatabase file(QStringLiteral("rose"));
    QString problem;
    QVERIFY(file.open(HistoryStore::fileIn(roseDir.path()), true, &problem)
            == HistoryDatabase::Opened::Ok);
    const auto wind = [](qint64 time, double speed, double direction) {
        HistoryReading r;
        r.time = time;
        r.windSpeed = speed;
        r.windDirection = direction;
        return r;
    };
    const qint64 t = local(11, 2, 10).toSecsSinceEpoch();
    // An old hour from just west and just east of north: its mean is north.
    const qint64 old = t - 40 * 86400;
    QList<HistoryDatabase::Entry> entries{{station, wind(old, 0.6, 350)},
                                          {station, wind(old + 60, 0.6, 10)}};
    QVERIFY(file.store(entries, &problem));
    QVERIFY(file.prune(t, &problem));
    const QList<HistoryDatabase::Row> oldRows = file.rows(station, old - 3600, old + 3600);
    QCOMPARE(oldRows.size(), 1);
    QVERIFY2(std::abs(std::remainder(oldRows[0].values.windDirection, 360.0)) < 1e-6,
             qPrintable(QString::number(oldRows[0].values.windDirection)));

    entries = {{station, wind(t, 0.6, 0)},
               {station, wind(t + 60, 0.6, 5)},
               {station, wind(t + 120, 0.6, 355)},
               {station, wind(t + 180, 5, 90)},
               {station, wind(t + 240, 0.2, qQNaN())},
               {station, wind(t + 300, 3, qQNaN())}};
    for (int i = 0; i < 10; ++i)
        entries << HistoryDatabase::Entry{station, wind(t + 360 + i, 9, 180)};
    QVERIFY(file.store(entries, &problem));
    bool ok = false;
    WindRose rose;
    const auto tallied = [&](WindRose &into, qint64 from, qint64 to) {
        for (const HistoryDatabase::WindTally &tally : file.windTallies(
                 station, from, to, WindRose::classLimits(format), WindRose::calmBelow, &ok))
            into.add(tally);
        return ok;
    };
    QVERIFY(tallied(rose, old - 3600, old + 3600));
    QVERIFY(tallied(rose, t - 3600, t + 3600));
    // North: an hour and three minutes; east 1, calm 1, south ten seconds.
    const double all = 3600 + 180 + 60 + 60 + 10;
    QCOMPARE(rose.seconds(), all);
    QCOMPARE(rose.pointShare(0), (3600 + 180) / all);
    QCOMPARE(rose.share(0, 0), (3600 + 180) / all);
    QCOMPARE(rose.share(4, fiveClass), 60 / all);
    QCOMPARE(rose.share(8, nineClass), 10 / all);
    QCOMPARE(rose.calmShare(), 60 / all);
    QCOMPARE(rose.pointShare(12), 0.0);
    // Over weeks, the recent readings weigh their hour, as the old hour does.
    WindRose weeks;
    QVERIFY(tallied(weeks, old - 3600, t + 3600));
    QCOMPARE(weeks.seconds(), 2 * 3600.0);
}

QTEST_GUILESS_MAIN(HistoryRecordsTest)
#include "tst_historyrecords.moc"
