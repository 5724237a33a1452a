/*
 * Moves a station's source between a StationSettings and the form's fields. setSource() fills the
 * fields and keeps two things for later: the station as shown and whether its database password
 * was unread. source() and the password getters then read the fields, and password() compares them
 * with the station kept. Edits are told from loaded text by each line edit's modified flag, which
 * setText() clears, so setSource() has to come before the user's typing. check() judges the same
 * fields and writes its findings into the labels beneath them.
 */
#include "sourceeditor.h"
#include "ui_sourceeditor.h"

#include <QLocale>
#include <QUrl>

#include <cmath>

#include "common/readingformat.h"
#include "common/webaddress.h"
#include "dialogs/addressfield.h"

SourceEditor::SourceEditor(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::SourceEditor)
{
    ui->setupUi(this);
    ui->urlProblemLabel->hide();
    ui->stationProblemLabel->hide();
}

// Defined here, where ui_sourceeditor.h makes Ui::SourceEditor complete: the unique_ptr needs the
// whole type to delete it.
SourceEditor::~SourceEditor() = default;

void SourceEditor::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        showPasswordState();
    }
}

void SourceEditor::setSource(const StationSettings &station,
                             const std::optional<QString> &databasePassword)
{
    // The baseline for password(), which compares the user typed later with the one in this URL.
    shown = station;
    passwordUnread = !databasePassword;
    ui->databaseLineEdit->setText(station.databaseName);
    ui->hostnameLineEdit->setText(station.hostName);
    ui->portSpinBox->setValue(station.port);
    ui->usernameLineEdit->setText(station.username);
    // An unread password and an empty one look alike in the field; passwordUnread and the
    // placeholder keep them apart.
    ui->passwordLineEdit->setText(databasePassword.value_or(QString()));
    ui->stationNameLineEdit->setText(station.station);
    ui->UrlLineEdit->setText(station.url);
    // Seven significant digits: 1234.5678 is shown as 1234.568, and source() reads back what is
    // shown. An altitude of 0 is shown as 0, since only a missing one leaves the field empty.
    ui->altitudeLineEdit->setText(
        station.altitude ? ReadingFormat::numberLocale().toString(*station.altitude, 'g', 7)
                         : QString());
    ui->altitudeProblemLabel->hide();
    showPasswordState();
    // The radio buttons' wiring enables the fields of the chosen source.
    const bool web = station.type == StationSettings::WebInterface;
    ui->rbDatabase->setChecked(!web);
    ui->rbWebInterface->setChecked(web);
}

void SourceEditor::showPasswordState()
{
    // Not part of the form, so applied again on a language change.
    ui->passwordLineEdit->setPlaceholderText(passwordUnread ? tr("Stored in the keyring (not read)")
                                                            : QString());
}

// Takes the station by value and replaces only the source's fields, so whatever else the caller's
// station holds comes back unchanged. The fields of the source not chosen are read too, so
// switching between the two loses neither.
StationSettings SourceEditor::source(StationSettings station) const
{
    station.type = ui->rbWebInterface->isChecked() ? StationSettings::WebInterface
                                                   : StationSettings::Database;
    station.databaseName = ui->databaseLineEdit->text();
    station.hostName = ui->hostnameLineEdit->text();
    station.port = ui->portSpinBox->value();
    station.username = ui->usernameLineEdit->text();
    station.station = ui->stationNameLineEdit->text().trimmed();
    const WebAddress::Entered address = WebAddress::entered(ui->UrlLineEdit->text());
    station.url = address.problem.isEmpty() ? address.url.adjusted(QUrl::RemovePassword).toString()
                                            : ui->UrlLineEdit->text().trimmed();
    station.altitude = altitude();
    return station;
}

std::optional<double> SourceEditor::altitude() const
{
    // In the language's form or with a decimal point, whichever was typed.
    const QString text = ui->altitudeLineEdit->text().trimmed();
    bool number = false;
    double metres = ReadingFormat::numberLocale().toDouble(text, &number);
    if (!number)
        metres = QLocale::c().toDouble(text, &number);
    // The finite test is needed besides the range: a NaN compares false with both limits and would
    // pass them. The limits themselves are accepted.
    if (!number || !std::isfinite(metres) || metres < minimumAltitude || metres > maximumAltitude)
        return std::nullopt;
    return metres;
}

