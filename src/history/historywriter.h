#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "history/historyreading.h"

class HistoryDatabase;
class QTimer;

// Writes the history on a thread of its own, so that the file (a slow disk,
// a checkpoint, the daily pruning) never holds up the window. It opens the
// file, sets a damaged one aside and starts anew, stores each reading it is
// given and prunes once a day; on the first failure it stops for the run.
//
// Threads: made and moved by the store, then reached only through queued
// calls of its slots; it hands out values, never pointers.
class HistoryWriter : public QObject
{
    Q_OBJECT

public:
    explicit HistoryWriter(const QString &path);
    ~HistoryWriter() override;

public slots:
    void open();
    void store(const QString &source, const HistoryReading &reading);
    void prune();
    void stop();

signals:
    // Opened: setAside names where a damaged file went, if one did.
    void opened(const QString &setAside);
    void stored(const QString &source, const HistoryReading &reading);
    // Nothing more is written this run.
    void failed(const QString &problem);

private:
    void fail(const QString &problem);

    const QString path;
    std::unique_ptr<HistoryDatabase> database;
    QTimer *pruneTimer = nullptr;
    bool working = false;
};
