#pragma once

#include <QCoreApplication>

class QCommandLineParser;

// `--print [FORMAT]`, `--json`, `--waybar [FORMAT]`, each with `--follow`
// and `--station NAME`: a station's current reading for bars and scripts.
// A running client is asked through its single-instance socket (no second
// connection to the station, no display); without one the source is read
// once here. Standard output holds only the answer, in UTF-8; errors go to
// standard error.
class StatusCommand
{
    Q_DECLARE_TR_FUNCTIONS(StatusCommand)

public:
    // How long a command waits for a reading of its own, or for the running
    // client's first answer.
    static constexpr int readingWithinMs = 15000;

    static void describe(QCommandLineParser &parser);
    static bool asked(const QCommandLineParser &parser);
    // Whether arguments name one of the command's options, parsed or not.
    static bool named(const QStringList &arguments);
    // With a core application object in place: 0 where a reading was
    // printed, 1 where there is none, 2 for bad arguments.
    static int run(const QCommandLineParser &parser);
};
