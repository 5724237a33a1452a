#pragma once

#include <QList>
#include <QObject>
#include <QSet>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "station/stationnotice.h"
#include "common/coreexport.h"

class QTimer;
class Station;

// The stations' notices on their way to the user, those of one cause told
// once: a server that goes down for several stations is one notice naming
// them all ("Error at Garden, Allotment and Roof: …"), and so are their late
// data and their recovery. A notice waits a moment for the others of its
// cause; a station alone has nothing to wait for.
//
// A fault told stands until its stations recover: a further station that
// reports the same words meanwhile joins it without a notice of its own, and
// says so when it recovers with the others.
class TARNWICK_CORE_EXPORT NoticeGathering : public QObject
{
    Q_OBJECT

public:
    // How long a fault waits for the same words from the other stations:
    // the stations of one server lose it within moments of each other.
    static constexpr int faultWaitMs = 2000;
    // How long late data and recovery wait: each station's readings come at
    // their own moments, as much as a poll (48 s) apart.
    static constexpr int readingsWaitMs = 60000;

    // listed gives the stations in their order, which the names follow.
    explicit NoticeGathering(std::function<QList<Station *>()> listed, QObject *parent = nullptr);
    ~NoticeGathering() override;

    void add(Station *station, const StationNotice &notice);
    // The station is gone, or has another source: what it said before is
    // no longer told, and its recovery is no news.
    void forget(Station *station);
    // What waits is told now, as though every station had had its say.
    void tellWaiting();

signals:
    // A notice for the user, to be shown by station's tray.
    void notice(Station *station, const QString &title, const QString &message);

private:
    // Notices of one cause, waiting for more stations.
    struct Waiting
    {
        QString cause;
        StationNotice notice;
        QList<Station *> stations;
        std::unique_ptr<QTimer> timer;
    };

    void wait(const QString &cause, Station *station, const StationNotice &notice, int waitMs);
    // The station is no longer in the faults told: it recovered, or went.
    void leaveStanding(Station *station);
    // The station leaves the notices waiting of the kinds given.
    void stopWaitingFor(Station *station, const QList<StationNotice::Kind> &kinds);
    // By value: the cause may be the words of the notice it tells, which goes.
    void tell(QString cause);
    // The stations in their order, the title with their names.
    QList<Station *> inListOrder(const QList<Station *> &stations) const;
    QString titleFor(const QString &title, const QList<Station *> &stations) const;
    bool alone() const;

    std::function<QList<Station *>()> listed;
    std::vector<Waiting> waiting;
    // The faults told, by their words, with the stations not yet recovered.
    std::map<QString, QSet<Station *>> standing;
    // The stations told of (a fault, late data) whose recovery is news.
    QSet<Station *> toldOf;
};
