#pragma once

#include <QMetaType>
#include <QString>

// A notice of one station on its way to the user: what it says, without the
// station's name, and what kind of news it is, by which the notices of
// several stations with one cause are told as one.
struct StationNotice
{
    enum class Kind {
        // An alert's event: told at once, of its station alone.
        Alert,
        // A fault of the source (a server down, a keyring that does not
        // answer): one notice for every station that reports the same words.
        Fault,
        // No readings for a while: one notice for the stations late together.
        LateData,
        // Readings again, after a fault or late data was told.
        Recovery,
        // A condition worth knowing of that stops no readings (a server that
        // does not announce them): one notice for the stations that report
        // the same words together; its end is no news.
        Warning,
    };

    Kind kind = Kind::Alert;
    QString title;
    QString message;
    // Whole minutes without readings (LateData).
    unsigned lateMinutes = 0;
};

Q_DECLARE_METATYPE(StationNotice)
