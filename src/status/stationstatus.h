#pragma once

#include <QString>

#include <optional>

#include "common/readingformat.h"
#include "datasource/reading.h"
#include "history/historysummary.h"

// What a station stands at, as a value that may leave it (for a command
// that asks the running client): its last reading with what the history
// said of it, and the states its tray shows.
struct StationStatus
{
    // The station's name, as --station takes it.
    QString station;
    std::optional<Reading> reading;
    HistorySummary summary;
    // The late-data warning stands.
    bool late = false;
    // The source's newest error while it stands; null where none does.
    QString error;
    // An alert's event holds.
    bool alert = false;
    // The station's own forecast for about 12 hours; null where there is none.
    QString forecast;
    // The tray's tool tip, its lines as shown.
    QString toolTip;
    // The units and clock of the settings.
    ReadingFormat format;
    // How many new readings the station has taken: two alike are two readings.
    quint64 readings = 0;
};
