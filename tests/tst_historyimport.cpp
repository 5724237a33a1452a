#include <QtTest>

#include <QBuffer>
#include <QTemporaryDir>

#include <atomic>
#include <memory>

#if defined(Q_OS_LINUX) && defined(__GLIBC__)
#include <malloc.h>
#endif

#include "history/historydatabase.h"
#include "history/historyexport.h"
#include "history/historystore.h"
#include "historyimport/csvreader.h"
#include "historyimport/historyimport.h"
#include "clientcommand.h"

// CSV brought into the history: a table of files, each with what it stores
// and reports (seen through the export of what the history holds after it),
// the export read back, an import stopped halfway, and the command line. In
// Berlin's time (the test's TZ), as of 17 December 2026, midday.
namespace {
const QString station = QStringLiteral("database localhost:5432/weather TEST1");
const QByteArray header
    = "time,temperature (°C),humidity (%),dew point (°C),apparent temperature (°C),"
      "wind chill (°C),pressure (hPa),average wind (m/s),gust (m/s),"
      "wind direction (°),indoor temperature (°C),indoor humidity (%),"
      "readings in the hour\r\n";
// The reading each history holds before the import, as the export writes it.
const QString held = QStringLiteral("2026-12-10T12:00:00+01:00,5,,,,,,,,,,,");

qint64 at(int year, int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute)).toSecsSinceEpoch();
}

const qint64 now = at(2026, 12, 17, 12);

// What the history holds of the station, as the export writes it, without
// its header.
QStringList exported(const HistoryDatabase &history)
{
    bool ok = false;
    QStringList lines;
    for (const HistoryDatabase::Row &row :
         history.rows(station, std::numeric_limits<qint64>::min(),
                      std::numeric_limits<qint64>::max(), &ok))
        lines << HistoryExport::line(row);
    if (!ok)
        lines << QStringLiteral("(unreadable)");
    return lines;
}

HistoryImport::Outcome imported(HistoryDatabase &history, const QByteArray &csv,
                                const std::atomic<bool> *stop = nullptr,
                                const std::function<void(qint64)> &progress = {})
{
    QBuffer buffer;
    buffer.setData(csv);
    buffer.open(QIODevice::ReadOnly);
    return HistoryImport::run(buffer, history, station, now, stop, progress);
}
// The settings of a client with two stations, TEST1 (a database's) and
// Garden (a web interface's), in folder.
bool writeStations(const QString &folder)
{
    QFile ini(folder + QStringLiteral("/tarnwick-desktop.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    ini.write("[SingleShot]\nfirst_run=false\n\n[DataSource]\ntype=0\n"
              "Database\\name=weather\nDatabase\\hostname=localhost\nDatabase\\port=5432\n"
              "Database\\station=TEST1\n\n[Stations]\n1\\type=1\n"
              "1\\url=http://127.0.0.1:9/data/garden/\n1\\title=Garden\n1\\id=g\nsize=1\n");
    return true;
}
} // namespace

class HistoryImportTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void files_data();
    void files();
    void roundTrip();
    void importedTwice();
    void ambiguousLocalTime();
    void liveReadingsKeptOverAnImport();
    void overlongLines_data();
    void overlongLines();
    void manyLines();
    void stoppedHalfway_data();
    void stoppedHalfway();
    void commandLine_data();
    void commandLine();
    void fromStandardInput();

private:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<HistoryDatabase> history;
    QString historyPath() const { return HistoryStore::fileIn(dir->filePath(QStringLiteral("cwd"))); }
};

void HistoryImportTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("cwd")));
    history = std::make_unique<HistoryDatabase>(QStringLiteral("import-test"));
    QString problem;
    QVERIFY2(history->open(historyPath(), true, &problem) == HistoryDatabase::Opened::Ok,
             qPrintable(problem));
    HistoryReading reading;
    reading.time = at(2026, 12, 10, 12);
    reading.temperature = 5;
    QVERIFY(history->store(station, reading, &problem));
}

