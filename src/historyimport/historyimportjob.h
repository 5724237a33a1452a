#pragma once

#include <QObject>
#include <QString>

#include <atomic>

#include "historyimport/historyimport.h"
#include "common/coreexport.h"

class QThread;

// An import from a window: the file read and stored on a thread of its own,
// its progress told as it goes, cancelled on request (nothing of it stored
// then), and cancelled and waited for where the job goes first.
//
// Threads: the thread reads only what it was given at the start and the
// stop flag, tells progress through a queued signal, and leaves its outcome
// for finished(), which comes on the job's own thread once it has ended.
class TARNWICK_CORE_EXPORT HistoryImportJob : public QObject
{
    Q_OBJECT

public:
    // file into source's readings in the history file at historyPath.
    HistoryImportJob(const QString &file, const QString &historyPath, const QString &source,
                     QObject *parent = nullptr);
    ~HistoryImportJob() override;

    void start();
    void cancel();
    bool isCancelled() const { return stop; }

signals:
    // How much of the file is read, from 0 to 100.
    void progressed(int percent);
    void finished(const HistoryImport::Outcome &outcome);

private:
    const QString file;
    const QString historyPath;
    const QString source;
    QThread *thread = nullptr;
    std::atomic<bool> stop{false};
    // Written by the thread, read once it has ended.
    HistoryImport::Outcome outcome;
};
