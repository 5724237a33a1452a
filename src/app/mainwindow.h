#pragma once

#include <QMainWindow>
#include <QSystemTrayIcon>

#include <memory>

class Station;
class TrayIcon;

namespace Ui {
class MainWindow;
}

// A station's window: its current conditions, and the tray icon that mirrors
// them, the late-data warning and the notices; views of its Station. What
// the stations share (the settings, the History window) it asks for by its
// signals.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(Station &station, QWidget *parent = nullptr);
    ~MainWindow() override;

public slots:
    void showSettings();
    void liveDataRefreshed();
    void ld_timeout();
    void connection_failed(QString);
    void unknown_db_error(QString message);
    void networkError(QString message);
    void trayIconActivated(QSystemTrayIcon::ActivationReason reason);
    void quit();
    void showAbout();

public:
    Station &station() const { return shown; }
    // Shows the window as the client starts, unless hidden is asked for and a
    // tray can bring it back; without a tray yet, it hides once one comes.
    void showAtStart(bool hidden);
    // Another start of the client asked for the window: shown, raised, activated.
    void showFromElsewhere();
    // The database source is connected (again): late data counts again.
    void connection_established();
    // The charts of the last day or week, of this window's station.
    void showHistory();
    // The settings of the window and its tray taken anew, and the readings
    // shown in the units just chosen.
    void applySettings();
    // A notice shown by the window's tray icon.
    void showNotice(const QString &title, const QString &message);
    void showStatusMessage(const QString &message);

signals:
    // The settings dialog is asked for; it may remove this window.
    void settingsRequested();
    // The History window is asked for, on this window's station.
    void historyRequested();
    // The window closed where no tray can bring it back.
    void closedWithoutTray();
    // A notice went out to the user (a tray balloon or desktop notification).
    void noticeShown(const QString &title, const QString &message);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void readSettings();
    // The value labels for the station's reading, or as at start without one.
    void showReadings();
    void showForecast();
    void showTitle();
    void trayAvailabilityChanged(bool available);

    std::unique_ptr<Ui::MainWindow> ui;
    Station &shown;
    // The tray icon, its menu and its notices.
    std::unique_ptr<TrayIcon> tray;
    bool minimiseToTrayEnabled = true;
    bool closeToTrayEnabled = true;
    // Hidden in a tray that is not there (at start, or since it went away):
    // hidden once one comes.
    bool hideWhenTrayComes = false;

    friend class MainWindowTester;
};
