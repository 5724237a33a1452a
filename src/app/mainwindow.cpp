#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>

#include "common/logging.h"
#include "common/readingformat.h"
#include "datasource/abstractlivedata.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/settingsdialog.h"
#include "history/historystore.h"
#include "history/winddirection.h"
#include "historyview/historywindow.h"
#include "settings/settings.h"
#include "station/station.h"
#include "tray/trayicon.h"

namespace {
constexpr int balloonDisplayMs = 10000;
}

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
    , first(this)
{
    qCDebug(lcWindow) << "MainWindow::MainWindow...";
    // The client ends by Quit, or by closing a window no tray can hold
    // (closeEvent): never because the History window or a dialog closed while
    // the stations' windows are in the tray.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    ui->setupUi(this);
    resize(width(), minimumSize().height());

    // The first start asks for the settings before the window appears.
    Settings &settings = Settings::getInstance();
    if (!settings.singleShotFirstRun()) {
        SettingsDialog dialog(nullptr);
        dialog.exec();
        settings.setSingleShotFirstRun();
    }

    // An older client kept the web interface's password in the settings file.
    settings.moveUrlPasswordToKeyring();

    // The history opens once the window is up: its file never holds up the start.
    history = std::make_unique<HistoryStore>(HistoryStore::fileIn(settings.historyFolder()));
    QTimer::singleShot(0, history.get(), &HistoryStore::open);

    station = std::make_unique<Station>(settings.firstStation(), *history);
    setUpViews();
    // Each fault of the history is told once by the store, apart from the
    // stations' errors.
    connect(history.get(), &HistoryStore::problem, this, [this](const QString &message) {
        showStatusMessage(tr("%1: %2").arg(tr("History"), message));
        showNotice(tr("History"), message);
    });

    qCDebug(lcWindow) << "Read settings and connect...";
    readSettings();
    readStations();
    station->connectDataSource();
}

MainWindow::MainWindow(std::unique_ptr<Station> shown, MainWindow *firstWindow)
    : ui(new Ui::MainWindow)
    , first(firstWindow)
    , station(std::move(shown))
{
    ui->setupUi(this);
    resize(width(), minimumSize().height());
    setWindowIcon(first->windowIcon());
    setWindowTitle(tr("tarnwick - ") + station->settings().name());
    setUpViews();
    readSettings();
    station->connectDataSource();
}

MainWindow::~MainWindow()
{
    further.clear();
    tray->icon()->hide();
    ui.reset();
    // The owned members follow in reverse order of declaration, the station
    // (and its data source) before the history it records into.
}

void MainWindow::setUpViews()
{
    // The warning picture and "No data" until the first reading.
    tray = std::make_unique<TrayIcon>();
    tray->setToolTip(station->toolTip());
    tray->show();
    connect(tray.get(), &TrayIcon::activated, this, &MainWindow::trayIconActivated);
    connect(tray.get(), &TrayIcon::availabilityChanged, this, &MainWindow::trayAvailabilityChanged);
    // The settings, also while the window is hidden.
    connect(tray->settings(), &QAction::triggered, this, &MainWindow::showSettings);
    connect(tray->restore(), &QAction::triggered, this, &MainWindow::showNormal);
    connect(tray->quit(), &QAction::triggered, this, &MainWindow::quit);
    connect(tray->history(), &QAction::triggered, this, &MainWindow::showHistory);
    connect(ui->actionSettings, &QAction::triggered, this, &MainWindow::showSettings);
    connect(ui->actionHistory, &QAction::triggered, this, &MainWindow::showHistory);
    connect(ui->actionAbout, &QAction::triggered, this, &MainWindow::showAbout);

    Station *shown = station.get();
    connect(shown, &Station::readingsChanged, this, &MainWindow::showReadings);
    connect(shown, &Station::trayShowsNoReading, tray.get(), &TrayIcon::showNoReading);
    connect(shown, &Station::trayShowsReading, tray.get(), &TrayIcon::showReading);
    connect(shown, &Station::trayShowsWarning, tray.get(), &TrayIcon::showWarning);
    connect(shown, &Station::toolTipChanged, this,
            [this] { tray->setToolTip(station->toolTip()); });
    connect(shown, &Station::notice, this, &MainWindow::showNotice);
    connect(shown, &Station::statusMessage, this, &MainWindow::showStatusMessage);
    connect(shown, &Station::stationCodeMissing, this, &MainWindow::askForStationCode);
    connect(shown, &Station::marksChanged, this, [this] {
        HistoryWindow *window = first->historyWindow.get();
        if (window && window->shownSource() == station->readingsSource())
            window->setMarks(station->marks());
    });
    // The first station's window is titled by its database's station code.
    if (first == this)
        connect(shown, &Station::titleChanged, this,
                [this](const QString &code) { setWindowTitle(tr("tarnwick - ") + code); });
}

