#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

#include "history/historydatabase.h"

class QIODevice;

// A station's past brought into its history from CSV as the export writes
// it: the header row names the columns, each with its unit (another unit of
// the same quantity is converted: °F, inHg, mmHg, mbar, km/h, mph, knots);
// the time in ISO 8601 with its offset or, without one, in local time; a
// reading a line, or an hour's means with the readings it holds. Columns may
// come in any order and may be left out, but for the time. A bad line stops
// nothing: it is reported with its number and why, and the good ones go in.
class HistoryImport
{
    Q_DECLARE_TR_FUNCTIONS(HistoryImport)

public:
    // How many bad lines are kept with their reasons; the rest are counted.
    static constexpr int badLinesKept = 100;

    struct BadLine
    {
        qint64 line = 0;
        QString reason;
    };
    struct Outcome
    {
        // Whether the rows went in; where not, problem says why, and
        // nothing of the file is in the history.
        bool imported = false;
        QString problem;
        HistoryDatabase::ImportCount count;
        QList<BadLine> badLines;
        qint64 badCount = 0;
        // Rows whose local time the clocks showed twice: taken at the earlier.
        qint64 ambiguousTimes = 0;
    };

    // Reads the CSV from device into source's readings in history, as of
    // now (seconds), in one transaction. progress, where given, is told how
    // many bytes were read, now and then; stop, where set meanwhile, ends it
    // with nothing stored.
    static Outcome run(QIODevice &device, HistoryDatabase &history, const QString &source,
                       qint64 now, const std::atomic<bool> *stop = nullptr,
                       const std::function<void(qint64)> &progress = {});
    // The same from the file at path ("-": standard input) into the history
    // file at historyPath (made where there is none yet), with a connection
    // of its own.
    static Outcome fromFile(const QString &path, const QString &historyPath, const QString &source,
                            qint64 now, const std::atomic<bool> *stop = nullptr,
                            const std::function<void(qint64)> &progress = {});

    // What was done, for the user: a sentence for each count that is not 0.
    static QStringList summary(const Outcome &outcome);
    // "Line 7: …" for each bad line kept, and how many more there were.
    static QStringList badLineTexts(const Outcome &outcome);
};
Q_DECLARE_METATYPE(HistoryImport::Outcome)
