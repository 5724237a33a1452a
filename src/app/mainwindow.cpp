#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>

#include "alerts/alertwatcher.h"
#include "common/clock.h"
#include "common/logging.h"
#include "common/readingformat.h"
#include "database/databasedatasource.h"
#include "datasource/abstractdatasource.h"
#include "datasource/abstractlivedata.h"
#include "datasource/jsondatasource.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/settingsdialog.h"
#include "settings/settings.h"
#include "history/historystore.h"
#include "history/winddirection.h"
#include "historyview/historywindow.h"
#include "tray/trayicon.h"

namespace {
constexpr int balloonDisplayMs = 10000;
constexpr int firstPasswordRetryMs = 2000;
constexpr int maxPasswordRetryMs = 60000;
// Whether two records are one reading: its time and every value alike (a
// station may write two rows within one second). Two without a time are
// told apart by nothing and taken as new.
bool sameReading(const AbstractLiveData &a, const AbstractLiveData &b)
{
    const auto same = [](float x, float y) {
        return x == y || (std::isnan(x) && std::isnan(y));
    };
    return a.readingTime().isValid() && a.readingTime() == b.readingTime()
           && same(a.getTemperature(), b.getTemperature())
           && same(a.getIndoorTemperature(), b.getIndoorTemperature())
           && same(a.getDewPoint(), b.getDewPoint()) && same(a.getWindChill(), b.getWindChill())
           && same(a.getApparentTemperature(), b.getApparentTemperature())
           && same(a.getAbsolutePressure(), b.getAbsolutePressure())
           && same(a.getAverageWindSpeed(), b.getAverageWindSpeed())
           && same(a.getGustWindSpeed(), b.getGustWindSpeed())
           && a.getRelativeHumidity() == b.getRelativeHumidity()
           && a.getIndoorRelativeHumidity() == b.getIndoorRelativeHumidity()
           && a.getWindDirection() == b.getWindDirection()
           && a.indoorDataAvailable() == b.indoorDataAvailable();
}
} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
{
    qCDebug(lcWindow) << "MainWindow::MainWindow...";

    ui->setupUi(this);
    resize(width(), minimumSize().height());

    // The warning picture and "No data" until the first reading.
    tray = std::make_unique<TrayIcon>(this);
    setTrayToolTip([] { return tr("No data"); });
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

    ldTimer = std::make_unique<QTimer>();
    ldTimer->setInterval(1000);
    lastReadingMs = Clock::elapsedMs();
    connect(ldTimer.get(), &QTimer::timeout, this, &MainWindow::ld_timeout);

    passwordRetryTimer = std::make_unique<QTimer>();
    passwordRetryTimer->setSingleShot(true);
    passwordRetryMs = firstPasswordRetryMs;
    connect(passwordRetryTimer.get(), &QTimer::timeout, this, &MainWindow::connectDataSource);

    // The first start asks for the settings before the window appears.
    Settings &settings = Settings::getInstance();
    if (!settings.singleShotFirstRun()) {
        showSettings();
        settings.setSingleShotFirstRun();
    }

    // An older client kept the web interface's password in the settings file.
    settings.moveUrlPasswordToKeyring();

    // The history opens once the window is up: its file never holds up the start.
    history = std::make_unique<HistoryStore>(HistoryStore::fileIn(settings.historyFolder()));
    // Each fault of the history is told once by the store, apart from the
    // source's errors.
    connect(history.get(), &HistoryStore::problem, this, [this](const QString &message) {
        showTrayWarning(message, tr("History"), nullptr, false, true);
    });
    QTimer::singleShot(0, history.get(), &HistoryStore::open);

    // An event that held when the client last ran is not told of again.
    keptAlertState = settings.alertState();
    alerts.restore(keptAlertState);

    qCDebug(lcWindow) << "Read settings and connect...";
    readSettings();
    connectDataSource();
}

MainWindow::~MainWindow()
{
    tray->icon()->hide();
    ui.reset();
    // The owned members follow in reverse order of declaration, the data source first.
}

