#pragma once

#include "app/mainwindow.h"
#include "station/station.h"
#include "datasource/abstractdatasource.h"
#include "history/historystore.h"
#include "historyview/historywindow.h"
#include "tray/trayicon.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

// Reaches into a MainWindow for what a user sees but a widget tree does not
// show: the tray icon, its menu, the late-data timer, and the data source.
class MainWindowTester
{
public:
    explicit MainWindowTester(MainWindow &window)
        : window(window)
    {}

    // Wires a source as the window's data source builders do and starts the late-data timer.
    void adopt(AbstractDataSource *source)
    {
        QObject::connect(source, &AbstractDataSource::liveDataRefreshed, window.station.get(),
                         &Station::liveDataRefreshed);
        window.station->dataSource.reset(source);
        window.station->ldTimer->start();
    }

    QSystemTrayIcon *trayIcon() const { return window.tray->icon(); }
    QMenu *trayMenu() const { return window.tray->menu(); }
    QAction *settingsAction() const { return window.tray->settings(); }
    QAction *restoreAction() const { return window.tray->restore(); }
    QAction *quitAction() const { return window.tray->quit(); }
    TrayIcon *tray() const { return window.tray.get(); }
    HistoryStore *history() const { return window.first->history.get(); }
    HistoryWindow *historyWindow() const { return window.first->historyWindow.get(); }
    QTimer *lateDataTimer() const { return window.station->ldTimer.get(); }
    AbstractDataSource *dataSource() const { return window.station->dataSource.get(); }
    Station *station() const { return window.station.get(); }

private:
    MainWindow &window;
};
