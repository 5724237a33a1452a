/*
 * Keeps the client's choices, its stations and its alert rules in one QSettings store, and their
 * passwords in the credential store. Getters read the store afresh and replace unusable values
 * with defaults; setters write to it, and save() brings it to the file and tells whether that
 * worked. A password that a setter could not store securely is held in memory for this run and
 * goes before any entry in the credential store. The known... methods may wait for that store,
 * while the ask... methods answer through a callback; in both an empty optional means no answer
 * came, an empty password that there is none.
 */
#include "settings.h"

#include <QDir>
#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <QUuid>
#include <QVariant>

#include <algorithm>
#include <cmath>

#include "common/logging.h"
#include "common/webaddress.h"
#include "settings/inifileencoding.h"

namespace {
// In an INI file these two stand under [%General]: QSettings keeps the plain [General] section for
// keys without a group.
const QString keyMinimiseToSysTray = QStringLiteral("General/minimise_to_systray");
const QString keyCloseToSysTray = QStringLiteral("General/close_to_systray");
const QString keyTemperatureUnit = QStringLiteral("Units/temperature");
const QString keyWindSpeedUnit = QStringLiteral("Units/wind_speed");
const QString keyPressureUnit = QStringLiteral("Units/pressure");
const QString keyClockFormat = QStringLiteral("Units/clock");
const QString keyTrayIconShows = QStringLiteral("Tray/icon_shows");
const QString keyTrayPanel = QStringLiteral("Tray/panel");
const QString keyDayStarts = QStringLiteral("History/day_starts");
// An alert's keys: Alerts/<name>_enabled and Alerts/<name>_<threshold>.
const char *const alertNames[AlertRules::kinds][2]
    = {{"frost", "below"}, {"heat", "above"}, {"gust", "above"}, {"pressure", "fall"}};
// Both times are texts such as 22:30; setAlertRules() writes the two together or removes both.
const QString keyQuietFrom = QStringLiteral("Alerts/quiet_from");
const QString keyQuietTo = QStringLiteral("Alerts/quiet_to");
// The first station's alert state. The further stations' lies under another top-level group, so
// that clearing this one whole, as setGroupValues() does, leaves theirs alone.
const QString groupAlertState = QStringLiteral("AlertState");
const QString keyDataSourceType = QStringLiteral("DataSource/type");
const QString keyUrl = QStringLiteral("DataSource/url");
const QString keyDatabaseName = QStringLiteral("DataSource/Database/name");
const QString keyDatabaseHostname = QStringLiteral("DataSource/Database/hostname");
const QString keyDatabasePort = QStringLiteral("DataSource/Database/port");
const QString keyDatabaseUsername = QStringLiteral("DataSource/Database/username");
// Only read and removed here, never written: a password under this key or its legacy twin serves
// until setDatabasePassword() gets one into the credential store.
const QString keyDatabasePassword = QStringLiteral("DataSource/Database/password");
const QString keyStationName = QStringLiteral("DataSource/Database/station");
// The further stations: an array of these keys beside an id of each.
const QString arrayStations = QStringLiteral("Stations");
const QString groupStationAlertState = QStringLiteral("StationAlertState");
const QString keyStationType = QStringLiteral("type");
const QString keyStationDatabaseName = QStringLiteral("Database/name");
const QString keyStationHostname = QStringLiteral("Database/hostname");
const QString keyStationPort = QStringLiteral("Database/port");
const QString keyStationUsername = QStringLiteral("Database/username");
const QString keyStationStation = QStringLiteral("Database/station");
const QString keyStationUrl = QStringLiteral("url");
const QString keyStationTitle = QStringLiteral("title");
// The id also names the station's entry in the credential store and its alert state group, so a
// changed id loses sight of both.
const QString keyStationId = QStringLiteral("id");
const QString keyStationAltitude = QStringLiteral("altitude");
const QString keyAltitude = QStringLiteral("DataSource/altitude");
const QString keySouthernHemisphere = QStringLiteral("Forecast/southern_hemisphere");
const QString keyForecastNotice = QStringLiteral("Alerts/forecast_rain_enabled");
const QString keySingleShotMinimise = QStringLiteral("SingleShot/minimise_to_systray_info");
const QString keySingleShotClose = QStringLiteral("SingleShot/close_to_systray_info");
const QString keySingleShotFirstRun = QStringLiteral("SingleShot/first_run");

// Keys written by older versions: read when the new key holds nothing, removed
// when the new key is written.
const QString legacyDatabaseName = QStringLiteral("Database/name");
const QString legacyDatabaseHostname = QStringLiteral("Database/hostname");
const QString legacyDatabasePort = QStringLiteral("Database/port");
const QString legacyDatabaseUsername = QStringLiteral("Database/username");
const QString legacyDatabasePassword = QStringLiteral("Database/password");

// Taken for the first station when neither port key holds a value, and for a further one when its
// port is no number from 1 to 65535.
constexpr int defaultDatabasePort = 5432;

// How the unit choices are written in the store, in the order of their enums.
const QStringList temperatureUnitNames{QStringLiteral("celsius"), QStringLiteral("fahrenheit")};
const QStringList windSpeedUnitNames{QStringLiteral("m/s"), QStringLiteral("km/h"),
                                     QStringLiteral("mph"), QStringLiteral("knots")};
const QStringList pressureUnitNames{QStringLiteral("hPa"), QStringLiteral("inHg"),
                                    QStringLiteral("mmHg")};
// The first name of each of these lists is also the default, since choice() falls back to index 0:
// an unset clock reads as 12-hour.
const QStringList clockFormatNames{QStringLiteral("12-hour"), QStringLiteral("24-hour")};
const QStringList trayIconShowsNames{QStringLiteral("picture"), QStringLiteral("temperature"),
                                     QStringLiteral("apparent_temperature")};
const QStringList trayPanelNames{QStringLiteral("auto"), QStringLiteral("light"),
                                 QStringLiteral("dark")};

// These two decide where the native store lies; with other names the settings already saved there
// would no longer be found.
const QString nativeOrganisation = QStringLiteral("velmora");
const QString nativeApplication = QStringLiteral("tarnwick");
// Every password is filed under this service name, so changing it would orphan the entries already
// stored.
const QString credentialService = QStringLiteral("tarnwick-desktop");
} // namespace

