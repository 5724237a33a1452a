/*
 * Fills the settings dialog from Settings and writes the choices back when the user accepts. Until
 * then the further stations, the alert thresholds and the station passwords entered here live in
 * members, which the slots edit. The thresholds are held in the station's units, while the spin
 * boxes show them in the units chosen in the dialog and are redrawn from the held values when a
 * unit changes. Accepting runs in a fixed order: check the source, write, save, change the start
 * at login, store the station passwords, close.
 */
#include "settingsdialog.h"
#include "ui_settingsdialog.h"

#include <QMessageBox>
#include <QSignalBlocker>
#include <QUuid>

#include <algorithm>
#include <cmath>

#include "common/webaddress.h"
#include "settings/autostart.h"
#include "dialogs/stationdialog.h"
#include "settings/settings.h"

namespace {
using Kind = AlertRules::Kind;
using Quantity = ReadingFormat::Quantity;

// What a threshold may be, in the station's units.
constexpr double lowestThreshold[AlertRules::kinds] = {-60, 0, 0, 0.1};
// Both rows are indexed by Kind, in the order frost, heat, gust, pressure: a gust threshold may
// lie between 0 and 100, a pressure fall between 0.1 and 30.
constexpr double highestThreshold[AlertRules::kinds] = {40, 60, 100, 30};
} // namespace

SettingsDialog::SettingsDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::SettingsDialog)
{
    ui->setupUi(this);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &SettingsDialog::dialogAccepted);
    for (int index = 0; index < AlertRules::kinds; ++index) {
        const Kind kind = Kind(index);
        // toggled is sent only when the state changes: a box that loads in the state the form gave
        // it sends nothing, and its spin box stays enabled or disabled as the form has it.
        connect(alertCheckBox(kind), &QCheckBox::toggled, alertSpinBox(kind), &QWidget::setEnabled);
        connect(alertSpinBox(kind), &QDoubleSpinBox::valueChanged, this,
                [this, kind](double shown) { alertThresholdEdited(kind, shown); });
    }
    for (QWidget *edit : {ui->quietFromTimeEdit, ui->quietToTimeEdit})
        connect(ui->chkQuietHours, &QCheckBox::toggled, edit, &QWidget::setEnabled);
    // The thresholds follow the units as they are chosen.
    for (QComboBox *unit : {ui->temperatureUnitComboBox, ui->windSpeedUnitComboBox,
                            ui->pressureUnitComboBox, ui->clockComboBox})
        connect(unit, &QComboBox::currentIndexChanged, this, &SettingsDialog::showAlertThresholds);
    connect(ui->addStationButton, &QPushButton::clicked, this, &SettingsDialog::addStation);
    connect(ui->editStationButton, &QPushButton::clicked, this,
            qOverload<>(&SettingsDialog::editStation));
    connect(ui->removeStationButton, &QPushButton::clicked, this, &SettingsDialog::removeStation);
    connect(ui->stationsList, &QListWidget::itemActivated, this,
            qOverload<>(&SettingsDialog::editStation));
    // Comes after the connections, so that the boxes ticked while loading enable their fields
    // through them.
    loadSettings();
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // retranslateUi() renews only the form's own texts. The suffixes of the thresholds and the
        // rows of the station list are put together in code, so they are made again here in the
        // new language.
        showAlertThresholds();
        showStations();
    }
}

// The dialog closes only through accept() at the end, so returning early keeps it open with
// everything the user entered.
void SettingsDialog::dialogAccepted()
{
    // A source that cannot be taken is said under its field, and nothing is stored.
    if (!ui->sourceEditor->check()) {
        // OK can be pressed from another tab, where the message under the field would not be seen.
        ui->tabWidget->setCurrentWidget(ui->dbTab);
        return;
    }
    writeSettings();
    Settings &settings = Settings::getInstance();
    // Nothing the user entered is lost without a word: what did not reach the
    // file or the keyring still holds until the client quits, and the user
    // learns so.
    const QString problem = settings.save();
    if (!problem.isEmpty())
        QMessageBox::warning(this, tr("Settings not saved"),
                             tr("The settings could not be saved to %1: %2. They stay in force "
                                "until tarnwick quits.")
                                 .arg(settings.fileName(), problem));
    // The box shows whether the entry exists; only a change touches it.
    if (ui->chkStartAtLogin->isChecked() != Autostart::isEnabled()
        && !Autostart::setEnabled(ui->chkStartAtLogin->isChecked()))
        QMessageBox::warning(this, tr("Start at login"),
                             tr("Starting tarnwick at login could not be changed: %1.")
                                 .arg(Autostart::errorString()));
    // Said when the user has just entered a password (the database's, or one
    // in the URL), not on every OK after.
    const bool databasePasswordUnstored = settings.passwordKeptForThisRunOnly()
                                          && ui->sourceEditor->databasePasswordTyped();
    const bool urlPasswordUnstored = settings.urlPasswordKeptForThisRunOnly()
                                     && ui->sourceEditor->urlPasswordTyped();
    bool stationPasswordUnstored = false;
    // Goes through the stations still in the list, so a password is not stored for one that was
    // removed. setStationPassword() stands before the test for empty text: an emptied password is
    // handed over as well, but a failure to store it brings no warning, as there is no password to
    // lose.
    for (const StationSettings &station : std::as_const(stations))
        if (const auto entered = stationPasswords.constFind(station.id);
            entered != stationPasswords.cend() && !settings.setStationPassword(station, *entered)
            && !entered->isEmpty())
            stationPasswordUnstored = true;
    if (databasePasswordUnstored || urlPasswordUnstored || stationPasswordUnstored)
        QMessageBox::warning(this, tr("Password not stored"),
                             tr("The password could not be stored in a keyring (%1). It is kept "
                                "only until tarnwick quits.")
                                 .arg(settings.passwordProblem()));
    // Comes last, so that whoever waits for the dialog's result finds the new values already in
    // Settings.
    accept();
}

