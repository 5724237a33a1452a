#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "alerts/alertwatcher.h"
#include "forecast/forecastturn.h"
#include "forecast/localforecast.h"
#include "common/readingformat.h"
#include "datasource/reading.h"
#include "history/historysummary.h"
#include "settings/stationsettings.h"
#include "station/noticeschedule.h"
#include "station/stationnotice.h"
#include "status/stationstatus.h"
#include "common/coreexport.h"

class AbstractDataSource;
class HistoryReading;
class HistoryStore;
class QTimer;

// One weather station the client watches: its data source, the late-data
// count, the notices' schedule, the recording of its readings in the history
// and its alerts. It has no widgets: its window and its tray icon are views
// of it, told what to show by the signals below. One station's faults never
// reach another's views.
class TARNWICK_CORE_EXPORT Station : public QObject
{
    Q_OBJECT

public:
    // What a station keeps of what it learns: everything, as the client's
    // stations do, or nothing (no reading goes to the history, no alert's
    // event to the settings), for a command's look at the station beside or
    // instead of the running client.
    enum class Keeps { Everything, Nothing };

    Station(const StationSettings &settings, HistoryStore &history, QObject *parent = nullptr);
    Station(const StationSettings &settings, HistoryStore &history, Keeps keeps,
            QObject *parent = nullptr);
    ~Station() override;

    const StationSettings &settings() const { return stationSettings; }
    // Where its readings come from and what it is called, changed in the
    // settings: the readings of the old source are no longer shown. The source
    // is built by connectDataSource().
    void setSettings(const StationSettings &settings);
    // The name its window's title gives: a listed station's own; the first
    // station's database code once its source is built, none before.
    QString windowName() const { return titleName; }
    // The name notices and the tool tip give it; empty where it stands alone.
    void setShownName(const QString &name);
    QString shownName() const { return name; }
    // The units, day start and alerts of the settings, again.
    void readSettings();
    // Builds the source the settings describe, replacing the one there is.
    void connectDataSource();
    // Takes a source built elsewhere (a test's) in place of the settings'.
    void setDataSource(std::unique_ptr<AbstractDataSource> source);
    // No readings: as at start, until the next reading.
    void showStartState();

    // The last reading shown, or none.
    const Reading *shownRecord() const { return record ? &*record : nullptr; }
    const ReadingFormat &format() const { return readingFormat; }
    QString readingsSource() const { return stationSettings.readingsSource(); }
    int dayStartHour() const { return dayStart; }
    // The tray's tool tip, in the language of now.
    QString toolTip() const;
    // When each of the alerts' events that hold started, for the history's marks.
    QList<QPair<qint64, QString>> marks() const { return alerts.marks(); }
    // "Forecast: …" of the newest reading the history answered for; empty
    // where there is none (no altitude, less than three hours of readings).
    QString forecastLine() const { return forecast ? forecast->line() : QString(); }
    const ForecastPlace &forecastPlaceOf() const { return forecastPlace; }
    // What stands now, as a value: the reading with the history's answer,
    // late data, the source's error, the alerts, the tool tip.
    StationStatus status() const;

public slots:
    void liveDataRefreshed();
    void ld_timeout();
    void connection_failed(QString reason);
    void connection_established();
    void unknown_db_error(QString message);
    void networkError(QString message);
    void notifications_refused(QString reason);

signals:
    // The reading shown changed, or there is none any more.
    void readingsChanged();
    // What the tray icon shows: no reading yet, a reading's temperatures, a warning.
    void trayShowsNoReading();
    void trayShowsReading(float temperature, float apparentTemperature);
    void trayShowsWarning();
    void toolTipChanged();
    // A notice to the user, without the station's name: the station list
    // names the stations, those of one cause together.
    void notice(const StationNotice &notice);
    // What a window without a tray says in its status bar; empty: nothing stands.
    void statusMessage(const QString &message);
    // The window's title names the station anew (windowName()).
    void titleChanged(const QString &name);
    // The alerts' events changed.
    void marksChanged();
    // status() may say something new: a new reading (once the history has
    // answered for it), late data, an error, or their end.
    void statusChanged();

private:
    void connectJsonDataSource();
    void connectDatabaseDataSource();
    void buildDatabaseDataSource(const QString &password);
    void waitForPassword();
    // Whether the keyring's answer to request asked is to be acted on: the
    // newest request's, and known; an unknown one is asked again later.
    bool passwordAnswered(quint64 asked, bool known);
    // The one way problems reach the views; an empty argument leaves that
    // part as it was. The tool tip is a text still to be translated (QT_TR_NOOP).
    void showTrayWarning(const QString &message, const QString &title, const char *toolTip,
                         bool warningIcon, std::optional<StationNotice::Kind> notify);
    // An error of the source: its notice once a spell; the tool tip keeps the newest.
    void showSourceError(const QString &message, const QString &title, const char *toolTip,
                         bool warningIcon);
    void showNotice(StationNotice::Kind kind, const QString &title, const QString &message);
    // Its own questions alone, by their numbers: several stations may show one source.
    void summaryArrived(int question, const QString &source, const HistoryReading &reading,
                        const HistorySummary &summary);
    void checkAlerts(const HistoryReading &reading, const QDateTime &now);
    // The forecast of reading, and its notice where it turns to rain or storm.
    void takeForecast(const HistoryReading &reading, const QDateTime &now);
    void keepAlertState();
    void showReadingsInTray();
    void refreshTray();
    void showLateData(bool notify);
    QString readingsToolTip(const Reading &data) const;
    void setTrayToolTip(std::function<QString()> text);

    StationSettings stationSettings;
    QString name;
    QString titleName;
    HistoryStore &history;
    std::unique_ptr<QTimer> ldTimer;
    // Seconds since the last reading, and the whole minutes last warned of.
    int ldSeconds = 0;
    unsigned int ldMinutes = 0;
    // When the last reading arrived (or the count began), on the clock that
    // counts sleep.
    qint64 lastReadingMs = 0;
    // The tray says that the database cannot be reached; which one, for the notice.
    bool connectFailed = false;
    QString databaseAddress;
    // The source's newest error while it stands (until a reading), or null.
    QString sourceError;
    // Counts the new readings, so that two alike are told apart.
    quint64 readingsTaken = 0;
    bool onlooker = false;
    NoticeSchedule notices;
    std::unique_ptr<AbstractDataSource> dataSource;
    std::optional<Reading> record;
    ReadingFormat readingFormat;
    std::function<QString()> trayToolTip;
    HistorySummary historySummary;
    // The summaries asked of the history, oldest first, each with its reading.
    struct SummaryAsked
    {
        int question = 0;
        HistoryReading reading;
        QDateTime now;
    };
    std::vector<SummaryAsked> summariesAsked;
    int dayStart = 0;
    AlertWatcher alerts;
    QVariantMap keptAlertState;
    std::optional<LocalForecast> forecast;
    ForecastPlace forecastPlace;
    // The readings source the forecast and its turns are of.
    QString forecastSource;
    bool forecastNotice = false;
    AlertRules quietRules;
    ForecastTurn forecastTurn;
    // Builds the source again while the keyring has not answered; the
    // number of the newest request for a source, whose answer alone counts.
    std::unique_ptr<QTimer> passwordRetryTimer;
    quint64 sourceRequests = 0;
    int passwordRetryMs = 0;

    friend class MainWindowTester;
};
