#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What the desktop says of its panels' lightness besides the portal: Xfce's
// panel "dark-mode", KDE's colour scheme, LXQt's theme, the XSETTINGS theme
// name and GTK's prefer-dark setting; on Windows the taskbar's theme in the
// registry (read again as the others are, so that a change is followed). The user's configuration
// files are read under XDG_CONFIG_HOME (or ~/.config); the desktop is told by XDG_CURRENT_DESKTOP.
namespace DesktopTheme {

// Dark (true) or light (false), or nothing where the desktop says nothing.
std::optional<bool> darkPanel();

// Whether XDG_CURRENT_DESKTOP names the desktop (XFCE, KDE, LXQt).
bool desktopIs(const char *name);

// Each statement on its own, for checks.
std::optional<bool> xfcePanelDarkMode(const QString &configHome);
// LXQt's theme, where its name says dark or light; configDirs: the system's
// folders (XDG_CONFIG_DIRS) holding the default lxqt/lxqt.conf.
std::optional<bool> lxqtThemeDark(const QString &configHome, const QStringList &configDirs);
std::optional<bool> kdeColourSchemeDark(const QString &configHome);
std::optional<bool> gtkPreferDark(const QString &configHome);
// From the X server's XSETTINGS: Net/ThemeName ("Adwaita-dark").
std::optional<bool> xsettingsThemeDark();
// The theme name in an _XSETTINGS_SETTINGS property's bytes; empty without.
QString themeNameIn(const QByteArray &settings);
// Windows' SystemUsesLightTheme under the registry key given (the user's
// Personalize key).
std::optional<bool> windowsTaskbarDark(const QString &personalizeKey);

} // namespace DesktopTheme
