#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <functional>

#include "history/historydatabase.h"

class QIODevice;

// The history as a spreadsheet reads it: CSV (RFC 4180), a header row naming
// each column with its unit, the time in ISO 8601 with its offset from UTC,
// every value in the station's units (°C, %, hPa, m/s, degrees), a missing
// value empty. Raw readings stand as they were taken; an older hour as its
// summary: its means, its highest gust, and how many readings it holds.
class HistoryExport
{
    Q_DECLARE_TR_FUNCTIONS(HistoryExport)

public:
    // Rows as an export takes them: handed to take one at a time, in time
    // order, until it returns false; false where they could not be read.
    using Rows = std::function<bool(const std::function<bool(const HistoryDatabase::Row &)> &take)>;
    // What an export is asked and told as it goes: whether to stop (a pipe
    // that blocks is asked too), and how many rows it has written.
    struct Watch
    {
        std::function<bool()> stopped;
        std::function<void(qint64 rows)> progressed;
    };

    static Rows listed(const QList<HistoryDatabase::Row> &rows);
    // A source's rows between from and to (both included), read as they are
    // written.
    static Rows of(const HistoryDatabase &file, const QString &source, qint64 from, qint64 to);

    // The columns, as the header row names them.
    static QStringList columns();
    // One row as the file holds it, without its line end.
    static QString line(const HistoryDatabase::Row &row);
    // Writes the header and the rows; false with problem where the device
    // would not take them, the rows could not be read or it was stopped.
    static bool write(QIODevice &device, const Rows &rows, QString *problem,
                      const Watch &watch = {});
    static bool write(QIODevice &device, const QList<HistoryDatabase::Row> &rows, QString *problem)
    {
        return write(device, listed(rows), problem);
    }
    // Writes them to the file at target: a regular file whole or not at all
    // (nothing where it stops), a pipe or a device as it is, and never the
    // history file at history (or its log) in place of the history. A pipe
    // nobody reads is refused.
    static bool save(const QString &target, const QString &history, const Rows &rows,
                     QString *problem, const Watch &watch = {});
};
