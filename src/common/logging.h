#pragma once

#include <QLoggingCategory>

// The client's debug output, by part, so that QT_LOGGING_RULES can select or
// silence each (for example "tarnwick.database.poll.debug=false").
Q_DECLARE_LOGGING_CATEGORY(lcWindow)   // tarnwick.window
Q_DECLARE_LOGGING_CATEGORY(lcSettings) // tarnwick.settings
Q_DECLARE_LOGGING_CATEGORY(lcDatabase) // tarnwick.database
// Readings a source handed over but no station can measure.
Q_DECLARE_LOGGING_CATEGORY(lcReadings) // tarnwick.readings
// "Checking for live data", on each wake-up of the notification connection, alone.
Q_DECLARE_LOGGING_CATEGORY(lcDatabasePoll) // tarnwick.database.poll
// Moments that benchmarks measure ("Window shown", "Readings shown"); silent
// unless switched on with "tarnwick.timing.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcTiming) // tarnwick.timing

// Without a QT_MESSAGE_PATTERN of the user's, the client's lines go out as they
// did before they had categories: without the category's name in front.
void installPlainClientOutput();