void MainWindow::readSettings()
{
    const Settings &settings = Settings::getInstance();
    minimiseToTrayEnabled = settings.minimiseToSysTray();
    closeToTrayEnabled = settings.closeToSysTray();
    readingFormat = settings.readingFormat();
    // The tray's choices are in the order of the settings'.
    tray->setShows(TrayIcon::Shows(int(settings.trayIconShows())));
    tray->setPanelChoice(PanelTheme::Choice(int(settings.trayPanel())));
    tray->setFormat(readingFormat);
    readingsSource = settings.readingsSource();
    dayStartHour = settings.dayStartHour();
    alerts.setRules(settings.alertRules());
    alerts.setSource(readingsSource);
    keepAlertState();
    if (historyWindow)
        showInHistoryWindow();
}

void MainWindow::connectDataSource()
{
    if (Settings::getInstance().dataSourceType() == Settings::DS_TYPE_WEB_INTERFACE)
        connectJsonDataSource();
    else
        connectDatabaseDataSource();
}

void MainWindow::connectJsonDataSource()
{
    // An address the settings hold that reads as none (an older client's
    // "@" in a password) is left as it is, and the user told what is wrong.
    if (const QString problem = Settings::getInstance().urlProblem(); !problem.isEmpty()) {
        ++sourceRequests;
        dataSource.reset();
        showSourceError(tr("The web interface's address in the settings cannot be used: %1. "
                           "Correct it in the settings.")
                            .arg(problem),
                        tr("Error"), QT_TR_NOOP("Network Error"), true);
        return;
    }
    // With the password, from the keyring, where the URL names a user; the
    // keyring is asked without waiting, so the window never stops answering.
    const quint64 asked = ++sourceRequests;
    Settings::getInstance().askUrlWithPassword(this, [this, asked](std::optional<QString> url) {
        if (asked != sourceRequests)
            return; // another source was asked for since
        if (!url) {
            waitForPassword();
            return;
        }
        passwordRetryTimer->stop();
        passwordRetryMs = firstPasswordRetryMs;
        auto *source = new JsonDataSource(*url, this);
        connect(source, &JsonDataSource::networkError, this, &MainWindow::networkError);
        connect(source, &AbstractDataSource::liveDataRefreshed, this,
                &MainWindow::liveDataRefreshed);
        // The previous source goes only now, after the new one exists.
        dataSource.reset(source);
        ldTimer->start();
    });
}

void MainWindow::connectDatabaseDataSource()
{
    const Settings &settings = Settings::getInstance();
    const QString stationName = settings.stationName();
    if (stationName.isEmpty()) {
        QMessageBox::information(this, tr("Bad configuration"),
                                 tr("The station name has not been configured. You will now be "
                                    "shown the settings dialog."),
                                 QMessageBox::Ok);
        showSettings();
        return;
    }

    // Only one database source may exist at a time: the old one goes first. Its
    // worker closes the old connections before the new one opens its own.
    dataSource.reset();
    const quint64 asked = ++sourceRequests;
    settings.askDatabasePassword(this, [this, asked](std::optional<QString> password) {
        if (asked != sourceRequests)
            return; // another source was asked for since
        if (!password) {
            waitForPassword();
            return;
        }
        passwordRetryTimer->stop();
        passwordRetryMs = firstPasswordRetryMs;
        buildDatabaseDataSource(*password);
    });
}

void MainWindow::buildDatabaseDataSource(const QString &password)
{
    const Settings &settings = Settings::getInstance();
    const QString hostName = settings.databaseHostName();
    const int port = settings.databasePort();
    const QString stationName = settings.stationName();
    auto *source = new DatabaseDataSource(settings.databaseName(), hostName, port,
                                          settings.databaseUsername(), password, stationName, this);
    databaseAddress = QStringLiteral("%1:%2")
                          .arg(hostName.isEmpty() ? QStringLiteral("localhost") : hostName)
                          .arg(port);
    // The source connects on its own thread, and again after every failure; it
    // announces its first readings as soon as it has them.
    connect(source, &DatabaseDataSource::connection_failed, this, &MainWindow::connection_failed);
    connect(source, &DatabaseDataSource::connection_established, this,
            &MainWindow::connection_established);
    connect(source, &DatabaseDataSource::database_error, this, &MainWindow::unknown_db_error);
    connect(source, &AbstractDataSource::liveDataRefreshed, this, &MainWindow::liveDataRefreshed);
    dataSource.reset(source);
    ldTimer->start();
    setWindowTitle(tr("tarnwick - ") + stationName);
}

