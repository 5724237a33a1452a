/*
 * Turns command-line options into a span of seconds, a station and a target, and writes the
 * matching readings as CSV. describe() has to run on a parser before it parses, asked() then tells
 * main whether an export is meant, and run() carries it out. run() checks the dates and the
 * station before it opens the history, so arguments it refuses leave no output behind.
 */
#include "historyexportcommand.h"

#include <QDir>
#include <QCommandLineParser>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>

#include "station/stationbyname.h"
#include "history/historydatabase.h"
#include "history/historyexport.h"
#include "history/historystore.h"
#include "settings/settings.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {
// historyimportcommand.cpp spells these four names out again, so a change here has to be made
// there too.
const QString exportOption = QStringLiteral("export-history");
const QString fromOption = QStringLiteral("from");
const QString toOption = QStringLiteral("to");
const QString stationOption = QStringLiteral("station");

int fail(const QString &message)
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(message));
    return 1;
}

// Arguments the export cannot take: 2, as every command of the client says it.
int refuse(const QString &message)
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(message));
    return 2;
}

// A date as the options take it, YYYY-MM-DD and nothing else.
std::optional<QDate> dateOf(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    // The shape alone lets 2024-02-30 through; it is no day of the calendar, so the date comes out
    // invalid and is turned down here.
    const QDate date = QDate::fromString(text, Qt::ISODate);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}
} // namespace

void HistoryExportCommand::describe(QCommandLineParser &parser)
{
    parser.addOption({exportOption,
                      tr("Write the station's history as CSV to <file> (\"-\" for standard "
                         "output) and end."),
                      tr("file")});
    parser.addOption(
        {fromOption, tr("With --export-history: from this day on."), tr("YYYY-MM-DD")});
    parser.addOption(
        {toOption, tr("With --export-history: up to this day, included."), tr("YYYY-MM-DD")});
    // Registered once for all the commands that read it, as a parser does not take a second option
    // of the same name.
    parser.addOption({stationOption,
                      tr("With --export-history, --import-history, --print, --json or "
                         "--waybar: the station of this name (the first by default)."),
                      tr("name")});
}

// --from, --to or --station alone count as well, so that run() can refuse them with a message
// instead of the client starting as if they were not there. With --import-history, --station
// belongs to the import.
bool HistoryExportCommand::asked(const QCommandLineParser &parser)
{
    return parser.isSet(exportOption) || parser.isSet(fromOption) || parser.isSet(toOption)
           || (parser.isSet(stationOption) && !parser.isSet(QStringLiteral("import-history")));
}

int HistoryExportCommand::run(const QCommandLineParser &parser)
{
    if (!parser.isSet(exportOption))
        return refuse(tr("--from, --to and --station go with --export-history."));
    const QString target = parser.value(exportOption);
    if (target.isEmpty())
        return refuse(tr("--export-history needs a file name, or \"-\" for standard output."));

    // The days in local time, both whole: from the start of the first to the
    // end of the last. Without a bound, everything on that side: readings
    // before 1970, and ahead of this clock (a station's clock that runs fast).
    qint64 from = std::numeric_limits<qint64>::min();
    qint64 to = std::numeric_limits<qint64>::max();
    for (const QString &option : {fromOption, toOption}) {
        if (!parser.isSet(option))
            continue;
        const std::optional<QDate> date = dateOf(parser.value(option));
        if (!date)
            return refuse(tr("--%1 takes a date as YYYY-MM-DD, not \"%2\".")
                            .arg(option, parser.value(option)));
        // --to 2024-03-10 gives 23:59:59 of that day: the start of the 11th less one second. Going
        // by the next day's start, not by adding 86400 seconds, stays right on days when the
        // clocks change.
        if (option == fromOption)
            from = date->startOfDay().toSecsSinceEpoch();
        else
            to = date->addDays(1).startOfDay().toSecsSinceEpoch() - 1;
    }
    // The same day for both passes, as midnight is before 23:59:59.
    if (from > to)
        return refuse(tr("--from is later than --to."));

    QString problem;
    const std::optional<StationSettings> station
        = StationByName::find(parser.value(stationOption), &problem);
    if (!station)
        return refuse(problem);
    Settings &settings = Settings::getInstance();
    const QString path = HistoryStore::fileIn(settings.historyFolder());
    // Looked for first, so that a history not yet recorded gets a message of its own and not the
    // one for an unreadable file.
    if (!QFileInfo(path).isFile())
        return fail(tr("There is no history at %1: tarnwick records it while it runs.")
                        .arg(QDir::toNativeSeparators(path)));
    HistoryDatabase file(QStringLiteral("history-export"));
    const std::optional<qint64> total
        = file.open(path, false, &problem) == HistoryDatabase::Opened::Ok
              ? file.rowCount(station->readingsSource(), from, to)
              : std::nullopt;
    // Tests whether there is a count, not its value: a span with 0 readings is no failure and goes
    // on to be written.
    if (!total)
        return fail(tr("The history at %1 cannot be read: %2")
                        .arg(QDir::toNativeSeparators(path),
                             problem.isEmpty() ? tr("another program holds it") : problem));
    const HistoryExport::Rows rows = HistoryExport::of(file, station->readingsSource(), from, to);

    // How far it has come, where someone watches the terminal (and the
    // rows do not go there themselves).
    HistoryExport::Watch watch;
#ifndef _WIN32
    // With the rows going to a file or pipe, "-" still shows progress. The count must be above 0,
    // since the percentage divides by it.
    if (::isatty(STDERR_FILENO) && !(target == QLatin1String("-") && ::isatty(STDOUT_FILENO))
        && *total > 0)
        watch.progressed = [total = *total](qint64 written) {
            // Multiplied before dividing, as these are whole numbers: 50 of 200 gives 25, where 50
            // / 200 would give 0. The \r makes each figure overwrite the last.
            std::fprintf(stderr, "\r%s",
                         qUtf8Printable(tr("Exporting… %1%").arg(written * 100 / total)));
            std::fflush(stderr);
        };
#endif
    // Runs at whichever return below is taken, so no percentage is left in front of the shell's
    // prompt. It refers to watch and so has to be declared after it.
    const auto progressEnds = qScopeGuard([&watch] {
        if (watch.progressed)
            std::fprintf(stderr, "\r\033[K");
    });
    if (target == QLatin1String("-")) {
        QFile out;
        // The flush counts as part of the writing: rows still in the buffer may fail only there,
        // on a full disk for instance.
        if (!out.open(stdout, QIODevice::WriteOnly)
            || !HistoryExport::write(out, rows, &problem, watch) || !out.flush())
            return fail(tr("The history could not be written to standard output: %1")
                            .arg(problem.isEmpty() ? out.errorString() : problem));
        return 0;
    }
    if (!HistoryExport::save(target, path, rows, &problem, watch))
        return fail(tr("%1 cannot be written: %2").arg(target, problem));
    return 0;
}
