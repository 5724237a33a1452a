#pragma once

#include <QWidget>

#include <memory>
#include <optional>

#include "settings/stationsettings.h"

namespace Ui {
class SourceEditor;
}

// Where a station's readings come from, as the user edits it: the database
// with its login and station code, or the web interface's address. One set
// of checks, said under the field they concern.
class SourceEditor : public QWidget
{
    Q_OBJECT

public:
    explicit SourceEditor(QWidget *parent = nullptr);
    ~SourceEditor() override;

    // Shows station's source. databasePassword: its database password as
    // the keyring holds it; nothing where the keyring did not answer (the
    // field is then empty without meaning "none").
    void setSource(const StationSettings &station, const std::optional<QString> &databasePassword);
    // station with the source as edited; its URL without a password.
    StationSettings source(StationSettings station) const;
    // The URL as typed, a password in it included.
    QString typedUrl() const;
    // The altitude typed, in metres; none where the field is empty (or
    // holds no altitude, which check() says).
    std::optional<double> altitude() const;
    static constexpr int minimumAltitude = -500;
    static constexpr int maximumAltitude = 9000;

    // The database password to keep; nothing where the stored one stays
    // (the keyring did not answer and the field was not touched).
    std::optional<QString> databasePassword() const;
    // The password the station is to keep: the database's, or the one typed
    // into the URL; nothing where the stored one stays. An address with
    // another user than before (or none) keeps none.
    std::optional<QString> password() const;
    // Whether the user typed a password since the source was shown: into
    // the password field, or into the URL.
    bool databasePasswordTyped() const;
    bool urlPasswordTyped() const;

    // What is wrong is said under its field, and the first such field gets
    // the focus; true where the source can be taken.
    bool check();

    // Widens window, where need be, so that the address field shows its
    // example whole.
    void fitAddressIn(QWidget *window);

protected:
    void changeEvent(QEvent *event) override;

private:
    // The password field's hint that the keyring did not answer.
    void showPasswordState();

    std::unique_ptr<Ui::SourceEditor> ui;
    StationSettings shown;
    bool passwordUnread = false;
};
