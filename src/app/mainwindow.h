#pragma once

#include <QMainWindow>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>

#include "alerts/alertwatcher.h"
#include "app/noticeschedule.h"
#include "common/readingformat.h"
#include "history/historysummary.h"

class AbstractDataSource;
class AbstractLiveData;
class HistoryStore;
class HistoryWindow;
class QTimer;
class TrayIcon;

namespace Ui {
class MainWindow;
}

// The client's window: the current conditions, the tray icon that mirrors them,
// the late-data warning, and the one data source the settings choose.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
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
    void showAtStart(bool hidden);
    // Another start of the client asked for the window: shown, raised, activated.
    void showFromElsewhere();
    // The database source is connected (again): late data counts again.
    void connection_established();
    // The charts of the last day or week.
    void showHistory();

signals:
    // A notice went out to the user (a tray balloon or desktop notification).
    void noticeShown(const QString &title, const QString &message);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void readSettings();
    void connectDataSource();
    void connectJsonDataSource();
    void connectDatabaseDataSource();
    void buildDatabaseDataSource(const QString &password);
    // Builds the source again later, once the keyring has answered.
    void waitForPassword();
    // The history window on the source and in the units of the settings.
    void showInHistoryWindow();
    // The one way problems reach the user; an empty argument leaves that part
    // as it was. The tool tip is a text still to be translated (QT_TR_NOOP).
    // The message is a notice only where notify says so; without a tray it
    // stands in the status bar until the next reading either way.
    void showTrayWarning(const QString &message, const QString &title, const char *toolTip,
                         bool warningIcon, bool notify);
    // An error of the source: its notice once a spell; the tool tip, and the
    // status bar without a tray, keep the newest.
    void showSourceError(const QString &message, const QString &title, const char *toolTip,
                         bool warningIcon);
    // The alerts' notices for a reading, and their state kept where it changed.
    void checkAlerts(const HistoryReading &reading, const QDateTime &now);
    void keepAlertState();
    // The value labels, in the chosen units.
    void showReadings(const AbstractLiveData &data);
    // The tray's picture and tool tip for the last reading, or the start's.
    void showReadingsInTray();
    // The same, unless readings are late: then the warning stays.
    void refreshTray();
    // The late-data warning for the minutes counted, a notice where notify says so.
    void showLateData(bool notify);
    // No readings: the window and the tray as at start, until the next reading.
    void showStartState();
    QString readingsToolTip(const AbstractLiveData &data) const;
    // The tray tool tip, and how to write it again in another language or units.
    void setTrayToolTip(std::function<QString()> text);
    // Whether closing and minimising may hide the window: only where a tray shows the icon.
    bool trayCanHoldWindow() const;
    void trayAvailabilityChanged(bool available);
    static void endEventLoop();

    std::unique_ptr<Ui::MainWindow> ui;
    // The tray icon, its menu and its notices.
    std::unique_ptr<TrayIcon> tray;
    std::unique_ptr<QTimer> ldTimer;
    bool minimiseToTrayEnabled = true;
    bool closeToTrayEnabled = true;
    // Started hidden while no tray was there: hidden once one comes.
    bool hideWhenTrayComes = false;
    // Seconds since the last reading, and the whole minutes last warned of.
    int ldSeconds = 0;
    unsigned int ldMinutes = 0;
    // When the last reading arrived (or the count began), on the clock that
    // counts sleep.
    qint64 lastReadingMs = 0;
    // The tray says that the database cannot be reached; which one, for the notice.
    bool connectFailed = false;
    QString databaseAddress;
    NoticeSchedule notices;
    std::unique_ptr<AbstractDataSource> dataSource;
    // The last record shown, and the units it is shown in.
    std::unique_ptr<AbstractLiveData> shownRecord;
    ReadingFormat readingFormat;
    std::function<QString()> trayToolTip;
    // The readings history, its window, and what it tells of the last reading.
    std::unique_ptr<HistoryStore> history;
    std::unique_ptr<HistoryWindow> historyWindow;
    HistorySummary historySummary;
    QString readingsSource;
    int dayStartHour = 0;
    // The owner's alerts, and their state as last kept.
    AlertWatcher alerts;
    QVariantMap keptAlertState;
    // Builds the source again while the keyring has not answered; the
    // number of the newest request for a source, whose answer alone counts.
    std::unique_ptr<QTimer> passwordRetryTimer;
    quint64 sourceRequests = 0;
    int passwordRetryMs = 0;

    friend class MainWindowTester;
};
