/*
 * Offers a tray icon on the session bus as a StatusNotifierItem and makes it known to the
 * desktop's watcher. start() exports the item and its menu and then registers; a successful answer
 * goes through takeAnswer(), which notes whether a host is there to show the item and lets the
 * next item register. The items share one list in the order they were made, and the item at its
 * head when started listens for a new watcher or host and begins the round again. While a watcher
 * has no host, a timer keeps asking. Clicks arrive as method calls from the host and leave as
 * activated().
 */
#include "statusnotifieritem.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <atomic>

#include "common/logging.h"
#include "tray/dbusmenu.h"

namespace {
const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString itemPath = QStringLiteral("/StatusNotifierItem");
const QString menuObjectPath = QStringLiteral("/MenuBar");
const QString notifications = QStringLiteral("org.freedesktop.Notifications");
// A question to the desktop while the client starts is not waited on for long.
constexpr int askMs = 500;

// How often a watcher without a host is asked again whether one came: soon
// after it answered, then less and less often, for a watcher that may stay
// without a host.
constexpr int hostLookoutMs = 2000;
constexpr int longestHostLookoutMs = 60000;

QDBusMessage watcherCall(const QString &method)
{
    return QDBusMessage::createMethodCall(watcherService, watcherPath, watcherService, method);
}

// The items in the order they were made (GUI thread only).
QList<StatusNotifierItem *> &itemsInOrder()
{
    static QList<StatusNotifierItem *> items;
    return items;
}
} // namespace

StatusNotifierItem::StatusNotifierItem(QMenu *menu, QObject *parent)
    : QObject(parent)
    , menu(menu)
    , dbusMenu(std::make_unique<DBusMenu>(menu))
{
    DBusTray::registerTypes();
    static std::atomic<int> items{0};
    // Counts up and is not lowered when an item goes, so names are not used twice in a process.
    // With process id 1234 the second item is org.kde.StatusNotifierItem-1234-2 on the connection
    // tarnwick-tray-2.
    const int number = ++items;
    serviceName = QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
                      .arg(QCoreApplication::applicationPid())
                      .arg(number);
    // Each item is exported at the same object path, and a connection can hold one object per
    // path. So the first item uses the shared session connection and the later ones get their own.
    if (number > 1)
        connectionName = QStringLiteral("tarnwick-tray-%1").arg(number);
    // Listed from here on, before start() has exported it; code that walks the list to register
    // items therefore checks exported.
    itemsInOrder().append(this);
    hostLookout = new QTimer(this);
    hostLookout->setInterval(hostLookoutMs);
    connect(hostLookout, &QTimer::timeout, this, [this] {
        // A host has come: the registration made earlier still stands, so only the state is
        // updated.
        if (watcherPresent()) {
            hostLookout->stop();
            setRegistered(true);
            return;
        }
        // The waits run 2, 4, 8, 16, 32 and then 60 seconds, as 64 is over the limit. Without a
        // host the watcher is thus asked 2, 6, 14, 30, 62 and 122 seconds after the start, then
        // once a minute.
        hostLookout->setInterval(std::min(hostLookout->interval() * 2, longestHostLookoutMs));
    });
}

QDBusConnection StatusNotifierItem::bus() const
{
    if (connectionName.isEmpty())
        return QDBusConnection::sessionBus();
    // Made when first asked for, and kept while the item lives.
    const QDBusConnection existing(connectionName);
    if (existing.isConnected())
        return existing;
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
}