void MainWindow::waitForPassword()
{
    // A keyring waiting on an unlock prompt, or busy: logging in without the
    // password would only fail. Said once a spell; asked again later.
    qCDebug(lcWindow) << "The keyring did not answer; reading the password again in"
                      << passwordRetryMs / 1000 << "s";
    showSourceError(tr("The keyring did not answer; retrying"), tr("Keyring"),
                    QT_TR_NOOP("Waiting for the keyring"), false);
    passwordRetryTimer->start(passwordRetryMs);
    passwordRetryMs = std::min(passwordRetryMs * 2, maxPasswordRetryMs);
}

void MainWindow::showSettings()
{
    const QString originBefore = Settings::getInstance().readingsSource();
    SettingsDialog dialog(nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    readSettings();
    // Another station's readings must not stand under the new one's name.
    if (Settings::getInstance().readingsSource() != originBefore)
        showStartState();
    // The readings shown so far, in the units just chosen.
    if (shownRecord)
        showReadings(*shownRecord);
    tray->setToolTip(trayToolTip());
    // Every accepted dialog builds a new source, also when nothing changed.
    connectDataSource();
}

void MainWindow::showHistory()
{
    if (!historyWindow) {
        historyWindow = std::make_unique<HistoryWindow>(*history);
        historyWindow->setWindowIcon(windowIcon());
    }
    showInHistoryWindow();
    historyWindow->show();
    historyWindow->raise();
    historyWindow->activateWindow();
}

void MainWindow::showInHistoryWindow()
{
    historyWindow->setView(readingsSource, readingFormat, dayStartHour);
    historyWindow->setMarks(alerts.marks());
}

void MainWindow::showAbout()
{
    AboutDialog dialog(nullptr);
    dialog.exec();
}

void MainWindow::liveDataRefreshed()
{
    std::unique_ptr<AbstractLiveData> record(dataSource->getLiveData());
    // The same reading again (the row read anew after a reconnect, or after
    // OK with the same settings) tells nothing of now: the late-data count
    // and a greyed tray stay as they are.
    const bool newer = !shownRecord || dataSource->vouchesForEachAnnouncement()
                       || !sameReading(*record, *shownRecord);
    shownRecord = std::move(record);
    showReadings(*shownRecord);
    if (!newer) {
        qCDebug(lcWindow) << "The reading shown, again";
        if (connectFailed || ldMinutes == 0)
            refreshTray();
        connectFailed = false;
        return;
    }
    connectFailed = false;
    // What stood is over; the next error is news again.
    notices.readingArrived();
    statusBar()->clearMessage();
    // Kept, and told of in the tool tip: the day's extremes, the pressure's
    // tendency, the alerts' events.
    const QDateTime now = Clock::wall();
    historySummary = {};
    if (const std::optional<HistoryReading> reading = HistoryReading::from(*shownRecord, now)) {
        historySummary = HistorySummary::of(*history, readingsSource, *reading, now, dayStartHour);
        history->record(readingsSource, *reading);
        checkAlerts(*reading, now);
    }
    showReadingsInTray();

    lastReadingMs = Clock::elapsedMs();
    ldSeconds = 0;
    ldMinutes = 0;
    // Stopped while the database could not be reached; it runs again from the
    // first reading after that.
    if (!ldTimer->isActive())
        ldTimer->start();
    qCDebug(lcTiming) << "Readings shown";
}

void MainWindow::checkAlerts(const HistoryReading &reading, const QDateTime &now)
{
    for (const AlertWatcher::Notice &notice : alerts.take(reading, historySummary.pressureChange,
                                                          now, historySummary.pressureAnswered)) {
        const QString title = notice.title();
        const QString text = notice.text(readingFormat);
        if (!tray->isAvailable())
            statusBar()->showMessage(tr("%1: %2").arg(title, text));
        tray->showMessage(title, text, balloonDisplayMs);
        emit noticeShown(title, text);
    }
    keepAlertState();
}

void MainWindow::keepAlertState()
{
    const QVariantMap state = alerts.state();
    if (state != keptAlertState) {
        Settings::getInstance().setAlertState(state);
        keptAlertState = state;
    }
    if (historyWindow)
        historyWindow->setMarks(alerts.marks());
}

void MainWindow::showReadings(const AbstractLiveData &data)
{
    const ReadingFormat &format = readingFormat;
    // Each value carries its unit, so that one the source did not give reads
    // "—" alone; with every value given, the texts are "12.3°C (21.0°C inside)"
    // and the like.
    const QString humidity = ReadingFormat::humidity(data.getRelativeHumidity());
    const QString temperature = format.temperature(data.getTemperature());
    if (data.indoorDataAvailable()) {
        ui->lblRelativeHumidity->setText(
            tr("%1 (%2 inside)")
                .arg(humidity, ReadingFormat::humidity(data.getIndoorRelativeHumidity())));
        ui->lblTemperature->setText(
            tr("%1 (%2 inside)").arg(temperature, format.temperature(data.getIndoorTemperature())));
    } else {
        ui->lblRelativeHumidity->setText(humidity);
        ui->lblTemperature->setText(temperature);
    }

    ui->lblDewPoint->setText(format.temperature(data.getDewPoint()));
    ui->lblWindChill->setText(format.temperature(data.getWindChill()));
    ui->lblApparentTemperature->setText(format.temperature(data.getApparentTemperature()));
    ui->lblAbsolutePressure->setText(format.pressure(data.getAbsolutePressure()));
    ui->lblAverageWindSpeed->setText(format.windSpeed(data.getAverageWindSpeed()));
    ui->lblGustWindSpeed->setText(format.windSpeed(data.getGustWindSpeed()));
    const QString windDirection = data.getWindDirection();
    ui->lblWindDirection->setText(windDirection.isEmpty() ? ReadingFormat::missing
                                                          : WindDirection::shown(windDirection));
    ui->lblTimestamp->setText(format.time(data.getTimestamp()));
}

void MainWindow::showReadingsInTray()
{
    if (!shownRecord) {
        tray->showNoReading();
        setTrayToolTip([] { return tr("No data"); });
        return;
    }
    tray->showReading(shownRecord->getTemperature(), shownRecord->getApparentTemperature());
    setTrayToolTip([this] { return readingsToolTip(*shownRecord); });
}

void MainWindow::showStartState()
{
    shownRecord.reset();
    historySummary = {};
    for (QLabel *value : {ui->lblRelativeHumidity, ui->lblTemperature, ui->lblApparentTemperature,
                          ui->lblWindChill, ui->lblDewPoint, ui->lblAbsolutePressure,
                          ui->lblAverageWindSpeed, ui->lblGustWindSpeed, ui->lblWindDirection})
        value->setText(ReadingFormat::missing);
    // The form's own texts for the rest ("No data"), but the title stays: it
    // names the station.
    const QString title = windowTitle();
    ui->retranslateUi(this);
    setWindowTitle(title);
    connectFailed = false;
    showReadingsInTray();
    lastReadingMs = Clock::elapsedMs();
    ldSeconds = 0;
    ldMinutes = 0;
}

QString MainWindow::readingsToolTip(const AbstractLiveData &data) const
{
    // The readings as the window shows them; the most important lines first,
    // as a tray may show only the first few (Windows: 127 characters).
    const QString temperature = readingFormat.temperature(data.getTemperature());
    const QString humidity = ReadingFormat::humidity(data.getRelativeHumidity());
    QStringList lines;
    lines << (data.indoorDataAvailable()
                  ? tr("Temperature: %1 (%2 inside)")
                        .arg(temperature, readingFormat.temperature(data.getIndoorTemperature()))
                  : tr("Temperature: %1").arg(temperature));
    // The alerts' events that hold, then the rest of the reading and what the
    // history adds: the day's high and low, the pressure's tendency.
    lines << alerts.standing(readingFormat, Clock::wall());
    lines << (data.indoorDataAvailable()
                  ? tr("Humidity: %1 (%2 inside)")
                        .arg(humidity, ReadingFormat::humidity(data.getIndoorRelativeHumidity()))
                  : tr("Humidity: %1").arg(humidity));
    lines << historySummary.extremesText(readingFormat)
          << historySummary.tendencyText(readingFormat);
    // Where the wind comes from, with its speed, where the station says.
    const QString windDirection = data.getWindDirection();
    if (!windDirection.isEmpty())
        lines << tr("Wind: %1 from %2")
                     .arg(readingFormat.windSpeed(data.getAverageWindSpeed()),
                          WindDirection::shown(windDirection));
    lines.removeAll(QString());
    return lines.join(QLatin1Char('\n'));
}

void MainWindow::setTrayToolTip(std::function<QString()> text)
{
    trayToolTip = std::move(text);
    tray->setToolTip(trayToolTip());
}

void MainWindow::ld_timeout()
{
    // How long since the last reading, by the clock: the ticks stop while the
    // machine sleeps and while the database cannot be reached, time does not.
    const qint64 seconds = std::max<qint64>(0, (Clock::elapsedMs() - lastReadingMs) / 1000);
    ldSeconds = int(std::min<qint64>(seconds, std::numeric_limits<int>::max()));
    const auto minutes = unsigned(std::min<qint64>(seconds / 60, UINT_MAX));
    if (minutes <= ldMinutes)
        return;
    const bool notify = NoticeSchedule::lateDataNoticeDue(ldMinutes, minutes);
    ldMinutes = minutes;
    showLateData(notify);
}

void MainWindow::showLateData(bool notify)
{
    // Each language's plural forms, English's too ("1 minute", "5 minutes").
    showTrayWarning(tr("Live data has not been refreshed in over %n minute(s). Check that the "
                       "weather station and its server are running.",
                       nullptr, int(std::min<unsigned>(ldMinutes, INT_MAX))),
                    tr("Live data is late"), QT_TR_NOOP("Live data is late"), true, notify);
}

void MainWindow::showTrayWarning(const QString &message, const QString &title, const char *toolTip,
                                 bool warningIcon, bool notify)
{
    if (toolTip)
        setTrayToolTip([toolTip] { return tr(toolTip); });
    if (warningIcon)
        tray->showWarning();
    if (message.isEmpty())
        return;
    // Without a tray nobody sees the balloon; the status bar still reaches the
    // user, and keeps saying what stands.
    if (!tray->isAvailable())
        statusBar()->showMessage(tr("%1: %2").arg(title, message));
    if (!notify)
        return;
    tray->showMessage(title, message, balloonDisplayMs);
    emit noticeShown(title, message);
}

void MainWindow::showSourceError(const QString &message, const QString &title, const char *toolTip,
                                 bool warningIcon)
{
    showTrayWarning(message, title, toolTip, warningIcon,
                    !message.isEmpty() && notices.errorNoticeDue());
    // The tool tip keeps the newest error, though only the spell's first is a notice.
    if (toolTip && !message.isEmpty())
        setTrayToolTip([toolTip, message] { return tr(toolTip) + QLatin1Char('\n') + message; });
}

void MainWindow::connection_failed(QString reason)
{
    // The reason tells a refused password from an unreachable server, the
    // address which server.
    QString message = databaseAddress.isEmpty()
                          ? tr("Failed to connect to the database")
                          : tr("Failed to connect to the database at %1").arg(databaseAddress);
    if (!reason.isEmpty())
        message = tr("%1: %2").arg(message, reason);
    showSourceError(message, tr("Error"), QT_TR_NOOP("Database connect failed"), true);
    connectFailed = true;
    ldTimer->stop();
}

void MainWindow::connection_established()
{
    if (!ldTimer->isActive())
        ldTimer->start();
    if (connectFailed) {
        connectFailed = false;
        refreshTray();
    }
}

void MainWindow::refreshTray()
{
    // Late data still stands after a reconnect: the readings shown are old.
    if (ldMinutes > 0)
        showLateData(false);
    else
        showReadingsInTray();
}

void MainWindow::unknown_db_error(QString message)
{
    showSourceError(message, tr("Database Error"), nullptr, false);
}

void MainWindow::networkError(QString message)
{
    showSourceError(message, tr("Error"), QT_TR_NOOP("Network Error"), true);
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
    if (!trayCanHoldWindow())
        return;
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
        ui->retranslateUi(this);
        // The form's texts stand for no readings: the readings stay.
        if (shownRecord)
            showReadings(*shownRecord);
        // The tray is not part of the form.
        tray->retranslate();
        // Numbers, too, are written as the language writes them.
        tray->setFormat(readingFormat);
        tray->setToolTip(trayToolTip());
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
