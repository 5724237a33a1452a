#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QMessageBox>
#include <QTimer>

#include "common/logging.h"
#include "common/readingformat.h"
#include "dialogs/aboutdialog.h"
#include "settings/settings.h"
#include "station/readingtexts.h"
#include "station/station.h"
#include "tray/trayicon.h"

namespace {
constexpr int balloonDisplayMs = 10000;
}

MainWindow::MainWindow(Station &station, QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
    , shown(station)
{
    qCDebug(lcWindow) << "MainWindow::MainWindow...";
    ui->setupUi(this);
    resize(width(), minimumSize().height());
    showTitle();

    // The warning picture and "No data" until the first reading.
    tray = std::make_unique<TrayIcon>();
    tray->setToolTip(shown.toolTip());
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

    connect(&shown, &Station::readingsChanged, this, &MainWindow::showReadings);
    connect(&shown, &Station::trayShowsNoReading, tray.get(), &TrayIcon::showNoReading);
    connect(&shown, &Station::trayShowsReading, tray.get(), &TrayIcon::showReading);
    connect(&shown, &Station::trayShowsWarning, tray.get(), &TrayIcon::showWarning);
    connect(&shown, &Station::toolTipChanged, this,
            [this] { tray->setToolTip(shown.toolTip()); });
    connect(&shown, &Station::statusMessage, this, &MainWindow::showStatusMessage);
    connect(&shown, &Station::titleChanged, this, &MainWindow::showTitle);
    connect(&shown, &Station::statusChanged, this, &MainWindow::showForecast);

    qCDebug(lcWindow) << "Read settings and connect...";
    readSettings();
}

MainWindow::~MainWindow()
{
    tray->icon()->hide();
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
    showReadings();
    showForecast();
    tray->setToolTip(shown.toolTip());
}

void MainWindow::showForecast()
{
    const QString line = shown.forecastLine();
    ui->lblForecast->setText(line);
    ui->lblForecast->setVisible(!line.isEmpty());
}

void MainWindow::showSettings()
{
    emit settingsRequested();
}

void MainWindow::showHistory()
{
    emit historyRequested();
}

void MainWindow::showAbout()
{
    AboutDialog dialog(nullptr);
    dialog.exec();
}

void MainWindow::liveDataRefreshed()
{
    shown.liveDataRefreshed();
}

void MainWindow::ld_timeout()
{
    shown.ld_timeout();
}

void MainWindow::connection_failed(QString reason)
{
    shown.connection_failed(reason);
}

void MainWindow::connection_established()
{
    shown.connection_established();
}

void MainWindow::unknown_db_error(QString message)
{
    shown.unknown_db_error(message);
}

void MainWindow::networkError(QString message)
{
    shown.networkError(message);
}

void MainWindow::showTitle()
{
    const QString name = shown.windowName();
    setWindowTitle(name.isEmpty() ? QStringLiteral("tarnwick") : tr("tarnwick - ") + name);
}

void MainWindow::showReadings()
{
    const Reading *data = shown.shownRecord();
    if (!data) {
        for (QLabel *value :
             {ui->lblRelativeHumidity, ui->lblTemperature, ui->lblApparentTemperature,
              ui->lblWindChill, ui->lblDewPoint, ui->lblAbsolutePressure, ui->lblAverageWindSpeed,
              ui->lblGustWindSpeed, ui->lblWindDirection})
            value->setText(ReadingFormat::missing);
        // The form's own texts for the rest ("No data"), but the title names the station.
        ui->retranslateUi(this);
        showTitle();
        return;
    }
    const ReadingTexts texts = ReadingTexts::of(*data, shown.format());
    ui->lblRelativeHumidity->setText(texts.relativeHumidity);
    ui->lblTemperature->setText(texts.temperature);
    ui->lblApparentTemperature->setText(texts.apparentTemperature);
    ui->lblWindChill->setText(texts.windChill);
    ui->lblDewPoint->setText(texts.dewPoint);
    ui->lblAbsolutePressure->setText(texts.absolutePressure);
    ui->lblAverageWindSpeed->setText(texts.averageWindSpeed);
    ui->lblGustWindSpeed->setText(texts.gustWindSpeed);
    ui->lblWindDirection->setText(texts.windDirection);
    ui->lblTimestamp->setText(texts.timestamp);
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
    emit noticeShown(title, message);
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
        qCDebug(lcWindow) << "A tray came: the window is hidden in it again";
        hide();
    }
    hideWhenTrayComes = false;
    // The tray went away (a panel that ended or restarts) while the window
    // was in it: nothing could bring the window back, so it shows until a
    // tray returns, as at a start without one.
    if (!available && isHidden()) {
        qCDebug(lcWindow) << "The tray went away: the window is shown until one returns";
        hideWhenTrayComes = true;
        showNormal();
    }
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
    // Not QCoreApplication::quit(): that asks every window to close first, and
    // a window that closes to the tray would refuse, so the client would never end.
    QCoreApplication::exit(0);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Qt reports the icon visible even where no tray shows it (a desktop
    // without a tray); hiding the window there would leave no way back to it.
    if (!tray->isAvailable()) {
        emit closedWithoutTray();
        return;
    }
    if (!closeToTrayEnabled) {
        quit();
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
        ui->retranslateUi(this);
        showTitle();
        // The form's texts stand for no readings: the readings stay.
        if (shown.shownRecord())
            showReadings();
        showForecast();
        // The tray is not part of the form.
        tray->retranslate();
        // Numbers, too, are written as the language writes them.
        tray->setFormat(shown.format());
        tray->setToolTip(shown.toolTip());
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
