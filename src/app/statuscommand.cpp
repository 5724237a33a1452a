#include "statuscommand.h"

#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QTimer>

#include <cstdio>
#include <optional>

#include "app/singleinstance.h"
#include "app/stationbyname.h"
#include "datasource/databasesources.h"
#include "history/historystore.h"
#include "settings/settings.h"
#include "station/station.h"
#include "status/statusformat.h"
#include "status/statusrequest.h"

namespace {
const QString printOption = QStringLiteral("print");
const QString jsonOption = QStringLiteral("json");
const QString waybarOption = QStringLiteral("waybar");
const QString followOption = QStringLiteral("follow");
const QString stationOption = QStringLiteral("station");

enum Status { Printed = 0, NoReading = 1, BadArguments = 2 };

int say(const QString &message, int status)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return status;
}

// Bars and JSON readers take UTF-8, whatever the terminal's language.
void print(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The running client's answers, line by line, until the one asked for (or,
// following, until it quits).
int askRunning(QLocalSocket &socket, const StatusRequest &request)
{
    socket.write(request.line());
    socket.waitForBytesWritten(1000);
    bool printed = false;
    const QDeadlineTimer firstAnswer(StatusCommand::readingWithinMs);
    for (;;) {
        if (socket.canReadLine()) {
            const std::optional<StatusReply> reply = StatusReply::from(socket.readLine());
            if (!reply)
                return say(StatusCommand::tr("The running tarnwick-desktop answered what this "
                                             "one does not understand."),
                           NoReading);
            switch (reply->kind) {
            case StatusReply::Kind::Print:
                print(reply->text);
                printed = true;
                if (!request.follow)
                    return Printed;
                continue;
            case StatusReply::Kind::None:
                return say(reply->text, NoReading);
            case StatusReply::Kind::Refused:
                return say(reply->text, BadArguments);
            }
        }
        if (socket.state() != QLocalSocket::ConnectedState)
            break;
        if (!printed && firstAnswer.hasExpired())
            return say(StatusCommand::tr("tarnwick-desktop is running, but does not answer."),
                       NoReading);
        socket.waitForReadyRead(printed ? -1 : int(firstAnswer.remainingTime()));
    }
    return printed ? Printed
                   : say(StatusCommand::tr("tarnwick-desktop quit before it answered."), NoReading);
}

// Without a running client: the station's source read here, by a station
// that keeps nothing (no history written, no alert state), once or, with
// --follow, until ended.
int readItself(const StationSettings &settings, const StatusRequest &request,
               const std::optional<StatusFormat> &format)
{
    Settings &store = Settings::getInstance();
    // Not opened: the history answers the day's extremes and the tendency
    // from its file, read only, and takes nothing in.
    HistoryStore history(HistoryStore::fileIn(store.historyFolder()));
    Station station(settings, history);
    station.setOnlooker(true);
    if (store.everyStation().size() > 1)
        station.setShownName(settings.name());
    int status = NoReading;
    StatusLines lines(request, format);
    QObject::connect(&station, &Station::statusChanged, [&] {
        const StationStatus now = station.status();
        if (request.follow) {
            if (const std::optional<QString> line = lines.next(now))
                print(*line);
            return;
        }
        if (now.readings > 0 && now.reading) {
            print(StatusRequest::render(request.mode, format, now));
            status = Printed;
            QCoreApplication::quit();
        } else if (!now.error.isNull()) {
            say(now.error, NoReading);
            QCoreApplication::quit();
        }
    });
    QTimer noReading;
    if (!request.follow) {
        noReading.setSingleShot(true);
        QObject::connect(&noReading, &QTimer::timeout, [] {
            say(StatusCommand::tr("No reading came from the station within %n second(s).",
                                  nullptr, StatusCommand::readingWithinMs / 1000),
                NoReading);
            QCoreApplication::quit();
        });
        noReading.start(StatusCommand::readingWithinMs);
    } else if (const std::optional<QString> line = lines.next(station.status())) {
        print(*line);
    }
    station.connectDataSource();
    QCoreApplication::exec();
    return status;
}
} // namespace

void StatusCommand::describe(QCommandLineParser &parser)
{
    parser.addOption({printOption,
                      tr("Print the station's current reading and end: the tool tip's lines, "
                         "or FORMAT with placeholders such as {temperature} and {compass}.")});
    parser.addOption({jsonOption, tr("Print the current reading as one JSON object.")});
    parser.addOption({waybarOption,
                      tr("Print the current reading as JSON for a waybar custom module (text "
                         "from FORMAT or the temperature).")});
    parser.addOption({followOption,
                      tr("With --print FORMAT, --json or --waybar: a line at once, then one for "
                         "every new reading and every change, until the client quits.")});
    parser.addPositionalArgument(QStringLiteral("FORMAT"),
                                 tr("With --print or --waybar: the text to print, with "
                                    "placeholders in braces."),
                                 QStringLiteral("[FORMAT]"));
}

bool StatusCommand::asked(const QCommandLineParser &parser)
{
    return parser.isSet(printOption) || parser.isSet(jsonOption) || parser.isSet(waybarOption)
           || parser.isSet(followOption);
}

int StatusCommand::run(const QCommandLineParser &parser)
{
    // A bar keeps what a command writes to standard error: the client's
    // diagnostics only where QT_LOGGING_RULES asks for them.
    QLoggingCategory::setFilterRules(QStringLiteral("tarnwick.*.debug=false"));
    StatusRequest request;
    if (parser.isSet(jsonOption) && parser.isSet(waybarOption))
        return say(tr("--json and --waybar cannot go together."), BadArguments);
    request.mode = parser.isSet(jsonOption)     ? StatusRequest::Mode::Json
                   : parser.isSet(waybarOption) ? StatusRequest::Mode::Waybar
                                                : StatusRequest::Mode::Text;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        return say(tr("One FORMAT at most, in quotes; given: %1")
                       .arg(positional.join(QStringLiteral(" "))),
                   BadArguments);
    if (!positional.isEmpty()) {
        if (request.mode == StatusRequest::Mode::Json)
            return say(tr("--json takes no FORMAT."), BadArguments);
        request.format = positional.front();
    }
    request.follow = parser.isSet(followOption);
    if (request.follow && request.mode == StatusRequest::Mode::Text && !request.format)
        return say(tr("--follow goes with --print FORMAT, --json or --waybar."), BadArguments);
    std::optional<StatusFormat> format;
    QString problem;
    if (request.format && !(format = StatusFormat::parse(*request.format, &problem)))
        return say(problem, BadArguments);
    request.station = parser.value(stationOption);
    const std::optional<StationSettings> station = StationByName::find(request.station, &problem);
    if (!station)
        return say(problem, BadArguments);

    int status = NoReading;
    {
        const SingleInstance instance(Settings::getInstance().fileName());
        if (const std::unique_ptr<QLocalSocket> socket = instance.connectToRunning())
            status = askRunning(*socket, request);
        else
            status = readItself(*station, request, format);
    }
    // A database worker stuck in a call to a server that does not answer
    // must not hold the command up.
    if (!DatabaseSources::finishWorkers(QDeadlineTimer(500))) {
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(status);
    }
    return status;
}
