#pragma once

#include <QHash>

#include <array>
#include <QList>
#include <QPair>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

#include "history/historyreading.h"

class QSqlDatabase;
class QSqlError;
class SqlTransaction;

// The history file through one connection of Qt's SQLite driver: its schema,
// the readings by source and time, their hourly summaries, and the questions
// the client asks of them. One object per thread that uses the file.
class HistoryDatabase
{
public:
    // How long raw readings and hourly summaries are kept.
    static constexpr qint64 rawDays = 31;
    static constexpr int hourlyYears = 10;
    // The schema this client writes; an older file is brought up to it.
    static constexpr int schemaVersion = 5;

    enum class Opened { Ok, Damaged, LaterVersion, Failed };
    // What a failed operation met: a damaged file (to set aside), another
    // program's lock, another fault that passes (a full disk, an I/O error),
    // or one that lasts (a file or folder that may not be written).
    enum class Fault { None, Damaged, Busy, Passing, Lasting };
    // One reading of one source, as a batch of writes carries it.
    using Entry = QPair<QString, HistoryReading>;

    struct Point
    {
        qint64 time = 0;
        double value = 0;
    };
    // Hourly minimum, mean and maximum of the outdoor temperature (the other
    // values are summed up alike) and how many readings made them, for checks.
    struct Hour
    {
        qint64 hour = 0;
        double minimum = 0;
        double mean = 0;
        double maximum = 0;
        std::optional<int> count; // unknown in hours an older client summed up
    };

    // The values a history keeps, in the order of HistoryReading's fields.
    enum Value {
        Temperature,
        Humidity,
        DewPoint,
        ApparentTemperature,
        WindChill,
        Pressure,
        WindSpeed,
        Gust,
        IndoorTemperature,
        IndoorHumidity,
    };
    static constexpr int valueCount = 10;
    // Low, mean and high of each value over a stretch of time (an hour of
    // a day, a pixel column of a chart), from raw readings and hourly
    // summaries alike, and how many readings made them; NaN where none had
    // the value.
    struct Stretch
    {
        qint64 start = 0;
        qint64 first = 0; // the time of its first reading (or hour)
        int count = 0;
        std::array<double, valueCount> low{};
        std::array<double, valueCount> mean{};
        std::array<double, valueCount> high{};
    };
    // A wind rose's share: the time the wind came from a compass point in a
    // class of speed; point -1 for calm. A reading stands for the time to the
    // next one (ten minutes at most), an hour's summary for its hour.
    struct WindTally
    {
        int point = 0;
        int speedClass = 0;
        double seconds = 0;
    };
    // A row of an export: a reading, or an hour's summary (its means, the
    // gust its highest, and how many readings it holds).
    struct Row
    {
        HistoryReading values;
        int hourOf = 0; // readings summed up in it; 0 for a reading
    };

    // What an import did with its rows: stored, left out because the file
    // held their time (or hour) already, or too old for the history.
    struct ImportCount
    {
        qint64 stored = 0;
        qint64 held = 0;
        qint64 tooOld = 0;
    };

    // A value's column, as extreme() and nearest() take it.
    static const char *columnName(Value value);

    // connection: a name of its own for this object's connection.
    explicit HistoryDatabase(const QString &connection);
    ~HistoryDatabase();
    HistoryDatabase(const HistoryDatabase &) = delete;
    HistoryDatabase &operator=(const HistoryDatabase &) = delete;

    // Opens (and, writable, creates, sets up or brings up to date) the file;
    // problem tells why not. It waits for another program's lock only a
    // moment, so that a question never holds up the window, nor a write the
    // end of the writer.
    Opened open(const QString &path, bool writable, QString *problem);
    // The kind of the last failure.
    Fault fault() const { return lastFault; }