void MainWindow::readSettings()
{
    const Settings &settings = Settings::getInstance();
    minimiseToTrayEnabled = settings.minimiseToSysTray();
    closeToTrayEnabled = settings.closeToSysTray();
    // The tray's choices are in the order of the settings'.
    tray->setShows(TrayIcon::Shows(int(settings.trayIconShows())));
    tray->setPanelChoice(PanelTheme::Choice(int(settings.trayPanel())));
    tray->setFormat(settings.readingFormat());
}

void MainWindow::applySettings()
{
    readSettings();
    station->readSettings();
    // The readings shown so far, and the tool tip, in the units just chosen.
    showReadings();
    tray->setToolTip(station->toolTip());
}

void MainWindow::readStations()
{
    std::vector<std::unique_ptr<MainWindow>> before = std::move(further);
    further.clear();
    for (const StationSettings &settings : Settings::getInstance().stations()) {
        auto kept = std::find_if(before.begin(), before.end(), [&](const auto &window) {
            return window && window->station->settings() == settings;
        });
        if (kept != before.end()) {
            // Unchanged: its window stays, in the units and with the alerts of
            // now. Its source is built again, as the first station's is: the
            // keyring may hold a password corrected in the dialog.
            MainWindow *window = kept->get();
            window->applySettings();
            window->station->connectDataSource();
            further.push_back(std::move(*kept));
            continue;
        }
        auto window = std::unique_ptr<MainWindow>(
            new MainWindow(std::make_unique<Station>(settings, *history), this));
        window->showAtStart(true);
        further.push_back(std::move(window));
    }
    // Those removed or changed go with their sources.
    before.clear();
    nameStations();
}

void MainWindow::nameStations()
{
    const bool several = !further.empty();
    station->setShownName(several ? station->settings().name() : QString());
    for (const auto &window : further)
        window->station->setShownName(window->station->settings().name());
}

QList<MainWindow *> MainWindow::stationWindows() const
{
    QList<MainWindow *> windows;
    for (const auto &window : further)
        windows << window.get();
    return windows;
}

