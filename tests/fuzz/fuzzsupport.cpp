/*
 * Gives the fuzz targets their common ground: one application object for the whole process, a view
 * of the input bytes, and two station states to print from. The application is built at the first
 * call and handed back unchanged after that. The two states are made from constants alone, so an
 * input that fails once meets the same values when it is replayed.
 */
#include "fuzzsupport.h"

#include <QCoreApplication>
#include <QTimeZone>

#include <cstdio>

namespace FuzzSupport {
namespace {
// Installed as Qt's message handler. Qt ends the process itself once the handler returns from a
// fatal message, so printing is enough here.
void onlyFatal(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}
} // namespace

QCoreApplication &application()
{
    // QCoreApplication keeps a reference to argc and goes on using argv, so all three must live as
    // long as it does; locals of the function would dangle.
    static int argc = 1;
    static char name[] = "tarnwick-desktop";
    static char *argv[] = {name, nullptr};
    // Never deleted: the targets run until the process ends.
    static QCoreApplication *app = [] {
        auto *made = new QCoreApplication(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("tarnwick-desktop"));
        qInstallMessageHandler(onlyFatal);
        return made;
    }();
    return *app;
}

QByteArray bytes(const uint8_t *data, size_t size)
{
    // The result points into data, so it and copies that share its storage are valid only while
    // the caller's buffer is.
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
}

StationStatus fullStatus(const ReadingFormat &format)
{
    // A fixed offset of two hours east of UTC keeps the epoch seconds below the same on machines
    // in other time zones.
    const QDateTime taken(QDate(2026, 8, 10), QTime(15, 4, 5), QTimeZone(7200));
    Reading reading;
    reading.temperature = 12.34f;
    reading.relativeHumidity = 81;
    reading.dewPoint = 9.1f;
    reading.windChill = 11.8f;
    reading.apparentTemperature = 11.2f;
    reading.absolutePressure = 1013.2f;
    reading.averageWindSpeed = 3.4f;
    reading.gustWindSpeed = 7.9f;
    reading.windDirection = QStringLiteral("SSW");
    reading.indoorDataAvailable = true;
    reading.indoorTemperature = 21.5f;
    reading.indoorRelativeHumidity = 45;
    reading.timestamp = taken;
    reading.knownTime = taken;

    StationStatus status;
    status.station = QStringLiteral("Allotment & <shed>");
    status.reading = reading;
    // The history points count back from the reading at 15:04:05: the high is at 14:04:05, the low
    // at 05:04:05 and the gust at 14:54:05, all on the same day.
    status.summary.high = HistoryDatabase::Point{taken.addSecs(-3600).toSecsSinceEpoch(), 14.2};
    status.summary.low = HistoryDatabase::Point{taken.addSecs(-36000).toSecsSinceEpoch(), -3.3};
    status.summary.gust = HistoryDatabase::Point{taken.addSecs(-600).toSecsSinceEpoch(), 11.3};
    status.summary.pressureChange = -1.2;
    status.summary.pressureAnswered = true;
    status.summary.temperatureChange = 0.8;
    status.forecast = QStringLiteral("Fairly fine, showers later");
    status.toolTip = QStringLiteral("12.3°C\nHumidity 81%");
    status.format = format;
    status.readings = 7;
    return status;
}

StationStatus emptyStatus()
{
    StationStatus status;
    status.error = QStringLiteral("The web interface at 192.0.2.1:80 refused the connection");
    status.late = true;
    return status;
}
} // namespace FuzzSupport
