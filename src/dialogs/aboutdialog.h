/*
 * Declares a dialog that puts the version into its form's text when built and again after each
 * language change.
 */
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class AboutDialog;
}

// The client's name, version, licence and credits.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);
    // Defined where Ui::AboutDialog is complete, which unique_ptr needs to delete it.
    ~AboutDialog() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    // Replaces the form's %1, so it has to follow setupUi() or retranslateUi().
    void showVersion();

    std::unique_ptr<Ui::AboutDialog> ui;
};
