/*
 * Adds stored readings to the shown columns at once, and lists them too while a question runs, so
 * that its answer can be completed with the later ones.
 */
#include "livechart.h"

void LiveChart::restart()
{
    shownCommits = -1;
    meanwhile.clear();
}

bool LiveChart::stored(const HistoryReading &reading, qint64 commit)
{
    if (commit <= shownCommits)
        return false;
    shown.add(reading);
    if (waiting)
        meanwhile << qMakePair(commit, reading);
    return true;
}

void LiveChart::answered(const ChartData &answer, qint64 commits)
{
    // The answer replaces all columns, including readings added since the question; the list
    // brings those back.
    shown = answer;
    shownCommits = commits;
    for (const auto &[commit, reading] : std::as_const(meanwhile))
        if (commit > commits)
            shown.add(reading);
    meanwhile.clear();
    waiting = false;
}
