#include "stationlist.h"

#include <QTimer>

#include <algorithm>

#include "history/historystore.h"
#include "settings/settings.h"
#include "station/noticegathering.h"
#include "station/station.h"

StationList::StationList(QObject *parent)
    : QObject(parent)
{
    gathering = std::make_unique<NoticeGathering>([this] { return stations(); });
    connect(gathering.get(), &NoticeGathering::notice, this, &StationList::notice);
    Settings &settings = Settings::getInstance();
    // An older client kept the web interface's password in the settings file.
    settings.moveUrlPasswordToKeyring();
    historyStore = std::make_unique<HistoryStore>(HistoryStore::fileIn(settings.historyFolder()));
    // Each fault of the history is told once, by the tray of the station listed first.
    connect(historyStore.get(), &HistoryStore::problem, this, [this](const QString &message) {
        if (list.empty())
            return;
        Station *station = list.front().get();
        emit statusMessage(station, tr("%1: %2").arg(tr("History"), message));
        emit notice(station, tr("History"), message);
    });
}

// The stations (and their sources) go before the history they record into.
StationList::~StationList()
{
    list.clear();
}

void StationList::start()
{
    QTimer::singleShot(0, historyStore.get(), &HistoryStore::open);
    for (const StationSettings &settings : Settings::getInstance().everyStation())
        add(std::make_unique<Station>(settings, *historyStore));
    nameStations();
    for (const auto &station : list)
        station->connectDataSource();
}

void StationList::applySettings()
{
    std::vector<std::unique_ptr<Station>> before = std::move(list);
    list.clear();
    // Each in its place in the settings, an added one too; those added are
    // announced once the removed ones are gone.
    std::vector<Station *> added;
    for (const StationSettings &settings : Settings::getInstance().everyStation()) {
        // A station is known by its id: the one it was, with what changed.
        auto kept = std::find_if(before.begin(), before.end(), [&](const auto &station) {
            return station && station->settings().id == settings.id;
        });
        if (kept == before.end()) {
            list.push_back(std::make_unique<Station>(settings, *historyStore));
            added.push_back(list.back().get());
            continue;
        }
        // What it said of its old source is over, and so is its recovery.
        if ((*kept)->readingsSource() != settings.readingsSource())
            gathering->forget(kept->get());
        (*kept)->setSettings(settings);
        list.push_back(std::move(*kept));
    }
    for (auto &station : before) {
        if (!station)
            continue;
        emit stationRemoved(station.get());
        gathering->forget(station.get());
        station.reset();
    }
    for (Station *station : added)
        announce(station);
    nameStations();
    // A station left alone has no one to wait for: what waits is told now.
    if (list.size() <= 1)
        gathering->tellWaiting();
    for (const auto &station : list)
        station->connectDataSource();
}

void StationList::add(std::unique_ptr<Station> station)
{
    list.push_back(std::move(station));
    announce(list.back().get());
}

void StationList::announce(Station *added)
{
    connect(added, &Station::notice, this,
            [this, added](const StationNotice &notice) { gathering->add(added, notice); });
    emit stationAdded(added);
}

void StationList::nameStations()
{
    const bool several = list.size() > 1;
    for (const auto &station : list)
        station->setShownName(several ? station->settings().name() : QString());
}

void StationList::tellWaitingNotices()
{
    gathering->tellWaiting();
}

QList<Station *> StationList::stations() const
{
    QList<Station *> stations;
    for (const auto &station : list)
        stations << station.get();
    return stations;
}
