#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

#include <memory>

#include "tray/dbustraytypes.h"

class DBusMenu;
class QDBusServiceWatcher;
class QMenu;
class QTimer;

// The client's icon in a StatusNotifierItem tray (KDE, GNOME with the
// AppIndicator extension, Xfce and LXQt panels, waybar), spoken on the session
// bus by the client itself: Qt 6.4 decides once, at its first tray icon,
// whether such a tray exists, and never uses one that comes later. This item
// watches for the desktop's StatusNotifierWatcher and registers with it
// whenever one appears, at start or later, again after a panel restarts. Its
// menu goes out as a dbusmenu; notices as desktop notifications.
class StatusNotifierItem : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconName READ noName)
    Q_PROPERTY(DBusTray::IconPixmapList IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ noName)
    Q_PROPERTY(DBusTray::IconPixmapList OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ noName)
    Q_PROPERTY(DBusTray::IconPixmapList AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ noName)
    Q_PROPERTY(DBusTray::ToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menuPath)

public:
    // menu: shown by the host (and for ContextMenu, by the client).
    explicit StatusNotifierItem(QMenu *menu, QObject *parent = nullptr);
    ~StatusNotifierItem() override;

    // Whether the desktop has a StatusNotifierWatcher with a host, asked now.
    static bool watcherPresent();

    // Offers the item on the bus and registers it with the watcher now (a
    // watcher that is there answers before this returns) and whenever one
    // appears.
    void start();
    // Whether a host shows the item.
    bool isRegistered() const { return registered; }

    void setIcon(const QIcon &icon);
    void setToolTip(const QString &text);
    void menuChanged();
    // A desktop notification.
    void showMessage(const QString &title, const QString &message, int milliseconds);

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const;
    QString title() const;
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    QString noName() const { return QString(); }
    DBusTray::IconPixmapList iconPixmap() const { return pixmaps; }
    DBusTray::IconPixmapList noPixmaps() const { return {}; }
    DBusTray::ToolTip toolTip() const;
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menuPath() const;

public slots:
    Q_SCRIPTABLE void ContextMenu(int x, int y);
    Q_SCRIPTABLE void Activate(int x, int y);
    Q_SCRIPTABLE void SecondaryActivate(int x, int y);
    Q_SCRIPTABLE void Scroll(int delta, const QString &orientation);

signals:
    Q_SCRIPTABLE void NewTitle();
    Q_SCRIPTABLE void NewIcon();
    Q_SCRIPTABLE void NewAttentionIcon();
    Q_SCRIPTABLE void NewOverlayIcon();
    Q_SCRIPTABLE void NewToolTip();
    Q_SCRIPTABLE void NewStatus(const QString &status);

    // For the client, not the bus: a click as QSystemTrayIcon reports it.
    void activated(QSystemTrayIcon::ActivationReason reason);
    // A host shows the item now, or no longer.
    void registeredChanged(bool registered);

private slots:
    // Asks the watcher to show the item; wait: for its answer, a moment at most.
    void registerWithWatcher(bool wait = false);
    // Registers the items one after the other, in the order they were made,
    // so that a host shows the stations in their order, also after a restart.
    void registerEachInTurn();

private:
    void takeAnswer(const QDBusMessage &reply);
    void setRegistered(bool value);
    StatusNotifierItem *nextInTurn() const;
    // The connection the item is offered on: the session bus for the first
    // item, one of its own for each further one, since a watcher finds every
    // item at the same object path of its connection.
    QDBusConnection bus() const;

    QMenu *menu;
    std::unique_ptr<DBusMenu> dbusMenu;
    QDBusServiceWatcher *watcher = nullptr;
    QString serviceName;
    // The further items' own connection; empty for the first.
    QString connectionName;
    bool exported = false;
    bool registered = false;
    // Registrations sent and not yet answered.
    int answersAwaited = 0;
    // While the watcher knows the item but says no host shows it yet: some
    // panels register their host later and announce nothing.
    QTimer *hostLookout = nullptr;
    DBusTray::IconPixmapList pixmaps;
    QString toolTipText;
};
