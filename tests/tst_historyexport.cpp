/*
 * Tests the CSV export of weather history at three levels: HistoryExport called directly, the
 * client run as a separate program, and a HistoryReader destroyed in mid-export. initTestCase()
 * fills one history with known readings and an ini file that names their stations; readBackEqual()
 * and the command line tests work on it, so none of them may change it for good. Output is taken
 * apart by parseCsv() and compared with the readings put in. The pipe tests need more rows than a
 * pipe holds, so that the writer is really waiting when its reader leaves or the export is
 * stopped.
 */
#include <QtTest>

#include <QBuffer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "history/historydatabase.h"
#include "history/historyexport.h"
#include "history/historyreader.h"
#include "history/historystore.h"
#include "clientcommand.h"

// The history as CSV: a known history written and read back, and the command
// line's export, in Berlin's time (the test's TZ).
namespace {
// The key under which readings are stored. It has to agree with host, port, name and station in
// the ini written by initTestCase(), or the client would look for its rows under another key.
const QString station = QStringLiteral("database localhost:5432/weather TEST1");
// A further station, whose clock ran fast once and whose past goes back before 1970.
const QString garden = QStringLiteral("web http://127.0.0.1:9/data/garden/");
// Thirteen columns: the time at index 0, the values at 1 to 11, the count of readings at 12. No
// name holds a comma, so a parsed header joined with commas can be compared with this text.
const QString header
    = QStringLiteral("time,temperature (°C),humidity (%),dew point (°C),apparent temperature (°C),"
                     "wind chill (°C),pressure (hPa),average wind (m/s),gust (m/s),"
                     "wind direction (°),indoor temperature (°C),indoor humidity (%),"
                     "readings in the hour");

// Seconds since 1970 of a local time in 2026. The result depends on the time zone: in Berlin 10
// August 15:10 is 13:10 UTC, and 1 November 12:30 is 11:30 UTC.
qint64 at(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute)).toSecsSinceEpoch();
}

// Fields not set here keep the defaults of HistoryReading. The fixed values are fractions a double
// holds exactly, such as 3.25 and 1013.25, so the tests may compare with == after the way through
// text.
HistoryReading reading(qint64 time, double temperature, double humidity, double gust,
                       double direction)
{
    HistoryReading r;
    r.time = time;
    r.temperature = temperature;
    r.humidity = humidity;
    r.dewPoint = temperature - 3.25;
    r.pressure = 1013.25;
    r.windSpeed = 1.5;
    r.gust = gust;
    r.windDirection = direction;
    return r;
}

// A summer hour of two readings, summed up; a summer reading (+02:00) with
// values missing; a winter one (+01:00). Pruned as of 20 November.
QList<HistoryReading> knownReadings()
{
    // The order matters: readBackEqual() compares rows with the readings at index 2 and 3. The
    // October reading lies one day before summer time ends on 25 October 2026, the November one
    // after it, which gives the two offsets.
    return {reading(at(8, 10, 15, 10), 10.5, 60, 7, 90),
            reading(at(8, 10, 15, 40), 12.5, 70, 9, 90),
            reading(at(10, 24, 12), -0.25, qQNaN(), qQNaN(), qQNaN()),
            reading(at(11, 1, 12, 30), 21.125, 99, 30.5, 359)};
}

// Fields of CSV text by RFC 4180: quoted fields may hold commas, quotes
// (doubled) and line ends; records end with CRLF.
QList<QStringList> parseCsv(const QString &text)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // A doubled quote has to be tried before a closing one: "a""b" yields a"b, while the
            // other order would end the field after a.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            record << field;
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            // Only CR followed by LF ends a record. Either of them alone stays in the field, so a
            // file with bare LF line ends fails the comparison with the header instead of passing
            // unnoticed.
            record << field;
            records << record;
            record.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // Text that ends with CRLF leaves both field and record empty here, so no empty record is
    // added; a last line without CRLF is still returned.
    if (!field.isEmpty() || !record.isEmpty())
        records << (record << field);
    return records;
}

// A value as the file writes it, or NaN where the field is empty.
double valueOf(const QString &field)
{
    if (field.isEmpty())
        return qQNaN();
    bool ok = false;
    const double value = field.toDouble(&ok);
    // Text that is no number becomes a value that no test reading has, so the comparison fails
    // rather than taking it for a missing value.
    return ok ? value : -12345;
}

