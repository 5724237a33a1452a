/*
 * Sets a title field beside the shared source editor: the constructor fills both, OK closes the
 * dialog only once the editor's check passes, and station() and password() ask the widgets anew on
 * each call.
 */
#include "stationdialog.h"
#include "ui_stationdialog.h"

StationDialog::StationDialog(const StationSettings &station, const std::optional<QString> &password,
                             QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::StationDialog)
    , edited(station)
{
    ui->setupUi(this);
    ui->sourceEditor->fitAddressIn(this);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &StationDialog::checkAndAccept);
    // A web station's password is never shown: the field stays empty, and
    // says whether the keyring answered.
    const bool database = station.type == StationSettings::Database;
    // A web password that was read is replaced by an empty string, while nothing stays nothing, so
    // the editor can still tell an unanswered keyring.
    ui->sourceEditor->setSource(station, database || !password ? password
                                                               : std::optional(QString()));
    ui->titleLineEdit->setText(station.title);
}

StationDialog::~StationDialog() = default;

void StationDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // The new language's texts can need another width.
        ui->sourceEditor->fitAddressIn(this);
    }
}

void StationDialog::checkAndAccept()
{
    // Said under the field, and nothing taken.
    if (ui->sourceEditor->check())
        accept();
}

StationSettings StationDialog::station() const
{
    // Starts from the copy kept at construction, so the caller's station is untouched.
    StationSettings station = ui->sourceEditor->source(edited);
    station.title = ui->titleLineEdit->text().trimmed();
    return station;
}

std::optional<QString> StationDialog::password() const
{
    return ui->sourceEditor->password();
}
