#pragma once

#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

// Whether the panel that holds the tray is light or dark, so that what the
// tray icon draws stands out on it. The user may say so (Tray/panel); "auto"
// asks the desktop's colour scheme through the desktop portal and follows its
// changes; where the portal has no preference (or there is none), Xfce's
// settings daemon (followed as it changes) or the desktop's other statements
// tell (DesktopTheme, read again every few seconds), and where none does,
// the panel is unknown and the icon drawn to read on either.
class PanelTheme : public QObject
{
    Q_OBJECT

public:
    enum class Choice { Auto, Light, Dark };
    enum class Panel { Light, Dark, Unknown };

    explicit PanelTheme(QObject *parent = nullptr);

    void setChoice(Choice choice);
    Panel panel() const;

signals:
    // panel() may answer differently now.
    void changed();

private slots:
    void portalSettingChanged(const QDBusMessage &message);
    void xfconfPropertyChanged(const QDBusMessage &message);
    void xfconfPropertyRemoved(const QDBusMessage &message);

private:
    void askPortal();
    void takeScheme(const QVariant &value);
    void askXfconf();
    void takeXfconfDarkMode(std::optional<bool> dark);
    // The desktop's other statements, read again.
    void readDesktop();
    // Emits changed() where panel() answers otherwise than before.
    void changedFrom(Panel before);

    Choice choice = Choice::Auto;
    // The portal's color-scheme: 0 no preference, 1 dark, 2 light; none without a portal.
    std::optional<int> portalScheme;
    // Xfce's panel dark-mode as its settings daemon has it: it writes its
    // files a while after a change.
    std::optional<bool> xfconfDark;
    // What the desktop says otherwise: dark, light, or nothing.
    std::optional<bool> desktopDark;
    // Files and XSETTINGS announce no changes to us: asked again now and then.
    QTimer desktopLookout;
};
