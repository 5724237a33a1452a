#pragma once

#include <QDialog>

#include <QMap>

#include <array>
#include <memory>

#include "alerts/alertrules.h"
#include "common/readingformat.h"
#include "settings/stationsettings.h"

class QCheckBox;
class QDoubleSpinBox;

namespace Ui {
class SettingsDialog;
}

// Edits everything the settings store keeps for the user: the tray behaviour,
// the units readings are shown in, the data source with its parameters, and
// the alerts.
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
    // The units and clock chosen on the General page, not yet saved.
    ReadingFormat chosenFormat() const;
    QCheckBox *alertCheckBox(AlertRules::Kind kind) const;
    QDoubleSpinBox *alertSpinBox(AlertRules::Kind kind) const;
    // The alerts' thresholds in the units chosen on the General page.
    void showAlertThresholds();
    void alertThresholdEdited(AlertRules::Kind kind, double shown);
    // The Stations page: the further stations, added, edited and removed
    // here, kept on OK.
    void showStations();
    void addStation();
    void editStation();
    void removeStation();
    // Edits a station; true where the user took what was entered.
    bool editStation(StationSettings &station);

    std::unique_ptr<Ui::SettingsDialog> ui;
    // The thresholds in the station's units: a threshold the user did not
    // touch is written back as it was read, whatever units it was shown in.
    std::array<double, AlertRules::kinds> alertThresholds{};
    // The further stations as edited, and the passwords entered for them (by id).
    QList<StationSettings> stations;
    QMap<QString, QString> stationPasswords;
};
