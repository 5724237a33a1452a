#include "stationdialog.h"
#include "ui_stationdialog.h"

#include <QUrl>

#include "common/webaddress.h"
#include "dialogs/addressfield.h"

StationDialog::StationDialog(const StationSettings &station, const std::optional<QString> &password,
                             QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::StationDialog)
    , edited(station)
    , passwordUnread(!password)
{
    ui->setupUi(this);
    AddressField::fitPlaceholder(ui->UrlLineEdit, this);
    ui->urlProblemLabel->hide();
    ui->stationProblemLabel->hide();
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &StationDialog::checkAndAccept);
    ui->databaseLineEdit->setText(station.databaseName);
    ui->hostnameLineEdit->setText(station.hostName);
    ui->portSpinBox->setValue(station.port);
    ui->usernameLineEdit->setText(station.username);
    ui->stationNameLineEdit->setText(station.station);
    ui->UrlLineEdit->setText(station.url);
    ui->titleLineEdit->setText(station.title);
    if (station.type == StationSettings::Database)
        ui->passwordLineEdit->setText(password.value_or(QString()));
    if (passwordUnread)
        ui->passwordLineEdit->setPlaceholderText(tr("Stored in the keyring (not read)"));
    // The radio buttons' wiring enables the fields of the chosen source.
    ui->rbDatabase->setChecked(station.type == StationSettings::Database);
    ui->rbWebInterface->setChecked(station.type == StationSettings::WebInterface);
}

StationDialog::~StationDialog() = default;

void StationDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        AddressField::fitPlaceholder(ui->UrlLineEdit, this);
    }
}

void StationDialog::checkAndAccept()
{
    const bool web = ui->rbWebInterface->isChecked();
    // Said under the field, and nothing taken.
    const QString urlProblem = web ? (ui->UrlLineEdit->text().trimmed().isEmpty()
                                          ? tr("Enter the web interface's address.")
                                          : WebAddress::entered(ui->UrlLineEdit->text()).problem)
                                   : QString();
    const QString stationProblem = !web && ui->stationNameLineEdit->text().trimmed().isEmpty()
                                       ? tr("Enter the station code.")
                                       : QString();
    ui->urlProblemLabel->setText(urlProblem);
    ui->urlProblemLabel->setVisible(!urlProblem.isEmpty());
    ui->stationProblemLabel->setText(stationProblem);
    ui->stationProblemLabel->setVisible(!stationProblem.isEmpty());
    if (!urlProblem.isEmpty()) {
        ui->UrlLineEdit->setFocus();
        return;
    }
    if (!stationProblem.isEmpty()) {
        ui->stationNameLineEdit->setFocus();
        return;
    }
    accept();
}

StationSettings StationDialog::station() const
{
    StationSettings station = edited;
    station.type = ui->rbWebInterface->isChecked() ? StationSettings::WebInterface
                                                   : StationSettings::Database;
    station.databaseName = ui->databaseLineEdit->text();
    station.hostName = ui->hostnameLineEdit->text();
    station.port = ui->portSpinBox->value();
    station.username = ui->usernameLineEdit->text();
    station.station = ui->stationNameLineEdit->text().trimmed();
    station.title = ui->titleLineEdit->text().trimmed();
    const WebAddress::Entered address = WebAddress::entered(ui->UrlLineEdit->text());
    station.url = address.problem.isEmpty() ? address.url.adjusted(QUrl::RemovePassword).toString()
                                            : ui->UrlLineEdit->text().trimmed();
    return station;
}

std::optional<QString> StationDialog::password() const
{
    if (ui->rbDatabase->isChecked()) {
        if (passwordUnread && !ui->passwordLineEdit->isModified())
            return std::nullopt;
        return ui->passwordLineEdit->text();
    }
    // The keyring keeps the password as it is, not as an address encodes it;
    // another user (or none) has none of the old one.
    const QUrl typed = WebAddress::entered(ui->UrlLineEdit->text()).url;
    const QString typedPassword = typed.password(QUrl::FullyDecoded);
    if (!typedPassword.isEmpty())
        return typedPassword;
    const QUrl before = WebAddress::entered(edited.url).url;
    if (edited.type == StationSettings::WebInterface && !typed.userName().isEmpty()
        && typed.userName() == before.userName())
        return std::nullopt;
    return QString();
}
