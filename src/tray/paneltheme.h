#pragma once

#include <QDBusMessage>
#include <QObject>
#include <QString>

#include <optional>

// Whether the panel that holds the tray is light or dark, so that what the
// tray icon draws stands out on it. The user may say so (Tray/panel); "auto"
// asks the desktop's colour scheme through the desktop portal and follows its
// changes; where the portal has no preference (or there is none), the
// desktop's other statements tell (DesktopTheme), and where none does, the
// panel is unknown and the icon drawn to read on either.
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

private:
    void askPortal();
    void takeScheme(const QVariant &value);

    Choice choice = Choice::Auto;
    // The portal's color-scheme: 0 no preference, 1 dark, 2 light; none without a portal.
    std::optional<int> portalScheme;
    // What the desktop says otherwise, read once: dark, light, or nothing.
    std::optional<bool> desktopDark;
};
