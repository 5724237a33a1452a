#include "statusservice.h"

#include <QLocalSocket>
#include <QStringList>
#include <QTimer>

#include <memory>

#include "common/logging.h"
#include "station/station.h"
#include "station/stationbyname.h"
#include "station/stationlist.h"
#include "status/statusrequest.h"

StatusService::StatusService(StationList &stations, QObject *parent)
    : QObject(parent)
    , stations(stations)
{}

Station *StatusService::stationNamed(const QString &name, QString *problem) const
{
    QStringList names;
    for (Station *station : stations.stations()) {
        if (name.isEmpty() || station->settings().name() == name)
            return station;
        names << station->settings().name();
    }
    *problem = StationByName::unknown(name, names);
    return nullptr;
}

bool StatusService::send(QLocalSocket *socket, const QByteArray &line)
{
    if (socket->state() != QLocalSocket::ConnectedState)
        return false;
    // A line longer than the buffer alone (a long FORMAT's) still goes to a
    // caller that has taken all before it; one that has not is dropped.
    const qint64 waiting = socket->bytesToWrite();
    if (waiting > 0 && waiting + line.size() > bufferLimit) {
        qCDebug(lcWindow) << "A command that does not read its answers, dropped";
        socket->abort();
        socket->deleteLater();
        return false;
    }
    socket->write(line);
    return true;
}

void StatusService::answerAndClose(QLocalSocket *socket, const QByteArray &line)
{
    if (!send(socket, line))
        return;
    // Closed once the answer is out; a caller that never takes it goes all the same.
    socket->disconnectFromServer();
    QTimer::singleShot(closeWithinMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
}

void StatusService::serve(QLocalSocket *socket, const QByteArray &line)
{
    const std::optional<StatusRequest> request = StatusRequest::from(line);
    QString problem;
    std::optional<StatusFormat> format;
    if (!request)
        problem = tr("The question is not understood.");
    else if (request->format)
        format = StatusFormat::parse(*request->format, &problem); // problem names the placeholder
    Station *station = problem.isEmpty() ? stationNamed(request->station, &problem) : nullptr;
    if (!station) {
        answerAndClose(socket, StatusReply{StatusReply::Kind::Refused, problem}.line());
        return;
    }
    if (!request->follow) {
        const StationStatus status = station->status();
        if (!status.reading) {
            const QString why = status.error.isNull() ? tr("There is no reading yet.")
                                                      : status.error;
            answerAndClose(socket, StatusReply{StatusReply::Kind::None, why}.line());
            return;
        }
        answerAndClose(socket, StatusReply{StatusReply::Kind::Print,
                                           StatusRequest::render(request->mode, format, status)}
                                   .line());
        return;
    }
    // Each follower its own lines; the connection ends with the socket, and
    // a station that goes closes its followers' sockets.
    auto lines = std::make_shared<StatusLines>(*request, format);
    const auto sendNext = [socket, station, lines] {
        if (const std::optional<QString> next = lines->next(station->status()))
            send(socket, StatusReply{StatusReply::Kind::Print, *next}.line());
    };
    connect(station, &Station::statusChanged, socket, sendNext);
    connect(station, &QObject::destroyed, socket, [socket] { socket->disconnectFromServer(); });
    sendNext();
}
