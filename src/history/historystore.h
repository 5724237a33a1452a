#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

#include "history/historydatabase.h"
#include "history/historyreader.h"
#include "history/historyreading.h"
#include "history/historysummary.h"
#include "history/historywriter.h"
#include "common/coreexport.h"

class QThread;

// The readings history of the client: every reading shown, kept in a local
// SQLite file, per source and reading time. Writes go to a writer on a thread
// of its own, which keeps the file writable through what passes; the
// window's questions (today's extremes, the values hours ago, the readings
// of a chart) are answered here, on the GUI thread, from a connection of
// its own. Each fault is told once through problem(); only a file or folder
// that cannot be written at all turns the history off for the run. The
// readings show regardless.
class TARNWICK_CORE_EXPORT HistoryStore : public QObject
{
    Q_OBJECT

public:
    // How long the end of the client waits for readings still to be written.
    static constexpr int stopWithinMs = 8000;

    // The file's name, in folder.
    static QString fileIn(const QString &folder);

    explicit HistoryStore(const QString &path, QObject *parent = nullptr);
    // Waits, a bounded time, for the writer to write what it has.
    ~HistoryStore() override;

    // Opens the file (on the writer's thread); opened() or problem() follows.
    void open();
    // Whether questions can be answered (the file is open for reading).
    bool isOpen() const { return reader != nullptr; }
    // Whether the history is off for the run: it has no readings to tell of.
    bool isOff() const { return off; }
    QString path() const { return filePath; }

    // Kept in the history, unless it is off.
    void record(const QString &source, const HistoryReading &reading);
    // Today's extremes and the tendency as of reading (of source, shown at
    // now), from the file and the reading, on a reader's thread: summarised()
    // follows with the number returned. Where the history is off, at once
    // and without the file.
    int summarise(const QString &source, const HistoryReading &reading, const QDateTime &now,
                  int dayStartHour);

    // From the readings stored; nothing while the history cannot answer,
    // and then ok, where given, is false.
    QList<HistoryReading> readings(const QString &source, qint64 from, qint64 to,
                                   bool *ok = nullptr) const;
    std::optional<HistoryDatabase::Point> extreme(const QString &source, const char *column,
                                                  qint64 from, qint64 to, bool highest,
                                                  bool *ok = nullptr) const;
    std::optional<HistoryDatabase::Point> nearest(const QString &source, const char *column,
                                                  qint64 time, qint64 within,
                                                  bool *ok = nullptr) const;

signals:
    void opened();
    // Something of the history the user should know: why, for the user.
    void problem(const QString &message);
    // The summary asked for with question, of source's reading: for the
    // station that asked, and for any window that shows the source.
    void summarised(int question, const QString &source, const HistoryReading &reading,
                    const HistorySummary &summary);
    // A reading is in the file now, stored by the write numbered commit.
    void stored(const QString &source, const HistoryReading &reading, qint64 commit);

private:
    void writerOpened();
    void writerProblem(HistoryWriter::Problem problem, const QString &detail);
    void writerFailed(const QString &problem);

    const QString filePath;
    QThread *writerThread = nullptr;
    HistoryWriter *writer = nullptr;
    std::unique_ptr<HistoryDatabase> reader;
    // Answers summarise() off the GUI thread.
    HistoryReader summaries;
    int summaryQuestion = 0;
    bool off = false;
};