void SettingsDialog::writeSettings()
{
    Settings &settings = Settings::getInstance();
    settings.setMinimiseToSysTray(ui->chkMinimiseToSystemTray->isChecked());
    settings.setCloseToSysTray(ui->chkCloseToSystemTray->isChecked());
    // The lists hold the choices in the order of their enums.
    settings.setTemperatureUnit(
        Settings::TemperatureUnit(ui->temperatureUnitComboBox->currentIndex()));
    settings.setWindSpeedUnit(Settings::WindSpeedUnit(ui->windSpeedUnitComboBox->currentIndex()));
    settings.setPressureUnit(Settings::PressureUnit(ui->pressureUnitComboBox->currentIndex()));
    settings.setClockFormat(Settings::ClockFormat(ui->clockComboBox->currentIndex()));
    settings.setTrayIconShows(Settings::TrayIconShows(ui->trayIconShowsComboBox->currentIndex()));
    // Two day starts are offered: entry 1 is 9 o'clock, the other midnight. loadSettings() maps
    // them back the same way, and shows an hour other than 9 as the first entry.
    settings.setDayStartHour(ui->dayStartsComboBox->currentIndex() == 1 ? 9 : 0);
    settings.setSouthernHemisphere(ui->chkSouthernHemisphere->isChecked());
    settings.setForecastNotice(ui->chkForecastNotice->isChecked());
    // The source editor's station is written field by field through setters of its own; the
    // stations edited in the list go to setStations() as a whole at the end.
    const StationSettings first = ui->sourceEditor->source(settings.firstStation());
    settings.setAltitude(first.altitude);
    settings.setDatabaseName(first.databaseName);
    settings.setDatabaseHostname(first.hostName);
    settings.setDatabasePort(first.port);
    settings.setDatabaseUsername(first.username);
    // Without a value the setter is not called, and the password that Settings holds stays. An
    // empty string is a value and is passed on.
    if (const std::optional<QString> password = ui->sourceEditor->databasePassword())
        settings.setDatabasePassword(*password);
    // The URL as typed: a password in it goes to the keyring.
    settings.setUrl(ui->sourceEditor->typedUrl());
    settings.setStationName(first.station);
    settings.setDataSourceType(first.type == StationSettings::WebInterface
                                   ? Settings::DS_TYPE_WEB_INTERFACE
                                   : Settings::DS_TYPE_DATABASE);
    AlertRules alerts;
    // The thresholds come from alertThresholds, not from the spin boxes, whose values are rounded
    // for display: 1 hPa shows as 0.03 inHg, which would come back as about 1.02 hPa.
    for (int kind = 0; kind < AlertRules::kinds; ++kind)
        alerts.rules[kind] = {alertCheckBox(Kind(kind))->isChecked(), alertThresholds[kind]};
    // With the box off neither time is set here; loadSettings() ticks the box only where it finds
    // both.
    if (ui->chkQuietHours->isChecked()) {
        alerts.quietFrom = ui->quietFromTimeEdit->time();
        alerts.quietTo = ui->quietToTimeEdit->time();
    }
    settings.setAlertRules(alerts);
    settings.setStations(stations);
}

// Made from the lists as they stand, not from Settings, so that the thresholds follow units the
// user has not accepted yet.
ReadingFormat SettingsDialog::chosenFormat() const
{
    return ReadingFormat(TemperatureUnit(ui->temperatureUnitComboBox->currentIndex()),
                         WindSpeedUnit(ui->windSpeedUnitComboBox->currentIndex()),
                         PressureUnit(ui->pressureUnitComboBox->currentIndex()),
                         ClockFormat(ui->clockComboBox->currentIndex()));
}

