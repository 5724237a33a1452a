/*
 * Carries the tray's and the menu's data over D-Bus: an icon becomes a list of raw pixmaps, and
 * each structure has a pair of stream operators, one to write and one to read it. registerTypes()
 * makes those operators known to Qt D-Bus and has to run before such values are sent or received;
 * DBusMenu calls it in its constructor. The order of the fields in an operator is the order on the
 * bus, so both of a pair change together.
 */
#include "dbustraytypes.h"

#include <QDBusMetaType>
#include <QDBusVariant>
#include <QIcon>
#include <QImage>
#include <QtEndian>

#include <algorithm>

namespace DBusTray {

IconPixmapList pixmapsOf(const QIcon &icon)
{
    IconPixmapList list;
    // An icon that names no sizes gives an empty list; otherwise the pixmaps go out from the
    // narrowest to the widest.
    QList<QSize> sizes = icon.availableSizes();
    std::sort(sizes.begin(), sizes.end(),
              [](const QSize &a, const QSize &b) { return a.width() < b.width(); });
    for (const QSize &size : std::as_const(sizes)) {
        // The ratio of 1.0 keeps the screen's scaling out of the size. The icon may still give a
        // smaller pixmap than asked, so width and height are taken from the image.
        const QImage image
            = icon.pixmap(size, 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        IconPixmap pixmap{image.width(), image.height(), {}};
        // Four bytes a pixel, the rows without gaps: 22 by 22 takes 1936 bytes. The loops below
        // write exactly that many through out.
        pixmap.bytes.resize(qsizetype(image.width()) * image.height() * 4);
        auto *out = reinterpret_cast<quint32 *>(pixmap.bytes.data());
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const quint32 *>(image.constScanLine(y));
            // Alpha goes first whatever the machine's byte order: the pixel 0x80FF0000 leaves as
            // the bytes 80 FF 00 00.
            for (int x = 0; x < image.width(); ++x)
                *out++ = qToBigEndian(line[x]);
        }
        list << pixmap;
    }
    return list;
}

void registerTypes()
{
    // A static's initialiser runs once, on the first call, so every user of these types can call
    // this without keeping count.
    static const bool registered = [] {
        qDBusRegisterMetaType<IconPixmap>();
        qDBusRegisterMetaType<IconPixmapList>();
        qDBusRegisterMetaType<ToolTip>();
        qDBusRegisterMetaType<MenuLayout>();
        qDBusRegisterMetaType<MenuItem>();
        qDBusRegisterMetaType<MenuItemList>();
        qDBusRegisterMetaType<MenuItemKeys>();
        qDBusRegisterMetaType<MenuItemKeysList>();
        qDBusRegisterMetaType<MenuEvent>();
        qDBusRegisterMetaType<MenuEventList>();
        // The lists by the names the adaptors' methods give them, for the
        // introspection that panels read.
        qRegisterMetaType<IconPixmapList>("DBusTray::IconPixmapList");
        qRegisterMetaType<MenuItemList>("DBusTray::MenuItemList");
        qRegisterMetaType<MenuItemKeysList>("DBusTray::MenuItemKeysList");
        qRegisterMetaType<MenuEventList>("DBusTray::MenuEventList");
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace DBusTray

QDBusArgument &operator<<(QDBusArgument &argument, const DBusTray::IconPixmap &pixmap)
{
    // The structure makes one value of the three; without it they would go out as three separate
    // ones.
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.bytes;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, DBusTray::IconPixmap &pixmap)
{
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.bytes;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const DBusTray::ToolTip &toolTip)
{
    argument.beginStructure();
    // The pixmaps go through IconPixmap's own operator, one structure for each.
    argument << toolTip.iconName << toolTip.pixmaps << toolTip.title << toolTip.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, DBusTray::ToolTip &toolTip)
{
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.pixmaps >> toolTip.title >> toolTip.text;
    argument.endStructure();
    return argument;
}

// A D-Bus signature cannot contain itself, so a layout cannot list layouts directly; variants hide
// the nested type and keep the signature at (ia{sv}av), however deep the tree is.
QDBusArgument &operator<<(QDBusArgument &argument, const DBusTray::MenuLayout &layout)
{
    argument.beginStructure();
    argument << layout.id << layout.properties;
    // The children are variants, each holding a layout of its own.
    argument.beginArray(qMetaTypeId<QDBusVariant>());
    // Writing the variant calls this operator again for the child. An entry without children ends
    // the recursion with an empty array, whose element type beginArray() has already given.
    for (const DBusTray::MenuLayout &child : layout.children)
        argument << QDBusVariant(QVariant::fromValue(child));
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, DBusTray::MenuLayout &layout)
{
    argument.beginStructure();
    argument >> layout.id >> layout.properties;
    // Children are appended to those layout already has, so it is expected to come in empty.
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        // The variant holds the child still in its D-Bus form; the cast reads it with this same
        // operator, one level down.
        layout.children << qdbus_cast<DBusTray::MenuLayout>(child.variant());
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const DBusTray::MenuItem &item)
{
    argument.beginStructure();
    // The properties go as a map of variants, so texts and booleans can stand side by side in one
    // item.
    argument << item.id << item.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, DBusTray::MenuItem &item)
{
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const DBusTray::MenuItemKeys &keys)
{
    argument.beginStructure();
    // Names of properties alone, without values: what an item no longer has needs no more.
    argument << keys.id << keys.keys;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, DBusTray::MenuItemKeys &keys)
{
    argument.beginStructure();
    argument >> keys.id >> keys.keys;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const DBusTray::MenuEvent &event)
{
    argument.beginStructure();
    argument << event.id << event.eventId << event.data << event.timestamp;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, DBusTray::MenuEvent &event)
{
    argument.beginStructure();
    // EventGroup() gets its events through here; data stays wrapped in its variant, whatever type
    // the host put in it.
    argument >> event.id >> event.eventId >> event.data >> event.timestamp;
    argument.endStructure();
    return argument;
}
