#include "desktoptheme.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QSettings>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QtEndian>

#ifdef TARNWICK_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace DesktopTheme {
namespace {
QString configHome()
{
    const QString set = qEnvironmentVariable("XDG_CONFIG_HOME");
    return set.isEmpty() ? QDir::home().filePath(QStringLiteral(".config")) : set;
}

// Theme names say "dark" where they are ("Adwaita-dark", "Breeze Dark").
bool nameSaysDark(const QString &name)
{
    return name.contains(QLatin1String("dark"), Qt::CaseInsensitive);
}

QStringList configDirs()
{
    const QString set = qEnvironmentVariable("XDG_CONFIG_DIRS");
    QStringList dirs = set.isEmpty() ? QStringList{QStringLiteral("/etc/xdg")}
                                     : set.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // Where LXQt keeps the defaults it ships.
    dirs << QStringLiteral("/usr/share");
    return dirs;
}
} // namespace

bool desktopIs(const char *name)
{
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP")
        .split(QLatin1Char(':'))
        .contains(QLatin1String(name), Qt::CaseInsensitive);
}

std::optional<bool> darkPanel()
{
#ifdef Q_OS_WIN
    return windowsTaskbarDark(QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\"
                                             "CurrentVersion\\Themes\\Personalize"));
#endif
    const QString home = configHome();
    // The desktop's own statement first; then what GTK desktops say.
    if (desktopIs("XFCE"))
        if (const auto dark = xfcePanelDarkMode(home))
            return dark;
    if (desktopIs("KDE"))
        if (const auto dark = kdeColourSchemeDark(home))
            return dark;
    // LXQt's panel wears LXQt's theme, whatever GTK's settings say.
    if (desktopIs("LXQt"))
        return lxqtThemeDark(home, configDirs());
    if (const auto dark = xsettingsThemeDark())
        return dark;
    return gtkPreferDark(home);
}

std::optional<bool> xfcePanelDarkMode(const QString &home)
{
    QFile file(
        QDir(home).filePath(QStringLiteral("xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml")));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // <property name="panels" ...><property name="dark-mode" type="bool" value="true"/>
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement
            && xml.name() == QLatin1String("property")
            && xml.attributes().value(QLatin1String("name")) == QLatin1String("dark-mode"))
            return xml.attributes().value(QLatin1String("value")) == QLatin1String("true");
    }
    return std::nullopt;
}