void MainWindow::showSettings()
{
    if (first != this) {
        // This window goes where its station changes in the dialog: it opens
        // once whatever asked here (the menu, the toolbar) is done.
        QMetaObject::invokeMethod(first, &MainWindow::showSettings, Qt::QueuedConnection);
        return;
    }
    // One modal dialog at a time: a tray's menu reaches here past an open one.
    // A second settings dialog would be written over by the first's OK, and
    // OK could destroy a window whose message box is still open.
    if (QWidget *open = QApplication::activeModalWidget()) {
        open->raise();
        open->activateWindow();
        return;
    }
    const QString originBefore = station->readingsSource();
    SettingsDialog dialog(nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    applySettings();
    // Another station's readings must not stand under the new one's name.
    if (station->readingsSource() != originBefore)
        station->showStartState();
    readStations();
    // The history window stays on its station while there is one, in the new units.
    if (historyWindow) {
        const Station *shown = stationOfSource(historyWindow->shownSource());
        showInHistoryWindow(shown ? *shown : *station);
    }
    // Every accepted dialog builds a new source, also when nothing changed.
    station->connectDataSource();
}

void MainWindow::askForStationCode()
{
    QMessageBox::information(this, tr("Bad configuration"),
                             tr("The station name has not been configured. You will now be "
                                "shown the settings dialog."),
                             QMessageBox::Ok);
    first->showSettings();
}

void MainWindow::showHistory()
{
    first->showInHistoryWindow(*station);
    first->historyWindow->show();
    first->historyWindow->raise();
    first->historyWindow->activateWindow();
}

void MainWindow::showInHistoryWindow(const Station &shown)
{
    if (!historyWindow) {
        historyWindow = std::make_unique<HistoryWindow>(*history);
        historyWindow->setWindowIcon(windowIcon());
        connect(historyWindow.get(), &HistoryWindow::stationChosen, this,
                [this](const QString &source) {
                    if (const Station *chosen = stationOfSource(source))
                        showInHistoryWindow(*chosen);
                });
    }
    // The stations to choose from, where there are several.
    QList<QPair<QString, QString>> choices;
    if (!further.empty()) {
        choices << qMakePair(station->settings().name(), station->readingsSource());
        for (const auto &window : further)
            choices << qMakePair(window->station->settings().name(),
                                 window->station->readingsSource());
    }
    historyWindow->setStations(choices);
    historyWindow->setView(shown.readingsSource(), shown.format(), shown.dayStartHour());
    historyWindow->setMarks(shown.marks());
}

const Station *MainWindow::stationOfSource(const QString &source) const
{
    if (station->readingsSource() == source)
        return station.get();
    for (const auto &window : further)
        if (window->station->readingsSource() == source)
            return window->station.get();
    return nullptr;
}

void MainWindow::showAbout()
{
    AboutDialog dialog(nullptr);
    dialog.exec();
}

void MainWindow::liveDataRefreshed()
{
    station->liveDataRefreshed();
}

void MainWindow::ld_timeout()
{
    station->ld_timeout();
}

void MainWindow::connection_failed(QString reason)
{
    station->connection_failed(reason);
}

void MainWindow::connection_established()
{
    station->connection_established();
}

void MainWindow::unknown_db_error(QString message)
{
    station->unknown_db_error(message);
}

void MainWindow::networkError(QString message)
{
    station->networkError(message);
}

void MainWindow::showReadings()
{
    const AbstractLiveData *data = station->shownRecord();
    if (!data) {
        for (QLabel *value :
             {ui->lblRelativeHumidity, ui->lblTemperature, ui->lblApparentTemperature,
              ui->lblWindChill, ui->lblDewPoint, ui->lblAbsolutePressure, ui->lblAverageWindSpeed,
              ui->lblGustWindSpeed, ui->lblWindDirection})
            value->setText(ReadingFormat::missing);
        // The form's own texts for the rest ("No data"), but the title stays:
        // it names the station.
        const QString title = windowTitle();
        ui->retranslateUi(this);
        setWindowTitle(title);
        return;
    }
    const ReadingFormat &format = station->format();
    // Each value carries its unit, so that one the source did not give reads
    // "—" alone; with every value given, the texts are "12.3°C (21.0°C inside)"
    // and the like.
    const QString humidity = ReadingFormat::humidity(data->getRelativeHumidity());
    const QString temperature = format.temperature(data->getTemperature());
    if (data->indoorDataAvailable()) {
        ui->lblRelativeHumidity->setText(
            tr("%1 (%2 inside)")
                .arg(humidity, ReadingFormat::humidity(data->getIndoorRelativeHumidity())));
        ui->lblTemperature->setText(
            tr("%1 (%2 inside)")
                .arg(temperature, format.temperature(data->getIndoorTemperature())));
    } else {
        ui->lblRelativeHumidity->setText(humidity);
        ui->lblTemperature->setText(temperature);
    }

    ui->lblDewPoint->setText(format.temperature(data->getDewPoint()));
    ui->lblWindChill->setText(format.temperature(data->getWindChill()));
    ui->lblApparentTemperature->setText(format.temperature(data->getApparentTemperature()));
    ui->lblAbsolutePressure->setText(format.pressure(data->getAbsolutePressure()));
    ui->lblAverageWindSpeed->setText(format.windSpeed(data->getAverageWindSpeed()));
    ui->lblGustWindSpeed->setText(format.windSpeed(data->getGustWindSpeed()));
    const QString windDirection = data->getWindDirection();
    ui->lblWindDirection->setText(windDirection.isEmpty() ? ReadingFormat::missing
                                                          : WindDirection::shown(windDirection));
    ui->lblTimestamp->setText(format.time(data->getTimestamp()));
}

void MainWindow::showStatusMessage(const QString &message)
{
    // Without a tray nobody sees the notices; the status bar still reaches
    // the user, and keeps saying what stands until the next reading.
    if (message.isEmpty())
        statusBar()->clearMessage();
    else if (!tray->isAvailable())
        statusBar()->showMessage(message);
}

void MainWindow::showNotice(const QString &title, const QString &message)
{
    tray->showMessage(title, message, balloonDisplayMs);
    emit first->noticeShown(title, message);
}

void MainWindow::trayIconActivated(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::DoubleClick:
    case QSystemTrayIcon::Trigger:
    case QSystemTrayIcon::MiddleClick:
        showNormal();
        activateWindow();
        break;
    case QSystemTrayIcon::Context:
    case QSystemTrayIcon::Unknown:
        // The tray icon opens its context menu by itself.
        break;
    }
}

