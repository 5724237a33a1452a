/*
 * Settles whether the panel is light or dark by ranking four sources: the user's choice, the
 * portal's colour scheme, xfconf's dark mode and what DesktopTheme reads. Each source has its own
 * field, filled by setChoice(), D-Bus replies and signals or a timer, and panel() works the answer
 * out afresh from them. Code that updates a field takes panel() first and hands it to
 * changedFrom(), so changed() goes out only where the answer differs. The D-Bus questions are sent
 * without blocking.
 */
#include "paneltheme.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

#include "common/logging.h"
#include "tray/desktoptheme.h"

namespace {
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString colorScheme = QStringLiteral("color-scheme");
constexpr int schemeDark = 1;
constexpr int schemeLight = 2;
const QString xfconfService = QStringLiteral("org.xfce.Xfconf");
const QString xfconfPath = QStringLiteral("/org/xfce/Xfconf");
const QString panelChannel = QStringLiteral("xfce4-panel");
const QString darkModeProperty = QStringLiteral("/panels/dark-mode");
constexpr int desktopLookoutMs = 3000;

QVariant unwrapped(QVariant value)
{
    // Peels however many layers there are: a variant in a variant takes two passes, a single one
    // takes one, and a plain value comes back as it went in.
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

// The portal's Read wraps the value in one variant more than ReadOne and
// SettingChanged do; either way, the number inside.
std::optional<int> schemeIn(const QVariant &wrapped)
{
    const QVariant value = unwrapped(wrapped);
    // What does not convert to a number gives nothing, which is not the same as 0, the portal's
    // "no preference".
    bool ok = false;
    const int scheme = value.toInt(&ok);
    return ok ? std::optional<int>(scheme) : std::nullopt;
}
} // namespace

PanelTheme::PanelTheme(QObject *parent)
    : QObject(parent)
    , desktopDark(DesktopTheme::darkPanel())
{
    desktopLookout.setInterval(desktopLookoutMs);
    connect(&desktopLookout, &QTimer::timeout, this, &PanelTheme::readDesktop);
    // Started before the bus is tried: the constructor returns early without a bus, and files and
    // XSETTINGS must be followed then too. A change there shows up to three seconds late.
    desktopLookout.start();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The whole message: Qt 6.4 refuses a slot that takes the QDBusVariant.
    if (!bus.connect(portalService, portalPath, portalSettings, QStringLiteral("SettingChanged"),
                     this, SLOT(portalSettingChanged(QDBusMessage))))
        qCDebug(lcWindow) << "Cannot follow the desktop's colour scheme:"
                          << bus.lastError().message();
    // Asked after subscribing, so that a change between the two is not missed.
    askPortal();
    // On other desktops xfconfDark stays empty and panel() passes over it.
    if (DesktopTheme::desktopIs("XFCE")) {
        bus.connect(xfconfService, xfconfPath, xfconfService, QStringLiteral("PropertyChanged"),
                    this, SLOT(xfconfPropertyChanged(QDBusMessage)));
        bus.connect(xfconfService, xfconfPath, xfconfService, QStringLiteral("PropertyRemoved"),
                    this, SLOT(xfconfPropertyRemoved(QDBusMessage)));
        askXfconf();
    }
}

void PanelTheme::askXfconf()
{
    QDBusMessage get = QDBusMessage::createMethodCall(xfconfService, xfconfPath, xfconfService,
                                                      QStringLiteral("GetProperty"));
    get.setArguments({panelChannel, darkModeProperty});
    auto *watcher
        = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(get, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher *call) {
                call->deleteLater();
                const QDBusMessage reply = call->reply();
                // An error or a time-out leaves xfconfDark as it was, so without any answer the
                // lower sources in panel() still count.
                if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                    takeXfconfDarkMode(unwrapped(reply.arguments().constFirst()).toBool());
            });
}

void PanelTheme::xfconfPropertyChanged(const QDBusMessage &message)
{
    // The channel, the property and the value.
    const QVariantList arguments = message.arguments();
    // The signal comes for other channels and properties too; only the panel's dark mode matters
    // here.
    if (arguments.size() == 3 && arguments[0].toString() == panelChannel
        && arguments[1].toString() == darkModeProperty)
        takeXfconfDarkMode(unwrapped(arguments[2]).toBool());
}

