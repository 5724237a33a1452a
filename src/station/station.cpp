#include "station.h"

#include <QDebug>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>

#include "common/clock.h"
#include "common/logging.h"
#include "common/moduleloader.h"
#include "datasource/abstractdatabasesource.h"
#include "datasource/abstractdatasource.h"
#include "datasource/abstractlivedata.h"
#include "datasource/databasesourcefactory.h"
#include "datasource/databasesources.h"
#include "datasource/jsondatasource.h"
#include "history/historystore.h"
#include "history/winddirection.h"
#include "settings/settings.h"

namespace {
constexpr int firstPasswordRetryMs = 2000;
constexpr int maxPasswordRetryMs = 60000;
// Whether two records are one reading: its time and every value alike (a
// station may write two rows within one second). Two without a time are
// told apart by nothing and taken as new.
bool sameReading(const Reading &a, const Reading &b)
{
    return a.readingTime().isValid() && a == b;
}

// A value as the texts take it: NaN, or the missing humidity, where there is none.
float shown(std::optional<float> value)
{
    return AbstractLiveData::orMissing(value);
}

int shown(std::optional<int> value)
{
    return AbstractLiveData::orMissing(value);
}
} // namespace

Station::Station(const StationSettings &settings, HistoryStore &history, QObject *parent)
    : Station(settings, history, Keeps::Everything, parent)
{}

Station::Station(const StationSettings &settings, HistoryStore &history, Keeps keeps,
                 QObject *parent)
    : QObject(parent)
    , stationSettings(settings)
    , history(history)
    , onlooker(keeps == Keeps::Nothing)
{
    setTrayToolTip([] { return tr("No data"); });

    ldTimer = std::make_unique<QTimer>();
    ldTimer->setInterval(1000);
    lastReadingMs = Clock::elapsedMs();
    connect(ldTimer.get(), &QTimer::timeout, this, &Station::ld_timeout);

    passwordRetryTimer = std::make_unique<QTimer>();
    passwordRetryTimer->setSingleShot(true);
    passwordRetryMs = firstPasswordRetryMs;
    connect(passwordRetryTimer.get(), &QTimer::timeout, this, &Station::connectDataSource);
    connect(&history, &HistoryStore::summarised, this, &Station::summaryArrived);

    // An event that held when the client last ran is not told of again.
    keptAlertState = Settings::getInstance().alertState(stationSettings);
    alerts.restore(keptAlertState);
    if (!stationSettings.isFirst())
        titleName = stationSettings.name();
    readSettings();
}

// The owned members go in reverse order of declaration, the data source before its timers.
Station::~Station() = default;

void Station::setShownName(const QString &newName)
{
    if (name == newName)
        return;
    name = newName;
    emit toolTipChanged();
    emit statusChanged();
}

void Station::setSettings(const StationSettings &settings)
{
    const bool otherSource = settings.readingsSource() != readingsSource();
    stationSettings = settings;
    // Another station's readings must not stand under the new one's name;
    // its source stops at once.
    if (otherSource) {
        ++sourceRequests;
        passwordRetryTimer->stop();
        dataSource.reset();
        showStartState();
        // The old source's spell of errors is over: the new one's first is news.
        notices = NoticeSchedule();
    }
    // A listed station is titled by its name; the first by its database's
    // code, once that source is built.
    const QString title = stationSettings.isFirst() ? (otherSource ? QString() : titleName)
                                                    : stationSettings.name();
    if (titleName != title) {
        titleName = title;
        emit titleChanged(titleName);
    }
    readSettings();
}

void Station::readSettings()
{
    const Settings &settings = Settings::getInstance();
    readingFormat = settings.readingFormat();
    dayStart = settings.dayStartHour();
    alerts.setRules(settings.alertRules());
    quietRules = settings.alertRules();
    const ForecastPlace place{stationSettings.altitude, settings.southernHemisphere()};
    if (!(place == forecastPlace) || forecastSource != readingsSource()) {
        // Another place, or another station's readings, make another
        // forecast: the next answer says it, and it is no turn.
        forecastPlace = place;
        forecastSource = readingsSource();
        forecast.reset();
        forecastTurn.reset();
        emit toolTipChanged();
        emit statusChanged();
    }
    forecastNotice = settings.forecastNotice();
    alerts.setSource(readingsSource());
    keepAlertState();
}