// NaN is unequal even to itself, so two missing values need a case of their own.
bool same(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}
} // namespace

// Qt Test runs initTestCase() once before the others, and a test with a _data twin once for each
// row of its table.
class HistoryExportTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void readBackEqual();
    void commandLine_data();
    void commandLine();
    void historyThatCannotBeRead_data();
    void historyThatCannotBeRead();
    void toAPipe();
    void pipeThatIsNotEmptied_data();
    void pipeThatIsNotEmptied();
    void readerGoesWhileBlocked();

private:
    // Runs the client with arguments in folder; its status.
    int run(const QString &folder, const QStringList &arguments);
    QString historyFolder() const { return dir.filePath(QStringLiteral("cwd")); }

    // Declared before history, so destroyed after it: the database object is gone before its
    // folder is removed.
    QTemporaryDir dir;
    std::unique_ptr<HistoryDatabase> history;
    // What the client wrote to standard output and standard error, filled by run().
    QByteArray out;
    QByteArray err;
};

void HistoryExportTest::initTestCase()
{
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("cwd")));
    QFile ini(dir.filePath(QStringLiteral("cwd/tarnwick-desktop.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // The first station comes from [DataSource] and goes by the name TEST1; the second, Garden, is
    // from the [Stations] list. The command line tests choose between them by these names.
    ini.write("[SingleShot]\nfirst_run=false\n\n[DataSource]\ntype=0\n"
              "Database\\name=weather\nDatabase\\hostname=localhost\nDatabase\\port=5432\n"
              "Database\\station=TEST1\n\n[Stations]\n1\\type=1\n"
              "1\\url=http://127.0.0.1:9/data/garden/\n1\\title=Garden\n1\\id=g\nsize=1\n");
    ini.close();
    // Stays open for all the tests, so the client exports from a file that another process holds.
    history = std::make_unique<HistoryDatabase>(QStringLiteral("export"));
    QString problem;
    QVERIFY2(history->open(HistoryStore::fileIn(historyFolder()), true, &problem)
                 == HistoryDatabase::Opened::Ok,
             qPrintable(problem));
    for (const HistoryReading &each : knownReadings())
        QVERIFY(history->store(station, each, &problem));
    // Turns the two August readings into one row for the hour from 15:00. The reading of 24
    // October, 27 days before the pruning date, stays as it is, so four readings leave three rows.
    QVERIFY(history->prune(at(11, 20, 12), &problem));
    // Stored since the last pruning, which keeps ten years' hours.
    for (const QDateTime &time :
         {QDateTime(QDate(1969, 7, 20), QTime(22, 17)), QDateTime(QDate(2030, 1, 1), QTime(12, 0))})
        QVERIFY(history->store(garden, reading(time.toSecsSinceEpoch(), 15, 50, 2, 180), &problem));
}

// Written and read back: the header names each column with its unit; each
// row's time in ISO 8601 with the offset of its day; the values as stored,
// a missing one empty; the summer hour as its summary, with its readings.
void HistoryExportTest::readBackEqual()
{
    bool ok = false;
    // From 1970 to midnight on 1 December 2026, which takes in every row of this station.
    const QList<HistoryDatabase::Row> rows = history->rows(station, 0, at(12, 1, 0), &ok);
    QVERIFY(ok);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString problem;
    QVERIFY(HistoryExport::write(buffer, rows, &problem));
    const QString text = QString::fromUtf8(buffer.data());
    QVERIFY(text.endsWith(QLatin1String("\r\n")));
    const QList<QStringList> records = parseCsv(text);
    // The header and three rows; the CRLF at the end adds no record.
    QCOMPARE(records.size(), 4);
    QCOMPARE(records[0].join(u','), header);

    const QList<HistoryReading> readings = knownReadings();
    const QStringList &hour = records[1];
    // A summary carries the start of its hour, not the time of either reading (15:10 and 15:40).
    QCOMPARE(hour[0], QStringLiteral("2026-08-10T15:00:00+02:00"));
    // The mean of 10.5 and 12.5; the humidity below is that of 60 and 70.
    QCOMPARE(valueOf(hour[1]), 11.5);
    QCOMPARE(valueOf(hour[2]), 65.0);
    QCOMPARE(valueOf(hour[8]), 9.0); // the hour's highest gust
    QCOMPARE(valueOf(hour[9]), 90.0);
    QCOMPARE(hour[12], QStringLiteral("2"));

    QCOMPARE(records[2][0], QStringLiteral("2026-10-24T12:00:00+02:00"));
    QCOMPARE(records[3][0], QStringLiteral("2026-11-01T12:30:00+01:00"));
    // The same index fits both lists: the header adds one record and the summed hour takes one
    // away, so records[2] belongs to readings[2] and records[3] to readings[3].
    for (int i = 2; i < 4; ++i) {
        const HistoryReading &r = readings[i];
        const QStringList &row = records[i];
        QCOMPARE(row.size(), 13);
        QCOMPARE(QDateTime::fromString(row[0], Qt::ISODate).toSecsSinceEpoch(), r.time);
        // In the order of the header's columns 1 to 11; a column moved in one place has to move in
        // the other.
        const double expected[]
            = {r.temperature,   r.humidity,          r.dewPoint,      r.apparentTemperature,
               r.windChill,     r.pressure,          r.windSpeed,     r.gust,
               r.windDirection, r.indoorTemperature, r.indoorHumidity};
        for (int column = 1; column <= 11; ++column)
            QVERIFY2(
                same(valueOf(row[column]), expected[column - 1]),
                qPrintable(QStringLiteral("row %1, %2: %3").arg(i).arg(column).arg(row[column])));
        // Only a summed hour has a count; a single reading leaves the last field empty.
        QCOMPARE(row[12], QString());
    }
}

int HistoryExportTest::run(const QString &folder, const QStringList &arguments)
{
    return runClientCommand(QStringLiteral(CLIENT_BINARY), folder, arguments, &out, &err);
}

void HistoryExportTest::commandLine_data()
{
    // Each row below gives its values in the order of these columns, and commandLine() fetches
    // them by these names. Status 2 is expected for a date, range or station that is refused,
    // status 1 for a missing option value or a target that cannot be written.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");   // in standard error
    QTest::addColumn<QStringList>("times"); // the rows' times, where written
    // The folder "missing" is never created, so opening a file in it has to fail.
    const QString missingFolder = dir.filePath(QStringLiteral("missing/out.csv"));
    // clang-format off
    QTest::newRow("all of it to a file") << QStringList{"--export-history", "out.csv"} << 0 << ""
        << QStringList{"2026-08-10T15:00:00+02:00", "2026-10-24T12:00:00+02:00", "2026-11-01T12:30:00+01:00"};
    // Both days belong to the range: with the same day at each end, a reading at 12:00 is still
    // found.
    QTest::newRow("a day to standard output") << QStringList{"--export-history", "-", "--from", "2026-10-24", "--to", "2026-10-24"} << 0 << ""
        << QStringList{"2026-10-24T12:00:00+02:00"};
    QTest::newRow("from a day on") << QStringList{"--export-history", "-", "--from", "2026-10-25"} << 0 << ""
        << QStringList{"2026-11-01T12:30:00+01:00"};
    QTest::newRow("up to a day, the hour in it") << QStringList{"--export-history", "-", "--to", "2026-08-10"} << 0 << ""
        << QStringList{"2026-08-10T15:00:00+02:00"};
    // An empty range is no error: the status is 0 and the header is written without rows.
    QTest::newRow("nothing in the range") << QStringList{"--export-history", "-", "--from", "2026-09-01", "--to", "2026-09-30"} << 0 << ""
        << QStringList{};
    QTest::newRow("a month that is not") << QStringList{"--export-history", "-", "--from", "2026-13-01"} << 2
        << "--from takes a date as YYYY-MM-DD, not \"2026-13-01\"." << QStringList{};
    // Has the right form but is no day of the calendar, so checking the pattern alone would not be
    // enough.
    QTest::newRow("a day that is not") << QStringList{"--export-history", "-", "--to", "2026-02-30"} << 2
        << "--to takes a date as YYYY-MM-DD, not \"2026-02-30\"." << QStringList{};
    QTest::newRow("a date as Germans write it") << QStringList{"--export-history", "-", "--to", "24.10.2026"} << 2
        << "--to takes a date as YYYY-MM-DD, not \"24.10.2026\"." << QStringList{};
    QTest::newRow("from after to") << QStringList{"--export-history", "-", "--from", "2026-10-25", "--to", "2026-10-24"} << 2
        << "--from is later than --to." << QStringList{};
    QTest::newRow("a range without an export") << QStringList{"--from", "2026-10-24"} << 2
        << "--from, --to and --station go with --export-history." << QStringList{};
    QTest::newRow("another station, all of it") << QStringList{"--export-history", "-", "--station", "Garden"} << 0 << ""
        << QStringList{"1969-07-20T22:17:00+01:00", "2030-01-01T12:00:00+01:00"};
    // The reading's time is negative, being before 1970. Without --from the range therefore has to
    // begin below zero, not at it.
    QTest::newRow("up to a day before 1970") << QStringList{"--export-history", "-", "--station", "Garden", "--to", "1969-12-31"} << 0 << ""
        << QStringList{"1969-07-20T22:17:00+01:00"};
    // Without --to the range has no end at the present day, so a reading from a clock that ran
    // fast is exported too.
    QTest::newRow("from a day years ahead") << QStringList{"--export-history", "-", "--station", "Garden", "--from", "2030-01-01"} << 0 << ""
        << QStringList{"2030-01-01T12:00:00+01:00"};
    QTest::newRow("the first station by name") << QStringList{"--export-history", "-", "--station", "TEST1", "--from", "2026-10-25"} << 0 << ""
        << QStringList{"2026-11-01T12:30:00+01:00"};
    QTest::newRow("a station that is not") << QStringList{"--export-history", "-", "--station", "Shed"} << 2
        << "No station is named \"Shed\"; the stations are: TEST1, Garden." << QStringList{};
    QTest::newRow("no file named") << QStringList{"--export-history"} << 1
        << "Missing value after '--export-history'." << QStringList{};
    // The message stops at the colon: the reason after it is not compared.
    QTest::newRow("a folder that is not there") << QStringList{"--export-history", missingFolder} << 1
        << missingFolder + " cannot be written: " << QStringList{};
    QTest::newRow("the history itself") << QStringList{"--export-history", "history.sqlite"} << 1
        << "history.sqlite cannot be written: it is the history file itself" << QStringList{};
    // Written with "./" so that the target has to be recognised as a file, not by comparing names.
    // SQLite keeps recent changes in the -wal file, and overwriting it would damage the history.
    QTest::newRow("the history's log") << QStringList{"--export-history", "./history.sqlite-wal"} << 1
        << "./history.sqlite-wal cannot be written: it is the history file itself" << QStringList{};
    // clang-format on
}

// The export from the command line, with no display, while a client holds
// the file and writes to it: status 0 and the rows of the range, or status 1
// and a message that names what is wrong, with nothing written.
void HistoryExportTest::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QStringList, times);
#ifdef Q_OS_WIN
    if (times.join(u' ').contains(QLatin1String("1969")))
        QSKIP("Windows' time zones keep today's rules for every year: Berlin had no summer time "
              "in 1969");
#endif
    // A client's writer in the middle of its work.
    QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("w"));
    // The rollback takes the deletion below back, so the next row of the table finds the history
    // whole. The query is declared later and so destroyed before this runs, and the handle is
    // emptied first, because removeDatabase() wants no connection in use.
    const auto removeWriter = qScopeGuard([&writer] {
        writer.rollback();
        writer.close();
        writer = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("w"));
    });
    writer.setDatabaseName(HistoryStore::fileIn(historyFolder()));
    QVERIFY(writer.open());
    QSqlQuery query(writer);
    // Takes SQLite's write lock at once instead of at the first change.
    QVERIFY(query.exec(QStringLiteral("BEGIN IMMEDIATE")));
    // Never committed: the export has to show the rows as last committed, and not wait for the
    // writer.
    QVERIFY(query.exec(QStringLiteral("DELETE FROM readings")));

    // Left by an earlier row of the table, it would make the checks below speak of the wrong run.
    QFile::remove(dir.filePath(QStringLiteral("cwd/out.csv")));
    QCOMPARE(run(historyFolder(), arguments), status);
    QVERIFY2(QString::fromLocal8Bit(err).contains(message), err.constData());
    if (status != 0) {
        QVERIFY(out.isEmpty());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("cwd/out.csv"))));
        return;
    }
    QByteArray written = out;
    if (arguments.value(1) != QLatin1String("-")) {
        QVERIFY(out.isEmpty());
        // The User flags are masked out below since Qt reports the current user's rights beside
        // the owner's; what remains has to be read and write for the owner, with nothing for group
        // or others.
        QFile file(dir.filePath(QStringLiteral("cwd/out.csv")));
#ifdef Q_OS_UNIX
        // The user's alone, as every file the client makes.
        QCOMPARE(file.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner);
#endif
        QVERIFY(file.open(QIODevice::ReadOnly));
        written = file.readAll();
    }
    const QList<QStringList> records = parseCsv(QString::fromUtf8(written));
    QVERIFY(!records.isEmpty());
    QCOMPARE(records[0].join(u','), header);
    QStringList found;
    for (qsizetype i = 1; i < records.size(); ++i)
        found << records[i].value(0);
    QCOMPARE(found, times);
}