StatusNotifierItem::~StatusNotifierItem()
{
    // The items after this one wait for its answer to register in turn.
    if (answersAwaited > 0)
        if (StatusNotifierItem *next = nextInTurn())
            next->registerWithWatcher();
    // Must come after nextInTurn() above, which finds the next item by this one's place in the
    // list.
    itemsInOrder().removeOne(this);
    // The block also ends the local connection object's life before the named connection is closed
    // below, since a connection stays open while references to it remain.
    if (exported) {
        QDBusConnection connection = bus();
        connection.unregisterObject(itemPath);
        connection.unregisterObject(menuObjectPath);
        connection.unregisterService(serviceName);
    }
    if (!connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(connectionName);
}

// True only if the watcher is on the bus and says that a host is registered, for without a host
// nothing draws the item. The question blocks for up to askMs; an error, a time-out or an empty
// reply counts as no.
bool StatusNotifierItem::watcherPresent()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(watcherService))
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        watcherService, watcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get.setArguments({watcherService, QStringLiteral("IsStatusNotifierHostRegistered")});
    const QDBusMessage reply = bus.call(get, QDBus::Block, askMs);
    return reply.type() == QDBusMessage::ReplyMessage
           && reply.arguments().value(0).value<QDBusVariant>().variant().toBool();
}

void StatusNotifierItem::start()
{
    QDBusConnection bus = this->bus();
    if (exported || !bus.isConnected())
        return;
    // The steps run in order and stop at the first failure; exported is true only when the name,
    // the item and the menu are all on the bus. The name is registered with the watcher
    // afterwards, so a host that looks at once finds the objects in place.
    exported = bus.registerService(serviceName)
               && bus.registerObject(itemPath, this,
                                     QDBusConnection::ExportScriptableContents
                                         | QDBusConnection::ExportAllProperties)
               && bus.registerObject(menuObjectPath, dbusMenu.get(),
                                     QDBusConnection::ExportScriptableContents
                                         | QDBusConnection::ExportAllProperties);
    if (!exported) {
        qCDebug(lcWindow) << "The tray item cannot be offered on the session bus:"
                          << bus.lastError().message();
        return;
    }
    // A panel that starts later, or again after a restart, gets the items
    // anew: the first item watches for all, as the order of registering is
    // the order a host shows them in.
    if (itemsInOrder().value(0) == this) {
        watcher = new QDBusServiceWatcher(watcherService, bus,
                                          QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString &, const QString &, const QString &owner) {
                    // Whether the watcher left or was replaced, what the old one knew is gone, so
                    // every item counts as unregistered first. An empty owner means that it left,
                    // and the round waits for the next one.
                    for (StatusNotifierItem *item : itemsInOrder()) {
                        item->hostLookout->stop();
                        item->setRegistered(false);
                    }
                    if (!owner.isEmpty())
                        registerEachInTurn();
                });
        bus.connect(watcherService, watcherPath, watcherService,
                    QStringLiteral("StatusNotifierHostRegistered"), this,
                    SLOT(registerEachInTurn()));
    }
    // With a watcher on the bus the answer is waited for, so the registered state is settled when
    // start() returns. Without one the call goes out unawaited and does not hold up the start.
    registerWithWatcher(bus.interface()->isServiceRegistered(watcherService));
}

void StatusNotifierItem::registerEachInTurn()
{
    const QList<StatusNotifierItem *> &items = itemsInOrder();
    for (StatusNotifierItem *item : items) {
        // Only the first exported item registers here; takeAnswer() passes the turn on to the
        // others one by one.
        if (item->exported) {
            item->registerWithWatcher();
            return;
        }
    }
}

StatusNotifierItem *StatusNotifierItem::nextInTurn() const
{
    // Starts right after this item and skips those not exported; null at the end of the list ends
    // the round.
    const QList<StatusNotifierItem *> &items = itemsInOrder();
    for (qsizetype i = items.indexOf(const_cast<StatusNotifierItem *>(this)) + 1; i < items.size();
         ++i)
        if (items[i]->exported)
            return items[i];
    return nullptr;
}

void StatusNotifierItem::registerWithWatcher(bool wait)
{
    QDBusMessage call = watcherCall(QStringLiteral("RegisterStatusNotifierItem"));
    call.setArguments({serviceName});
    QDBusConnection bus = this->bus();
    if (wait) {
        takeAnswer(bus.call(call, QDBus::Block, askMs));
        return;
    }
    auto *pending = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    // A count rather than a flag: a new round can begin while an earlier answer is still out. The
    // destructor reads it to see whether the turn still rests with this item.
    ++answersAwaited;
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher *done) {
                done->deleteLater();
                --answersAwaited;
                takeAnswer(done->reply());
            });
}