    // Readings, in one transaction: each once (again at the same time, it is
    // ignored). commit, where given, is the transaction's number: the file
    // counts them, so that a question can tell which it saw.
    bool store(const QList<Entry> &entries, QString *problem, qint64 *commit = nullptr);
    bool store(const QString &source, const HistoryReading &reading, QString *problem);
    // Readings older than rawDays go into hourly summaries (a late one into
    // its hour's); summaries older than hourlyYears go. The log file is
    // emptied afterwards, so that the files stay near the data's size.
    bool prune(qint64 now, QString *problem);
    // Rows brought in from elsewhere, as next() gives them until it gives
    // none, in one transaction, so that nothing of an import stops halfway:
    // a reading of the last rawDays as a reading, an older one into its
    // hour's summary only, an hour's summary as it is. What the file holds at
    // a reading's time, or in an hour, already stays as it is; what is older
    // than hourlyYears is left out. Nothing is stored where stop is set
    // before the end. Waits for another writer's lock for a while, unlike
    // store().
    bool import(const QString &source, qint64 now, const std::function<std::optional<Row>()> &next,
                ImportCount *count, QString *problem, const std::atomic<bool> *stop = nullptr);
    // Moves what the log file holds into the file and empties the log, as
    // far as no reader is in the way.
    void checkpoint();

    // Readings of source between from and to (seconds, both included), in
    // time order. ok, where given, tells whether the file could answer.
    QList<HistoryReading> readings(const QString &source, qint64 from, qint64 to,
                                   bool *ok = nullptr) const;
    // The highest or lowest value of a column between from and to, the
    // earliest where it came more than once.
    std::optional<Point> extreme(const QString &source, const char *column, qint64 from, qint64 to,
                                 bool highest, bool *ok = nullptr) const;
    // The value of a column nearest to time, within so many seconds of it.
    std::optional<Point> nearest(const QString &source, const char *column, qint64 time,
                                 qint64 within, bool *ok = nullptr) const;
    QList<Hour> temperatureHours(const QString &source) const;

    // The same extreme among the hourly summaries (an hour's highest or
    // lowest), its time the hour's start.
    std::optional<Point> extremeOfHours(const QString &source, Value value, qint64 from, qint64 to,
                                        bool highest, bool *ok = nullptr) const;
    // Stretches of width seconds from from on, up to to (excluded); only
    // those with readings, in time order. commits, where given, is the
    // number of store() transactions they hold: all are read as of one moment.
    // Only the values given are worked out (the others stay unknown); none
    // given: all of them.
    QList<Stretch> stretches(const QString &source, qint64 from, qint64 to, qint64 width,
                             bool *ok = nullptr, qint64 *commits = nullptr,
                             const QList<Value> &values = {}) const;
    // Calls read within one read transaction, so that what it reads is all
    // of one moment, and gives the count of store() transactions the file
    // held then; false where the file could not answer.
    bool readTogether(const std::function<void()> &read, qint64 *commits) const;
    // The wind between from and to (excluded) by point and speed class, the
    // classes' upper limits in m/s given, slower than calmBelow as calm.
    QList<WindTally> windTallies(const QString &source, qint64 from, qint64 to,
                                 const QList<double> &classLimits, double calmBelow,
                                 bool *ok = nullptr) const;
    // Readings and hourly summaries between from and to (both included), in
    // time order.
    QList<Row> rows(const QString &source, qint64 from, qint64 to, bool *ok = nullptr) const;
    // The same, each handed to take in turn, so that memory stays the same
    // whatever the range; take returns false to stop. false where the file
    // could not answer.
    bool eachRow(const QString &source, qint64 from, qint64 to,
                 const std::function<bool(const Row &)> &take) const;
    // How many rows those are; none where the file could not answer.
    std::optional<qint64> rowCount(const QString &source, qint64 from, qint64 to) const;
    // The time of the source's first reading or summary; none without any.
    std::optional<qint64> firstTime(const QString &source, bool *ok = nullptr) const;

private:
    // The source's number in the file; 0 where it has none (and create is false).
    qint64 sourceId(const QString &source, bool create, QString *problem) const;
    // Notes the failure's kind and text; always false.
    bool failed(const QSqlError &error, QString *problem);
    // Rolls the transaction back, and forgets the numbers of sources made
    // in it; always false.
    bool rolledBack(SqlTransaction &transaction);
    bool setUp(QSqlDatabase &db, int version, QString *problem);

    QString name;
    Fault lastFault = Fault::None;
    // Looked up once a run.
    mutable QHash<QString, qint64> sources;
};