void Station::connectDataSource()
{
    if (stationSettings.type == StationSettings::WebInterface)
        connectJsonDataSource();
    else
        connectDatabaseDataSource();
}

void Station::connectJsonDataSource()
{
    // An address the settings hold that reads as none (an older client's
    // "@" in a password) is left as it is, and the user told what is wrong.
    const Settings &settings = Settings::getInstance();
    if (const QString problem = settings.urlProblem(stationSettings); !problem.isEmpty()) {
        ++sourceRequests;
        dataSource.reset();
        // The reason is a sentence of its own, which may end with its own full stop.
        QString reason = problem;
        if (reason.endsWith(QLatin1Char('.')))
            reason.chop(1);
        showSourceError(tr("The web interface's address in the settings cannot be used: %1. "
                           "Correct it in the settings.")
                            .arg(reason),
                        tr("Error"), QT_TR_NOOP("Network Error"), true);
        return;
    }
    // The old source goes first: nothing more of it is shown, alerted or
    // recorded under this station's (perhaps new) name while the keyring
    // looks for the password, however long that takes.
    dataSource.reset();
    // With the password, from the keyring, where the URL names a user; the
    // keyring is asked without waiting, so the window never stops answering.
    const quint64 asked = ++sourceRequests;
    settings.askUrlWithPassword(stationSettings, this, [this, asked](std::optional<QString> url) {
        if (!passwordAnswered(asked, url.has_value()))
            return;
        // Owned by dataSource alone, not by a Qt parent as well.
        auto *source = new JsonDataSource(*url, nullptr);
        connect(source, &JsonDataSource::networkError, this, &Station::networkError);
        connect(source, &AbstractDataSource::liveDataRefreshed, this, &Station::liveDataRefreshed);
        dataSource.reset(source);
        ldTimer->start();
    });
}

void Station::connectDatabaseDataSource()
{
    if (stationSettings.station.isEmpty()) {
        ++sourceRequests;
        dataSource.reset();
        // Settings without one (a cancelled first start, a file written by
        // hand) wait for the user; the settings refuse to take none.
        showSourceError(tr("No station code is set for this database. Complete it in the "
                           "settings."),
                        tr("Error"), QT_TR_NOOP("Database connect failed"), true);
        return;
    }
    // The old source goes first: its readings must not arrive meanwhile.
    dataSource.reset();
    // The database module loads while the keyring looks for the password.
    if (!DatabaseSources::isLoaded())
        ModuleLoader::runSoon(this, [] { DatabaseSources::preload(); });
    const quint64 asked = ++sourceRequests;
    Settings::getInstance().askDatabasePassword(
        stationSettings, this, [this, asked](std::optional<QString> password) {
            if (passwordAnswered(asked, password.has_value()))
                buildDatabaseDataSource(*password);
        });
}

bool Station::passwordAnswered(quint64 asked, bool known)
{
    if (asked != sourceRequests)
        return false; // another source was asked for since
    if (!known) {
        waitForPassword();
        return false;
    }
    passwordRetryTimer->stop();
    passwordRetryMs = firstPasswordRetryMs;
    return true;
}

void Station::buildDatabaseDataSource(const QString &password)
{
    const StationSettings &settings = stationSettings;
    QString problem;
    DatabaseSourceFactory *module = DatabaseSources::factory(&problem);
    if (!module) {
        showSourceError(DatabaseSources::installHint(problem), tr("Error"),
                        QT_TR_NOOP("Database connect failed"), true);
        return;
    }
    // Owned by dataSource alone, not by a Qt parent as well.
    AbstractDatabaseSource *source
        = module->create(settings.databaseName, settings.hostName, settings.port, settings.username,
                         password, settings.station, nullptr);
    databaseAddress
        = QStringLiteral("%1:%2")
              .arg(settings.hostName.isEmpty() ? QStringLiteral("localhost") : settings.hostName)
              .arg(settings.port);
    // The source connects on its own thread, and again after every failure; it
    // announces its first readings as soon as it has them.
    connect(source, &AbstractDatabaseSource::connection_failed, this, &Station::connection_failed);
    connect(source, &AbstractDatabaseSource::connection_established, this,
            &Station::connection_established);
    connect(source, &AbstractDatabaseSource::database_error, this, &Station::unknown_db_error);
    connect(source, &AbstractDatabaseSource::notifications_refused, this,
            &Station::notifications_refused);
    connect(source, &AbstractDataSource::liveDataRefreshed, this, &Station::liveDataRefreshed);
    dataSource.reset(source);
    ldTimer->start();
    if (settings.isFirst() && titleName != settings.station) {
        titleName = settings.station;
        emit titleChanged(titleName);
    }
}

