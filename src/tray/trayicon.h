#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

#include <cmath>
#include <memory>

#include "common/readingformat.h"
#include "tray/paneltheme.h"

class QAction;
class QMenu;
class QTimer;
class QWidget;
class StatusNotifierItem;

// The client in the system tray: its icon (one of the three pictures, or the
// temperature as a number), its tool tip, its notices and its menu. The
// window tells it what to show; it hands the tray a new icon or tool tip only
// when what the user sees changes. Where the desktop has a StatusNotifierItem
// tray, at start or later, the icon goes there (StatusNotifierItem); otherwise
// to an XEmbed tray through Qt, which may also come later.
class TrayIcon : public QObject
{
    Q_OBJECT

public:
    // What the icon shows (Tray/icon_shows).
    enum class Shows { Picture, Temperature, ApparentTemperature };

    explicit TrayIcon(QObject *parent = nullptr);
    ~TrayIcon() override;

    // Puts the icon into the tray, now or once there is one.
    void show();
    // Whether a tray shows the icon.
    bool isAvailable() const;

    void setShows(Shows shows);
    void setPanelChoice(PanelTheme::Choice choice);
    // The units (and language) the number is written in.
    void setFormat(const ReadingFormat &format);

    // No reading yet: the warning picture.
    void showNoReading();
    // A reading's temperatures in degrees Celsius (NaN where missing). It ends
    // a warning.
    void showReading(float temperature, float apparentTemperature);
    // A warning stands (late data, a source error): the warning picture, or
    // the number greyed with a warning mark. It ends with the next reading.
    void showWarning();
    // The tool tip; on Windows its first lines that fit the 127 characters
    // the tray shows.
    void setToolTip(const QString &text);
    // The tool tip as set, all of it.
    QString toolTip() const { return shownToolTip; }
    // The first lines of text within limit characters (the first line cut
    // where it alone is longer).
    static QString fitted(const QString &text, int limit);
    static constexpr int windowsToolTipLimit = 127;
    // A notice: a balloon, or a desktop notification.
    void showMessage(const QString &title, const QString &message, int milliseconds);
    // The menu's texts, again (a language change).
    void retranslate();

    // Qt's icon, which holds what the icon shows in either tray.
    QSystemTrayIcon *icon() const { return sysTrayIcon.get(); }
    StatusNotifierItem *item() const { return statusNotifierItem.get(); }
    QMenu *menu() const { return sysTrayMenu.get(); }
    QAction *settings() const { return settingsAction.get(); }
    QAction *history() const { return historyAction.get(); }
    QAction *restore() const { return restoreAction.get(); }
    QAction *quit() const { return quitAction.get(); }
    PanelTheme &panel() { return panelTheme; }

signals:
    // A click on the icon, in either tray.
    void activated(QSystemTrayIcon::ActivationReason reason);
    // isAvailable() may answer differently now.
    void availabilityChanged(bool available);

private:
    // Gives the tray the icon for what is to be shown, unless it has it.
    void update();
    // Qt's icon shows where no StatusNotifierItem tray does.
    void chooseTray();
    // The temperature in the chosen unit as the tray writes it.
    QString signedNumber(float celsius, int decimals) const;

    std::unique_ptr<QSystemTrayIcon> sysTrayIcon;
    std::unique_ptr<QMenu> sysTrayMenu;
    std::unique_ptr<QAction> settingsAction;
    std::unique_ptr<QAction> historyAction;
    std::unique_ptr<QAction> restoreAction;
    std::unique_ptr<QAction> quitAction;
    std::unique_ptr<StatusNotifierItem> statusNotifierItem;
    // Asks now and then whether an XEmbed tray has come, while there is none.
    std::unique_ptr<QTimer> trayLookout;
    PanelTheme panelTheme;
    bool shown = false;
    // Qt chose its StatusNotifierItem tray at the start: its icon never shows,
    // ours does.
    bool qtChoseStatusNotifier = false;
    // What isAvailable() answered when last asked by chooseTray().
    bool available = false;

    Shows shows = Shows::Picture;
    ReadingFormat format;
    bool hasReading = false;
    bool warning = false;
    float temperature = NAN;
    float apparentTemperature = NAN;
    // What the tray was last given.
    QString shownIcon;
    QString shownToolTip;
};
