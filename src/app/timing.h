#pragma once

#include <QLoggingCategory>

// Moments that benchmarks measure ("Window shown", "Readings shown"); silent
// unless QT_LOGGING_RULES="tarnwick.timing.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcTiming)