void HistoryImportTest::cleanup()
{
    history.reset();
    dir.reset();
}

void HistoryImportTest::files_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("problem"); // empty where it was imported
    QTest::addColumn<QList<qint64>>("counts"); // stored, held, too old
    QTest::addColumn<QStringList>("badLines"); // "line: the start of its reason"
    QTest::addColumn<QStringList>("after"); // the export of the history then

    // clang-format off
    QTest::newRow("other units")
        << QByteArray("time,temperature (°F),pressure (inHg),average wind (km/h),gust (kn),"
                      "wind direction (°)\n"
                      "2026-12-11T08:00:00+01:00,50,29.92,36,10,270\n")
        << QString() << QList<qint64>{1, 0, 0} << QStringList()
        << QStringList{held, "2026-12-11T08:00:00+01:00,10,,,,,1013.208,10,5.144444,270,,,"};
    // Local time without an offset (a summer one too), UTC as Z; a local
    // time the clocks went forward over is no time.
    QTest::newRow("times without offset")
        << QByteArray("time,temperature (°C)\n"
                      "2026-12-11 08:00,1\n"
                      "2026-11-20T12:00:00,2\n"
                      "2026-03-29T02:30:00,3\n"
                      "2026-12-11T09:00:00Z,4\n")
        << QString() << QList<qint64>{3, 0, 0} << QStringList{"4: the time 2026-03-29T02:30:00 does not exist"}
        << QStringList{"2026-11-20T12:00:00+01:00,2,,,,,,,,,,,", held,
                       "2026-12-11T08:00:00+01:00,1,,,,,,,,,,,",
                       "2026-12-11T10:00:00+01:00,4,,,,,,,,,,,"};
    // The time held already (with another value), and twice in the file.
    QTest::newRow("duplicates")
        << header + "2026-12-10T12:00:00+01:00,9,,,,,,,,,,,\r\n"
                    "2026-12-11T08:00:00+01:00,1,,,,,,,,,,,\r\n"
                    "2026-12-11T08:00:00+01:00,2,,,,,,,,,,,\r\n"
        << QString() << QList<qint64>{1, 2, 0} << QStringList()
        << QStringList{held, "2026-12-11T08:00:00+01:00,1,,,,,,,,,,,"};
    QTest::newRow("bad lines among good ones")
        << QByteArray("time,temperature (°C),humidity (%)\n"
                      "2026-12-11T08:00:00+01:00,1,50\n"
                      "2026-12-11T08:01:00+01:00,warm,50\n"
                      "2026-12-11T08:02:00+01:00,1\n"
                      "yesterday,1,50\n"
                      "2026-12-11T08:03:00+01:00,1,150\n"
                      "\n"
                      "2026-12-11T08:04:00+01:00,\"2\",60\n"
                      "2026-12-11T08:05:00+01:00,\"3,60\n")
        << QString() << QList<qint64>{2, 0, 0}
        << QStringList{"3: temperature (°C) is \"warm\", not a number",
                       "4: it has 2 fields where the header has 3",
                       "5: the time \"yesterday\" is not a date and time",
                       "6: humidity (%) is 150, which it cannot be",
                       "9: a quoted field is not closed"}
        << QStringList{held, "2026-12-11T08:00:00+01:00,1,50,,,,,,,,,,",
                       "2026-12-11T08:04:00+01:00,2,60,,,,,,,,,,"};
    // What no station measures is refused as the live sources refuse it, and
    // so is a time more than a day ahead of now.
    QTest::newRow("values no station measures")
        << QByteArray("time,temperature (°C),pressure (hPa),gust (m/s),wind direction (°)\n"
                      "2026-12-11T08:00:00+01:00,1e300,,,\n"
                      "2026-12-11T08:01:00+01:00,-250,,,\n"
                      "2026-12-11T08:02:00+01:00,,5000,,\n"
                      "2026-12-11T08:03:00+01:00,,200,,\n"
                      "2026-12-11T08:04:00+01:00,,,-3,\n"
                      "2026-12-11T08:05:00+01:00,,,,361\n"
                      "2099-01-01T08:00:00+01:00,1,,,\n"
                      "9999-12-31T23:59:59Z,1,,,\n"
                      "2026-12-18T11:00:00+01:00,2,,,\n"
                      "2026-12-18T13:00:00+01:00,3,,,\n")
        << QString() << QList<qint64>{1, 0, 0}
        << QStringList{"2: temperature (°C) is 1e300, which it cannot be",
                       "3: temperature (°C) is -250, which it cannot be",
                       "4: pressure (hPa) is 5000, which it cannot be",
                       "5: pressure (hPa) is 200, which it cannot be",
                       "6: gust (m/s) is -3, which it cannot be",
                       "7: wind direction (°) is 361, which it cannot be",
                       "8: the time \"2099-01-01T08:00:00+01:00\" cannot be a reading's",
                       "9: the time \"9999-12-31T23:59:59Z\" cannot be a reading's",
                       "11: the time \"2026-12-18T13:00:00+01:00\" cannot be a reading's"}
        << QStringList{held, "2026-12-18T11:00:00+01:00,2,,,,,,,,,,,"};
    // Offsets as far from UTC as places are, and beyond.
    QTest::newRow("offsets")
        << QByteArray("time,temperature (°C)\n"
                      "2026-12-11T08:00:00+14:00,1\n"
                      "2026-12-11T08:00:00-1200,2\n"
                      "2026-12-11T08:00:00+15:00,3\n"
                      "2026-12-11T08:00:00+05:75,4\n")
        << QString() << QList<qint64>{2, 0, 0}
        << QStringList{"4: the offset from UTC in \"2026-12-11T08:00:00+15:00\" is not one",
                       "5: the offset from UTC in \"2026-12-11T08:00:00+05:75\" is not one"}
        << QStringList{held, "2026-12-10T19:00:00+01:00,1,,,,,,,,,,,",
                       "2026-12-11T21:00:00+01:00,2,,,,,,,,,,,"};
    // An hour whose readings the file has stored already takes no summary
    // besides, as an hour the history held before.
    QTest::newRow("readings, then their hour's summary")
        << header + "2026-12-11T08:10:00+01:00,1,,,,,,,,,,,\r\n"
                    "2026-12-11T08:00:00+01:00,5,,,,,,,,,,,30\r\n"
        << QString() << QList<qint64>{1, 1, 0} << QStringList()
        << QStringList{held, "2026-12-11T08:10:00+01:00,1,,,,,,,,,,,"};
    QTest::newRow("empty file")
        << QByteArray() << "the file is empty" << QList<qint64>{0, 0, 0} << QStringList()
        << QStringList{held};
    QTest::newRow("no CSV")
        << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
        << "the column \"\uFFFDPNG\" is not one the history keeps" << QList<qint64>{0, 0, 0}
        << QStringList() << QStringList{held};
    // A program's file: its control characters left out of the message,
    // which would end at the first NUL.
    QTest::newRow("binary")
        << QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0\n", 11)
        << "the column \"\uFFFDELF\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\" is not one the history keeps"
        << QList<qint64>{0, 0, 0} << QStringList() << QStringList{held};
    QTest::newRow("a unit it does not know")
        << QByteArray("time,temperature (K)\n2026-12-11T08:00:00+01:00,280\n")
        << "the unit of the column \"temperature (K)\" is not one the client knows"
        << QList<qint64>{0, 0, 0} << QStringList() << QStringList{held};
    // Hours' means with their counts; older readings summed up into their
    // hours, a reading beside its hour (as the export writes a late one)
    // taken into it; what is older than ten years left out.
    QTest::newRow("hourly rows")
        << header + "2026-06-01T10:00:00+02:00,12.5,70,,,,1010,2,8,180,,,30\r\n"
                    "2026-06-01T10:30:00+02:00,13,,,,,,,,,,,\r\n"
                    "2026-06-02T10:10:00+02:00,10,,,,,,,,,,,\r\n"
                    "2026-06-02T10:20:00+02:00,20,,,,,,,,,,,\r\n"
                    "2016-06-01T10:00:00+02:00,1,,,,,,,,,,,4\r\n"
                    "2026-06-03T10:00:00+02:00,1,,,,,,,,,,,0\r\n"
        << QString() << QList<qint64>{4, 0, 1}
        << QStringList{"7: readings in the hour is \"0\", not a whole number above 0"}
        << QStringList{"2026-06-01T10:00:00+02:00,12.51613,70,,,,1010,2,8,180,,,31",
                       "2026-06-02T10:00:00+02:00,15,,,,,,,,,,,2", held};
    // Before its summary in the file, an old hour's readings are the ones
    // it sums up: held, not counted again.
    QTest::newRow("readings of an old hour, then its summary")
        << header + "2026-06-01T10:10:00+02:00,12,,,,,,,,,,,\r\n"
                    "2026-06-01T10:40:00+02:00,13,,,,,,,,,,,\r\n"
                    "2026-06-01T10:00:00+02:00,12.5,,,,,,,,,,,2\r\n"
        << QString() << QList<qint64>{1, 2, 0} << QStringList()
        << QStringList{"2026-06-01T10:00:00+02:00,12.5,,,,,,,,,,,2", held};
    // Line ends as old Macs write them; offsets of whole hours; UTC as z.
    QTest::newRow("CR alone, +HH, z")
        << QByteArray("time,temperature (°C)\r2026-12-11T08:00:00+01,1\r"
                      "2026-12-11T08:01:00z,2\r2026-12-11T08:02:00-0130,3")
        << QString() << QList<qint64>{3, 0, 0} << QStringList()
        << QStringList{held, "2026-12-11T08:00:00+01:00,1,,,,,,,,,,,",
                       "2026-12-11T09:01:00+01:00,2,,,,,,,,,,,",
                       "2026-12-11T10:32:00+01:00,3,,,,,,,,,,,"};
    QTest::newRow("semicolons")
        << QByteArray("time;temperature (°C)\n2026-12-11T08:00:00+01:00;1,5\n")
        << "its fields are separated by semicolons: the history takes commas between them and "
           "points in numbers, as its export writes them"
        << QList<qint64>{0, 0, 0} << QStringList() << QStringList{held};
    QTest::newRow("UTF-16")
        << QByteArray("\xff\xfet\0i\0m\0e\0\n\0", 12)
        << "it is saved as UTF-16: the history takes UTF-8 (save it as UTF-8)"
        << QList<qint64>{0, 0, 0} << QStringList() << QStringList{held};
    QTest::newRow("byte order mark, quoted header, CRLF")
        << QByteArray("\xEF\xBB\xBFtime,\"temperature (°C)\"\r\n2026-12-11T08:00:00+01:00,-0.5\r\n")
        << QString() << QList<qint64>{1, 0, 0} << QStringList()
        << QStringList{held, "2026-12-11T08:00:00+01:00,-0.5,,,,,,,,,,,"};
    // clang-format on
}