void MainWindow::showAtStart(bool hidden)
{
    // Hidden only in a tray that can bring it back; without one, it waits for one.
    hideWhenTrayComes = hidden && !tray->isAvailable();
    if (!hidden || !tray->isAvailable())
        show();
}

void MainWindow::trayAvailabilityChanged(bool available)
{
    if (available && hideWhenTrayComes) {
        qCDebug(lcWindow) << "A tray came: the window starts hidden after all";
        hide();
    }
    hideWhenTrayComes = false;
}

void MainWindow::showFromElsewhere()
{
    qCDebug(lcWindow) << "Shown for another start";
    showNormal();
    raise();
    activateWindow();
}

void MainWindow::quit()
{
    endEventLoop();
}

void MainWindow::endEventLoop()
{
    // Not QCoreApplication::quit(): that asks every window to close first, and
    // a window that closes to the tray would refuse, so the client would never end.
    QCoreApplication::exit(0);
}

bool MainWindow::trayCanHoldWindow() const
{
    // Qt reports the icon visible even where no tray shows it (a desktop without
    // a tray); hiding the window there would leave no way back to it.
    return tray->isAvailable();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!trayCanHoldWindow()) {
        // Without a tray a closed window has no way back: the client ends
        // with the last station window that was open.
        const QList<MainWindow *> windows = first->stationWindows() << first;
        const auto otherShown = [this](MainWindow *window) {
            return window != this && window->isVisible();
        };
        if (std::none_of(windows.begin(), windows.end(), otherShown))
            endEventLoop();
        return;
    }
    if (!closeToTrayEnabled) {
        endEventLoop();
        return;
    }
    Settings &settings = Settings::getInstance();
    if (!settings.singleShotCloseToSysTray()) {
        QMessageBox::information(
            this, tr("tarnwick"),
            tr("tarnwick will keep running in the system tray. To restore it, click on the icon. "
               "To exit, right-click on the system tray icon and choose <b>Quit</b>. This "
               "behaviour can be changed from the settings dialog."),
            QMessageBox::Ok);
        settings.setSingleShotCloseToSysTray();
    }
    hide();
    event->ignore();
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);

    if (event->type() == QEvent::LanguageChange) {
        const QString title = windowTitle();
        ui->retranslateUi(this);
        if (first != this)
            setWindowTitle(title);
        // The form's texts stand for no readings: the readings stay.
        if (station->shownRecord())
            showReadings();
        // The tray is not part of the form.
        tray->retranslate();
        // Numbers, too, are written as the language writes them.
        tray->setFormat(station->format());
        tray->setToolTip(station->toolTip());
    } else if (event->type() == QEvent::WindowStateChange) {
        if (!(windowState() & Qt::WindowMinimized) || !minimiseToTrayEnabled
            || !tray->isAvailable())
            return;
        Settings &settings = Settings::getInstance();
        if (!settings.singleShotMinimiseToSysTray()) {
            QMessageBox::information(this, tr("tarnwick"),
                                     tr("tarnwick will minimise to the system tray. To restore "
                                        "it, click on the icon. This behaviour can be changed in "
                                        "the settings dialog."),
                                     QMessageBox::Ok);
            settings.setSingleShotMinimiseToSysTray();
        }
        // Hiding from inside the state change would fight it; hide once it is done.
        QTimer::singleShot(0, this, &MainWindow::hide);
    }
}
