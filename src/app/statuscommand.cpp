#include "statuscommand.h"

#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "app/singleinstance.h"
#include "station/stationbyname.h"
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
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    return status;
}

// Bars and JSON readers take UTF-8, whatever the terminal's language. False
// where it could not be written (a full disk, a reader gone: SIGPIPE is
// ignored once there is a local socket), which ends the command.
bool print(const QString &line)
{
    const QByteArray text = line.toUtf8() + '\n';
    return std::fwrite(text.constData(), 1, size_t(text.size()), stdout) == size_t(text.size())
           && std::fflush(stdout) == 0;
}

int unprinted()
{
    const int error = errno;
    return say(QStringLiteral("stdout: %1").arg(QString::fromLocal8Bit(std::strerror(error))),
               NoReading);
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
                if (!print(reply->text))
                    return unprinted();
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
    Station station(settings, history, Station::Keeps::Nothing);
    if (store.everyStation().size() > 1)
        station.setShownName(settings.name());
    int status = NoReading;
    // Queued: the source may fail at once, while connecting, before the
    // event loop runs (quit() would do nothing then); said once.
    bool ended = false;
    const auto end = [&](int result) {
        status = result;
        ended = true;
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
    };
    StatusLines lines(request, format);
    QObject::connect(&station, &Station::statusChanged, [&] {
        if (ended)
            return;
        const StationStatus now = station.status();
        if (request.follow) {
            if (const std::optional<QString> line = lines.next(now); line && !print(*line))
                end(unprinted());
            return;
        }
        if (now.readings > 0 && now.reading)
            end(print(StatusRequest::render(request.mode, format, now)) ? Printed : unprinted());
        else if (!now.error.isNull())
            end(say(now.error, NoReading));
    });
    QTimer noReading;
    if (!request.follow) {
        noReading.setSingleShot(true);
        QObject::connect(&noReading, &QTimer::timeout, [&] {
            if (ended)
                return;
            end(say(StatusCommand::tr("No reading came from the station within %n second(s).",
                                      nullptr, StatusCommand::readingWithinMs / 1000),
                    NoReading));
        });
        noReading.start(StatusCommand::readingWithinMs);
    } else if (const std::optional<QString> line = lines.next(station.status());
               line && !print(*line)) {
        return unprinted();
    }
    station.connectDataSource();
    QCoreApplication::exec();
    return status;
}
} // namespace

void StatusCommand::describe(QCommandLineParser &parser)
{
    parser.addOption(
        {printOption, tr("Print the station's current reading and end: the tool tip's lines, "
                         "or FORMAT with placeholders such as {temperature} and {compass}.")});
    parser.addOption({jsonOption, tr("Print the current reading as one JSON object.")});
    parser.addOption(
        {waybarOption, tr("Print the current reading as JSON for a waybar custom module (text "
                          "from FORMAT or the temperature).")});
    parser.addOption(
        {followOption, tr("With --print FORMAT, --json or --waybar: a line at once, then one for "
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

bool StatusCommand::named(const QStringList &arguments)
{
    for (const QString &option : {printOption, jsonOption, waybarOption, followOption}) {
        if (arguments.contains(QStringLiteral("--") + option)
            || arguments.contains(QStringLiteral("-") + option))
            return true;
    }
    return false;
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
        // A question longer than the running client takes is answered here.
        const SingleInstance instance(Settings::getInstance().fileName());
        std::unique_ptr<QLocalSocket> socket;
        QString refused;
        // A folder that is not the user's alone is never used: no running
        // client can be asked there, as where none runs.
        if (const QString problem = instance.problem(); !problem.isEmpty())
            say(problem + u'\n' + tr("The station is read here instead."), NoReading);
        else if (request.line().size() <= SingleInstance::requestLimit)
            socket = instance.connectToRunning(&refused);
        if (!refused.isEmpty())
            status = say(refused, NoReading);
        else
            status = socket ? askRunning(*socket, request) : readItself(*station, request, format);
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