void HistoryImportTest::files()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, problem);
    QFETCH(QList<qint64>, counts);
    QFETCH(QStringList, badLines);
    QFETCH(QStringList, after);

    const HistoryImport::Outcome outcome = imported(*history, csv);
    QCOMPARE(outcome.imported, problem.isEmpty());
    QCOMPARE(outcome.problem, problem);
    QCOMPARE((QList<qint64>{outcome.count.stored, outcome.count.held, outcome.count.tooOld}),
             counts);
    QCOMPARE(outcome.badCount, badLines.size());
    for (int i = 0; i < badLines.size(); ++i) {
        const QString told = QStringLiteral("%1: %2")
                                 .arg(outcome.badLines[i].line)
                                 .arg(outcome.badLines[i].reason);
        QVERIFY2(told.startsWith(badLines[i]), qPrintable(told));
    }
    QCOMPARE(exported(*history), after);
}

// A history written out and read into an empty one is written out the same:
// raw readings with every value or none, hours' summaries with their counts,
// gusts and mean directions.
void HistoryImportTest::roundTrip()
{
    QString problem;
    HistoryDatabase source(QStringLiteral("round-trip-source"));
    QVERIFY(source.open(dir->filePath(QStringLiteral("source.sqlite")), true, &problem)
            == HistoryDatabase::Opened::Ok);
    QList<HistoryReading> readings;
    for (qint64 time = at(2026, 9, 1, 0); time < now; time += 7 * 3600 + 11 * 60) {
        HistoryReading r;
        r.time = time;
        const double step = double(time % 1000);
        r.temperature = -10 + step / 37.0;
        r.humidity = qRound(step / 10.0);
        r.dewPoint = r.temperature - 3.3;
        r.apparentTemperature = r.temperature - 1.25;
        r.windChill = r.temperature - 0.5;
        r.pressure = 990 + step / 31.0;
        r.windSpeed = step / 100.0;
        r.gust = r.windSpeed * 1.7;
        r.windDirection = double(time % 360);
        r.indoorTemperature = 21.5;
        r.indoorHumidity = 44;
        if (time % 3 == 0)
            r = HistoryReading{time};
        readings << r;
    }
    for (const HistoryReading &each : readings)
        QVERIFY(source.store(station, each, &problem));
    QVERIFY(source.prune(now, &problem));

    bool ok = false;
    QBuffer first;
    first.open(QIODevice::WriteOnly);
    QVERIFY(HistoryExport::write(
        first, source.rows(station, 0, std::numeric_limits<qint64>::max(), &ok), &problem));
    QVERIFY(ok);

    HistoryDatabase empty(QStringLiteral("round-trip-target"));
    QVERIFY(empty.open(dir->filePath(QStringLiteral("target.sqlite")), true, &problem)
            == HistoryDatabase::Opened::Ok);
    const HistoryImport::Outcome outcome = imported(empty, first.data());
    QVERIFY2(outcome.imported, qPrintable(outcome.problem));
    QCOMPARE(outcome.badCount, 0);
    QBuffer second;
    second.open(QIODevice::WriteOnly);
    QVERIFY(HistoryExport::write(
        second, empty.rows(station, 0, std::numeric_limits<qint64>::max(), &ok), &problem));
    QVERIFY(ok);
    QVERIFY(first.data().count('\n') > 100);
    QCOMPARE(QString::fromUtf8(second.data()), QString::fromUtf8(first.data()));
}

