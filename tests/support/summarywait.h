#pragma once

#include <functional>

class HistoryStore;

// Runs publish (a reading given to a station) and waits, within ms, for the
// history's summary of it, which its alerts and tool tip follow: true where
// it came. For checks that nothing more is told of a reading.
bool publishedAndSummarised(HistoryStore &history, const std::function<void()> &publish,
                            int ms = 10000);
