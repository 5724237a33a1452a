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

// The portal's Read wraps the value in one variant more than ReadOne and
// SettingChanged do; either way, the number inside.
std::optional<int> schemeIn(QVariant value)
{
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const int scheme = value.toInt(&ok);
    return ok ? std::optional<int>(scheme) : std::nullopt;
}
} // namespace

PanelTheme::PanelTheme(QObject *parent)
    : QObject(parent)
    , desktopDark(DesktopTheme::darkPanel())
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The whole message: Qt 6.4 refuses a slot that takes the QDBusVariant.
    if (!bus.connect(portalService, portalPath, portalSettings, QStringLiteral("SettingChanged"),
                     this, SLOT(portalSettingChanged(QDBusMessage))))
        qCDebug(lcWindow) << "Cannot follow the desktop's colour scheme:"
                          << bus.lastError().message();
    askPortal();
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
    if (arguments.size() == 3 && arguments[0].toString() == appearance
        && arguments[1].toString() == colorScheme)
        takeScheme(arguments[2]);
}

void PanelTheme::takeScheme(const QVariant &value)
{
    const std::optional<int> scheme = schemeIn(value);
    if (!scheme || scheme == portalScheme)
        return;
    qCDebug(lcWindow) << "The desktop's colour scheme:" << *scheme;
    const Panel before = panel();
    portalScheme = scheme;
    if (panel() != before)
        emit changed();
}

void PanelTheme::setChoice(Choice newChoice)
{
    if (newChoice == choice)
        return;
    const Panel before = panel();
    choice = newChoice;
    if (panel() != before)
        emit changed();
}

PanelTheme::Panel PanelTheme::panel() const
{
    switch (choice) {
    case Choice::Light:
        return Panel::Light;
    case Choice::Dark:
        return Panel::Dark;
    case Choice::Auto:
        break;
    }
    if (portalScheme == schemeDark)
        return Panel::Dark;
    if (portalScheme == schemeLight)
        return Panel::Light;
    // No preference, or no portal: the desktop's other word, if it has one.
    // (Qt's palette says nothing of the panel: Xfce's is dark under a light theme.)
    if (desktopDark)
        return *desktopDark ? Panel::Dark : Panel::Light;
    return Panel::Unknown;
}