void HistoryImportTest::stoppedHalfway_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("good lines") << QByteArray("1");
    // A file of bad lines stops as soon, not once all of it is read.
    QTest::newRow("bad lines") << QByteArray("warm");
}

void HistoryImportTest::overlongLines_data()
{
    const QByteArray endless(8 * CsvReader::longestLine, '\0');
    const QString tooLong = QStringLiteral("longer than %1 bytes, and the file is not read past it")
                                .arg(CsvReader::longestLine);
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("problem");
    QTest::newRow("the first line") << endless << "its first line cannot be read: the line is "
                                                      + tooLong;
    // As `cat /dev/zero` after a header and a good line.
    QTest::newRow("after a header")
        << QByteArray("time,temperature (°C)\n2026-12-11T08:00:00+01:00,1\n") + endless
        << "line 3 cannot be read: the line is " + tooLong;
    // A quote never closed, and line after line of the file behind it.
    QByteArray lines("time,temperature (°C)\n2026-12-11T08:00:00+01:00,\"1\n");
    while (lines.size() < 4 * CsvReader::longestLine)
        lines += "2026-12-11T08:01:00+01:00,2\n";
    QTest::newRow("a quote never closed")
        << lines << "line 2 cannot be read: a quoted field is " + tooLong;
}

// A line that never ends (such as /dev/zero's), or a quoted field, is given up
// on after its first bytes, not read to its end, and the import takes nothing.
void HistoryImportTest::overlongLines()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, problem);
    QBuffer buffer;
    buffer.setData(csv);
    buffer.open(QIODevice::ReadOnly);
    const HistoryImport::Outcome outcome = HistoryImport::run(buffer, *history, station, now);
    QVERIFY(!outcome.imported);
    QCOMPARE(outcome.problem, problem);
    QVERIFY2(buffer.pos() <= 3 * CsvReader::longestLine, qPrintable(QString::number(buffer.pos())));
    QCOMPARE(exported(*history), QStringList{held});
}

