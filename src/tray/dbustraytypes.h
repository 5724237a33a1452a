#pragma once

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusVariant>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

class QIcon;

// What the StatusNotifierItem and dbusmenu protocols carry, as Qt D-Bus types.
namespace DBusTray {

// A picture: its size, and its pixels as ARGB32 in network byte order.
struct IconPixmap
{
    int width = 0;
    int height = 0;
    QByteArray bytes;
};
using IconPixmapList = QList<IconPixmap>;
// Every size an icon holds.
IconPixmapList pixmapsOf(const QIcon &icon);

// A StatusNotifierItem's tool tip: (sa(iiay)ss).
struct ToolTip
{
    QString iconName;
    IconPixmapList pixmaps;
    QString title;
    QString text;
};

// A dbusmenu entry with its children: (ia{sv}av).
struct MenuLayout
{
    int id = 0;
    QVariantMap properties;
    QList<MenuLayout> children;
};
// An entry's properties alone: (ia{sv}).
struct MenuItem
{
    int id = 0;
    QVariantMap properties;
};
using MenuItemList = QList<MenuItem>;
// An entry's properties that are gone: (ias).
struct MenuItemKeys
{
    int id = 0;
    QStringList keys;
};
using MenuItemKeysList = QList<MenuItemKeys>;
// A click or the like on an entry, as a group of them carries it: (isvu).
struct MenuEvent
{
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};
using MenuEventList = QList<MenuEvent>;

// Makes the types known to Qt D-Bus; call before any is sent.
void registerTypes();

} // namespace DBusTray

Q_DECLARE_METATYPE(DBusTray::IconPixmap)
Q_DECLARE_METATYPE(DBusTray::ToolTip)
Q_DECLARE_METATYPE(DBusTray::MenuLayout)
Q_DECLARE_METATYPE(DBusTray::MenuItem)
Q_DECLARE_METATYPE(DBusTray::MenuItemKeys)
Q_DECLARE_METATYPE(DBusTray::MenuEvent)

QDBusArgument &operator<<(QDBusArgument &argument, const DBusTray::IconPixmap &pixmap);
const QDBusArgument &operator>>(const QDBusArgument &argument, DBusTray::IconPixmap &pixmap);
QDBusArgument &operator<<(QDBusArgument &argument, const DBusTray::ToolTip &toolTip);
const QDBusArgument &operator>>(const QDBusArgument &argument, DBusTray::ToolTip &toolTip);
QDBusArgument &operator<<(QDBusArgument &argument, const DBusTray::MenuLayout &layout);
const QDBusArgument &operator>>(const QDBusArgument &argument, DBusTray::MenuLayout &layout);
QDBusArgument &operator<<(QDBusArgument &argument, const DBusTray::MenuItem &item);
const QDBusArgument &operator>>(const QDBusArgument &argument, DBusTray::MenuItem &item);
QDBusArgument &operator<<(QDBusArgument &argument, const DBusTray::MenuItemKeys &keys);
const QDBusArgument &operator>>(const QDBusArgument &argument, DBusTray::MenuItemKeys &keys);
QDBusArgument &operator<<(QDBusArgument &argument, const DBusTray::MenuEvent &event);
const QDBusArgument &operator>>(const QDBusArgument &argument, DBusTray::MenuEvent &event);
