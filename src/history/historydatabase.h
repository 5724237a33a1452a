#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

#include "history/historyreading.h"

class QSqlDatabase;

// The history file through one connection of Qt's SQLite driver: its schema,
// the readings by source and time, their hourly summaries, and the questions
// the client asks of them. One object per thread that uses the file.
class HistoryDatabase
{
public:
    // How long raw readings and hourly summaries are kept.
    static constexpr qint64 rawDays = 31;
    static constexpr qint64 hourlyYears = 10;

    enum class Opened { Ok, NotADatabase, Failed };
    struct Point
    {
        qint64 time = 0;
        double value = 0;
    };
    // Hourly minimum, mean and maximum of the outdoor temperature (the other
    // values are summed up alike), for checks.
    struct Hour
    {
        qint64 hour = 0;
        double minimum = 0;
        double mean = 0;
        double maximum = 0;
    };

    // connection: a name of its own for this object's connection.
    explicit HistoryDatabase(const QString &connection);
    ~HistoryDatabase();
    HistoryDatabase(const HistoryDatabase &) = delete;
    HistoryDatabase &operator=(const HistoryDatabase &) = delete;

    // Opens (and, writable, creates and sets up) the file; problem tells why
    // not. A file that exists but is no usable history is NotADatabase.
    Opened open(const QString &path, bool writable, QString *problem);

    // A reading of source, once: again at the same time, it is ignored.
    bool store(const QString &source, const HistoryReading &reading, QString *problem);
    // Readings older than rawDays go into hourly summaries; summaries older
    // than hourlyYears go.
    bool prune(qint64 now, QString *problem);

    // Readings of source between from and to (seconds, both included), in time order.
    QList<HistoryReading> readings(const QString &source, qint64 from, qint64 to) const;
    // The highest or lowest value of a column between from and to, the
    // earliest where it came more than once.
    std::optional<Point> extreme(const QString &source, const char *column, qint64 from, qint64 to,
                                 bool highest) const;
    // The value of a column nearest to time, within so many seconds of it.
    std::optional<Point> nearest(const QString &source, const char *column, qint64 time,
                                 qint64 within) const;
    QList<Hour> temperatureHours(const QString &source) const;

private:
    // The source's number in the file; 0 where it has none (and create is false).
    qint64 sourceId(const QString &source, bool create, QString *problem) const;

    QString name;
    // Looked up once a run.
    mutable QHash<QString, qint64> sources;
};