namespace {
#if defined(Q_OS_LINUX) && defined(__GLIBC__)
// The bytes the process has allocated, mapped blocks included (0 under
// AddressSanitizer, whose allocator glibc does not see).
size_t allocated()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}
#else
size_t allocated()
{
    return 0;
}
#endif

// A buffer that counts the lines read from it while half a
// CsvReader::longestLine or more was allocated beyond what was before.
class WatchedBuffer : public QBuffer
{
public:
    using QBuffer::QBuffer;
    size_t before = 0;
    int large = 0;

protected:
    qint64 readLineData(char *data, qint64 maxSize) override
    {
        large += allocated() >= before + CsvReader::longestLine / 2;
        return QBuffer::readLineData(data, maxSize);
    }
};
} // namespace

// Lines read one after another share their memory: each line once took a
// fresh block of CsvReader::longestLine, which glibc maps and unmaps, so that
// 100,000 lines took seconds, most in the kernel.
void HistoryImportTest::manyLines()
{
    constexpr int count = 200000;
    QByteArray csv;
    // Even lines longer than the odd ones after them, which end in CRLF.
    for (int i = 0; i < count; ++i)
        csv += "2026-12-11T08:00:00+01:00," + QByteArray::number(i % 2 ? i : i * 1000)
               + (i % 2 ? "\r\n" : "\n");
    WatchedBuffer buffer(&csv);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    CsvReader reader(buffer);
    CsvReader::Record record;
    int read = 0;
    int wrong = 0;
    for (buffer.before = allocated(); reader.next(&record); buffer.before = allocated()) {
        wrong += record.line != read + 1 || record.fields.size() != 2
                 || record.fields[1] != QString::number(read % 2 ? read : read * 1000);
        ++read;
    }
    QCOMPARE(read, count);
    QCOMPARE(wrong, 0);
    QCOMPARE(reader.position(), csv.size());
    // A buffer of the reader's own may be taken at its first line.
    QVERIFY2(buffer.large <= 1, qPrintable(QString::number(buffer.large)));
}

