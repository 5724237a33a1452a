#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QObject>
#include "common/coreexport.h"

class QLocalSocket;
class Station;
class StationList;

// Answers the commands that ask the running client for a station's reading
// (--print, --json, --waybar, with --follow), each on its own socket, on
// the thread of the stations without ever waiting on a caller: what a
// caller does not read waits in a bounded buffer, and a caller that lets
// it fill is dropped, as is one that does not close after its answer.
class TARNWICK_CORE_EXPORT StatusService : public QObject
{
    Q_OBJECT

public:
    // What may wait for a caller to read it before the caller is dropped.
    static constexpr qint64 bufferLimit = 64 * 1024;
    // How long a caller may keep its socket open after a single answer.
    static constexpr int closeWithinMs = 10000;

    explicit StatusService(StationList &stations, QObject *parent = nullptr);

    // Answers request (its first line) on socket, which stays its
    // server's; a follower is sent lines until it or its station goes.
    void serve(QLocalSocket *socket, const QByteArray &request);

private:
    Station *stationNamed(const QString &name, QString *problem) const;
    // Queued for the caller, unless that would fill its buffer: it is then dropped.
    static bool send(QLocalSocket *socket, const QByteArray &line);
    static void answerAndClose(QLocalSocket *socket, const QByteArray &line);

    StationList &stations;
};
