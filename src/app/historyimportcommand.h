#pragma once

#include <QCoreApplication>

class QCommandLineParser;

// `--import-history FILE [--station NAME]`: CSV as the export writes it
// brought into a station's history (the first's by default), without a
// window or a display, and while a client runs (whose next read shows it).
class HistoryImportCommand
{
    Q_DECLARE_TR_FUNCTIONS(HistoryImportCommand)

public:
    // Adds the command's option to the client's.
    static void describe(QCommandLineParser &parser);
    // Whether the parsed options ask for an import.
    static bool asked(const QCommandLineParser &parser);
    // Runs it with a core application object in place: 0 where every line
    // went in (or was held already); 1, with the bad lines and what was
    // imported, where a line was bad or nothing could be imported.
    static int run(const QCommandLineParser &parser);
};
