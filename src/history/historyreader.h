#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

#include "history/chartdata.h"
#include "history/climatemonth.h"
#include "history/historydatabase.h"
#include "history/historyexport.h"
#include "history/historyrecords.h"
#include "history/historysummary.h"
#include "history/windrose.h"
#include "common/coreexport.h"

class QThread;

// Answers the History window's long questions (a range of a year, the
// records, a month's climate) on a thread of its own, from a connection of
// its own, so that the window keeps drawing what it has meanwhile. Each
// question carries a number; its answer comes back with it, as values.
//
// Threads: asked through the public functions (queued), answers through
// signals; the worker object lives on the reader's thread alone.
class TARNWICK_CORE_EXPORT HistoryReader : public QObject
{
    Q_OBJECT

public:
    explicit HistoryReader(const QString &path, QObject *parent = nullptr);
    // Waits for the question under way, if any.
    ~HistoryReader() override;

    // The file to read (again, after a new one was started).
    void reopen();

    void askChart(int question, const QString &source, const ChartData &empty);
    void askRecords(int question, const QString &source, const QDateTime &now, int dayStartHour);
    void askClimate(int question, const QString &source, int year, int month, int dayStartHour);
    void askWindRose(int question, const QString &source, qint64 from, qint64 to,
                     const QList<double> &classLimits);
    void askFirstTime(int question, const QString &source);
    // Today's extremes and the tendency as of latest, or, where there is
    // none or it is more than an hour old, of the last reading of the hour.
    void askSummary(int question, const QString &source,
                    const std::optional<HistoryReading> &latest, const QDateTime &now,
                    int dayStartHour);
    // The same as of reading (shown now, stored or not), whatever its age.
    void askSummaryOf(int question, const QString &source, const HistoryReading &reading,
                      const QDateTime &now, int dayStartHour);
    // Writes from and to (both included) to a CSV file at path, as it reads
    // them; its progress is told as it goes.
    void askExport(int question, const QString &source, qint64 from, qint64 to,
                   const QString &path);
    // Stops the export of that question (or an earlier one), if it still
    // writes: a file is then left as it was.
    void cancelExport(int question);

signals:
    // answered: false where the file could not be read; commits: the
    // history's writes the answer holds (HistoryDatabase::store()).
    void chartAnswered(int question, const ChartData &data, bool answered, qint64 commits);
    // answered: false where the file could not be read; what came with it
    // then says nothing of the history.
    void recordsAnswered(int question, const HistoryRecords &records, bool answered);
    // The month's hours, day by day, and the history's writes they hold.
    void climateAnswered(int question, int year, int month, const ClimateMonth::Hours &hours,
                         qint64 commits, bool answered);
    void windRoseAnswered(int question, const WindRose &rose, bool answered);
    // found: false where the source has no readings (or the file could not
    // be read); time, before 1970 too, otherwise.
    void firstTimeAnswered(int question, bool found, qint64 time);
    // found: whether there is a reading of the last hour; latest is it.
    void summaryAnswered(int question, bool found, const HistoryReading &latest,
                         const HistorySummary &summary);
    void summaryOfAnswered(int question, const QString &source, const HistoryReading &reading,
                           const HistorySummary &summary);
    // How much of the export is written, from 0 to 100.
    void exportProgressed(int question, int percent);
    // problem: empty where the file was written.
    void exportAnswered(int question, const QString &problem);

private:
    class Worker;
    QThread *thread = nullptr;
    Worker *worker = nullptr;
    // Set as the reader goes, read by an export on the reader's thread.
    std::atomic<bool> stopping{false};
    // The newest export question cancelled.
    std::atomic<int> cancelledExport{0};
};

Q_DECLARE_METATYPE(ChartData)
Q_DECLARE_METATYPE(HistoryRecords)
Q_DECLARE_METATYPE(WindRose)
Q_DECLARE_METATYPE(ClimateDay)
