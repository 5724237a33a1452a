#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <atomic>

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
    // The columns, as the header row names them.
    static QStringList columns();
    // One row as the file holds it, without its line end.
    static QString line(const HistoryDatabase::Row &row);
    // Writes the header and the rows; false with problem where the device
    // would not take them.
    static bool write(QIODevice &device, const QList<HistoryDatabase::Row> &rows, QString *problem);
    // Writes them to the file at target: a regular file whole or not at all,
    // a pipe or a device as it is, and never the history file at history
    // (or its log) in place of the history. A pipe nobody reads is refused;
    // writing to one stops, with a problem, once stop (where given) is set.
    static bool save(const QString &target, const QString &history,
                     const QList<HistoryDatabase::Row> &rows, QString *problem,
                     const std::atomic<bool> *stop = nullptr);
};
