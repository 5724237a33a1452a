#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <map>
#include <memory>

class HistoryWindow;
class MainWindow;
class Station;
class StationList;

// The running client: the stations, a window for each, and the windows they
// share (the settings dialog, the History window).
class Client : public QObject
{
    Q_OBJECT

public:
    // The first start asks for the settings before any window appears; then
    // the stations start, each with its window (those listed after the first
    // in their tray icons).
    explicit Client(QObject *parent = nullptr);
    ~Client() override;

    StationList &stations() const { return *stationList; }
    // The stations' windows, in the stations' order.
    QList<MainWindow *> windows() const;
    MainWindow *windowOf(const Station *station) const;
    // The History window, once one was asked for.
    HistoryWindow *historyWindow() const { return history.get(); }

    // The window of the station listed first as the client starts, unless
    // hidden is asked for and a tray can bring it back.
    void showAtStart(bool hidden);
    // Another start of the client asked for the window.
    void showFromElsewhere();

public slots:
    void showSettings();
    // The History window on station, in the units of the settings.
    void showHistory(Station *station);

signals:
    // A notice went out to the user (a tray balloon or desktop notification).
    void noticeShown(const QString &title, const QString &message);

private:
    void addWindow(Station *station);
    void removeWindow(Station *station);
    void showInHistoryWindow(Station &station);
    // Without a tray a closed window has no way back: the client ends with
    // the last station window that was open.
    void windowClosedWithoutTray(MainWindow *closed);

    std::unique_ptr<StationList> stationList;
    std::map<const Station *, std::unique_ptr<MainWindow>> stationWindows;
    std::unique_ptr<HistoryWindow> history;
    // The station the History window shows, while there is one.
    QPointer<Station> historyStation;
};
