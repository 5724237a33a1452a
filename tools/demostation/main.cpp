// tarnwick-demo-station: a weather station to try the client without one.
// Stops, removing everything it made, on SIGINT or SIGTERM.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <unistd.h>

#include "demostation.h"

namespace {
// The handler writes to [1], and the event loop reads from [0].
int signalPipe[2];

void onSignal(int)
{
    // A signal handler may call only a few functions, write() among them but not Qt's. So it just
    // leaves a byte in the pipe, and the notifier calls quit() from the event loop.
    const char byte = 1;
    [[maybe_unused]] const auto written = write(signalPipe[1], &byte, 1);
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarnwick-demo-station"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A demo weather station for tarnwick-desktop: a throw-away PostgreSQL cluster with a "
        "weather database that gets a new reading every few seconds, and live.json over HTTP."));
    parser.addHelpOption();
    const QCommandLineOption station(QStringLiteral("station"), QStringLiteral("Station code."),
                                     QStringLiteral("code"), QStringLiteral("DEMO"));
    const QCommandLineOption interval(QStringLiteral("interval"),
                                      QStringLiteral("Seconds between readings."),
                                      QStringLiteral("seconds"), QStringLiteral("3"));
    const QCommandLineOption day(QStringLiteral("day-minutes"),
                                 QStringLiteral("Length of the demo's day in minutes."),
                                 QStringLiteral("minutes"), QStringLiteral("6"));
    const QCommandLineOption past(
        QStringLiteral("past-hours"),
        QStringLiteral("Replay this many hours of the past first, five minutes a reading."),
        QStringLiteral("hours"), QStringLiteral("0"));
    const QCommandLineOption ready(
        QStringLiteral("ready-file"),
        QStringLiteral("Where to write the connection details (KEY=VALUE "
                       "lines) once the station runs."),
        QStringLiteral("file"));
    parser.addOptions({station, interval, day, past, ready});
    parser.process(app);

    DemoStation::Options options;
    options.stationCode = parser.value(station).left(8);
    // Text that is not a number reads as 0 and so becomes 1. The same goes for the day's length,
    // which nextReading divides by.
    options.intervalSeconds = qMax(1, parser.value(interval).toInt());
    options.dayMinutes = qMax(1.0, parser.value(day).toDouble());
    // At most 744 hours, which is 8928 readings or about half an hour of replay.
    options.pastHours = qBound(0, parser.value(past).toInt(), 24 * 31);
    options.readyFile = parser.value(ready);

    // The pipe has to exist before the handlers are installed. A signal during start() leaves its
    // byte there, and the program quits once the loop runs.
    if (pipe(signalPipe) != 0)
        return 1;
    QSocketNotifier signalNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    // Declared after app, so it is destroyed first. Leaving main either way runs its destructor,
    // which stops whatever had been started.
    DemoStation demo(options);
    if (!demo.start())
        return 1;
    return QCoreApplication::exec();
}