// The order must be that of Kind, as in the limits at the top. A kind added without an entry here
// would still compile, and give a null pointer.
QCheckBox *SettingsDialog::alertCheckBox(Kind kind) const
{
    const std::array<QCheckBox *, AlertRules::kinds> checkBoxes{
        ui->chkFrostAlert, ui->chkHeatAlert, ui->chkGustAlert, ui->chkPressureAlert};
    return checkBoxes[kind];
}

// Keeps the same order as alertCheckBox(): the constructor pairs the two by kind, so that a tick
// enables the field of its own alert.
QDoubleSpinBox *SettingsDialog::alertSpinBox(Kind kind) const
{
    const std::array<QDoubleSpinBox *, AlertRules::kinds> spinBoxes{
        ui->frostSpinBox, ui->heatSpinBox, ui->gustSpinBox, ui->pressureSpinBox};
    return spinBoxes[kind];
}

void SettingsDialog::showAlertThresholds()
{
    const ReadingFormat format = chosenFormat();
    for (int index = 0; index < AlertRules::kinds; ++index) {
        const Kind kind = Kind(index);
        QDoubleSpinBox *spinBox = alertSpinBox(kind);
        // Changing decimals, range or value can send valueChanged, and alertThresholdEdited()
        // would then store the rounded number. Blocked, switching units to and fro leaves the
        // threshold as it was.
        const QSignalBlocker quiet(spinBox);
        const Quantity quantity = AlertRules::quantity(kind);
        spinBox->setLocale(ReadingFormat::numberLocale());
        // Set before the range and the value, since the spin box rounds both to the decimals it
        // has at that moment.
        spinBox->setDecimals(format.decimals(quantity));
        // Only values that can be shown: the smallest pressure fall in inHg
        // is 0.01, not a 0.1 hPa that would show as 0.00.
        const double scale = std::pow(10.0, format.decimals(quantity));
        // Both limits are drawn inwards to a whole step of the last decimal. In inHg with two
        // decimals, 0.1 hPa is 0.00295, times 100 is 0.295, rounded up to 1: the lowest is 0.01.
        // 30 hPa is 0.886, times 100 is 88.6, rounded down to 88: the highest is 0.88. The 1e-9
        // keeps a limit that the conversion leaves a hair off a whole step from losing that step.
        spinBox->setRange(
            std::ceil(AlertRules::shownThreshold(format, kind, lowestThreshold[kind]) * scale
                      - 1e-9)
                / scale,
            std::floor(AlertRules::shownThreshold(format, kind, highestThreshold[kind]) * scale
                       + 1e-9)
                / scale);
        // With two decimals the whole pressure range in inHg is narrower than 1, so a step of 1.0
        // would jump from one end to the other.
        spinBox->setSingleStep(kind == Kind::Pressure && format.decimals(quantity) > 1 ? 0.01
                                                                                       : 1.0);
        spinBox->setSuffix(kind == Kind::Pressure ? ReadingFormat::keptTogether(
                               tr("%1 in 3 h").arg(format.unitSuffix(quantity)))
                                                  : format.unitSuffix(quantity));
        // A threshold outside the range shows as the nearest limit, while alertThresholds keeps
        // the value it had until the user edits the field.
        spinBox->setValue(AlertRules::shownThreshold(format, kind, alertThresholds[kind]));
    }
    const QString timeFormat = ui->clockComboBox->currentIndex() == int(ClockFormat::TwelveHour)
                                   ? QStringLiteral("h:mm AP")
                                   : QStringLiteral("HH:mm");
    for (QTimeEdit *edit : {ui->quietFromTimeEdit, ui->quietToTimeEdit})
        edit->setDisplayFormat(timeFormat);
}

// Converts by the units chosen at this moment, which holds only because showAlertThresholds()
// redraws the spin boxes whenever a unit changes.
void SettingsDialog::alertThresholdEdited(Kind kind, double shown)
{
    alertThresholds[kind] = AlertRules::storedThreshold(chosenFormat(), kind, shown);
}