// The one instance is made at the first call, which must come after the application's name is set:
// the constructor builds the INI file's name from it.
Settings &Settings::getInstance()
{
    static Settings instance;
    return instance;
}

// Chooses the store for the whole run: an INI file named after the application in the working
// directory if there is one, otherwise the user's native settings.
Settings::Settings()
    : credentials(credentialService)
{
    // A relative name, so the working directory at the first use of the settings decides which
    // store is taken.
    const QString iniFile = QCoreApplication::applicationName() + QStringLiteral(".ini");
    if (QFile::exists(iniFile)) {
        QString problem;
        // The conversion has to come before QSettings opens the file, or it would read nothing
        // from it. A failure is only logged, and the file is opened all the same. Both texts go
        // into one arg() call, so that a "%2" within the path is not itself replaced.
        if (!convertUtf16IniToUtf8(iniFile, &problem))
            qCWarning(lcSettings).noquote()
                << QStringLiteral("The settings file %1 is UTF-16, which cannot be read, and "
                                  "could not be saved as UTF-8: %2")
                       .arg(QDir::toNativeSeparators(QFileInfo(iniFile).absoluteFilePath()), problem);
        settings = std::make_unique<QSettings>(iniFile, QSettings::IniFormat);
    }
    else
        settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                               nativeOrganisation, nativeApplication);
}

// Destroying the QSettings object also writes out changes that are still pending.
Settings::~Settings() = default;

// The legacy key is looked at only when the new one holds nothing, so a value written under both
// is taken from the new one; defaultValue applies when both are missing.
QVariant Settings::valueWithLegacy(const QString &key, const QString &legacyKey,
                                   const QVariant &defaultValue) const
{
    const QVariant value = settings->value(key);
    if (value.isValid() && !value.isNull())
        return value;
    return settings->value(legacyKey, defaultValue);
}

// The old key goes as soon as the new one is written, so that valueWithLegacy() can never bring an
// outdated value back.
void Settings::setValueDroppingLegacy(const QString &key, const QString &legacyKey,
                                      const QVariant &value)
{
    settings->setValue(key, value);
    settings->remove(legacyKey);
}

// On until the user turns it off: a missing key reads as true, as it does for closeToSysTray().
bool Settings::minimiseToSysTray() const
{
    return settings->value(keyMinimiseToSysTray, true).toBool();
}

void Settings::setMinimiseToSysTray(bool enabled)
{
    settings->setValue(keyMinimiseToSysTray, enabled);
}

bool Settings::closeToSysTray() const
{
    return settings->value(keyCloseToSysTray, true).toBool();
}

void Settings::setCloseToSysTray(bool enabled)
{
    settings->setValue(keyCloseToSysTray, enabled);
}

// Turns a stored name into its index, which the callers cast to their enum: "mph" is at index 2 of
// the wind speed names and so becomes WindSpeedUnit(2). The comparison is case-sensitive. A
// missing or unknown name gives 0, the list's first choice, and only an unknown one is logged.
int Settings::choice(const QString &key, const QStringList &names) const
{
    const QString name = settings->value(key).toString();
    const int index = names.indexOf(name);
    if (index < 0 && !name.isEmpty())
        qCDebug(lcSettings) << "Unknown value" << name << "for" << key << "- using" << names[0];
    return std::max(index, 0);
}

Settings::TemperatureUnit Settings::temperatureUnit() const
{
    return TemperatureUnit(choice(keyTemperatureUnit, temperatureUnitNames));
}

void Settings::setTemperatureUnit(TemperatureUnit unit)
{
    // The enum's value is the index into the names, so an enum value added without a name at the
    // same place would read past the list. The same holds for the setters of the other choices
    // below.
    settings->setValue(keyTemperatureUnit, temperatureUnitNames[int(unit)]);
}

Settings::WindSpeedUnit Settings::windSpeedUnit() const
{
    return WindSpeedUnit(choice(keyWindSpeedUnit, windSpeedUnitNames));
}

void Settings::setWindSpeedUnit(WindSpeedUnit unit)
{
    settings->setValue(keyWindSpeedUnit, windSpeedUnitNames[int(unit)]);
}

Settings::PressureUnit Settings::pressureUnit() const
{
    return PressureUnit(choice(keyPressureUnit, pressureUnitNames));
}

