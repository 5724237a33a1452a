/*
 * Puts each question to a worker object on a second thread and sends the answer back as a signal.
 * An ask function only posts a lambda to the worker's event queue, so questions run one at a time
 * in the order asked, and a long one holds up those behind it. The lambda gets the database
 * through the worker's file(), which opens it on first use, fills a result and emits it from that
 * thread. Just two atomics, stopping and cancelledExport, reach past the queue to an export
 * already running.
 */
#include "historyreader.h"

#include <QThread>

#include <algorithm>
#include <atomic>

// The reader's half on its thread: a connection to the file and the
// questions' answers.
class HistoryReader::Worker : public QObject
{
public:
    explicit Worker(const QString &path)
        : path(path)
    {}

    // Opens the database on the first question after a start or a reopen(), on the thread that
    // will use it. Null where it cannot be opened; nothing is kept then, so the next question
    // tries again. The worker owns what is returned, and a reopen() ends it.
    HistoryDatabase *file()
    {
        if (!database) {
            // Shared by all readers of the process and counted up at each opening, after a
            // reopen() too, so that no connection name comes twice.
            static std::atomic<int> readers{0};
            database = std::make_unique<HistoryDatabase>(
                QStringLiteral("history-long-reader-%1").arg(++readers));
            QString why;
            if (database->open(path, false, &why) != HistoryDatabase::Opened::Ok)
                database.reset();
        }
        return database.get();
    }
    void reopen() { database.reset(); }

    const QString path;
    std::unique_ptr<HistoryDatabase> database;
};

HistoryReader::HistoryReader(const QString &path, QObject *parent)
    : QObject(parent)
{
    // Signals that cross threads are queued, and Qt can only queue arguments whose types are
    // registered; without this the answers would not arrive.
    qRegisterMetaType<ChartData>();
    qRegisterMetaType<HistoryRecords>();
    qRegisterMetaType<WindRose>();
    qRegisterMetaType<QList<ClimateDay>>();
    qRegisterMetaType<ClimateDay>();
    qRegisterMetaType<ClimateMonth::Hours>();
    qRegisterMetaType<HistoryReading>();
    qRegisterMetaType<HistorySummary>();
    thread = new QThread;
    thread->setObjectName(QStringLiteral("tarnwick history reader"));
    worker = new Worker(path);
    // An object with a parent cannot be moved to another thread, so the worker has none and is
    // deleted through finished instead.
    worker->moveToThread(thread);
    // Qt still carries out deferred deletions as a thread finishes, so the worker and its
    // connection go on the thread that used them.
    connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    thread->start();
}

HistoryReader::~HistoryReader()
{
    // An export blocked on a pipe nobody empties gives up within moments.
    stopping = true;
    // Ends the event loop but cannot interrupt a lambda that is running. That is why stopping is
    // set first: the wait below would otherwise last as long as the export.
    thread->quit();
    // A question over a year of hours ends in moments.
    thread->wait();
    delete thread;
}

void HistoryReader::reopen()
{
    // Queued like a question: those asked before it still read the old connection, those asked
    // after it open the file anew.
    QMetaObject::invokeMethod(
        worker, [w = worker] { w->reopen(); }, Qt::QueuedConnection);
}

void HistoryReader::askChart(int question, const QString &source, const ChartData &empty)
{
    // Captured by value, as the caller's arguments may be gone when the lambda runs. Using this
    // there is sound because the destructor waits for the thread before the members go.
    QMetaObject::invokeMethod(
        worker,
        [this, w = worker, question, source, data = empty]() mutable {
            bool answered = false;
            qint64 commits = 0;
            // The empty chart brings its own range, column width and values to ask for. Without a
            // file it goes back as it came, with answered false.
            if (HistoryDatabase *file = w->file())
                data.take(file->stretches(source, data.from(), data.to(), data.columnSeconds(),
                                          &answered, &commits, data.values()));
            emit chartAnswered(question, data, answered, commits);
        },
        Qt::QueuedConnection);
}

void HistoryReader::askRecords(int question, const QString &source, const QDateTime &now,
                               int dayStartHour)
{
    QMetaObject::invokeMethod(
        worker,
        [this, w = worker, question, source, now, dayStartHour] {
            HistoryRecords records;
            bool answered = false;
            if (HistoryDatabase *file = w->file())
                records = HistoryRecords::of(*file, source, now, dayStartHour, &answered);
            emit recordsAnswered(question, records, answered);
        },
        Qt::QueuedConnection);
}

void HistoryReader::askClimate(int question, const QString &source, int year, int month,
                               int dayStartHour)
{
    // Year and month travel with the question and back, so that the receiver can tell which month
    // the hours belong to.
    QMetaObject::invokeMethod(
        worker,
        [this, w = worker, question, source, year, month, dayStartHour] {
            ClimateMonth::Hours hours;
            qint64 commits = 0;
            bool answered = false;
            if (HistoryDatabase *file = w->file())
                hours = ClimateMonth::hoursOf(*file, source, year, month, dayStartHour, &answered,
                                              &commits);
            emit climateAnswered(question, year, month, hours, commits, answered);
        },
        Qt::QueuedConnection);
}

