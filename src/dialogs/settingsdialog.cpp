#include "settingsdialog.h"
#include "ui_settingsdialog.h"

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
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

void SettingsDialog::dialogAccepted()
{
    writeSettings();
    accept();
}

void SettingsDialog::writeSettings()
{
    Settings &settings = Settings::getInstance();
    settings.setMinimiseToSysTray(ui->chkMinimiseToSystemTray->isChecked());
    settings.setCloseToSysTray(ui->chkCloseToSystemTray->isChecked());
    settings.setDatabaseName(ui->databaseLineEdit->text());
    settings.setDatabaseHostname(ui->hostnameLineEdit->text());
    settings.setDatabasePort(ui->portSpinBox->value());
    settings.setDatabaseUsername(ui->usernameLineEdit->text());
    settings.setDatabasePassword(ui->passwordLineEdit->text());
    settings.setUrl(ui->UrlLineEdit->text());
    settings.setStationName(ui->stationNameLineEdit->text());
    settings.setDataSourceType(ui->rbDatabase->isChecked() ? Settings::DS_TYPE_DATABASE
                                                           : Settings::DS_TYPE_WEB_INTERFACE);
}

void SettingsDialog::loadSettings()
{
    const Settings &settings = Settings::getInstance();
    ui->chkMinimiseToSystemTray->setChecked(settings.minimiseToSysTray());
    ui->chkCloseToSystemTray->setChecked(settings.closeToSysTray());
    ui->databaseLineEdit->setText(settings.databaseName());
    ui->hostnameLineEdit->setText(settings.databaseHostName());
    ui->portSpinBox->setValue(settings.databasePort());
    ui->usernameLineEdit->setText(settings.databaseUsername());
    ui->passwordLineEdit->setText(settings.databasePassword());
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
