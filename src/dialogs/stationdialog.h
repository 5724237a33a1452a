#pragma once

#include <QDialog>

#include <memory>
#include <optional>

#include "settings/stationsettings.h"

namespace Ui {
class StationDialog;
}

// Edits a further station: its source, as the first station's is edited,
// and the name it is shown by. OK takes only a source that passes the
// editor's checks.
class StationDialog : public QDialog
{
    Q_OBJECT

public:
    // password: the station's as the keyring holds it; nothing where it
    // did not answer (the field is then empty without meaning "none").
    StationDialog(const StationSettings &station, const std::optional<QString> &password,
                  QWidget *parent = nullptr);
    ~StationDialog() override;

    // The station as edited; its URL without a password.
    StationSettings station() const;
    // The password to keep: the database's, or the one typed into the URL;
    // nothing where the stored one stays.
    std::optional<QString> password() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void checkAndAccept();

    std::unique_ptr<Ui::StationDialog> ui;
    StationSettings edited;
};