void PanelTheme::xfconfPropertyRemoved(const QDBusMessage &message)
{
    const QVariantList arguments = message.arguments();
    // No value comes with a removal, so two arguments are enough. The field is emptied rather than
    // set to false: false would mean a light panel and hide what desktopDark says.
    if (arguments.size() >= 2 && arguments[0].toString() == panelChannel
        && arguments[1].toString() == darkModeProperty)
        takeXfconfDarkMode(std::nullopt);
}

void PanelTheme::takeXfconfDarkMode(std::optional<bool> dark)
{
    qCDebug(lcWindow) << "Xfce's panel dark mode:" << (dark ? (*dark ? "on" : "off") : "unset");
    // Has to be taken before the field is written, or there is nothing to compare with.
    const Panel before = panel();
    xfconfDark = dark;
    changedFrom(before);
}

void PanelTheme::readDesktop()
{
    // Read again even while a higher source decides, so that desktopDark is current once that
    // source falls away.
    const Panel before = panel();
    desktopDark = DesktopTheme::darkPanel();
    changedFrom(before);
}

// Compares answers, not sources. If the portal goes from 0 to 2 while desktopDark already says
// light, panel() is Light both times and nothing is emitted; the same holds for any source while
// the user's choice is Light or Dark.
void PanelTheme::changedFrom(Panel before)
{
    if (panel() != before)
        emit changed();
}

void PanelTheme::askPortal()
{
    QDBusMessage read = QDBusMessage::createMethodCall(portalService, portalPath, portalSettings,
                                                       QStringLiteral("Read"));
    read.setArguments({appearance, colorScheme});
    // Asked without waiting: until the portal answers (if there is one), the
    // palette decides.
    auto *watcher
        = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(read, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher *call) {
                // Deleted later because this runs inside the watcher's own signal; its reply can
                // still be read below.
                call->deleteLater();
                const QDBusMessage reply = call->reply();
                if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                    takeScheme(reply.arguments().constFirst());
            });
}

void PanelTheme::portalSettingChanged(const QDBusMessage &message)
{
    // The namespace, the key and the value.
    const QVariantList arguments = message.arguments();
    // The portal announces other settings through the same signal. The value may still be wrapped;
    // schemeIn() unwraps it.
    if (arguments.size() == 3 && arguments[0].toString() == appearance
        && arguments[1].toString() == colorScheme)
        takeScheme(arguments[2]);
}

void PanelTheme::takeScheme(const QVariant &value)
{
    const std::optional<int> scheme = schemeIn(value);
    // A value that is no number keeps the last good scheme. A first answer of 0 is stored, as it
    // differs from having none, though it does not change panel().
    if (!scheme || scheme == portalScheme)
        return;
    qCDebug(lcWindow) << "The desktop's colour scheme:" << *scheme;
    const Panel before = panel();
    portalScheme = scheme;
    changedFrom(before);
}

void PanelTheme::setChoice(Choice newChoice)
{
    if (newChoice == choice)
        return;
    const Panel before = panel();
    choice = newChoice;
    changedFrom(before);
}

PanelTheme::Panel PanelTheme::panel() const
{
    // A fixed choice ends the matter here; Auto alone goes on to the sources below.
    switch (choice) {
    case Choice::Light:
        return Panel::Light;
    case Choice::Dark:
        return Panel::Dark;
    case Choice::Auto:
        break;
    }
    // An empty optional equals no number, so a missing portal, 0 and unknown values such as 3 all
    // pass both tests and fall through.
    if (portalScheme == schemeDark)
        return Panel::Dark;
    if (portalScheme == schemeLight)
        return Panel::Light;
    // No preference, or no portal: Xfce's settings daemon, then the
    // desktop's other word, if it has one.
    if (xfconfDark)
        return *xfconfDark ? Panel::Dark : Panel::Light;
    // (Qt's palette says nothing of the panel: Xfce's is dark under a light theme.)
    if (desktopDark)
        return *desktopDark ? Panel::Dark : Panel::Light;
    return Panel::Unknown;
}