void Settings::setPressureUnit(PressureUnit unit)
{
    settings->setValue(keyPressureUnit, pressureUnitNames[int(unit)]);
}

Settings::ClockFormat Settings::clockFormat() const
{
    return ClockFormat(choice(keyClockFormat, clockFormatNames));
}

void Settings::setClockFormat(ClockFormat format)
{
    settings->setValue(keyClockFormat, clockFormatNames[int(format)]);
}

Settings::TrayIconShows Settings::trayIconShows() const
{
    return TrayIconShows(choice(keyTrayIconShows, trayIconShowsNames));
}

void Settings::setTrayIconShows(TrayIconShows shows)
{
    settings->setValue(keyTrayIconShows, trayIconShowsNames[int(shows)]);
}

Settings::TrayPanel Settings::trayPanel() const
{
    return TrayPanel(choice(keyTrayPanel, trayPanelNames));
}

void Settings::setTrayPanel(TrayPanel panel)
{
    settings->setValue(keyTrayPanel, trayPanelNames[int(panel)]);
}

QString Settings::readingsSource() const
{
    return firstStation().readingsSource();
}

// Gathers the single keys of the first station into the same structure that stations() fills for
// the further ones, so that callers can treat them alike.
StationSettings Settings::firstStation() const
{
    StationSettings station;
    station.type = dataSourceType() == DS_TYPE_WEB_INTERFACE ? StationSettings::WebInterface
                                                             : StationSettings::Database;
    station.databaseName = databaseName();
    station.hostName = databaseHostName();
    station.port = databasePort();
    station.username = databaseUsername();
    station.station = stationName();
    // The text as stored, not url(): a password that an older client left in the address is still
    // in it.
    station.url = storedUrl();
    station.altitude = altitudeOf(settings->value(keyAltitude));
    return station;
}

// Reads a height in metres, from -500 to 9000 with both ends included: " 120.5 " gives 120.5,
// while "9001" and "high" give nothing.
std::optional<double> Settings::altitudeOf(const QVariant &value)
{
    // Empty: not set. A value that is no number of metres a station can
    // stand at is none either: no forecast is better than a wrong one.
    const QString text = value.toString().trimmed();
    bool number = false;
    const double metres = text.toDouble(&number);
    if (text.isEmpty() || !number || !std::isfinite(metres) || metres < -500 || metres > 9000)
        return std::nullopt;
    return metres;
}

// No altitude is written as an empty text, which altitudeOf() reads back as not set. Numbers keep
// six significant digits: 1234.567 is stored as 1234.57.
void Settings::setAltitude(std::optional<double> metres)
{
    settings->setValue(keyAltitude, metres ? QString::number(*metres) : QString());
}

bool Settings::southernHemisphere() const
{
    return settings->value(keySouthernHemisphere, false).toBool();
}

void Settings::setSouthernHemisphere(bool southern)
{
    settings->setValue(keySouthernHemisphere, southern);
}

bool Settings::forecastNotice() const
{
    return settings->value(keyForecastNotice, false).toBool();
}

void Settings::setForecastNotice(bool enabled)
{
    settings->setValue(keyForecastNotice, enabled);
}

// The first station is always at index 0, so the list is never empty even when no further station
// is set up.
QList<StationSettings> Settings::everyStation() const
{
    return QList<StationSettings>{firstStation()} + stations();
}

// Reads the further stations in the order of their numbers and gives each a usable port and an id
// of its own. The repaired values are only in the returned list; the store changes when
// setStations() writes them back.
QList<StationSettings> Settings::stations() const
{
    QList<StationSettings> list;
    // Every numbered entry there is, whatever the size says: a size written
    // by hand may be missing, no number, smaller or larger than the entries,
    // and neither makes stations of nothing nor loses one (which the next OK
    // would then delete).
    settings->beginGroup(arrayStations);
    QList<int> places;
    // Array entries are child groups named "1", "2" and so on. Groups with other names, zero or
    // negative numbers are passed over.
    for (const QString &group : settings->childGroups()) {
        bool number = false;
        const int place = group.toInt(&number);
        if (number && place >= 1)
            places << place;
    }
    // Sorted as numbers: as texts "10" would come before "2" and the stations would change places.
    std::sort(places.begin(), places.end());
    // The ids given out so far; the first entry with a given id keeps it, later ones are renamed.
    QSet<QString> ids;
    for (const int place : std::as_const(places)) {
        settings->beginGroup(QString::number(place));
        StationSettings station;
        station.type = settings->value(keyStationType, 0).toInt() == 1
                           ? StationSettings::WebInterface
                           : StationSettings::Database;
        station.databaseName = settings->value(keyStationDatabaseName).toString();
        station.hostName = settings->value(keyStationHostname).toString();
        bool number = false;
        const int port = settings->value(keyStationPort).toInt(&number);
        // A port of 0, 70000 or "abc" becomes the default.
        station.port = number && port > 0 && port <= 65535 ? port : defaultDatabasePort;
        station.username = settings->value(keyStationUsername).toString();
        station.station = settings->value(keyStationStation).toString();
        station.url = settings->value(keyStationUrl).toString();
        station.title = settings->value(keyStationTitle).toString();
        station.id = settings->value(keyStationId).toString();
        station.altitude = altitudeOf(settings->value(keyStationAltitude));
        // An entry written by hand has no id, another's, or one that would
        // nest its alert state's group in another's: its place names it, so
        // that no two share a keyring entry or an alert state.
        if (station.id.isEmpty() || ids.contains(station.id)
            || station.id.contains(QLatin1Char('/')) || station.id.contains(QLatin1Char('\\'))) {
            // With the ids "3", "a" and "a" at places 1 to 3, the last one is a duplicate and
            // would be named "3"; that is taken by the first, so it becomes "3+".
            station.id = QString::number(place);
            while (ids.contains(station.id))
                station.id += QLatin1Char('+');
        }
        ids.insert(station.id);
        list << station;
        settings->endGroup();
    }
    settings->endGroup();
    return list;
}