// The same file brought in twice: the second time, every row is held, and
// the history is as the first left it (no hour takes its readings again).
void HistoryImportTest::importedTwice()
{
    const QByteArray csv = header + "2026-06-01T10:00:00+02:00,12.5,70,,,,1010,2,8,180,,,30\r\n"
                                    "2026-06-01T10:30:00+02:00,13,,,,,,,,,,,\r\n"
                                    "2026-06-02T10:10:00+02:00,10,,,,,,,,,,,\r\n"
                                    "2026-12-11T08:00:00+01:00,1,,,,,,,,,,,\r\n";
    const HistoryImport::Outcome first = imported(*history, csv);
    QVERIFY(first.imported);
    QCOMPARE(first.count.stored, 4);
    const QStringList after = exported(*history);
    const HistoryImport::Outcome again = imported(*history, csv);
    QVERIFY(again.imported);
    QCOMPARE(again.count.stored, 0);
    QCOMPARE(again.count.held, 4);
    QCOMPARE(exported(*history), after);
}

// 2:30 on 25 October 2026 came twice in Berlin: a time without an offset is
// taken as the first (summer time), and the summary says how many were.
void HistoryImportTest::ambiguousLocalTime()
{
    const HistoryImport::Outcome outcome
        = imported(*history, QByteArray("time,temperature (°C)\n2026-10-25T02:30:00,1\n"));
    QVERIFY(outcome.imported);
    QCOMPARE(outcome.ambiguousTimes, 1);
    QVERIFY(HistoryImport::summary(outcome).join(u'\n').contains(
        QLatin1String("the clocks showed twice, as they went back")));
    // Older than the history keeps readings: its hour's summary.
    QCOMPARE(exported(*history),
             (QStringList{"2026-10-25T02:00:00+02:00,1,,,,,,,,,,,1", held}));
}

