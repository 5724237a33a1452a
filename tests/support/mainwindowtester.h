#pragma once

#include "app/client.h"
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
        QObject::connect(source, &AbstractDataSource::liveDataRefreshed, &window.shown,
                         &Station::liveDataRefreshed);
        window.shown.dataSource.reset(source);
        window.shown.ldTimer->start();
    }

    QSystemTrayIcon *trayIcon() const { return window.tray->icon(); }
    // The whole tool tip, of which Windows' tray shows the lines that fit.
    QString toolTip() const { return window.tray->toolTip(); }
    QMenu *trayMenu() const { return window.tray->menu(); }
    QAction *settingsAction() const { return window.tray->settings(); }
    QAction *restoreAction() const { return window.tray->restore(); }
    QAction *quitAction() const { return window.tray->quit(); }
    TrayIcon *tray() const { return window.tray.get(); }
    HistoryStore *history() const { return &window.shown.history; }
    QTimer *lateDataTimer() const { return window.shown.ldTimer.get(); }
    AbstractDataSource *dataSource() const { return window.shown.dataSource.get(); }
    Station *station() const { return &window.shown; }

private:
    MainWindow &window;
};

// The client as main() builds it, and the window of the station listed first.
struct RunningClient
{
    Client client;
    MainWindow &window = *client.windows().front();
};