// Replaces all further stations by the list, and forgets the passwords and alert states of those
// no longer in it. The ids decide which station is which: one that comes back with another id
// counts as a removed station and a new one. The list is a copy, so the caller does not see the
// ids given here.
void Settings::setStations(QList<StationSettings> list)
{
    QStringList kept;
    // Every station needs its id before the comparison below; one without is new and gets a random
    // one.
    for (StationSettings &station : list) {
        if (station.id.isEmpty())
            station.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        kept << station.id;
    }
    // The old stations must be read before the array is removed, since their ids lead to the
    // passwords and alert states to delete.
    for (const StationSettings &old : stations()) {
        if (kept.contains(old.id))
            continue;
        credentials.write(stationPasswordEntryName(old), QString());
        unstoredStationPasswords.remove(old.id);
        settings->remove(alertStateGroup(old));
    }
    // Removed whole rather than overwritten: going from three stations to one would otherwise
    // leave entries 2 and 3 behind, and stations() reads every numbered entry whatever the array's
    // size says.
    settings->remove(arrayStations);
    if (list.isEmpty())
        return;
    settings->beginWriteArray(arrayStations, int(list.size()));
    for (int i = 0; i < list.size(); ++i) {
        const StationSettings &station = list.at(i);
        // Index 0 is written as group "1", which is why stations() takes places from 1 upwards.
        settings->setArrayIndex(i);
        settings->setValue(keyStationType, int(station.type));
        settings->setValue(keyStationDatabaseName, station.databaseName);
        settings->setValue(keyStationHostname, station.hostName);
        settings->setValue(keyStationPort, station.port);
        settings->setValue(keyStationUsername, station.username);
        settings->setValue(keyStationStation, station.station);
        settings->setValue(keyStationUrl, station.url);
        settings->setValue(keyStationTitle, station.title);
        settings->setValue(keyStationId, station.id);
        settings->setValue(keyStationAltitude,
                           station.altitude ? QString::number(*station.altitude) : QString());
    }
    settings->endArray();
}

// Empty when the address can be used, otherwise the reason for the user. An address of nothing but
// spaces counts as not set.
QString Settings::urlProblem(const StationSettings &station) const
{
    if (station.isFirst())
        return urlProblem();
    return station.url.trimmed().isEmpty()
               ? QCoreApplication::translate("Settings", "no address is set")
               : WebAddress::entered(station.url).problem;
}

// The settings file's name is part of the entry, so two stores with stations of the same id keep
// their passwords apart. One entry serves a station's password for either type of source.
QString Settings::stationPasswordEntryName(const StationSettings &station) const
{
    return settings->fileName() + QStringLiteral(" (station %1)").arg(station.id);
}

// A slash in the id would split it into nested groups; stations() replaces such ids before they
// get here.
QString Settings::alertStateGroup(const StationSettings &station) const
{
    return groupStationAlertState + QLatin1Char('/') + station.id;
}

// Gives done the password, an empty text when there is none, or nothing when the credential store
// did not answer in time. done may run before this call returns, so callers must be ready for the
// answer by then.
void Settings::askDatabasePassword(const StationSettings &station, QObject *context,
                                   Known done) const
{
    if (station.isFirst()) {
        askDatabasePassword(context, std::move(done));
        return;
    }
    // A password held for this run is the newest one; the credential store may still hold the one
    // it was meant to replace.
    if (const auto unstored = unstoredStationPasswords.constFind(station.id);
        unstored != unstoredStationPasswords.cend()) {
        done(*unstored);
        return;
    }
    credentials.ask(stationPasswordEntryName(station), context, keyringWaitMs,
                    [done](std::optional<QString> stored, bool answered) {
                        if (!answered)
                            done(std::nullopt);
                        else
                            done(stored.value_or(QString()));
                    });
}

// Gives done the station's address with its password filled in. An address that cannot be read, or
// that names no user, is handed on at once exactly as stored, without asking for a password.
void Settings::askUrlWithPassword(const StationSettings &station, QObject *context,
                                  Known done) const
{
    if (station.isFirst()) {
        askUrlWithPassword(context, std::move(done));
        return;
    }
    const WebAddress::Entered entered = WebAddress::entered(station.url);
    if (!entered.problem.isEmpty() || entered.url.userName().isEmpty()) {
        done(station.url);
        return;
    }
    askDatabasePassword(station, context,
                        [address = entered.url, done](std::optional<QString> password) mutable {
                            // An empty answer leaves the address alone, so a password still
                            // written in the address itself keeps working. DecodedMode takes the
                            // characters literally: a "%" in the password is not read as the start
                            // of an escape.
                            if (password && !password->isEmpty())
                                address.setPassword(*password, QUrl::DecodedMode);
                            // No answer from the credential store is passed on as nothing, so that
                            // the caller can tell it from an address that needs no password.
                            done(password ? std::optional(address.toString()) : std::nullopt);
                        });
}

