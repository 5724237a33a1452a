#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

#include "history/historydatabase.h"
#include "history/historyreading.h"

class HistoryWriter;
class QThread;

// The readings history of the client: every reading shown, kept in a local
// SQLite file, per source and reading time. Writes go to a writer on a thread
// of its own; the window's questions (today's extremes, the values hours ago,
// the readings of a chart) are answered here, on the GUI thread, from a
// connection of its own. A file that cannot be used turns the history off
// for the run, with one word through problem(); the readings show regardless.
class HistoryStore : public QObject
{
    Q_OBJECT

public:
    // The file's name, in folder.
    static QString fileIn(const QString &folder);

    explicit HistoryStore(const QString &path, QObject *parent = nullptr);
    // Waits a moment for the writer to finish what it has.
    ~HistoryStore() override;

    // Opens the file (on the writer's thread); opened() or problem() follows.
    void open();
    bool isOpen() const { return reader != nullptr; }
    QString path() const { return filePath; }

    // Kept in the history, unless it is off.
    void record(const QString &source, const HistoryReading &reading);

    // From the readings stored; nothing while the history is off.
    QList<HistoryReading> readings(const QString &source, qint64 from, qint64 to) const;
    std::optional<HistoryDatabase::Point> extreme(const QString &source, const char *column,
                                                  qint64 from, qint64 to, bool highest) const;
    std::optional<HistoryDatabase::Point> nearest(const QString &source, const char *column,
                                                  qint64 time, qint64 within) const;

signals:
    void opened();
    // The history is off for this run: why, for the user.
    void problem(const QString &message);
    // A reading is in the file now.
    void stored(const QString &source, const HistoryReading &reading);

private:
    void writerOpened(const QString &setAside);
    void writerFailed(const QString &problem);

    const QString filePath;
    QThread *writerThread = nullptr;
    HistoryWriter *writer = nullptr;
    std::unique_ptr<HistoryDatabase> reader;
    bool off = false;
};
