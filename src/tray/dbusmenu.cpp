/*
 * Answers a host's dbusmenu calls from the live QMenu, keeping no copy of its entries. An id is an
 * entry's place plus one and 0 is the root: action() turns an id into a QAction, and properties()
 * builds the maps that the layout and property calls return. Ids hold only while the entries keep
 * their order, so changed() raises the revision and signals the root for the host to ask again.
 * Clicks come back through Event(), which queues the action's trigger.
 */
#include "dbusmenu.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>

namespace {
// dbusmenu marks the mnemonic with "_" where Qt has "&".
QString label(QString text)
{
    // Doubled before the loop adds its own single marks, which would otherwise be doubled too:
    // "&Save_as" becomes "_Save__as".
    text.replace(QLatin1Char('_'), QLatin1String("__"));
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "A && B" gives "A & B", the second "&" skipped so that it marks nothing; a "&" at the
        // very end has no letter to mark and stays.
        if (text[i] == u'&' && i + 1 < text.size()) {
            result += text[i + 1] == u'&' ? QStringLiteral("&") : QStringLiteral("_");
            if (text[i + 1] == u'&')
                ++i;
            continue;
        }
        result += text[i];
    }
    return result;
}
} // namespace

DBusMenu::DBusMenu(QMenu *menu, QObject *parent)
    : QObject(parent)
    , menu(menu)
{
    DBusTray::registerTypes();
}

QString DBusMenu::textDirection() const
{
    return QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl")
                                                                 : QStringLiteral("ltr");
}

void DBusMenu::changed()
{
    emit LayoutUpdated(++revision, 0);
}

QAction *DBusMenu::action(int id) const
{
    // The QPointer is null once the menu is deleted, and every id is then unknown. With three
    // entries, ids 1 to 3 reach places 0 to 2.
    if (!menu || id < 1 || id > menu->actions().size())
        return nullptr;
    return menu->actions().at(id - 1);
}

QVariantMap DBusMenu::properties(int id, const QStringList &names) const
{
    QVariantMap all;
    if (id == 0) {
        all.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    } else if (const QAction *entry = action(id)) {
        if (entry->isSeparator()) {
            all.insert(QStringLiteral("type"), QStringLiteral("separator"));
        } else {
            all.insert(QStringLiteral("label"), label(entry->text()));
            all.insert(QStringLiteral("enabled"), entry->isEnabled());
        }
        all.insert(QStringLiteral("visible"), entry->isVisible());
    }
    // No names asks for all properties; a name the entry does not have is left out of the answer.
    if (names.isEmpty())
        return all;
    QVariantMap asked;
    for (const QString &name : names)
        if (all.contains(name))
            asked.insert(name, all.value(name));
    return asked;
}

uint DBusMenu::GetLayout(int parentId, int recursionDepth, const QStringList &propertyNames,
                         DBusTray::MenuLayout &layout)
{
    // An unknown parent gets a layout with neither properties nor children.
    layout = {parentId, properties(parentId, propertyNames), {}};
    // The menu is flat: only the root has entries.
    if (parentId == 0 && recursionDepth != 0 && menu)
        for (int id = 1; id <= menu->actions().size(); ++id)
            layout.children << DBusTray::MenuLayout{id, properties(id, propertyNames), {}};
    return revision;
}

DBusTray::MenuItemList DBusMenu::GetGroupProperties(const QList<int> &ids,
                                                    const QStringList &propertyNames)
{
    DBusTray::MenuItemList items;
    for (int id : ids)
        if (id == 0 || action(id))
            items << DBusTray::MenuItem{id, properties(id, propertyNames)};
    return items;
}

QDBusVariant DBusMenu::GetProperty(int id, const QString &name)
{
    return QDBusVariant(properties(id, {}).value(name));
}

void DBusMenu::Event(int id, const QString &eventId, const QDBusVariant &, uint)
{
    if (eventId != QLatin1String("clicked"))
        return;
    // Triggered once the call is answered: Quit ends the client.
    if (QAction *entry = action(id); entry && entry->isEnabled() && !entry->isSeparator())
        QMetaObject::invokeMethod(entry, &QAction::trigger, Qt::QueuedConnection);
}

QList<int> DBusMenu::EventGroup(const DBusTray::MenuEventList &events)
{
    QList<int> unknown;
    for (const DBusTray::MenuEvent &event : events) {
        // An event other than a click is ignored by Event() but its id is not reported: only ids
        // without an entry are.
        if (action(event.id))
            Event(event.id, event.eventId, event.data, event.timestamp);
        else
            unknown << event.id;
    }
    return unknown;
}

bool DBusMenu::AboutToShow(int)
{
    return false;
}

QList<int> DBusMenu::AboutToShowGroup(const QList<int> &ids, QList<int> &idErrors)
{
    // Unknown ids go out through idErrors; the empty list returned says that no entry needs its
    // layout fetched anew.
    for (int id : ids)
        if (id != 0 && !action(id))
            idErrors << id;
    return {};
}