// The running client records readings while an import holds the file, and
// the file has rows of their times: the client's writer waits for the file,
// drops nothing, and its readings take the imported rows' places, each once.
void HistoryImportTest::liveReadingsKeptOverAnImport()
{
    // Its writer prunes by today's clock: readings of the last hour.
    const qint64 clock = QDateTime::currentSecsSinceEpoch();
    const qint64 first = clock - 3600;
    HistoryStore store(historyPath());
    QSignalSpy opened(&store, &HistoryStore::opened);
    QSignalSpy stored(&store, &HistoryStore::stored);
    store.open();
    QVERIFY(opened.wait(10000));

    const QList<int> liveAt{3, 6};
    int given = 0;
    const auto next = [&]() -> std::optional<HistoryDatabase::Row> {
        if (given == 10)
            return std::nullopt;
        if (liveAt.contains(given)) {
            HistoryReading live;
            live.time = first + given * 60;
            live.temperature = 30 + given;
            store.record(station, live);
            // The writer tries meanwhile, and finds the file held.
            QTest::qWait(300);
        }
        HistoryDatabase::Row row;
        row.values.time = first + given * 60;
        row.values.temperature = given;
        ++given;
        return row;
    };
    HistoryDatabase::ImportCount count;
    QString problem;
    QVERIFY2(history->import(station, clock, next, &count, &problem), qPrintable(problem));
    QTRY_COMPARE_WITH_TIMEOUT(stored.count(), liveAt.size(), 20000);

    bool ok = false;
    QStringList temperatures;
    for (const HistoryDatabase::Row &row : history->rows(station, first, first + 600, &ok))
        temperatures << QString::number(row.values.temperature);
    QVERIFY(ok);
    QCOMPARE(temperatures, (QStringList{"0", "1", "2", "33", "4", "5", "36", "7", "8", "9"}));
}

// One import is one transaction: stopped halfway, nothing of it stays, the
// hours summed up included.
void HistoryImportTest::stoppedHalfway()
{
    QFETCH(QByteArray, value);
    QByteArray csv = header;
    for (int i = 0; i < 5000; ++i)
        csv += QDateTime::fromSecsSinceEpoch(at(2026, 6, 1, 0) + i * 600)
                   .toOffsetFromUtc(0)
                   .toString(Qt::ISODate)
                   .toUtf8()
               + "," + value + ",,,,,,,,,,,\r\n";
    std::atomic<bool> stop{false};
    qint64 furthest = 0;
    const HistoryImport::Outcome outcome
        = imported(*history, csv, &stop, [&stop, &furthest](qint64 read) {
              furthest = std::max(furthest, read);
              stop = read > 0;
          });
    QVERIFY(!outcome.imported);
    QCOMPARE(outcome.problem, QStringLiteral("it was cancelled"));
    QCOMPARE(exported(*history), QStringList{held});
    QVERIFY2(furthest < csv.size() / 2, qPrintable(QString::number(furthest)));
}

