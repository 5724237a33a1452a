#include "aboutdialog.h"
#include "ui_aboutdialog.h"

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::AboutDialog)
{
    ui->setupUi(this);
    showVersion();
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        showVersion();
    }
}

void AboutDialog::showVersion()
{
    // The form's text has the version as %1: it comes from the build.
    ui->textBrowser->setHtml(
        ui->textBrowser->toHtml().replace(QLatin1String("%1"), QStringLiteral(TARNWICK_VERSION)));
}
