#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

#include "history/historydatabase.h"
#include "history/historyreading.h"
#include "common/coreexport.h"

class QTimer;

// Writes the history on a thread of its own, so that the file (a slow disk,
// a checkpoint, the daily pruning) never holds up the window. It keeps the
// file writable through what passes: a damaged file is set aside and a new
// one started, as is one removed meanwhile; another program's lock or a full
// disk is waited out with growing waits, the readings kept meanwhile (beyond
// maxQueued the oldest go first). Only a file or folder that cannot be
// written at all, or a file of a later version, turns it off for the run.
//
// Threads: made and moved by the store, then reached only through queued
// calls of its slots; it hands out values, never pointers.
class TARNWICK_CORE_EXPORT HistoryWriter : public QObject
{
    Q_OBJECT

public:
    // What the user is told of, once a fault.
    enum class Problem {
        SetAside,  // detail: where the damaged file went
        Removed,   // the file was removed while the client ran
        Replaced,  // another file took its place
        Locked,    // another program has held it for lockToldAfterMs
        Unwritable // detail: why (a full disk, an I/O error)
    };
    Q_ENUM(Problem)

    // Readings kept while the file cannot take them: hours of a station that
    // writes every second, weeks of a web interface.
    static constexpr int maxQueued = 50000;
    // A lock is told of once it has lasted this long; until then it may be
    // another program's passing work (a backup, a look with sqlite3).
    static constexpr qint64 lockToldAfterMs = 60 * 1000;

    explicit HistoryWriter(const QString &path);
    ~HistoryWriter() override;

public slots:
    // Opens the file (at once, or once what is in the way has passed).
    void open();
    void store(const QString &source, const HistoryReading &reading);
    void prune();
    // Writes what waits, trying for withinMs at most, then closes the file
    // and ends the thread.
    void stop(int withinMs);

signals:
    // The file is open: the first one, or one that took the place of a file
    // set aside or removed. Readers open it (again).
    void opened();
    // commit: the number of the write that stored it (HistoryDatabase::store()).
    void stored(const QString &source, const HistoryReading &reading, qint64 commit);
    void problem(HistoryWriter::Problem problem, const QString &detail);
    // Nothing more is written this run.
    void failed(const QString &problem);

private:
    enum class Step { Done, Again, Wait, Off };

    // Writes what waits, opening the file first where needed, and waits out
    // or mends what is in the way.
    void flush();
    Step write();
    Step openFile();
    // The step after a failure of the file.
    Step handle(HistoryDatabase::Fault fault, const QString &problem);
    bool setAside(const QString &why);
    void waitAndRetry();
    void fail(const QString &problem);

    const QString path;
    std::unique_ptr<HistoryDatabase> database;
    // The open file's identity (device and inode), to notice another at its
    // place; and its log's and index's, which are never left to another file.
    QString openIdentity;
    QStringList companionIdentities;
    QList<HistoryDatabase::Entry> queue;
    qint64 dropped = 0;
    QTimer *pruneTimer = nullptr;
    QTimer *retryTimer = nullptr;
    int retryMs = 0;
    // Since when the file could not be written, the last fault, and whether
    // the user was told.
    QElapsedTimer faultSince;
    HistoryDatabase::Fault fault = HistoryDatabase::Fault::None;
    QString faultText;
    bool faultTold = false;
    bool off = false;
};