void StatusNotifierItem::takeAnswer(const QDBusMessage &reply)
{
    // No watcher yet: its arrival tries again.
    if (reply.type() != QDBusMessage::ReplyMessage)
        return;
    // The watcher accepting the item does not mean that it is visible, hence the second question
    // below.
    qCDebug(lcWindow) << "Tray item registered with the desktop as" << serviceName;
    // Whether a panel shows it, the watcher says, now or a little later.
    const bool shown = watcherPresent();
    setRegistered(shown);
    if (shown) {
        hostLookout->stop();
    } else {
        // Set back to the short wait, as an earlier search may have stretched it to a minute.
        hostLookout->setInterval(hostLookoutMs);
        hostLookout->start();
    }
    // The turn passes on only after this item's answer, which keeps the order, and it does so
    // whether or not a host is there yet.
    if (StatusNotifierItem *next = nextInTurn())
        next->registerWithWatcher();
}

void StatusNotifierItem::setRegistered(bool value)
{
    // A repeated registration that leaves the state as it was emits nothing.
    if (value == registered)
        return;
    registered = value;
    emit registeredChanged(registered);
}

void StatusNotifierItem::setIcon(const QIcon &icon)
{
    // Stored before the signal, since a host answers NewIcon by reading the icon again.
    pixmaps = DBusTray::pixmapsOf(icon);
    emit NewIcon();
}

void StatusNotifierItem::setToolTip(const QString &text)
{
    toolTipText = text;
    emit NewToolTip();
}

void StatusNotifierItem::menuChanged()
{
    dbusMenu->changed();
}

void StatusNotifierItem::showMessage(const QString &title, const QString &message, int milliseconds)
{
    QDBusMessage notify = QDBusMessage::createMethodCall(
        notifications, QStringLiteral("/org/freedesktop/Notifications"), notifications,
        QStringLiteral("Notify"));
    // The 0u is the id of a notification to replace, so each message stands as a new one; it has
    // to be unsigned to match the method's signature. The desktop file name serves as the icon
    // name.
    notify.setArguments({QGuiApplication::applicationDisplayName(), 0u,
                         QGuiApplication::desktopFileName(), title, message, QStringList(),
                         QVariantMap(), milliseconds});
    // The answer is not looked at, so showing a message does not block the caller.
    QDBusConnection::sessionBus().asyncCall(notify);
}

QString StatusNotifierItem::id() const
{
    return QCoreApplication::applicationName();
}

QString StatusNotifierItem::title() const
{
    return QGuiApplication::applicationDisplayName();
}

DBusTray::ToolTip StatusNotifierItem::toolTip() const
{
    // The text goes into the title field; icon name, pictures and body stay empty.
    return {QString(), {}, toolTipText, QString()};
}

QDBusObjectPath StatusNotifierItem::menuPath() const
{
    // The same path under which start() exports the menu object; the two have to agree for a host
    // to find the menu.
    return QDBusObjectPath(menuObjectPath);
}

void StatusNotifierItem::ContextMenu(int x, int y)
{
    // For hosts that do not show the dbusmenu themselves.
    if (menu)
        menu->popup(QPoint(x, y));
}

void StatusNotifierItem::Activate(int, int)
{
    // The host's click position is dropped; listeners get the reason alone, in QSystemTrayIcon's
    // terms.
    emit activated(QSystemTrayIcon::Trigger);
}

void StatusNotifierItem::SecondaryActivate(int, int)
{
    emit activated(QSystemTrayIcon::MiddleClick);
}

// Turning the wheel over the item has no effect.
void StatusNotifierItem::Scroll(int, const QString &) {}
