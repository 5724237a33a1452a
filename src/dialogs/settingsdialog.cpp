#include "settingsdialog.h"
#include "ui_settingsdialog.h"

#include <QMessageBox>
#include <QUrl>

#include "settings/autostart.h"
#include "settings/settings.h"

SettingsDialog::SettingsDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::SettingsDialog)
{
    ui->setupUi(this);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &SettingsDialog::dialogAccepted);
    loadSettings();
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        showPasswordState();
    }
}

void SettingsDialog::dialogAccepted()
{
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
                                          && ui->passwordLineEdit->isModified()
                                          && !ui->passwordLineEdit->text().isEmpty();
    const bool urlPasswordUnstored = settings.urlPasswordKeptForThisRunOnly()
                                     && ui->UrlLineEdit->isModified()
                                     && !QUrl(ui->UrlLineEdit->text()).password().isEmpty();
    if (databasePasswordUnstored || urlPasswordUnstored)
        QMessageBox::warning(this, tr("Password not stored"),
                             tr("The password could not be stored in a keyring (%1). It is kept "
                                "only until tarnwick quits.")
                                 .arg(settings.passwordProblem()));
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
    settings.setDatabaseName(ui->databaseLineEdit->text());
    settings.setDatabaseHostname(ui->hostnameLineEdit->text());
    settings.setDatabasePort(ui->portSpinBox->value());
    settings.setDatabaseUsername(ui->usernameLineEdit->text());
    if (!passwordUnread || ui->passwordLineEdit->isModified())
        settings.setDatabasePassword(ui->passwordLineEdit->text());
    settings.setUrl(ui->UrlLineEdit->text());
    settings.setStationName(ui->stationNameLineEdit->text());
    settings.setDataSourceType(ui->rbDatabase->isChecked() ? Settings::DS_TYPE_DATABASE
                                                           : Settings::DS_TYPE_WEB_INTERFACE);
}

void SettingsDialog::showPasswordState()
{
    // Not part of the form, so applied again on a language change.
    if (passwordUnread)
        ui->passwordLineEdit->setPlaceholderText(tr("Stored in the keyring (not read)"));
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
    ui->databaseLineEdit->setText(settings.databaseName());
    ui->hostnameLineEdit->setText(settings.databaseHostName());
    ui->portSpinBox->setValue(settings.databasePort());
    ui->usernameLineEdit->setText(settings.databaseUsername());
    const std::optional<QString> password = settings.knownDatabasePassword();
    passwordUnread = !password;
    ui->passwordLineEdit->setText(password.value_or(QString()));
    showPasswordState();
    ui->stationNameLineEdit->setText(settings.stationName());
    ui->UrlLineEdit->setText(settings.url());
    // The radio buttons' wiring enables the fields of the chosen source.
    if (settings.dataSourceType() == Settings::DS_TYPE_WEB_INTERFACE) {
        ui->rbDatabase->setChecked(false);
        ui->rbWebInterface->setChecked(true);
    } else {
        ui->rbDatabase->setChecked(true);
        ui->rbWebInterface->setChecked(false);
    }
}
