#pragma once

#include <QDBusVariant>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include "tray/dbustraytypes.h"

class QAction;
class QMenu;

// A QMenu as a StatusNotifierItem host shows it: exported on the session bus
// under the dbusmenu protocol (com.canonical.dbusmenu), its entries numbered
// by their place in the menu, a click on one triggering its action.
class DBusMenu : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)

public:
    explicit DBusMenu(QMenu *menu, QObject *parent = nullptr);

    uint version() const { return 3; }
    QString textDirection() const;
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

    // The menu's entries changed (their texts, after a change of language).
    void changed();

public slots:
    Q_SCRIPTABLE uint GetLayout(int parentId, int recursionDepth, const QStringList &propertyNames,
                                DBusTray::MenuLayout &layout);
    Q_SCRIPTABLE DBusTray::MenuItemList GetGroupProperties(const QList<int> &ids,
                                                           const QStringList &propertyNames);
    Q_SCRIPTABLE QDBusVariant GetProperty(int id, const QString &name);
    Q_SCRIPTABLE void Event(int id, const QString &eventId, const QDBusVariant &data,
                            uint timestamp);
    Q_SCRIPTABLE QList<int> EventGroup(const DBusTray::MenuEventList &events);
    Q_SCRIPTABLE bool AboutToShow(int id);
    Q_SCRIPTABLE QList<int> AboutToShowGroup(const QList<int> &ids, QList<int> &idErrors);

signals:
    Q_SCRIPTABLE void LayoutUpdated(uint revision, int parent);
    Q_SCRIPTABLE void ItemsPropertiesUpdated(const DBusTray::MenuItemList &updatedProperties,
                                             const DBusTray::MenuItemKeysList &removedProperties);
    Q_SCRIPTABLE void ItemActivationRequested(int id, uint timestamp);

private:
    // The action of an entry; none for the root (0) and unknown numbers.
    QAction *action(int id) const;
    QVariantMap properties(int id, const QStringList &names) const;

    QPointer<QMenu> menu;
    uint revision = 1;
};