// The waiting counterpart of askDatabasePassword() for a station: it returns only once the
// credential store has answered or its time limit has passed.
std::optional<QString> Settings::knownStationPassword(const StationSettings &station) const
{
    if (const auto unstored = unstoredStationPasswords.constFind(station.id);
        unstored != unstoredStationPasswords.cend())
        return *unstored;
    bool answered = true;
    const std::optional<QString> stored
        = credentials.read(stationPasswordEntryName(station), &answered);
    if (!answered)
        return std::nullopt;
    return stored.value_or(QString());
}

// An empty password removes the entry. False means that it was not stored, yet it is still used
// until the client ends.
bool Settings::setStationPassword(const StationSettings &station, const QString &password)
{
    if (!credentials.write(stationPasswordEntryName(station), password)) {
        // Also kept when it is empty: the entry could not be removed, and the empty text held here
        // hides it for the rest of the run.
        unstoredStationPasswords.insert(station.id, password);
        qCDebug(lcSettings) << "A station's password could not be stored securely, keeping it "
                               "for this run only:"
                            << credentials.errorString();
        return false;
    }
    unstoredStationPasswords.remove(station.id);
    return true;
}

// With an INI file the history lies in the same folder as that file; with native settings it goes
// to the application's local data folder.
QString Settings::historyFolder() const
{
    const QFileInfo file(settings->fileName());
    if (settings->format() == QSettings::IniFormat)
        return file.absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

// The day starts at 0 or at 9 and at no other hour: a stored 7 reads as 0, and the setter writes
// it as 0 too.
int Settings::dayStartHour() const
{
    return settings->value(keyDayStarts, 0).toInt() == 9 ? 9 : 0;
}

void Settings::setDayStartHour(int hour)
{
    settings->setValue(keyDayStarts, hour == 9 ? 9 : 0);
}

// Starts from the defaults of AlertRules and replaces what the store holds a usable value for. A
// rule is off unless its key says otherwise.
AlertRules Settings::alertRules() const
{
    AlertRules alerts;
    for (int kind = 0; kind < AlertRules::kinds; ++kind) {
        // For kind 0 the prefix is "Alerts/frost_" and the threshold's key "Alerts/frost_below".
        // The rows of alertNames must therefore stay in the order of the kinds.
        const QString name = QStringLiteral("Alerts/%1_").arg(QLatin1String(alertNames[kind][0]));
        AlertRules::Rule &rule = alerts.rules[kind];
        rule.enabled = settings->value(name + QStringLiteral("enabled"), false).toBool();
        bool number = false;
        const double threshold
            = settings->value(name + QLatin1String(alertNames[kind][1])).toDouble(&number);
        // A value that is no number keeps the suggestion.
        if (number && std::isfinite(threshold))
            rule.threshold = threshold;
    }
    // No fall of the pressure is less than a tenth of a hPa: steady is no alert.
    double &fall = alerts.rules[AlertRules::Pressure].threshold;
    // A stored 0 or -3 becomes 0.1, while 2.5 stays as it is.
    fall = std::max(fall, 0.1);
    // Reads a time such as "22:30"; a missing or impossible one, such as "25:00", gives nothing.
    // Each end is read by itself, so a store edited by hand can yield only one of them.
    const auto time = [this](const QString &key) -> std::optional<QTime> {
        const QTime time
            = QTime::fromString(settings->value(key).toString(), QStringLiteral("HH:mm"));
        return time.isValid() ? std::optional(time) : std::nullopt;
    };
    alerts.quietFrom = time(keyQuietFrom);
    alerts.quietTo = time(keyQuietTo);
    return alerts;
}

void Settings::setAlertRules(const AlertRules &alerts)
{
    for (int kind = 0; kind < AlertRules::kinds; ++kind) {
        const QString name = QStringLiteral("Alerts/%1_").arg(QLatin1String(alertNames[kind][0]));
        settings->setValue(name + QStringLiteral("enabled"), alerts.rules[kind].enabled);
        settings->setValue(name + QLatin1String(alertNames[kind][1]), alerts.rules[kind].threshold);
    }
    // Quiet hours need both ends: with only one given, both keys are removed, so no half of an
    // earlier pair stays behind.
    if (alerts.quietFrom && alerts.quietTo) {
        settings->setValue(keyQuietFrom, alerts.quietFrom->toString(QStringLiteral("HH:mm")));
        settings->setValue(keyQuietTo, alerts.quietTo->toString(QStringLiteral("HH:mm")));
    } else {
        settings->remove(keyQuietFrom);
        settings->remove(keyQuietTo);
    }
}

QVariantMap Settings::alertState() const
{
    return groupValues(groupAlertState);
}

void Settings::setAlertState(const QVariantMap &state)
{
    setGroupValues(groupAlertState, state);
}

// The first station uses the group without an id, the same one as alertState() without a station.
QVariantMap Settings::alertState(const StationSettings &station) const
{
    return groupValues(station.isFirst() ? groupAlertState : alertStateGroup(station));
}

void Settings::setAlertState(const StationSettings &station, const QVariantMap &state)
{
    setGroupValues(station.isFirst() ? groupAlertState : alertStateGroup(station), state);
}

// Reads the group's own keys, not those of groups nested in it. The group must be closed again
// before returning: all methods share one QSettings object, and an open group would be put before
// every later key.
QVariantMap Settings::groupValues(const QString &group) const
{
    QVariantMap values;
    settings->beginGroup(group);
    for (const QString &key : settings->childKeys())
        values.insert(key, settings->value(key));
    settings->endGroup();
    return values;
}

// Replaces the group's whole content and writes it to the file at once. The group's name must not
// be empty: QSettings takes removing an empty key as removing everything in the current group,
// here the entire store.
void Settings::setGroupValues(const QString &group, const QVariantMap &values)
{
    // Keys that are missing from the new values would otherwise live on beside them.
    settings->remove(group);
    settings->beginGroup(group);
    for (auto each = values.cbegin(); each != values.cend(); ++each)
        settings->setValue(each.key(), each.value());
    settings->endGroup();
    settings->sync();
}

// Built from the choices as they are now; after a unit or the clock is changed, a new one has to
// be asked for.
ReadingFormat Settings::readingFormat() const
{
    return ReadingFormat(temperatureUnit(), windSpeedUnit(), pressureUnit(), clockFormat());
}

// Only a stored 1 means the web interface; anything else, also a missing or unreadable value,
// means the database.
Settings::DataSourceType Settings::dataSourceType() const
{
    return settings->value(keyDataSourceType, 0).toInt() == 1 ? DS_TYPE_WEB_INTERFACE
                                                              : DS_TYPE_DATABASE;
}

void Settings::setDataSourceType(DataSourceType type)
{
    settings->setValue(keyDataSourceType, type == DS_TYPE_WEB_INTERFACE ? 1 : 0);
}

QString Settings::storedUrl() const
{
    return settings->value(keyUrl, QString()).toString();
}

// The address as it may be shown: a password in it is taken out. Without one the stored text comes
// back unchanged rather than rewritten by QUrl.
QString Settings::url() const
{
    const QString stored = storedUrl();
    const WebAddress::Entered address = WebAddress::entered(stored);
    // One that is no address stays as it is, for the user to mend.
    if (!address.problem.isEmpty() || address.url.password().isEmpty())
        return stored;
    return address.url.adjusted(QUrl::RemovePassword).toString();
}

QString Settings::urlProblem() const
{
    const QString stored = storedUrl();
    return stored.trimmed().isEmpty() ? QCoreApplication::translate("Settings", "no address is set")
                                      : WebAddress::entered(stored).problem;
}

// Stores the address and sorts out whose password is kept. False, with nothing changed, when the
// text is neither empty nor an address. As url() leaves the password out, an address given back
// without one and with the same user keeps the known password; another user, or none, drops it.
bool Settings::setUrl(const QString &text)
{
    const WebAddress::Entered entered = WebAddress::entered(text);
    if (!entered.problem.isEmpty() && !text.trimmed().isEmpty())
        return false;
    QUrl address = entered.url;
    // Read before anything is written, since the decisions below compare the new address with the
    // stored one.
    const QUrl before = WebAddress::entered(storedUrl()).url;
    // The keyring keeps the password as it is, not as an address encodes it.
    const QString password = address.password(QUrl::FullyDecoded);
    // A password typed into the address goes to the credential store, or into memory if that
    // fails; the stored address never contains it.
    if (!password.isEmpty()) {
        setUrlPassword(password);
        settings->setValue(keyUrl, address.adjusted(QUrl::RemovePassword).toString());
        return true;
    }
    // Two addresses that both lack a user do not count as the same user: there is no password to
    // keep for them.
    const bool sameUser = !address.userName().isEmpty() && address.userName() == before.userName();
    if (sameUser) {
        // The password an older client left in the URL stays there until the
        // keyring takes it.
        if (!before.password().isEmpty()) {
            // Decoded and set again in the matching mode, so that special characters survive the
            // move from the old address to the new one.
            address.setPassword(before.password(QUrl::FullyDecoded), QUrl::DecodedMode);
            settings->setValue(keyUrl, address.toString());
            return true;
        }
    } else if (!before.userName().isEmpty() || unstoredUrlPassword) {
        // Not the password of this user, or of none.
        setUrlPassword(QString());
    }
    // Emptying the address is allowed and stores an empty text, which urlProblem() then reports as
    // not set.
    settings->setValue(keyUrl, address.isEmpty() ? QString() : address.toString());
    return true;
}

// Stores or, when empty, removes the web interface's password.
void Settings::setUrlPassword(const QString &password)
{
    if (!credentials.write(urlPasswordEntryName(), password)) {
        // An empty password is held too when the removal failed: knownUrlWithPassword() then uses
        // it in place of the old entry.
        unstoredUrlPassword = password;
        qCDebug(lcSettings)
            << "Web interface password could not be stored securely, keeping it for this run only:"
            << credentials.errorString();
        return;
    }
    unstoredUrlPassword.reset();
}

// The address with its password, which may mean waiting for the credential store. Nothing is
// returned only when that store did not answer in time; when it has no entry, the address comes
// back without a password.
std::optional<QString> Settings::knownUrlWithPassword() const
{
    const QString stored = storedUrl();
    const WebAddress::Entered entered = WebAddress::entered(stored);
    if (!entered.problem.isEmpty())
        return stored;
    QUrl address = entered.url;
    // No user, or an older client's password still in the settings: no keyring.
    if (address.userName().isEmpty() || !address.password().isEmpty())
        return address.toString();
    // Comes before the credential store, which refused this password and may still hold an older
    // one.
    if (unstoredUrlPassword) {
        address.setPassword(*unstoredUrlPassword, QUrl::DecodedMode);
        return address.toString();
    }
    bool answered = true;
    const std::optional<QString> password = credentials.read(urlPasswordEntryName(), &answered);
    if (!answered)
        return std::nullopt;
    if (password)
        address.setPassword(*password, QUrl::DecodedMode);
    return address.toString();
}

// Does the same as knownUrlWithPassword() without waiting for the credential store; done may run
// before this call returns.
void Settings::askUrlWithPassword(QObject *context, Known done) const
{
    const QString stored = storedUrl();
    const WebAddress::Entered entered = WebAddress::entered(stored);
    QUrl address = entered.url;
    // Nothing for the keyring to say: known at once.
    if (!entered.problem.isEmpty() || address.userName().isEmpty() || !address.password().isEmpty()
        || unstoredUrlPassword) {
        // The conditions above match the early returns of knownUrlWithPassword(), so this call
        // never reaches the credential store. A case added to one must be added to the other, or
        // this call could block.
        done(knownUrlWithPassword());
        return;
    }
    // The callback works on its own copy of the address and does not touch the settings, so later
    // changes to them do not affect an answer under way.
    credentials.ask(urlPasswordEntryName(), context, keyringWaitMs,
                    [address, done](std::optional<QString> password, bool answered) mutable {
                        if (!answered) {
                            done(std::nullopt);
                            return;
                        }
                        if (password)
                            address.setPassword(*password, QUrl::DecodedMode);
                        done(address.toString());
                    });
}

// Takes passwords out of the further stations' addresses. Each is stored first and removed from
// the address only when that succeeded, so a failure loses nothing and the next call tries again.
void Settings::moveStationUrlPasswordsToKeyring()
{
    QList<StationSettings> list = stations();
    bool moved = false;
    for (StationSettings &station : list) {
        const WebAddress::Entered entered = WebAddress::entered(station.url);
        const QString password = entered.url.password(QUrl::FullyDecoded);
        if (station.type != StationSettings::WebInterface || !entered.problem.isEmpty()
            || password.isEmpty())
            continue;
        if (!credentials.write(stationPasswordEntryName(station), password)) {
            qCDebug(lcSettings) << "A station's web interface password stays in the settings: "
                                   "the keyring did not take it:"
                                << credentials.errorString();
            continue;
        }
        station.url = entered.url.adjusted(QUrl::RemovePassword).toString();
        moved = true;
    }
    if (moved) {
        // stations() has given every station an id, so setStations() finds them all again, deletes
        // no password just stored, and writes down the ids under which they were filed.
        setStations(list);
        save();
    }
}

// Does this for the further stations, then for the first one's address, and saves only where
// something was moved.
void Settings::moveUrlPasswordToKeyring()
{
    moveStationUrlPasswordsToKeyring();
    // Only an address that reads as one: any other stays exactly as it is
    // (its problem is told where the source is made).
    const WebAddress::Entered entered = WebAddress::entered(storedUrl());
    const QString password = entered.url.password(QUrl::FullyDecoded);
    if (!entered.problem.isEmpty() || password.isEmpty())
        return;
    if (!credentials.write(urlPasswordEntryName(), password)) {
        qCDebug(lcSettings) << "The web interface password stays in the settings: the keyring "
                               "did not take it:"
                            << credentials.errorString();
        return;
    }
    // Only now that the credential store has confirmed the password may it leave the settings.
    settings->setValue(keyUrl, entered.url.adjusted(QUrl::RemovePassword).toString());
    save();
}

QString Settings::databaseName() const
{
    return valueWithLegacy(keyDatabaseName, legacyDatabaseName, QString()).toString();
}

void Settings::setDatabaseName(const QString &name)
{
    setValueDroppingLegacy(keyDatabaseName, legacyDatabaseName, name);
}

QString Settings::databaseHostName() const
{
    return valueWithLegacy(keyDatabaseHostname, legacyDatabaseHostname, QString()).toString();
}

void Settings::setDatabaseHostname(const QString &hostName)
{
    setValueDroppingLegacy(keyDatabaseHostname, legacyDatabaseHostname, hostName);
}

int Settings::databasePort() const
{
    return valueWithLegacy(keyDatabasePort, legacyDatabasePort, defaultDatabasePort).toInt();
}

void Settings::setDatabasePort(int port)
{
    setValueDroppingLegacy(keyDatabasePort, legacyDatabasePort, port);
}

QString Settings::databaseUsername() const
{
    return valueWithLegacy(keyDatabaseUsername, legacyDatabaseUsername, QString()).toString();
}

void Settings::setDatabaseUsername(const QString &username)
{
    setValueDroppingLegacy(keyDatabaseUsername, legacyDatabaseUsername, username);
}

// The store's file name alone is the first station's database entry; the web interface and the
// further stations add a suffix to it, so none of them overwrites another.
QString Settings::passwordEntryName() const
{
    return settings->fileName();
}

QString Settings::urlPasswordEntryName() const
{
    return settings->fileName() + QStringLiteral(" (web interface)");
}

// For callers that need no difference between no password and no answer: both give an empty text.
QString Settings::databasePassword() const
{
    return knownDatabasePassword().value_or(QString());
}

// Looks in the order of trust in the value's age: the one held for this run, the credential
// store's entry, then the settings file. Waits for the credential store if it gets that far.
std::optional<QString> Settings::knownDatabasePassword() const
{
    if (unstoredPassword)
        return *unstoredPassword;
    bool answered = true;
    if (const std::optional<QString> stored = credentials.read(passwordEntryName(), &answered))
        return *stored;
    // An older client's password in the settings file, where there is one.
    const QString legacy
        = valueWithLegacy(keyDatabasePassword, legacyDatabasePassword, QString()).toString();
    // An old password in the file is used even when the credential store stayed silent. Without
    // one it is unknown whether a password exists, and that must not pass for an empty one.
    if (!answered && legacy.isEmpty())
        return std::nullopt;
    return legacy;
}

// Follows the same order as knownDatabasePassword(), with the answer given to done, at once where
// the password is held for this run.
void Settings::askDatabasePassword(QObject *context, Known done) const
{
    if (unstoredPassword) {
        done(*unstoredPassword);
        return;
    }
    // An older client's password in the settings file, where the keyring has none.
    const QString legacy
        = valueWithLegacy(keyDatabasePassword, legacyDatabasePassword, QString()).toString();
    credentials.ask(passwordEntryName(), context, keyringWaitMs,
                    [legacy, done](std::optional<QString> stored, bool answered) {
                        if (stored)
                            done(*stored);
                        else if (!answered && legacy.isEmpty())
                            done(std::nullopt);
                        else
                            done(legacy);
                    });
}

// The reason left by the latest waiting read or write, and empty after a successful one. It has to
// be asked for right after the failed call; the ask... methods do not change it.
QString Settings::passwordProblem() const
{
    return credentials.errorString();
}

// Writes the settings to their file and returns an empty text, or the reason for the user when
// that failed.
QString Settings::save()
{
    settings->sync();
    if (settings->status() != QSettings::NoError) {
        // QSettings keeps an error status for the rest of its life, also once
        // its file can be written again: a fresh one, given every value this
        // one holds, tells whether the values get there now.
        auto fresh = std::make_unique<QSettings>(settings->fileName(), settings->format());
        // The new object starts with what the file holds. Keys that were removed during this run
        // are still there and must go, or they would come back with the next write.
        const QStringList keys = settings->allKeys();
        for (const QString &key : fresh->allKeys())
            if (!keys.contains(key))
                fresh->remove(key);
        for (const QString &key : keys)
            fresh->setValue(key, settings->value(key));
        fresh->sync();
        // The new object takes over even when it failed as well; the values are all in it, and the
        // next save() tries again in the same way.
        settings = std::move(fresh);
    }
    switch (settings->status()) {
    case QSettings::NoError:
        return QString();
    case QSettings::AccessError:
        return QCoreApplication::translate("Settings", "it cannot be written");
    case QSettings::FormatError:
        return QCoreApplication::translate("Settings", "it is not a settings file");
    }
    // Reached only by a status outside the three above.
    return QString();
}

QString Settings::fileName() const
{
    return settings->fileName();
}

// Writes pending changes and takes in those made to the file by others, but unlike save() neither
// retries nor reports an error.
void Settings::sync()
{
    settings->sync();
}

// Stores the password or, when it is empty, removes the entry. Copies in the settings file are
// deleted only after the credential store has confirmed.
void Settings::setDatabasePassword(const QString &password)
{
    if (!credentials.write(passwordEntryName(), password)) {
        // Never fall back to the settings file: keep the password for this run
        // and leave any older entry where it is, so nothing is lost.
        unstoredPassword = password;
        qCDebug(lcSettings)
            << "Database password could not be stored securely, keeping it for this run only:"
            << credentials.errorString();
        return;
    }
    // From here on the credential store's entry counts again; a password still held in memory
    // would hide it.
    unstoredPassword.reset();
    // knownDatabasePassword() falls back to these keys when there is no entry, so after clearing
    // the password an old one left here would be used again.
    settings->remove(keyDatabasePassword);
    settings->remove(legacyDatabasePassword);
}

QString Settings::stationName() const
{
    return settings->value(keyStationName, QString()).toString();
}

void Settings::setStationName(const QString &stationName)
{
    settings->setValue(keyStationName, stationName);
}

// False until its setter has run once; this code has no way back to false short of removing the
// key. The other two single-shot flags work alike.
bool Settings::singleShotMinimiseToSysTray() const
{
    return settings->value(keySingleShotMinimise, false).toBool();
}

void Settings::setSingleShotMinimiseToSysTray()
{
    settings->setValue(keySingleShotMinimise, true);
}

bool Settings::singleShotCloseToSysTray() const
{
    return settings->value(keySingleShotClose, false).toBool();
}

void Settings::setSingleShotCloseToSysTray()
{
    settings->setValue(keySingleShotClose, true);
}

// False in a fresh store, and true from the first call of setSingleShotFirstRun() on.
bool Settings::singleShotFirstRun() const
{
    return settings->value(keySingleShotFirstRun, false).toBool();
}

void Settings::setSingleShotFirstRun()
{
    settings->setValue(keySingleShotFirstRun, true);
}