void Station::waitForPassword()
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

void Station::setDataSource(std::unique_ptr<AbstractDataSource> source)
{
    ++sourceRequests;
    connect(source.get(), &AbstractDataSource::liveDataRefreshed, this,
            &Station::liveDataRefreshed);
    dataSource = std::move(source);
    ldTimer->start();
}

void Station::liveDataRefreshed()
{
    // An announcement that outlived its source (the source changed meanwhile).
    if (!dataSource)
        return;
    const std::unique_ptr<AbstractLiveData> data(dataSource->getLiveData());
    const Reading fresh = data->reading();
    // The same reading again (the row read anew after a reconnect, or after
    // OK with the same settings) tells nothing of now: the late-data count
    // and a greyed tray stay as they are.
    const bool newer
        = !record || dataSource->vouchesForEachAnnouncement() || !sameReading(fresh, *record);
    record = fresh;
    emit readingsChanged();
    if (!newer) {
        qCDebug(lcWindow) << "The reading shown, again";
        if (connectFailed || ldMinutes == 0)
            refreshTray();
        connectFailed = false;
        // The source answers again: its error is over.
        if (!sourceError.isNull()) {
            sourceError = QString();
            emit statusChanged();
        }
        return;
    }
    connectFailed = false;
    sourceError = QString();
    ++readingsTaken;
    // What stood is over; the next error is news again, and so is the end
    // of what was told.
    if (notices.readingArrived())
        showNotice(StationNotice::Kind::Recovery, tr("Live data is back"),
                   tr("Readings arrive again."));
    emit statusMessage(QString());
    // Kept, and told of in the tool tip: the day's extremes, the pressure's
    // tendency, the alerts' events. The history answers on a thread of its
    // own; the tool tip shows the last answer meanwhile, and the alerts wait
    // for this one.
    const QDateTime now = Clock::wall();
    const std::optional<HistoryReading> reading = HistoryReading::from(*record, now);
    if (reading) {
        summariesAsked.push_back(
            {history.summarise(readingsSource(), *reading, now, dayStart), *reading, now});
        if (!onlooker)
            history.record(readingsSource(), *reading);
    } else if (record->readingTime().isValid()
               && (!record->timeOfDayOnly || record->knownTime.isValid())) {
        // A time of its own that no reading can have (a date parser's 1900,
        // years ahead): shown as it is, but neither kept nor judged.
        const QString said = record->readingTime().toString(Qt::ISODate);
        qCDebug(lcReadings) << "A reading's time that cannot be true, not kept:" << said;
        emit statusMessage(
            tr("The reading's time (%1) cannot be true: it is shown, but not kept.").arg(said));
    }
    showReadingsInTray();

    lastReadingMs = Clock::elapsedMs();
    ldSeconds = 0;
    ldMinutes = 0;
    // Stopped while the database could not be reached; it runs again from the
    // first reading after that.
    if (!ldTimer->isActive())
        ldTimer->start();
    // A reading the history is asked about is news once it has answered,
    // with the day's extremes and the alerts of this reading.
    if (!reading)
        emit statusChanged();
    qCDebug(lcTiming) << "Readings shown";
}

void Station::summaryArrived(int question, const QString &, const HistoryReading &,
                             const HistorySummary &summary)
{
    // Another station's, or one asked before the source changed.
    const auto asked = std::find_if(summariesAsked.begin(), summariesAsked.end(),
                                    [question](const auto &each) { return each.question == question; });
    if (asked == summariesAsked.end())
        return;
    const SummaryAsked answered = *asked;
    summariesAsked.erase(summariesAsked.begin(), asked + 1);
    historySummary = summary;
    checkAlerts(answered.reading, answered.now);
    takeForecast(answered.reading, answered.now);
    emit toolTipChanged();
    emit statusChanged();
}

