#pragma once

#include <QList>
#include <QPair>

#include "history/chartdata.h"
#include "history/historyreading.h"

// A chart's columns as the history answered a question, with the readings
// stored since: each reading counted once, whether the answer saw it or not.
// The file numbers its writes; an answer tells how many it saw, a stored
// reading which one stored it. Readings stored while a question is under way
// wait for its answer, which takes those it did not see.
class LiveChart
{
public:
    const ChartData &data() const { return shown; }

    // A question is under way.
    void asked() { waiting = true; }
    // Another file (or none): what it numbers starts again.
    void restart();
    // A reading stored by the write numbered commit; false where the columns
    // held it already.
    bool stored(const HistoryReading &reading, qint64 commit);
    // The columns that the history answered, as of its first commits writes.
    void answered(const ChartData &answer, qint64 commits);

private:
    ChartData shown;
    // The writes the columns hold; -1 where that is not known.
    qint64 shownCommits = -1;
    bool waiting = false;
    QList<QPair<qint64, HistoryReading>> meanwhile;
};
