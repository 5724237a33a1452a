/*
 * Gathers the stations' notices by cause and emits one for each group. An alert goes straight out
 * of add(); other kinds are grouped by wait() under a cause with a timer, and tell() takes the
 * group out and emits it. What was told is remembered in standing and toldOf, which decide whether
 * a later fault joins silently and whether a recovery is news. The station pointers are not owned,
 * and forget() is what clears one from all three collections.
 */
#include "noticegathering.h"

#include <QTimer>

#include <algorithm>

#include "station/station.h"

namespace {
// Late data has one key for all stations, whatever minutes their messages give. Neither key holds
// a line break, so neither can equal one from causeOfWords().
const QString lateCause = QStringLiteral("late data");
const QString recoveryCause = QStringLiteral("recovery");

// A cause told by its words: the same title and message from every station.
QString causeOfWords(const char *kind, const StationNotice &notice)
{
    // The kind comes first, so that a fault and a warning with the same words stay two causes.
    return QLatin1String(kind) + QLatin1Char('\n') + notice.title + QLatin1Char('\n')
           + notice.message;
}
} // namespace

NoticeGathering::NoticeGathering(std::function<QList<Station *>()> listed, QObject *parent)
    : QObject(parent)
    , listed(std::move(listed))
{
}

NoticeGathering::~NoticeGathering() = default;

void NoticeGathering::add(Station *station, const StationNotice &notice)
{
    // Its recovery not yet told is over: it would follow, and belie, this.
    if (notice.kind == StationNotice::Kind::Fault || notice.kind == StationNotice::Kind::LateData)
        stopWaitingFor(station, {StationNotice::Kind::Recovery});
    switch (notice.kind) {
    case StationNotice::Kind::Alert:
        emit this->notice(station, titleFor(notice.title, {station}), notice.message);
        return;
    case StationNotice::Kind::Fault: {
        const QString cause = causeOfWords("fault", notice);
        // If Garden's fault was told and Roof reports the same words, Roof joins here without a
        // notice, and its recovery counts as news like Garden's.
        if (const auto told = standing.find(cause); told != standing.end()) {
            told->second.insert(station);
            toldOf.insert(station);
            return;
        }
        wait(cause, station, notice, faultWaitMs);
        return;
    }
    case StationNotice::Kind::LateData:
        wait(lateCause, station, notice, readingsWaitMs);
        return;
    case StationNotice::Kind::Warning:
        wait(causeOfWords("warning", notice), station, notice, faultWaitMs);
        return;
    case StationNotice::Kind::Recovery:
        // Its fault or late data not yet told is over before anyone heard of
        // it; a warning is not, readings or none.
        stopWaitingFor(station, {StationNotice::Kind::Fault, StationNotice::Kind::LateData});
        // When the last station leaves a fault, its cause goes too, and the same words are then
        // told anew.
        leaveStanding(station);
        // False for a station the user was told nothing of, whose recovery is then dropped. With
        // Garden and Roof both told of, Garden's recovery waits; Roof's empties toldOf, and both
        // are told at once.
        if (!toldOf.remove(station))
            return;
        wait(recoveryCause, station, notice, readingsWaitMs);
        // Every station told of has recovered: nothing more to wait for.
        if (toldOf.isEmpty())
            tell(recoveryCause);
        return;
    }
}

void NoticeGathering::forget(Station *station)
{
    stopWaitingFor(station, {StationNotice::Kind::Fault, StationNotice::Kind::LateData,
                             StationNotice::Kind::Recovery, StationNotice::Kind::Warning});
    leaveStanding(station);
    toldOf.remove(station);
    // The station forgotten may be the last one a waiting recovery was held back for. Where no
    // recovery waits, tell() does nothing.
    if (toldOf.isEmpty())
        tell(recoveryCause);
}

void NoticeGathering::leaveStanding(Station *station)
{
    for (auto told = standing.begin(); told != standing.end();) {
        told->second.remove(station);
        told = told->second.isEmpty() ? standing.erase(told) : std::next(told);
    }
}

void NoticeGathering::tellWaiting()
{
    // Each pass shortens the list, as tell() erases the entry before it does anything else with
    // it.
    while (!waiting.empty())
        tell(waiting.front().cause);
}

