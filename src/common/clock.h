#pragma once

#include <QDateTime>

#include <functional>

// The client's clocks, in one place so that tests can move time instead of
// waiting for it. wall() is the calendar time (a reading's time, a day's
// start); elapsed() counts milliseconds that pass also while the machine
// sleeps and never goes back when the calendar clock is set, for "how long
// since the last reading".
namespace Clock {
QDateTime wall();
qint64 elapsedMs();

// For tests: both clocks follow this function (milliseconds since the epoch)
// until it is cleared with an empty one.
void setForTests(std::function<qint64()> msecsSinceEpoch);
} // namespace Clock