void HistoryImportTest::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QStringList>("after");

    // clang-format off
    QTest::newRow("good") << QStringList() << header + "2026-12-11T08:00:00+01:00,1,,,,,,,,,,,\r\n"
        << 0 << "1 row imported.\n" << QString()
        << QStringList{held, "2026-12-11T08:00:00+01:00,1,,,,,,,,,,,"};
    QTest::newRow("a bad line") << QStringList()
        << header + "2026-12-11T08:00:00+01:00,1,,,,,,,,,,,\r\n2026-12-11T08:10:00+01:00,x,,,,,,,,,,,\r\n"
        << 1 << "1 row imported.\n1 line could not be read and was left out.\n"
        << "Line 3: temperature (°C) is \"x\", not a number.\n"
        << QStringList{held, "2026-12-11T08:00:00+01:00,1,,,,,,,,,,,"};
    QTest::newRow("another station") << QStringList{"--station", "Garden"}
        << header + "2026-12-11T08:00:00+01:00,1,,,,,,,,,,,\r\n"
        << 0 << "1 row imported.\n" << QString() << QStringList{held};
    QTest::newRow("no such station") << QStringList{"--station", "Roof"} << header
        << 2 << QString() << "No station is named \"Roof\"; the stations are: TEST1, Garden.\n"
        << QStringList{held};
    QTest::newRow("with --from") << QStringList{"--from", "2026-01-01"} << header
        << 2 << QString() << "--import-history goes without --from.\n" << QStringList{held};
    QTest::newRow("no CSV") << QStringList() << QByteArray("hello\n")
        << 1 << QString() << "%1 could not be imported: the column \"hello\" is not one the history keeps.\n"
        << QStringList{held};
    // clang-format on
}

void HistoryImportTest::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, csv);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(QStringList, after);

    const QString folder = dir->filePath(QStringLiteral("cwd"));
    QVERIFY(writeStations(folder));
    const QString file = dir->filePath(QStringLiteral("in.csv"));
    QFile in(file);
    QVERIFY(in.open(QIODevice::WriteOnly));
    in.write(csv);
    in.close();

    QByteArray said;
    QByteArray failed;
    const int ended = runClientCommand(QStringLiteral(CLIENT_BINARY), folder,
                                       QStringList{QStringLiteral("--import-history"), file}
                                           + arguments,
                                       &said, &failed);
    QCOMPARE(QString::fromUtf8(failed), err.contains(QLatin1String("%1")) ? err.arg(file) : err);
    QCOMPARE(QString::fromUtf8(said), out);
    QCOMPARE(ended, status);
    // The client's own history file, which this test's connection holds open.
    QCOMPARE(exported(*history), after);
}

// `--import-history -` takes the file from standard input, as the export
// writes to standard output.
void HistoryImportTest::fromStandardInput()
{
    const QString folder = dir->filePath(QStringLiteral("cwd"));
    QVERIFY(writeStations(folder));
    const QString file = dir->filePath(QStringLiteral("piped.csv"));
    QFile in(file);
    QVERIFY(in.open(QIODevice::WriteOnly));
    in.write(header + "2026-12-11T08:00:00+01:00,1,,,,,,,,,,,\r\n");
    in.close();

    QByteArray said;
    QByteArray failed;
    QCOMPARE(runClientCommand(QStringLiteral(CLIENT_BINARY), folder,
                              {QStringLiteral("--import-history"), QStringLiteral("-")}, &said,
                              &failed, file),
             0);
    QCOMPARE(QString::fromUtf8(failed), QString());
    QCOMPARE(QString::fromUtf8(said), QStringLiteral("1 row imported.\n"));
    QCOMPARE(exported(*history), (QStringList{held, "2026-12-11T08:00:00+01:00,1,,,,,,,,,,,"}));
}

QTEST_GUILESS_MAIN(HistoryImportTest)
#include "tst_historyimport.moc"
