#pragma once

#include <QCoreApplication>
#include <QStringList>

class QCommandLineParser;

// `--export-history FILE [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--station NAME]`:
// a station's history (the first's by default) written as CSV, without a
// window or a display, and while a client runs (it only reads the file).
// FILE "-" is standard output.
class HistoryExportCommand
{
    Q_DECLARE_TR_FUNCTIONS(HistoryExportCommand)

public:
    // Adds the command's options to the client's.
    static void describe(QCommandLineParser &parser);
    // Whether the parsed options ask for an export.
    static bool asked(const QCommandLineParser &parser);
    // Runs it with a core application object in place: 0 where the file was
    // written; 1, with a message on standard error, for a bad date, a
    // history that cannot be read or a file that cannot be written.
    static int run(const QCommandLineParser &parser);
};
