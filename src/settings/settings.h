#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "alerts/alertrules.h"
#include "common/readingformat.h"
#include "common/units.h"
#include "settings/credentialstore.h"
#include "settings/stationsettings.h"
#include "common/coreexport.h"

class QSettings;
class QVariant;
using QVariantMap = QMap<QString, QVariant>;

// The client's settings, reached through getInstance(). The store is the INI
// file tarnwick-desktop.ini in the working directory when that file exists at
// the first use, and the user's native settings otherwise. The database
// password is kept in the platform's credential store, never in the settings.
class TARNWICK_CORE_EXPORT Settings : public QObject
{
    Q_OBJECT

public:
    enum DataSourceType {
        DS_TYPE_DATABASE = 0,
        DS_TYPE_WEB_INTERFACE = 1,
    };

    using TemperatureUnit = ::TemperatureUnit;
    using WindSpeedUnit = ::WindSpeedUnit;
    using PressureUnit = ::PressureUnit;
    using ClockFormat = ::ClockFormat;

    // The one settings object; the application must have its name by the first call.
    static Settings &getInstance();

    bool minimiseToSysTray() const;
    void setMinimiseToSysTray(bool enabled);
    bool closeToSysTray() const;
    void setCloseToSysTray(bool enabled);

    TemperatureUnit temperatureUnit() const;
    void setTemperatureUnit(TemperatureUnit unit);
    WindSpeedUnit windSpeedUnit() const;
    void setWindSpeedUnit(WindSpeedUnit unit);
    PressureUnit pressureUnit() const;
    void setPressureUnit(PressureUnit unit);
    ClockFormat clockFormat() const;
    void setClockFormat(ClockFormat format);
    // The four choices above, together.
    ReadingFormat readingFormat() const;

    // What the tray icon shows: its picture, or a temperature as a number.
    enum class TrayIconShows { Picture, Temperature, ApparentTemperature };
    TrayIconShows trayIconShows() const;
    void setTrayIconShows(TrayIconShows shows);
    // Whether the panel under the tray icon is light or dark; auto asks the desktop.
    enum class TrayPanel { Auto, Light, Dark };
    TrayPanel trayPanel() const;
    void setTrayPanel(TrayPanel panel);

    DataSourceType dataSourceType() const;
    void setDataSourceType(DataSourceType type);
    // The web interface's URL without its password (a user name stays); one
    // that is no address as it is stored.
    QString url() const;
    // What is wrong with the stored URL, for the user; empty where it is an
    // address.
    QString urlProblem() const;
    // Keeps the URL, read as typed (WebAddress); a password in it goes to
    // the keyring, the settings only get the URL without it. A URL with the
    // stored user name and no password keeps the stored password; another
    // user (or none) drops it. A text that is no address (other than none at
    // all) changes nothing: false.
    bool setUrl(const QString &url);
    // The URL with its password, for the requests; nothing where it has a
    // user name and the keyring did not answer in time.
    std::optional<QString> knownUrlWithPassword() const;
    // The same without waiting, as the window asks: done gets the URL, or
    // nothing where the keyring did not answer within keyringWaitMs.
    using Known = std::function<void(std::optional<QString>)>;
    static constexpr int keyringWaitMs = 10000;
    void askUrlWithPassword(QObject *context, Known done) const;
    // Whether the last URL password set could not go to the keyring and is
    // kept for this run only.
    bool urlPasswordKeptForThisRunOnly() const { return unstoredUrlPassword.has_value(); }
    // A password that an older client left in the URL of the settings goes
    // to the keyring; the settings then keep the URL without it. Nothing
    // changes where the keyring does not take it, or where the URL reads as
    // no address. Further web stations' passwords written there by hand go
    // alike, each to its station's entry.
    void moveUrlPasswordToKeyring();

    QString databaseName() const;
    void setDatabaseName(const QString &name);
    QString databaseHostName() const;
    void setDatabaseHostname(const QString &hostName);
    int databasePort() const;
    void setDatabasePort(int port);
    QString databaseUsername() const;
    void setDatabaseUsername(const QString &username);
    // The password, or empty where none is stored or the keyring did not answer.
    QString databasePassword() const;
    // The password, or nothing where the keyring did not answer in time (one
    // waiting on an unlock prompt, or busy): then it is not known, and must
    // not be taken for empty.
    std::optional<QString> knownDatabasePassword() const;
    // The same without waiting (see askUrlWithPassword()).
    void askDatabasePassword(QObject *context, Known done) const;
    void setDatabasePassword(const QString &password);
    // Whether the last password set could not go to the keyring and is kept
    // for this run only; passwordProblem() tells why.
    bool passwordKeptForThisRunOnly() const { return unstoredPassword.has_value(); }
    QString passwordProblem() const;
    QString stationName() const;
    void setStationName(const QString &stationName);

