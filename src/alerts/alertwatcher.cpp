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
};

// clang-format off
const Texts texts[AlertRules::kinds] = {
    {"frost", QT_TRANSLATE_NOOP("AlertWatcher", "Frost"),
     QT_TRANSLATE_NOOP("AlertWatcher", "Frost: %1 at %2"),
     QT_TRANSLATE_NOOP("AlertWatcher", "Frost since %1")},
    {"heat", QT_TRANSLATE_NOOP("AlertWatcher", "Heat"),
     QT_TRANSLATE_NOOP("AlertWatcher", "Heat: feels like %1 at %2"),
     QT_TRANSLATE_NOOP("AlertWatcher", "Heat since %1")},
    {"gust", QT_TRANSLATE_NOOP("AlertWatcher", "Wind"),
     QT_TRANSLATE_NOOP("AlertWatcher", "Wind: gusts of %1 at %2"),
     QT_TRANSLATE_NOOP("AlertWatcher", "Wind since %1")},
    {"pressure", QT_TRANSLATE_NOOP("AlertWatcher", "Falling pressure"),
     QT_TRANSLATE_NOOP("AlertWatcher", "Falling pressure: %1 in 3 h at %2"),
     QT_TRANSLATE_NOOP("AlertWatcher", "Falling pressure since %1")},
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

// Frost is a value at or below its threshold; the others at or above theirs.
bool crossed(Kind kind, double value, double threshold)
{
    return kind == Kind::Frost ? value <= threshold : value >= threshold;
}

bool backPastMargin(Kind kind, double value, double threshold)
{
    const double margin = AlertRules::margin(kind);
    return kind == Kind::Frost ? value >= threshold + margin : value <= threshold - margin;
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

QString AlertWatcher::Notice::text(const ReadingFormat &format) const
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
    return tr(texts[kind].notice).arg(shown, format.time(QDateTime::fromSecsSinceEpoch(time)));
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
                                               const QDateTime &now)
{
    QList<Notice> due;
    if (now.toSecsSinceEpoch() - reading.time > lateAfter)
        return due;
    const bool quiet = rules.quietAt(now.time());
    for (int index = 0; index < AlertRules::kinds; ++index) {
        const Kind kind = Kind(index);
        const AlertRules::Rule &rule = rules.rules[kind];
        const std::optional<double> value = watched(kind, reading, pressureChange);
        if (!rule.enabled || !value)
            continue;
        std::optional<Event> &event = events[kind];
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

QStringList AlertWatcher::standing(const ReadingFormat &format) const
{
    QStringList lines;
    for (int kind = 0; kind < AlertRules::kinds; ++kind)
        if (events[kind])
            lines << tr(texts[kind].since)
                         .arg(format.time(QDateTime::fromSecsSinceEpoch(events[kind]->since)));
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