std::optional<bool> lxqtThemeDark(const QString &home, const QStringList &systemDirs)
{
    // The user's choice, else the default the system ships.
    QStringList files{QDir(home).filePath(QStringLiteral("lxqt/lxqt.conf"))};
    for (const QString &dir : systemDirs)
        files << QDir(dir).filePath(QStringLiteral("lxqt/lxqt.conf"));
    for (const QString &path : std::as_const(files)) {
        if (!QFile::exists(path))
            continue;
        // (QSettings reads a file's [General] section as keys without a group.)
        const QString theme
            = QSettings(path, QSettings::IniFormat).value(QStringLiteral("theme")).toString();
        if (theme.isEmpty())
            continue;
        // Only a name tells: LXQt's themes paint their panels as they like.
        if (nameSaysDark(theme))
            return true;
        if (theme.contains(QLatin1String("light"), Qt::CaseInsensitive))
            return false;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<bool> kdeColourSchemeDark(const QString &home)
{
    const QString path = QDir(home).filePath(QStringLiteral("kdeglobals"));
    if (!QFile::exists(path))
        return std::nullopt;
    const QSettings globals(path, QSettings::IniFormat);
    // The window background of the scheme, where it is written; its name otherwise.
    const QStringList rgb
        = globals.value(QStringLiteral("Colors:Window/BackgroundNormal")).toStringList();
    if (rgb.size() >= 3) {
        // Three numbers from 0 to 255; anything else is no colour.
        int channels[3] = {};
        bool valid = true;
        for (int i = 0; i < 3 && valid; ++i) {
            channels[i] = rgb[i].trimmed().toInt(&valid);
            valid = valid && channels[i] >= 0 && channels[i] <= 255;
        }
        if (valid)
            return QColor(channels[0], channels[1], channels[2]).lightness() < 128;
    }
    // (QSettings reads a file's [General] section as keys without a group.)
    const QString scheme = globals.value(QStringLiteral("ColorScheme")).toString();
    if (scheme.isEmpty())
        return std::nullopt;
    return nameSaysDark(scheme);
}

std::optional<bool> gtkPreferDark(const QString &home)
{
    for (const char *version : {"gtk-4.0", "gtk-3.0"}) {
        const QString path
            = QDir(home).filePath(QLatin1String(version) + QStringLiteral("/settings.ini"));
        if (!QFile::exists(path))
            continue;
        const QSettings gtk(path, QSettings::IniFormat);
        const QString prefer
            = gtk.value(QStringLiteral("Settings/gtk-application-prefer-dark-theme")).toString();
        if (prefer == QLatin1String("1") || prefer == QLatin1String("true"))
            return true;
        // Not asking for a theme's dark variant leaves the theme as it is,
        // which may be a dark one.
        const QString theme = gtk.value(QStringLiteral("Settings/gtk-theme-name")).toString();
        if (!theme.isEmpty())
            return nameSaysDark(theme);
        if (!prefer.isEmpty())
            return false;
    }
    return std::nullopt;
}

QString themeNameIn(const QByteArray &settings)
{
    // The XSETTINGS format: byte order (X's LSBFirst 0 or MSBFirst 1), 3
    // bytes, serial, count, then the settings: type, a byte, name length,
    // name (padded to 4), serial, value.
    const auto pad = [](quint32 n) {
        return (n + 3) & ~3u;
    };
    if (settings.size() < 12 || (settings[0] != 0 && settings[0] != 1))
        return QString();
    const bool bigEndian = settings[0] == 1;
    const auto card = [&](qsizetype at, int bytes) -> quint32 {
        if (at + bytes > settings.size())
            return 0;
        const auto *p = reinterpret_cast<const uchar *>(settings.constData() + at);
        if (bytes == 2)
            return bigEndian ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
        return bigEndian ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
    };
    const quint32 count = card(8, 4);
    qsizetype at = 12;
    for (quint32 i = 0; i < count && at + 4 <= settings.size(); ++i) {
        const int type = uchar(settings[at]);
        const quint32 nameLength = card(at + 2, 2);
        const QByteArray name = settings.mid(at + 4, nameLength);
        at += 4 + pad(nameLength) + 4;
        switch (type) {
        case 0: // an integer
            at += 4;
            break;
        case 1: { // a string
            const quint32 length = card(at, 4);
            if (name == "Net/ThemeName")
                return QString::fromUtf8(settings.mid(at + 4, length));
            at += 4 + pad(length);
            break;
        }
        case 2: // a colour
            at += 8;
            break;
        default:
            return QString();
        }
    }
    return QString();
}

std::optional<bool> xsettingsThemeDark()
{
#ifdef TARNWICK_HAVE_XCB
    const auto *x11
        = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return std::nullopt;
    const auto atom = [connection](const QByteArray &name) -> xcb_atom_t {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, name.size(), name.constData()), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return found;
    };
    xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, atom("_XSETTINGS_S0")), nullptr);
    const xcb_window_t window = owner ? owner->owner : xcb_window_t(XCB_WINDOW_NONE);
    free(owner);
    if (window == XCB_WINDOW_NONE)
        return std::nullopt;
    const xcb_atom_t settingsAtom = atom("_XSETTINGS_SETTINGS");
    xcb_get_property_reply_t *property = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, settingsAtom, settingsAtom, 0, 1 << 16),
        nullptr);
    if (!property)
        return std::nullopt;
    const QByteArray bytes(static_cast<const char *>(xcb_get_property_value(property)),
                           xcb_get_property_value_length(property));
    free(property);
    const QString theme = themeNameIn(bytes);
    if (theme.isEmpty())
        return std::nullopt;
    return nameSaysDark(theme);
#else
    return std::nullopt;
#endif
}

std::optional<bool> windowsTaskbarDark(const QString &personalizeKey)
{
    // SystemUsesLightTheme: 1 for a light taskbar, 0 for a dark one; none
    // before Windows 10's themes.
    const QVariant light = QSettings(personalizeKey, QSettings::NativeFormat)
                               .value(QStringLiteral("SystemUsesLightTheme"));
    bool ok = false;
    const int value = light.toInt(&ok);
    if (!light.isValid() || !ok)
        return std::nullopt;
    return value == 0;
}

} // namespace DesktopTheme