    // Where readings come from, as the history keeps them apart: the
    // database's host, port, name and station, or the web interface's URL
    // (without user and password). The user name and password are how, not where.
    QString readingsSource() const;
    // The folder of the readings history: beside the INI file where the
    // settings are one, the user's data folder otherwise.
    QString historyFolder() const;
    // When the history's day starts: at midnight (0) or at 9:00 (9).
    int dayStartHour() const;
    void setDayStartHour(int hour);

    // The first station's altitude in metres, for its forecast; none: not set.
    void setAltitude(std::optional<double> metres);
    // Whether the stations are south of the equator (their summer is
    // October to March).
    bool southernHemisphere() const;
    void setSouthernHemisphere(bool southern);
    // Whether to tell when a station's forecast turns to rain or storm.
    bool forecastNotice() const;
    void setForecastNotice(bool enabled);

    // The first station, as the data source settings above hold it.
    StationSettings firstStation() const;
    // The further stations (Stations\N\...), in their order.
    QList<StationSettings> stations() const;
    // Every station, the first (the data source settings) and the further
    // ones, in their order.
    QList<StationSettings> everyStation() const;
    // Replaces the further stations; one no longer listed loses its keyring
    // entry and its alert state (its history stays). A station without an id
    // gets one.
    void setStations(QList<StationSettings> stations);
    // What is wrong with a station's URL, for the user; empty where it is an address.
    QString urlProblem(const StationSettings &station) const;
    // A station's password without waiting (see askUrlWithPassword()): the
    // database's, or the web interface's within its URL. The first station's
    // are those above.
    void askDatabasePassword(const StationSettings &station, QObject *context, Known done) const;
    void askUrlWithPassword(const StationSettings &station, QObject *context, Known done) const;
    // A further station's password as the keyring holds it, waiting a little;
    // nothing where the keyring did not answer.
    std::optional<QString> knownStationPassword(const StationSettings &station) const;
    // Keeps a further station's password in the keyring; false where the
    // keyring refused it and it is kept for this run only.
    bool setStationPassword(const StationSettings &station, const QString &password);

    // The alerts the owner set, their thresholds in the station's units.
    AlertRules alertRules() const;
    void setAlertRules(const AlertRules &rules);
    // The alerts' events that hold, kept across restarts; written at once.
    QVariantMap alertState() const;
    void setAlertState(const QVariantMap &state);
    // The same for a station, the first's being the above.
    QVariantMap alertState(const StationSettings &station) const;
    void setAlertState(const StationSettings &station, const QVariantMap &state);

    // Writes what was set to the store; empty when it got there, otherwise
    // why not. Values that did not get there stay in force for this run.
    QString save();
    // Where the settings are kept: the INI file, or the native store's file.
    QString fileName() const;
    // Writes what is set and not written yet.
    void sync();

    // One-time flags: false until set, never reset.
    bool singleShotMinimiseToSysTray() const;
    void setSingleShotMinimiseToSysTray();
    bool singleShotCloseToSysTray() const;
    void setSingleShotCloseToSysTray();
    bool singleShotFirstRun() const;
    void setSingleShotFirstRun();

private:
    static std::optional<double> altitudeOf(const QVariant &value);
    Settings();
    ~Settings() override;

    // The value under key, or under legacyKey (with defaultValue) when key holds none.
    QVariant valueWithLegacy(const QString &key, const QString &legacyKey,
                             const QVariant &defaultValue) const;
    void setValueDroppingLegacy(const QString &key, const QString &legacyKey,
                                const QVariant &value);
    // The choice stored under key, one of names in the order of the enum;
    // the first (the default) for no value or one it does not know.
    int choice(const QString &key, const QStringList &names) const;

    // The credential store entry of the password belongs to this settings store.
    QString passwordEntryName() const;
    QString urlPasswordEntryName() const;
    QString stationPasswordEntryName(const StationSettings &station) const;
    // A further web station's password written into its URL by hand: to its
    // keyring entry, where a keyring takes it.
    void moveStationUrlPasswordsToKeyring();
    QString alertStateGroup(const StationSettings &station) const;
    // A group's keys and values, written at once.
    QVariantMap groupValues(const QString &group) const;
    void setGroupValues(const QString &group, const QVariantMap &values);
    // The URL as stored, with a password where an older client left one.
    QString storedUrl() const;
    void setUrlPassword(const QString &password);

    std::unique_ptr<QSettings> settings;
    CredentialStore credentials;
    // A password the credential store refused, kept for this run only.
    std::optional<QString> unstoredPassword;
    std::optional<QString> unstoredUrlPassword;
    // Further stations' passwords the credential store refused, by station id.
    QMap<QString, QString> unstoredStationPasswords;
};
