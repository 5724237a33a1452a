#pragma once

#include <QMainWindow>
#include <QSystemTrayIcon>

#include <memory>
#include <vector>

class HistoryStore;
class HistoryWindow;
class Station;
class TrayIcon;

namespace Ui {
class MainWindow;
}

// A station's window: its current conditions, and the tray icon that mirrors
// them, the late-data warning and the notices; views of its Station.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The client: the first station's window, which holds what all stations
    // share (the history, its window, the settings), and the further
    // stations' windows.
    explicit MainWindow(QWidget *parent = nullptr);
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
    // Shows the window as the client starts, unless hidden is asked for and a
    // tray can bring it back; without a tray yet, it hides once one comes.
    // Further stations' windows start in their icons.
    void showAtStart(bool hidden);
    // Another start of the client asked for the window: shown, raised, activated.
    void showFromElsewhere();
    // The database source is connected (again): late data counts again.
    void connection_established();
    // The charts of the last day or week, of this window's station.
    void showHistory();
    // The further stations' windows, in the order of the settings.
    QList<MainWindow *> stationWindows() const;

signals:
    // A notice went out to the user (a tray balloon or desktop notification).
    void noticeShown(const QString &title, const QString &message);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // A further station's window, a view of station; first holds what the
    // stations share.
    MainWindow(std::unique_ptr<Station> station, MainWindow *first);
    // The tray icon, its menu and the window's actions, wired to this window's station.
    void setUpViews();
    void readSettings();
    // The settings taken anew by the window and its station, and shown at once.
    void applySettings();
    // The further stations as the settings list them: a window kept for each
    // unchanged one, a new one for each changed or added.
    void readStations();
    // Every station named where there is more than one.
    void nameStations();
    // The history window on a station, in the units of the settings.
    void showInHistoryWindow(const Station &shown);
    const Station *stationOfSource(const QString &source) const;
    // The value labels for the station's reading, or as at start without one.
    void showReadings();
    void showStatusMessage(const QString &message);
    void showNotice(const QString &title, const QString &message);
    void askForStationCode();
    // Whether closing and minimising may hide the window: only where a tray shows the icon.
    bool trayCanHoldWindow() const;
    void trayAvailabilityChanged(bool available);
    static void endEventLoop();

    std::unique_ptr<Ui::MainWindow> ui;
    // The first station's window; this window where it is that one.
    MainWindow *first = nullptr;
    // The tray icon, its menu and its notices.
    std::unique_ptr<TrayIcon> tray;
    bool minimiseToTrayEnabled = true;
    bool closeToTrayEnabled = true;
    // Started hidden while no tray was there: hidden once one comes.
    bool hideWhenTrayComes = false;
    // The readings history and its window, shared by the stations (the first's only).
    std::unique_ptr<HistoryStore> history;
    std::unique_ptr<HistoryWindow> historyWindow;
    // The station this window shows.
    std::unique_ptr<Station> station;
    // The further stations' windows (the first's only).
    std::vector<std::unique_ptr<MainWindow>> further;

    friend class MainWindowTester;
};
