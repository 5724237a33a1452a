#include "alertwatcher.h"

#include <cmath>

namespace {
using Kind = AlertRules::Kind;

struct Texts
{
    const char *key;
    const char *title;
    const char *notice;
    const char *since;
    const char *named;
};

// clang-format off
const Texts texts[AlertRules::kinds] = {
    {"frost", QT_TRANSLATE_NOOP("AlertWatcher", "Frost"),
     QT_TRANSLATE_NOOP("AlertWatcher", "Frost: %1 at %2"),
     QT_TRANSLATE_NOOP("AlertWatcher", "Frost since %1"),
     QT_TRANSLATE_NOOP("AlertWatcher", "Frost at %3: %1 at %2")},
    {"heat", QT_TRANSLATE_NOOP("AlertWatcher", "Heat"),
     QT_TRANSLATE_NOOP("AlertWatcher", "Heat: feels like %1 at %2"),
     QT_TRANSLATE_NOOP("AlertWatcher", "Heat since %1"),
     QT_TRANSLATE_NOOP("AlertWatcher", "Heat at %3: feels like %1 at %2")},
    {"gust", QT_TRANSLATE_NOOP("AlertWatcher", "Gusts"),
     QT_TRANSLATE_NOOP("AlertWatcher", "Gusts: %1 at %2"),
     QT_TRANSLATE_NOOP("AlertWatcher", "Gusts since %1"),
     QT_TRANSLATE_NOOP("AlertWatcher", "Gusts at %3: %1 at %2")},
    {"pressure", QT_TRANSLATE_NOOP("AlertWatcher", "Falling pressure"),
     QT_TRANSLATE_NOOP("AlertWatcher", "Falling pressure: %1 in 3 h at %2"),
     QT_TRANSLATE_NOOP("AlertWatcher", "Falling pressure since %1"),
     QT_TRANSLATE_NOOP("AlertWatcher", "Falling pressure at %3: %1 in 3 h at %2")},
};
// clang-format on

// The value a rule watches, as it is compared with the threshold: the
// pressure's fall as a positive number.
std::optional<double> watched(Kind kind, const HistoryReading &reading,
                              std::optional<double> pressureChange)
{
    double value = qQNaN();
    switch (kind) {
    case Kind::Frost:
        value = reading.temperature;
        break;
    case Kind::Heat:
        value = reading.apparentTemperature;
        break;
    case Kind::Gust:
        value = reading.gust;
        break;
    case Kind::Pressure:
        value = pressureChange ? -*pressureChange : qQNaN();
        break;
    }
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

// A value as the user sees it: to a tenth of the station's unit. A float
// reading of 1009.4 hPa is 1009.40002 as a double; compared bare, a fall the
// tool tip shows as 3.6 hPa would not reach a threshold of 3.6.
double shown(double value)
{
    return std::round(value * 10.0) / 10.0;
}

// Thresholds are compared to a tenth too, with room for their own binary form.
constexpr double tolerance = 1e-6;

// Frost is a value at or below its threshold; the others at or above theirs.
bool crossed(Kind kind, double value, double threshold)
{
    return kind == Kind::Frost ? shown(value) <= threshold + tolerance
                               : shown(value) >= threshold - tolerance;
}

bool backPastMargin(Kind kind, double value, double threshold)
{
    const double margin = AlertRules::margin(kind);
    return kind == Kind::Frost ? shown(value) >= threshold + margin - tolerance
                               : shown(value) <= threshold - margin + tolerance;
}
} // namespace

QString AlertWatcher::title(Kind kind)
{
    return tr(texts[kind].title);
}

QString AlertWatcher::Notice::title() const
{
    return AlertWatcher::title(kind);
}

QString AlertWatcher::Notice::text(const ReadingFormat &format, const QString &station) const
{
    QString shown;
    switch (kind) {
    case Kind::Frost:
    case Kind::Heat:
        shown = format.temperature(value);
        break;
    case Kind::Gust:
        shown = format.windSpeed(value);
        break;
    case Kind::Pressure:
        shown = format.change(ReadingFormat::Quantity::Pressure, -value);
        break;
    }
    const QString at = format.time(QDateTime::fromSecsSinceEpoch(time));
    if (station.isEmpty())
        return ReadingFormat::keptTogether(tr(texts[kind].notice).arg(shown, at));
    return ReadingFormat::keptTogether(tr(texts[kind].named).arg(shown, at, station));
}

void AlertWatcher::setRules(const AlertRules &newRules)
{
    rules = newRules;
    // An alert switched off has no event; switched on again, it starts afresh.
    for (int kind = 0; kind < AlertRules::kinds; ++kind)
        if (!rules.rules[kind].enabled)
            events[kind].reset();
}

void AlertWatcher::setSource(const QString &newSource)
{
    if (newSource == source)
        return;
    source = newSource;
    for (auto &event : events)
        event.reset();
}

QList<AlertWatcher::Notice> AlertWatcher::take(const HistoryReading &reading,
                                               std::optional<double> pressureChange,
                                               const QDateTime &now, bool historyAnswered)
{
    QList<Notice> due;
    if (now.toSecsSinceEpoch() - reading.time > lateAfter)
        return due;
    const bool quiet = rules.quietAt(now.time());
    for (int index = 0; index < AlertRules::kinds; ++index) {
        const Kind kind = Kind(index);
        const AlertRules::Rule &rule = rules.rules[kind];
        const std::optional<double> value = watched(kind, reading, pressureChange);
        std::optional<Event> &event = events[kind];
        // A fall of the pressure needs a reading three hours before: without
        // one, nothing shows that it goes on. A reading without the pressure,
        // or a history that cannot answer, says nothing either way.
        if (kind == Kind::Pressure && !value && historyAnswered && !std::isnan(reading.pressure))
            event.reset();
        if (!rule.enabled || !value)
            continue;
        const bool holds = crossed(kind, *value, rule.threshold);
        if (!event) {
            if (!holds)
                continue;
            event = Event{reading.time, !quiet};
        } else if (backPastMargin(kind, *value, rule.threshold)) {
            event.reset();
            continue;
        } else if (event->shown || quiet || !holds) {
            continue;
        } else {
            // It began in the quiet hours and still holds after them.
            event->shown = true;
        }
        if (event->shown)
            due << Notice{kind, *value, reading.time};
    }
    return due;
}

QStringList AlertWatcher::standing(const ReadingFormat &format, const QDateTime &now) const
{
    QStringList lines;
    for (int kind = 0; kind < AlertRules::kinds; ++kind) {
        if (!events[kind])
            continue;
        // An event that began on another day says which.
        const QDateTime since = QDateTime::fromSecsSinceEpoch(events[kind]->since);
        const QString when = since.date() == now.toLocalTime().date()
                                 ? format.time(since)
                                 : tr("%1 %2", "a date and a time of day")
                                       .arg(since.toString(tr("M/d", "a date without the year")),
                                            format.time(since));
        lines << tr(texts[kind].since).arg(when);
    }
    return lines;
}

QList<QPair<qint64, QString>> AlertWatcher::marks() const
{
    QList<QPair<qint64, QString>> list;
    for (int kind = 0; kind < AlertRules::kinds; ++kind)
        if (events[kind])
            list << qMakePair(events[kind]->since, title(Kind(kind)));
    return list;
}

QVariantMap AlertWatcher::state() const
{
    QVariantMap map;
    map.insert(QStringLiteral("source"), source);
    for (int kind = 0; kind < AlertRules::kinds; ++kind) {
        if (!events[kind])
            continue;
        const QString key = QLatin1String(texts[kind].key);
        map.insert(key + QStringLiteral("_since"), events[kind]->since);
        map.insert(key + QStringLiteral("_shown"), events[kind]->shown);
    }
    return map;
}

void AlertWatcher::restore(const QVariantMap &state)
{
    source = state.value(QStringLiteral("source")).toString();
    for (int kind = 0; kind < AlertRules::kinds; ++kind) {
        const QString key = QLatin1String(texts[kind].key);
        bool valid = false;
        const qint64 since = state.value(key + QStringLiteral("_since")).toLongLong(&valid);
        events[kind].reset();
        // Kept by a rule that is still on: setRules() drops the others.
        if (valid)
            events[kind] = Event{since, state.value(key + QStringLiteral("_shown")).toBool()};
    }
}
