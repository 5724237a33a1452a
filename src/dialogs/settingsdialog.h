#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class SettingsDialog;
}

// Edits everything the settings store keeps for the user: the tray behaviour,
// the units readings are shown in, and the data source with its parameters.
// Loads the settings when built and writes them all back on OK; Cancel
// changes nothing.
class SettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SettingsDialog(QWidget *parent = nullptr);
    ~SettingsDialog() override;

protected:
    void changeEvent(QEvent *event) override;

protected slots:
    void dialogAccepted();
    void writeSettings();
    void loadSettings();

private:
    // The password field's hint that the keyring did not answer.
    void showPasswordState();

    std::unique_ptr<Ui::SettingsDialog> ui;
    // The keyring did not answer when the dialog opened: the password field
    // is empty without meaning "no password", and OK keeps the stored one
    // unless the user types another.
    bool passwordUnread = false;
};