void HistoryExportTest::historyThatCannotBeRead_data()
{
    QTest::addColumn<QByteArray>("content"); // of the history file; null: no file
    QTest::addColumn<QString>("message");
    // A null array, unlike the empty but not null one in the last row: the first makes no file,
    // the other a file of no bytes.
    QTest::newRow("none") << QByteArray() << "There is no history at ";
    QTest::newRow("not a database") << QByteArray(4096, 'x') << "The history at ";
    // SQLite itself opens a file of no bytes as a new, empty database, so this case needs to be
    // told apart from a history without readings.
    QTest::newRow("empty") << QByteArray("") << "The history at ";
}

// No history, or a damaged one: status 1 and why, and no file written.
void HistoryExportTest::historyThatCannotBeRead()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QTemporaryDir other;
    // The client needs its stations here too, so that the history is the only thing wrong.
    QVERIFY(QFile::copy(dir.filePath(QStringLiteral("cwd/tarnwick-desktop.ini")),
                        other.filePath(QStringLiteral("tarnwick-desktop.ini"))));
    if (!content.isNull()) {
        // The file is closed at the end of this block, which gets its content to the disk before
        // the client starts.
        QFile file(HistoryStore::fileIn(other.path()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QCOMPARE(run(other.path(), {QStringLiteral("--export-history"), QStringLiteral("out.csv")}), 1);
    QVERIFY2(QString::fromLocal8Bit(err).startsWith(
                 message + QDir::toNativeSeparators(HistoryStore::fileIn(other.path()))),
             err.constData());
    QVERIFY(!QFile::exists(other.filePath(QStringLiteral("out.csv"))));
}

// A named pipe as the target: the rows go through it to its reader, and it
// stays a pipe, not replaced by a file of its name.
void HistoryExportTest::toAPipe()
{
#ifndef Q_OS_UNIX
    QSKIP("Windows has no FIFOs (mkfifo) in its file system");
#else
    QTemporaryDir other;
    const QString path = other.filePath(QStringLiteral("rows"));
    QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // With O_NONBLOCK the open returns without waiting for a writer. The read end has to be there
    // before the client runs, since an export to a pipe without a reader is given up.
    const int reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    const auto closeReader = qScopeGuard([reader] { ::close(reader); });
    // The client ends before anything is read: a header and three rows fit into the pipe's buffer.
    QCOMPARE(run(historyFolder(), {QStringLiteral("--export-history"), path}), 0);
    QByteArray received;
    char buffer[4096];
    // Ends when read() returns 0, which it does once the pipe is empty and the client, its only
    // writer, has exited.
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
        received.append(buffer, n);
    QVERIFY(!QFileInfo(path).isFile());
    const QList<QStringList> records = parseCsv(QString::fromUtf8(received));
    QCOMPARE(records.size(), 4);
    QCOMPARE(records[0].join(u','), header);
#endif
}

#ifdef Q_OS_UNIX
namespace {
// Far more than a pipe holds (64 KiB): its writer waits on its reader.
QList<HistoryDatabase::Row> manyRows()
{
    QList<HistoryDatabase::Row> rows;
    // Each row begins with a time of 25 characters, so 5000 rows make more than 125,000 bytes,
    // about twice what the pipe holds.
    for (int i = 0; i < 5000; ++i)
        rows << HistoryDatabase::Row{reading(1790000000 + i * 60, 12.5, 80, 3.5, 270), 0};
    return rows;
}

// Whether the pipe's reader end has bytes to read, within ten seconds.
bool bytesArrive(int reader)
{
    // poll() returns 1 when the pipe is ready, 0 after the ten seconds and -1 on an error; the
    // last two count as no bytes. Nothing is read, so the pipe stays full.
    pollfd ready{reader, POLLIN, 0};
    return ::poll(&ready, 1, 10000) == 1;
}
} // namespace
#endif

void HistoryExportTest::pipeThatIsNotEmptied_data()
{
    QTest::addColumn<QString>("reader"); // what becomes of the pipe's reader
    QTest::addColumn<QString>("problem");
    QTest::newRow("nobody reads") << "none"
                                  << "nobody reads from it";
    QTest::newRow("its reader goes away") << "closes"
                                          << "its reader went away";
    QTest::newRow("its reader stops reading, the export is stopped") << "stalls"
                                                                     << "the export was stopped";
}

// A named pipe that is not emptied: the export gives up with the reason,
// never waits for ever and never ends the program by a broken pipe's signal.
void HistoryExportTest::pipeThatIsNotEmptied()
{
#ifndef Q_OS_UNIX
    QSKIP("Windows has no FIFOs (mkfifo) in its file system");
#else
    QFETCH(QString, reader);
    QFETCH(QString, problem);
    QTemporaryDir other;
    const QString path = other.filePath(QStringLiteral("rows"));
    QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // -1 stands for no open read end, both before one is opened and after it is closed.
    int readEnd = -1;
    if (reader != QLatin1String("none")) {
        readEnd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(readEnd >= 0);
    }
    // Captured by reference, so that it sees the -1 set below and does not close the same
    // descriptor twice.
    const auto closeReader = qScopeGuard([&readEnd] {
        if (readEnd >= 0)
            ::close(readEnd);
    });
    // Set by the test's thread while the export's thread reads it, hence atomic. The plain
    // variables said and saved are read only after the join.
    std::atomic<bool> stop{false};
    QString said;
    bool saved = true;
    // A thread of its own, because save() waits on the full pipe while the test closes the read
    // end or asks for the stop.
    std::thread exporting([&] {
        HistoryExport::Watch watch;
        watch.stopped = [&stop] {
            return stop.load();
        };
        saved = HistoryExport::save(path, QStringLiteral("/nowhere/history.sqlite"),
                                    HistoryExport::listed(manyRows()), &said, watch);
    });
    if (readEnd >= 0) {
        // Once bytes are there, the export has opened the pipe and begun to write. Closing earlier
        // could give "nobody reads from it" instead of "its reader went away".
        QVERIFY(bytesArrive(readEnd));
        if (reader == QLatin1String("closes")) {
            ::close(readEnd);
            readEnd = -1;
        } else {
            // The read end stays open and unread, so only this flag can end the export.
            stop = true;
        }
    }
    // With "none" the test does nothing to end the export: save() has to return by itself.
    exporting.join();
    QVERIFY(!saved);
    QCOMPARE(said, problem);
#endif
}

// The History window's reader goes (the client quits) while its export waits
// on a pipe nobody empties: it goes at once, the export given up.
void HistoryExportTest::readerGoesWhileBlocked()
{
#ifndef Q_OS_UNIX
    QSKIP("Windows has no FIFOs (mkfifo) in its file system");
#else
    QTemporaryDir other;
    HistoryDatabase file(QStringLiteral("blocked"));
    QString problem;
    const QString historyPath = HistoryStore::fileIn(other.path());
    QVERIFY(file.open(historyPath, true, &problem) == HistoryDatabase::Opened::Ok);
    QList<HistoryDatabase::Entry> entries;
    // Stored under the same key that askExport() is given below, or the export would have no rows
    // to block on.
    for (const HistoryDatabase::Row &row : manyRows())
        entries << HistoryDatabase::Entry{station, row.values};
    QVERIFY2(file.store(entries, &problem), qPrintable(problem));
    const QString path = other.filePath(QStringLiteral("rows"));
    QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const int readEnd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(readEnd >= 0);
    const auto closeReader = qScopeGuard([readEnd] { ::close(readEnd); });

    auto reader = std::make_unique<HistoryReader>(historyPath);
    // The rows run from 1790000000 to 1790299940, so a range up to 1800000000 takes them all.
    reader->askExport(1, station, 0, 1800000000, path);
    // Makes sure the export is under way; as nobody empties the pipe, it cannot finish.
    QVERIFY(bytesArrive(readEnd));
    // The check is that this returns. The read end is still open, so the destructor itself has to
    // make the waiting export give up.
    reader.reset();
#endif
}

// Without a GUI application object, so the tests need no display.
QTEST_GUILESS_MAIN(HistoryExportTest)
#include "tst_historyexport.moc"
