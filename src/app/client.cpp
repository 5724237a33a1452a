#include "client.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

#include "app/mainwindow.h"
#include "dialogs/settingsdialog.h"
#include "historyview/historywindow.h"
#include "settings/settings.h"
#include "station/station.h"
#include "station/stationlist.h"

Client::Client(QObject *parent)
    : QObject(parent)
{
    // The client ends by Quit, or by closing a window no tray can hold: never
    // because the History window or a dialog closed while the stations'
    // windows are in the tray.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    // The first start asks for the settings before the window appears.
    Settings &settings = Settings::getInstance();
    if (!settings.singleShotFirstRun()) {
        SettingsDialog dialog(nullptr);
        dialog.exec();
        settings.setSingleShotFirstRun();
    }

    stationList = std::make_unique<StationList>();
    connect(stationList.get(), &StationList::stationAdded, this, &Client::addWindow);
    connect(stationList.get(), &StationList::stationRemoved, this, &Client::removeWindow);
    connect(stationList.get(), &StationList::notice, this,
            [this](Station *station, const QString &title, const QString &message) {
                if (MainWindow *window = windowOf(station))
                    window->showNotice(title, message);
            });
    connect(stationList.get(), &StationList::statusMessage, this,
            [this](Station *station, const QString &message) {
                if (MainWindow *window = windowOf(station))
                    window->showStatusMessage(message);
            });
    stationList->start();
}

// The windows go before the stations they show, the stations' windows and
// their tray icons first: the History window waits for its reader's
// question under way, and the stations for their history to be written.
Client::~Client()
{
    stationWindows.clear();
    history.reset();
    stationList.reset();
}

QList<MainWindow *> Client::windows() const
{
    QList<MainWindow *> windows;
    for (const Station *station : stationList->stations())
        if (MainWindow *window = windowOf(station))
            windows << window;
    return windows;
}

MainWindow *Client::windowOf(const Station *station) const
{
    const auto found = stationWindows.find(station);
    return found == stationWindows.end() ? nullptr : found->second.get();
}

void Client::addWindow(Station *station)
{
    auto window = std::make_unique<MainWindow>(*station);
    MainWindow *added = window.get();
    // The dialog may remove the window whose menu asked: it opens once
    // whatever asked (the menu, the tool bar) is done.
    connect(added, &MainWindow::settingsRequested, this, &Client::showSettings,
            Qt::QueuedConnection);
    connect(added, &MainWindow::historyRequested, this, [this, station] { showHistory(station); });
    connect(added, &MainWindow::closedWithoutTray, this,
            [this, added] { windowClosedWithoutTray(added); });
    connect(added, &MainWindow::noticeShown, this, &Client::noticeShown);
    connect(station, &Station::marksChanged, this, [this, station] {
        if (history && historyStation == station)
            history->setMarks(station->marks());
    });
    const bool listedFirst = stationWindows.empty();
    stationWindows[station] = std::move(window);
    // The windows of the stations listed after the first start in their icons.
    if (!listedFirst)
        added->showAtStart(true);
}

void Client::removeWindow(Station *station)
{
    stationWindows.erase(station);
}

void Client::showAtStart(bool hidden)
{
    if (const QList<MainWindow *> all = windows(); !all.isEmpty())
        all.front()->showAtStart(hidden);
}

void Client::showFromElsewhere()
{
    if (const QList<MainWindow *> all = windows(); !all.isEmpty())
        all.front()->showFromElsewhere();
}

void Client::showSettings()
{
    // One modal dialog at a time: a tray's menu reaches here past an open one.
    // A second settings dialog would be written over by the first's OK, and
    // OK could destroy a window whose message box is still open.
    if (QWidget *open = QApplication::activeModalWidget()) {
        open->raise();
        open->activateWindow();
        return;
    }
    SettingsDialog dialog(nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    stationList->applySettings();
    for (MainWindow *window : windows())
        window->applySettings();
    // The History window stays on its station while there is one, in the new units.
    if (history) {
        Station *shown = historyStation ? historyStation.data() : stationList->stations().value(0);
        if (shown)
            showInHistoryWindow(*shown);
    }
}

void Client::showHistory(Station *station)
{
    showInHistoryWindow(*station);
    history->show();
    history->raise();
    history->activateWindow();
}

void Client::showInHistoryWindow(Station &shown)
{
    historyStation = &shown;
    if (!history) {
        history = std::make_unique<HistoryWindow>(stationList->history());
        if (MainWindow *window = windowOf(&shown))
            history->setWindowIcon(window->windowIcon());
        connect(history.get(), &HistoryWindow::stationChosen, this, [this](int index) {
            if (Station *chosen = stationList->stations().value(index))
                showInHistoryWindow(*chosen);
        });
    }
    // The stations to choose from, where there are several.
    QList<QPair<QString, QString>> choices;
    const QList<Station *> stations = stationList->stations();
    if (stations.size() > 1)
        for (const Station *station : stations)
            choices << qMakePair(station->settings().name(), station->readingsSource());
    history->setStations(choices, int(stations.indexOf(&shown)));
    history->setForecastPlace(shown.forecastPlaceOf());
    history->setView(shown.readingsSource(), shown.format(), shown.dayStartHour());
    history->setMarks(shown.marks());
}

void Client::windowClosedWithoutTray(MainWindow *closed)
{
    const QList<MainWindow *> all = windows();
    const auto otherShown = [closed](MainWindow *window) {
        return window != closed && window->isVisible();
    };
    if (std::none_of(all.begin(), all.end(), otherShown))
        closed->quit();
}