QString SourceEditor::typedUrl() const
{
    return ui->UrlLineEdit->text();
}

std::optional<QString> SourceEditor::databasePassword() const
{
    // Typing something and clearing it again counts as touching the field: the result is then an
    // empty password, not "keep the stored one".
    if (passwordUnread && !ui->passwordLineEdit->isModified())
        return std::nullopt;
    return ui->passwordLineEdit->text();
}

std::optional<QString> SourceEditor::password() const
{
    if (ui->rbDatabase->isChecked())
        return databasePassword();
    // The keyring keeps the password as it is, not as an address encodes it;
    // another user (or none) has none of the old one.
    const QUrl typed = WebAddress::entered(ui->UrlLineEdit->text()).url;
    // Decoded in full, so p%40ss in the address is kept as p@ss.
    const QString typedPassword = typed.password(QUrl::FullyDecoded);
    if (!typedPassword.isEmpty())
        return typedPassword;
    const QUrl before = WebAddress::entered(shown.url).url;
    // Without a typed password the stored one stays only if the station was a web one already and
    // the user name is the same and not empty. Changing only the host keeps it; changing the user,
    // or coming from a database source, gives the empty string below.
    if (shown.type == StationSettings::WebInterface && !typed.userName().isEmpty()
        && typed.userName() == before.userName())
        return std::nullopt;
    return QString();
}

bool SourceEditor::databasePasswordTyped() const
{
    // The modified flag stays set when typed text is deleted again, hence the second test.
    return ui->passwordLineEdit->isModified() && !ui->passwordLineEdit->text().isEmpty();
}

bool SourceEditor::urlPasswordTyped() const
{
    return ui->UrlLineEdit->isModified()
           && !WebAddress::entered(ui->UrlLineEdit->text()).url.password().isEmpty();
}

bool SourceEditor::check()
{
    const bool web = ui->rbWebInterface->isChecked();
    const QString url = ui->UrlLineEdit->text();
    // An address is checked where it is used, or where the user typed one.
    QString urlProblem;
    if (web && url.trimmed().isEmpty())
        urlProblem = tr("Enter the web interface's address.");
    else if (web || (ui->UrlLineEdit->isModified() && !url.trimmed().isEmpty()))
        urlProblem = WebAddress::entered(url).problem;
    const QString stationProblem = !web && ui->stationNameLineEdit->text().trimmed().isEmpty()
                                       ? tr("Enter the station code.")
                                       : QString();
    ui->urlProblemLabel->setText(urlProblem);
    ui->urlProblemLabel->setVisible(!urlProblem.isEmpty());
    ui->stationProblemLabel->setText(stationProblem);
    ui->stationProblemLabel->setVisible(!stationProblem.isEmpty());
    // Tests whether altitude() holds a value, not the value itself, so 0 metres is no problem. An
    // empty field is none either.
    const QString altitudeProblem
        = !ui->altitudeLineEdit->text().trimmed().isEmpty() && !altitude()
              ? tr("Enter the altitude in metres, from %1 to %2, or leave it empty.")
                    .arg(minimumAltitude)
                    .arg(maximumAltitude)
              : QString();
    ui->altitudeProblemLabel->setText(altitudeProblem);
    ui->altitudeProblemLabel->setVisible(!altitudeProblem.isEmpty());
    // The order of these tests decides which field gets the focus when several are wrong.
    if (!stationProblem.isEmpty())
        ui->stationNameLineEdit->setFocus();
    else if (!urlProblem.isEmpty())
        ui->UrlLineEdit->setFocus();
    else if (!altitudeProblem.isEmpty())
        ui->altitudeLineEdit->setFocus();
    return urlProblem.isEmpty() && stationProblem.isEmpty() && altitudeProblem.isEmpty();
}

void SourceEditor::fitAddressIn(QWidget *window)
{
    AddressField::fitPlaceholder(ui->UrlLineEdit, window);
}