void Station::checkAlerts(const HistoryReading &reading, const QDateTime &now)
{
    for (const AlertWatcher::Notice &due : alerts.take(reading, historySummary.pressureChange, now,
                                                       historySummary.pressureAnswered)) {
        const QString title = due.title();
        const QString text = due.text(readingFormat, name);
        emit statusMessage(tr("%1: %2").arg(title, text));
        showNotice(StationNotice::Kind::Alert, title, text);
    }
    keepAlertState();
}

void Station::takeForecast(const HistoryReading &reading, const QDateTime &now)
{
    forecast = LocalForecast::of(reading, historySummary, forecastPlace,
                                 now.toLocalTime().date());
    // Only a history without a reading three hours before starts the turns
    // anew; a reading without the pressure or the temperature, or a history
    // that could not answer, says nothing of them either way.
    if (!forecast && !(historySummary.pressureAnswered && !historySummary.pressureChange))
        return;
    if (!forecastTurn.take(forecast, forecastNotice,
                           quietRules.quietAt(now.toLocalTime().time())))
        return;
    const QString title = tr("Forecast");
    const QString text = tr("%1 in the next 12 hours or so (the station's own forecast)")
                             .arg(forecast->text());
    emit statusMessage(tr("%1: %2").arg(title, text));
    showNotice(StationNotice::Kind::Alert, title, text);
}

void Station::keepAlertState()
{
    const QVariantMap state = alerts.state();
    if (state != keptAlertState && !onlooker) {
        Settings::getInstance().setAlertState(stationSettings, state);
        keptAlertState = state;
    }
    emit marksChanged();
}

void Station::showNotice(StationNotice::Kind kind, const QString &title, const QString &message)
{
    StationNotice notice;
    notice.kind = kind;
    notice.title = title;
    notice.message = message;
    notice.lateMinutes = ldMinutes;
    if (kind == StationNotice::Kind::Fault || kind == StationNotice::Kind::LateData)
        notices.faultTold();
    emit this->notice(notice);
}

void Station::showReadingsInTray()
{
    if (!record) {
        emit trayShowsNoReading();
        setTrayToolTip([] { return tr("No data"); });
        return;
    }
    emit trayShowsReading(shown(record->temperature), shown(record->apparentTemperature));
    setTrayToolTip([this] { return readingsToolTip(*record); });
}

void Station::showStartState()
{
    record.reset();
    historySummary = {};
    summariesAsked.clear();
    forecast.reset();
    connectFailed = false;
    sourceError = QString();
    emit readingsChanged();
    showReadingsInTray();
    lastReadingMs = Clock::elapsedMs();
    ldSeconds = 0;
    ldMinutes = 0;
    emit statusChanged();
}

QString Station::readingsToolTip(const Reading &data) const
{
    // The readings as the window shows them; the most important lines first,
    // as a tray may show only the first few (Windows: 127 characters).
    const QString temperature = readingFormat.temperature(shown(data.temperature));
    const QString humidity = ReadingFormat::humidity(shown(data.relativeHumidity));
    QStringList lines;
    lines << (data.indoorDataAvailable
                  ? tr("Temperature: %1 (%2 inside)")
                        .arg(temperature, readingFormat.temperature(shown(data.indoorTemperature)))
                  : tr("Temperature: %1").arg(temperature));
    // The alerts' events that hold, then the rest of the reading and what the
    // history adds: the day's high and low, the pressure's tendency.
    lines << alerts.standing(readingFormat, Clock::wall());
    lines << (data.indoorDataAvailable
                  ? tr("Humidity: %1 (%2 inside)")
                        .arg(humidity, ReadingFormat::humidity(shown(data.indoorRelativeHumidity)))
                  : tr("Humidity: %1").arg(humidity));
    lines << historySummary.extremesText(readingFormat)
          << historySummary.tendencyText(readingFormat) << forecastLine();
    // Where the wind comes from, with its speed, where the station says.
    const QString windDirection = data.windDirection;
    if (!windDirection.isEmpty())
        lines << tr("Wind: %1 from %2")
                     .arg(readingFormat.windSpeed(shown(data.averageWindSpeed)),
                          WindDirection::shown(windDirection));
    lines.removeAll(QString());
    return lines.join(QLatin1Char('\n'));
}

