/*
 * Brings a CSV file into one station's history and reports how it went. run() settles the
 * arguments and the station, leaves the reading and storing to HistoryImport::fromFile(), and
 * prints from the outcome it returns. The --station option it reads is registered by
 * HistoryExportCommand::describe(), so both commands have to describe themselves to the same
 * parser.
 */
#include "historyimportcommand.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>
#include <functional>
#include <optional>

#include "station/stationbyname.h"
#include "common/clock.h"
#include "history/historystore.h"
#include "historyimport/historyimport.h"
#include "settings/settings.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {
const QString importOption = QStringLiteral("import-history");

void say(FILE *stream, const QString &message)
{
    std::fprintf(stream, "%s\n", qUtf8Printable(message));
}

int fail(const QString &message)
{
    say(stderr, message);
    return 1;
}

// Arguments the import cannot take: 2, as every command of the client says it.
int refuse(const QString &message)
{
    say(stderr, message);
    return 2;
}
} // namespace

void HistoryImportCommand::describe(QCommandLineParser &parser)
{
    parser.addOption({importOption,
                      tr("Bring the readings of <file>, CSV as --export-history writes it, into "
                         "the station's history and end."),
                      tr("file")});
}

bool HistoryImportCommand::asked(const QCommandLineParser &parser)
{
    return parser.isSet(importOption);
}

int HistoryImportCommand::run(const QCommandLineParser &parser)
{
    // main asks for an import before an export, so a command line with both arrives here and is
    // refused, not half obeyed.
    for (const char *exportOnly : {"export-history", "from", "to"})
        if (parser.isSet(QLatin1String(exportOnly)))
            return refuse(tr("--import-history goes without --%1.").arg(QLatin1String(exportOnly)));
    const QString file = parser.value(importOption);
    if (file.isEmpty())
        return refuse(tr("--import-history needs the name of a CSV file."));
    QString problem;
    const std::optional<StationSettings> station
        = StationByName::find(parser.value(QStringLiteral("station")), &problem);
    if (!station)
        return refuse(problem);

    // How far it has come, where someone watches the terminal.
    std::function<void(qint64)> progress;
#ifndef _WIN32
    const qint64 size = QFileInfo(file).size();
    // Without a size there is nothing to take a percentage of, and the division below would be by
    // 0; progress then stays empty.
    if (::isatty(STDERR_FILENO) && size > 0)
        progress = [size](qint64 read) {
            // 512 of 2048 bytes shows 25%, written over the figure before it.
            std::fprintf(stderr, "\r%s",
                         qUtf8Printable(tr("Importing… %1%").arg(read * 100 / size)));
            std::fflush(stderr);
        };
#endif
    const HistoryImport::Outcome outcome = HistoryImport::fromFile(
        file, HistoryStore::fileIn(Settings::getInstance().historyFolder()),
        station->readingsSource(), Clock::wall().toSecsSinceEpoch(), nullptr, progress);
    // Wiped before anything else is printed, or the first message would start behind the last
    // percentage.
    if (progress)
        std::fprintf(stderr, "\r\033[K");
    // Printed before the outcome is judged, so the bad lines are named even where nothing was
    // imported.
    for (const QString &line : HistoryImport::badLineTexts(outcome))
        say(stderr, line);
    if (!outcome.imported)
        return fail(tr("%1 could not be imported: %2.")
                        .arg(file == QLatin1String("-") ? tr("Standard input") : file,
                             outcome.problem));
    // The summary alone goes to standard output; complaints and progress stay on standard error,
    // so a script can keep them apart.
    for (const QString &line : HistoryImport::summary(outcome))
        say(stdout, line);
    // Bad lines give 1 even after an import that went through and printed its summary.
    return outcome.badCount > 0 ? 1 : 0;
}
