#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <array>
#include <optional>

#include "alerts/alertrules.h"
#include "common/readingformat.h"
#include "history/historyreading.h"

// Watches the readings for the alerts the owner set. An alert is an event: it
// starts when its value crosses the threshold and ends only once the value has
// gone back past it by the rule's margin; its notice is given once, at the
// start, or where that fell in the quiet hours, at the first reading after
// them if the condition still holds. Values are judged as they are shown, to
// a tenth of the station's unit. Readings without the value, or older than
// lateAfter, neither start nor end an event; but a fall of the pressure ends
// when the history has no reading of three hours before to show it any more.
// The events that hold are its state, kept by the caller across restarts.
class AlertWatcher
{
    Q_DECLARE_TR_FUNCTIONS(AlertWatcher)

public:
    using Kind = AlertRules::Kind;

    // A reading older than this (by the client's clock) is late: it may be a
    // station's backlog, and says nothing about now.
    static constexpr qint64 lateAfter = 10 * 60;

    struct Event
    {
        qint64 since = 0; // the time of the reading that started it
        bool shown = false;
    };
    // A notice due: the value (in the station's unit, the pressure's change
    // over 3 h in hPa) and the time of the reading that gave it.
    struct Notice
    {
        Kind kind;
        double value;
        qint64 time;

        QString title() const;
        // "Frost: -0.4°C at 05:12", or where a station is named
        // "Frost at Allotment: -0.4°C at 05:12".
        QString text(const ReadingFormat &format, const QString &station = QString()) const;
    };

    void setRules(const AlertRules &rules);
    // The readings' source; the events of another one end.
    void setSource(const QString &source);

    // A reading shown, with the pressure's change over the last 3 h where
    // the history knows it; the notices due now. historyAnswered: whether
    // the history could say if there was a reading 3 h before (it may not be
    // open yet, or another program may hold it).
    QList<Notice> take(const HistoryReading &reading, std::optional<double> pressureChange,
                       const QDateTime &now, bool historyAnswered = true);

    // The events that hold, for the tool tip ("Frost since 05:12") and the
    // history's marks (when each started, named by its alert).
    QStringList standing(const ReadingFormat &format, const QDateTime &now) const;
    QList<QPair<qint64, QString>> marks() const;

    // The state to keep, and the state kept.
    QVariantMap state() const;
    void restore(const QVariantMap &state);

    static QString title(Kind kind);

private:
    AlertRules rules;
    QString source;
    std::array<std::optional<Event>, AlertRules::kinds> events;
};
