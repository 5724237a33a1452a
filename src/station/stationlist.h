#pragma once

#include <QList>
#include <QObject>

#include <memory>
#include <vector>
#include "common/coreexport.h"

class HistoryStore;
class NoticeGathering;
class Station;

// Every station the settings list, in their order, and the history they
// record into: the client without its windows. It applies accepted settings
// (which stations stay, which change their source, which go) and hands the
// notices on with the station whose tray is to show them, those of one cause
// (a server down for several stations) as one.
class TARNWICK_CORE_EXPORT StationList : public QObject
{
    Q_OBJECT

public:
    explicit StationList(QObject *parent = nullptr);
    ~StationList() override;

    // Builds the stations of the settings and starts their sources; the
    // history opens once the event loop runs, so its file never holds up the start.
    void start();
    // The settings accepted anew: a station kept for each one still listed
    // (with its new source, if that changed), one made for each one added,
    // and those removed gone. Every source is built again, since the keyring
    // may hold a password corrected meanwhile.
    void applySettings();

    QList<Station *> stations() const;
    HistoryStore &history() const { return *historyStore; }
    // The notices waiting for other stations of their cause, told now.
    void tellWaitingNotices();

signals:
    // A station made, in its place in the list.
    void stationAdded(Station *station);
    // A station about to go: its views let go of it now.
    void stationRemoved(Station *station);
    // A notice for the user, to be shown by station's tray.
    void notice(Station *station, const QString &title, const QString &message);
    // What station's window says without a tray (the history's faults).
    void statusMessage(Station *station, const QString &message);

private:
    // A station made, at the end of the list, and announced.
    void add(std::unique_ptr<Station> station);
    // A station of the list, its notices handed on from now.
    void announce(Station *station);
    // Every station named where there is more than one.
    void nameStations();

    std::unique_ptr<HistoryStore> historyStore;
    std::vector<std::unique_ptr<Station>> list;
    std::unique_ptr<NoticeGathering> gathering;
};