void NoticeGathering::wait(const QString &cause, Station *station, const StationNotice &notice,
                           int waitMs)
{
    auto found = std::find_if(waiting.begin(), waiting.end(),
                              [&cause](const Waiting &each) { return each.cause == cause; });
    // Only the first notice of a cause starts a timer, and later ones do not extend it: faults at
    // 0 and 1.5 s are both told at 2 s.
    if (found == waiting.end()) {
        Waiting added{cause, notice, {}, std::make_unique<QTimer>()};
        added.timer->setSingleShot(true);
        // The timer's own signal must not delete it: the notice is told from
        // the event loop's next turn, unless it was told meanwhile (and
        // another of its cause waits on a timer of its own).
        connect(
            added.timer.get(), &QTimer::timeout, this,
            [this, cause] {
                const auto due = std::find_if(waiting.begin(), waiting.end(), [&](const Waiting &each) {
                    return each.cause == cause && !each.timer->isActive();
                });
                if (due != waiting.end())
                    tell(cause);
            },
            Qt::QueuedConnection);
        added.timer->start(waitMs);
        waiting.push_back(std::move(added));
        found = std::prev(waiting.end());
    }
    if (!found->stations.contains(station))
        found->stations << station;
    // Late data is told by the station with the fewest minutes: true of them all.
    if (notice.kind == StationNotice::Kind::LateData
        && notice.lateMinutes < found->notice.lateMinutes)
        found->notice = notice;
    // tell() erases the entry that found points to, so nothing may use found after this.
    if (alone())
        tell(cause);
}

void NoticeGathering::stopWaitingFor(Station *station, const QList<StationNotice::Kind> &kinds)
{
    for (auto each = waiting.begin(); each != waiting.end();) {
        if (kinds.contains(each->notice.kind))
            each->stations.removeAll(station);
        // An entry without stations goes together with its timer, so it is never told.
        each = each->stations.isEmpty() ? waiting.erase(each) : std::next(each);
    }
}

void NoticeGathering::tell(QString cause)
{
    const auto found = std::find_if(waiting.begin(), waiting.end(),
                                    [&cause](const Waiting &each) { return each.cause == cause; });
    // Already told, or all its stations have left: callers need not check first.
    if (found == waiting.end())
        return;
    // Copied out, and the entry erased, before the signal: a slot that calls back into this class
    // finds it gone.
    const StationNotice notice = found->notice;
    // Stations no longer listed drop out here, and with none left there is no notice.
    const QList<Station *> stations = inListOrder(found->stations);
    waiting.erase(found);
    if (stations.isEmpty())
        return;
    if (notice.kind == StationNotice::Kind::Fault)
        standing[cause].unite(QSet<Station *>(stations.cbegin(), stations.cend()));
    if (notice.kind == StationNotice::Kind::Fault || notice.kind == StationNotice::Kind::LateData)
        toldOf.unite(QSet<Station *>(stations.cbegin(), stations.cend()));
    emit this->notice(stations.first(), titleFor(notice.title, stations), notice.message);
}

QList<Station *> NoticeGathering::inListOrder(const QList<Station *> &stations) const
{
    QList<Station *> ordered;
    for (Station *each : listed())
        if (stations.contains(each))
            ordered << each;
    return ordered;
}

QString NoticeGathering::titleFor(const QString &title, const QList<Station *> &stations) const
{
    QStringList names;
    for (const Station *each : stations)
        if (!each->shownName().isEmpty())
            names << each->shownName();
    if (names.isEmpty())
        return title;
    // Garden, Allotment and Roof: "Roof" is taken off, the rest joined as "Garden, Allotment",
    // giving "Garden, Allotment and Roof". A single name skips the joining.
    QString named = names.takeLast();
    if (!names.isEmpty())
        named = tr("%1 and %2", "the last two of several station names")
                    .arg(names.join(QStringLiteral(", ")), named);
    return tr("%1 at %2", "a notice's title and its stations").arg(title, named);
}

bool NoticeGathering::alone() const
{
    // Asked afresh each time, so a second station makes notices wait from the next one on. An
    // empty list counts as alone.
    return listed().size() <= 1;
}
