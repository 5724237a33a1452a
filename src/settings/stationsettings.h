#pragma once

#include <QString>

#include <optional>

// Where a station's readings come from and what it is called: the first
// station's data source settings, or one of the further stations the
// settings list (Stations\N\...).
struct StationSettings
{
    enum Type { Database = 0, WebInterface = 1 };

    Type type = Database;
    QString databaseName;
    QString hostName;
    int port = 5432;
    QString username;
    QString station;
    // The web interface's address; a further station's never holds a password.
    QString url;
    // The name the user gave it, or none.
    QString title;
    // Names a further station's keyring entry and alert state; empty for the first.
    QString id;
    // Metres above sea level, for the forecast; none where not set.
    std::optional<double> altitude;

    bool isFirst() const { return id.isEmpty(); }
    // The name to show: the title, or the station code, or the last part of the URL's path.
    QString name() const;
    // Where readings come from, as the history keeps them apart: the
    // database's host, port, name and station, or the web interface's URL
    // without user and password.
    QString readingsSource() const;

    bool operator==(const StationSettings &other) const;
    bool operator!=(const StationSettings &other) const { return !(*this == other); }
};