void SettingsDialog::loadSettings()
{
    const Settings &settings = Settings::getInstance();
    ui->chkMinimiseToSystemTray->setChecked(settings.minimiseToSysTray());
    ui->chkCloseToSystemTray->setChecked(settings.closeToSysTray());
    ui->chkStartAtLogin->setChecked(Autostart::isEnabled());
    ui->temperatureUnitComboBox->setCurrentIndex(int(settings.temperatureUnit()));
    ui->windSpeedUnitComboBox->setCurrentIndex(int(settings.windSpeedUnit()));
    ui->pressureUnitComboBox->setCurrentIndex(int(settings.pressureUnit()));
    ui->clockComboBox->setCurrentIndex(int(settings.clockFormat()));
    ui->trayIconShowsComboBox->setCurrentIndex(int(settings.trayIconShows()));
    ui->dayStartsComboBox->setCurrentIndex(settings.dayStartHour() == 9 ? 1 : 0);
    ui->chkSouthernHemisphere->setChecked(settings.southernHemisphere());
    ui->chkForecastNotice->setChecked(settings.forecastNotice());
    ui->sourceEditor->setSource(settings.firstStation(), settings.knownDatabasePassword());
    const AlertRules alerts = settings.alertRules();
    for (int kind = 0; kind < AlertRules::kinds; ++kind) {
        alertThresholds[kind] = alerts.rules[kind].threshold;
        alertCheckBox(Kind(kind))->setChecked(alerts.rules[kind].enabled);
    }
    ui->chkQuietHours->setChecked(alerts.quietFrom && alerts.quietTo);
    // The times used where none are stored, 22:00 to 07:00, are only a proposal for when the box
    // is ticked.
    ui->quietFromTimeEdit->setTime(alerts.quietFrom.value_or(QTime(22, 0)));
    ui->quietToTimeEdit->setTime(alerts.quietTo.value_or(QTime(7, 0)));
    // Needed even though the lists above may have led here already: they do so only when their
    // choice changes, and before the thresholds were read.
    showAlertThresholds();
    // A copy: adding, editing and removing work on it, and Settings gets it back in
    // writeSettings(). Leaving the dialog without OK drops the changes.
    stations = settings.stations();
    showStations();
}

void SettingsDialog::showStations()
{
    // Kept here because clear() also forgets the current row.
    const int current = ui->stationsList->currentRow();
    ui->stationsList->clear();
    for (const StationSettings &station : std::as_const(stations)) {
        const QString where = station.type == StationSettings::WebInterface
                                  ? WebAddress::shown(station.url)
                                  : tr("database %1 on %2")
                                        .arg(station.databaseName, station.hostName.isEmpty()
                                                                       ? QStringLiteral("localhost")
                                                                       : station.hostName);
        ui->stationsList->addItem(tr("%1 (%2)").arg(station.name(), where));
    }
    // The chosen row stays, or moves up when the last one was removed: row 2 of three stations
    // becomes min(2, 1) = 1. An empty list gives -1, which chooses nothing.
    ui->stationsList->setCurrentRow(std::min(current, int(stations.size()) - 1));
    ui->editStationButton->setEnabled(!stations.isEmpty());
    ui->removeStationButton->setEnabled(!stations.isEmpty());
}

// Lets the user edit the station given, in place. Returns false, with the station and its password
// untouched, when the dialog is cancelled.
bool SettingsDialog::editStation(StationSettings &station)
{
    // A password entered in this dialog before stands for the stored one.
    const auto entered = stationPasswords.constFind(station.id);
    // A station without an id is new, so its password is known to be empty. For one that has an id
    // Settings is asked, which may have no value to give.
    const std::optional<QString> password
        = entered != stationPasswords.cend() ? std::optional(*entered)
          : station.id.isEmpty()             ? std::optional(QString())
                                 : Settings::getInstance().knownStationPassword(station);
    StationDialog dialog(station, password, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    station = dialog.station();
    // The id is the key of stationPasswords, so a new station gets one before its password is
    // filed; under an empty id, the passwords of two new stations would overwrite each other.
    if (station.id.isEmpty())
        station.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Without a value, a password entered earlier in this dialog remains.
    if (const std::optional<QString> typed = dialog.password())
        stationPasswords.insert(station.id, *typed);
    return true;
}

void SettingsDialog::addStation()
{
    StationSettings station;
    if (!editStation(station))
        return;
    // Joins the list only once accepted, so a cancelled dialog leaves no half-filled station
    // behind.
    stations << station;
    showStations();
    // Must follow showStations(), which brings back the row chosen before; the new station is the
    // last one.
    ui->stationsList->setCurrentRow(int(stations.size()) - 1);
}

void SettingsDialog::editStation()
{
    const int row = ui->stationsList->currentRow();
    // The button is enabled whenever there are stations, even while no row is chosen and
    // currentRow() is -1.
    if (row < 0 || row >= stations.size())
        return;
    if (editStation(stations[row]))
        showStations();
}

void SettingsDialog::removeStation()
{
    const int row = ui->stationsList->currentRow();
    if (row < 0 || row >= stations.size())
        return;
    // The password goes first, while the row still names this station: after removeAt() it would
    // be the next one's, or past the end.
    stationPasswords.remove(stations.at(row).id);
    stations.removeAt(row);
    showStations();
}