StationStatus Station::status() const
{
    StationStatus status;
    status.station = stationSettings.name();
    status.reading = record;
    status.summary = historySummary;
    status.late = ldMinutes > 0;
    status.error = sourceError;
    status.alert = !alerts.marks().isEmpty();
    status.forecast = forecast ? forecast->text() : QString();
    status.toolTip = toolTip();
    status.format = readingFormat;
    status.readings = readingsTaken;
    return status;
}

QString Station::toolTip() const
{
    // Where there are several stations, each icon's tool tip starts with its name.
    const QString text = trayToolTip();
    return name.isEmpty() ? text : name + QLatin1Char('\n') + text;
}

void Station::setTrayToolTip(std::function<QString()> text)
{
    trayToolTip = std::move(text);
    emit toolTipChanged();
}

void Station::ld_timeout()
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

void Station::showLateData(bool notify)
{
    // Each language's plural forms, English's too ("1 minute", "5 minutes").
    showTrayWarning(tr("Live data has not been refreshed in over %n minute(s). Check that the "
                       "weather station and its server are running.",
                       nullptr, int(std::min<unsigned>(ldMinutes, INT_MAX))),
                    tr("Live data is late"), nullptr, true,
                    notify ? std::optional(StationNotice::Kind::LateData) : std::nullopt);
    // The last reading stays in the tool tip, under how old it is.
    setTrayToolTip([this] {
        const QString late = tr("Live data is late (%1 min)").arg(ldMinutes);
        return record ? late + QLatin1Char('\n') + readingsToolTip(*record) : late;
    });
    emit statusChanged();
}

void Station::showTrayWarning(const QString &message, const QString &title, const char *toolTip,
                              bool warningIcon, std::optional<StationNotice::Kind> notify)
{
    if (toolTip)
        setTrayToolTip([toolTip] { return tr(toolTip); });
    if (warningIcon)
        emit trayShowsWarning();
    if (message.isEmpty())
        return;
    // Without a tray nobody sees the notice; the status bar still reaches the
    // user, and keeps saying what stands.
    emit statusMessage(tr("%1: %2").arg(title, message));
    if (notify)
        showNotice(*notify, title, message);
}

void Station::showSourceError(const QString &message, const QString &title, const char *toolTip,
                              bool warningIcon)
{
    const bool due = !message.isEmpty() && notices.errorNoticeDue();
    showTrayWarning(message, title, toolTip, warningIcon,
                    due ? std::optional(StationNotice::Kind::Fault) : std::nullopt);
    // The tool tip keeps the newest error, though only the spell's first is a notice.
    if (toolTip && !message.isEmpty())
        setTrayToolTip([toolTip, message] { return tr(toolTip) + QLatin1Char('\n') + message; });
    if (!message.isEmpty()) {
        sourceError = message;
        emit statusChanged();
    }
}

void Station::connection_failed(QString reason)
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

void Station::connection_established()
{
    if (!ldTimer->isActive())
        ldTimer->start();
    if (connectFailed) {
        connectFailed = false;
        sourceError = QString();
        refreshTray();
        emit statusChanged();
    }
}

void Station::refreshTray()
{
    // Late data still stands after a reconnect: the readings shown are old.
    if (ldMinutes > 0)
        showLateData(false);
    else
        showReadingsInTray();
}

void Station::unknown_db_error(QString message)
{
    showSourceError(message, tr("Database Error"), nullptr, false);
}

void Station::notifications_refused(QString reason)
{
    // The readings go on, a poll's time late at most: the tray stays as it is.
    const QString message
        = tr("The database at %1 does not announce new readings (%2): they are read every %n "
             "second(s) instead.",
             nullptr, AbstractDatabaseSource::unannouncedReadSeconds)
              .arg(databaseAddress, reason);
    const QString title = tr("Database");
    emit statusMessage(tr("%1: %2").arg(title, message));
    showNotice(StationNotice::Kind::Warning, title, message);
}

void Station::networkError(QString message)
{
    showSourceError(message, tr("Error"), QT_TR_NOOP("Network Error"), true);
}