void HistoryReader::askWindRose(int question, const QString &source, qint64 from, qint64 to,
                                const QList<double> &classLimits)
{
    QMetaObject::invokeMethod(
        worker,
        [this, w = worker, question, source, from, to, classLimits] {
            WindRose rose;
            bool answered = false;
            // The tallies are made with the rose's own calm limit and then added up; without a
            // file the rose stays empty and answered false.
            if (HistoryDatabase *file = w->file())
                for (const HistoryDatabase::WindTally &tally : file->windTallies(
                         source, from, to, classLimits, WindRose::calmBelow, &answered))
                    rose.add(tally);
            emit windRoseAnswered(question, rose, answered);
        },
        Qt::QueuedConnection);
}

void HistoryReader::askFirstTime(int question, const QString &source)
{
    QMetaObject::invokeMethod(
        worker,
        [this, w = worker, question, source] {
            std::optional<qint64> first;
            if (HistoryDatabase *file = w->file())
                first = file->firstTime(source);
            // Time 0 is also a real moment, the epoch itself, so only found tells a missing
            // reading from one taken then.
            emit firstTimeAnswered(question, first.has_value(), first.value_or(0));
        },
        Qt::QueuedConnection);
}

void HistoryReader::askSummary(int question, const QString &source,
                               const std::optional<HistoryReading> &latest, const QDateTime &now,
                               int dayStartHour)
{
    QMetaObject::invokeMethod(
        worker,
        [this, w = worker, question, source, latest, now, dayStartHour] {
            std::optional<HistoryReading> of = latest;
            HistorySummary summary;
            if (HistoryDatabase *file = w->file()) {
                const qint64 at = now.toSecsSinceEpoch();
                // At 12:00:00 a latest of 11:00:00 is still used; one of 10:59:59 gives way to the
                // last stored reading from 11:00:00 to 12:00:00. This relies on readings()
                // returning them in time order.
                if (!of || of->time < at - 3600) {
                    const QList<HistoryReading> recent = file->readings(source, at - 3600, at);
                    // Cleared before the list is looked at, so that an outdated latest does not
                    // stand in where the hour holds no reading.
                    of.reset();
                    if (!recent.isEmpty())
                        of = recent.constLast();
                }
                if (of)
                    summary = HistorySummary::of(*file, source, *of, now, dayStartHour);
            }
            emit summaryAnswered(question, of.has_value(), of.value_or(HistoryReading()), summary);
        },
        Qt::QueuedConnection);
}

void HistoryReader::askSummaryOf(int question, const QString &source,
                                 const HistoryReading &reading, const QDateTime &now,
                                 int dayStartHour)
{
    QMetaObject::invokeMethod(
        worker,
        [this, w = worker, question, source, reading, now, dayStartHour] {
            // Where the file cannot answer, no extremes and no tendency: the
            // reading alone would make them up.
            HistorySummary summary;
            if (HistoryDatabase *file = w->file())
                summary = HistorySummary::of(*file, source, reading, now, dayStartHour);
            emit summaryOfAnswered(question, source, reading, summary);
        },
        Qt::QueuedConnection);
}

void HistoryReader::askExport(int question, const QString &source, qint64 from, qint64 to,
                              const QString &path)
{
    QMetaObject::invokeMethod(
        worker,
        [this, w = worker, question, source, from, to, path] {
            QString problem;
            HistoryDatabase *file = w->file();
            // Counted beforehand only to work out the percentage. An unopened file and a failed
            // count both end as nullopt, and nothing is written then.
            const std::optional<qint64> total
                = file ? file->rowCount(source, from, to) : std::nullopt;
            if (!total) {
                problem = tr("the history cannot be read");
            } else {
                // Starts below 0 so that 0 percent is told too. It is captured by reference, which
                // holds because save() returns before this block ends.
                int told = -1;
                HistoryExport::Watch watch;
                // Asked on the reader's thread while save() runs. Question numbers have to start
                // above 0 and grow: cancelling 7 stops 5 and 7 but not 8, and an export still
                // waiting in the queue is stopped once it asks.
                watch.stopped = [this, question] {
                    return stopping || cancelledExport >= question;
                };
                watch.progressed = [this, question, &told, total](qint64 rows) {
                    // Whole percents, rounded down: 1999 rows of 2000 give 99. The cap holds where
                    // more rows are written than were counted, and a count of 0 is told as 100
                    // instead of dividing by it.
                    const int percent = *total > 0 ? int(std::min<qint64>(100, rows * 100 / *total))
                                                   : 100;
                    if (percent != told)
                        emit exportProgressed(question, told = percent);
                };
                HistoryExport::save(path, w->path, HistoryExport::of(*file, source, from, to),
                                    &problem, watch);
            }
            emit exportAnswered(question, problem);
        },
        Qt::QueuedConnection);
}

void HistoryReader::cancelExport(int question)
{
    // Runs on the caller's thread, since a queued call would wait behind the very export it is to
    // stop. The number only rises: holding 5, a cancel of 3 changes nothing and one of 7 stores 7.
    // A failed exchange reloads cancelled, so the loop needs no body.
    int cancelled = cancelledExport;
    while (cancelled < question && !cancelledExport.compare_exchange_weak(cancelled, question)) {
    }
}
