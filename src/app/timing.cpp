/*
 * Warnings and above pass by default; debug messages need enabling.
 */
#include "timing.h"

Q_LOGGING_CATEGORY(lcTiming, "tarnwick.timing", QtWarningMsg)
