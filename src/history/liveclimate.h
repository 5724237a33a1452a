#pragma once

#include <QList>
#include <QPair>

#include <array>

#include "history/climatemonth.h"
#include "history/historyreading.h"

// A month's climate table as the history answered it, with the readings
// stored since taken into their hours: today's row and the month's follow
// each reading without the month being read again. As with the charts, each
// reading counts once: an answer tells how many of the file's writes it saw,
// a stored reading which write stored it, and readings stored while a
// question is under way wait for its answer.
class LiveClimate
{
public:
    // A question is under way.
    void asked() { waiting = true; }
    // Another file (or none): what it numbers starts again.
    void restart();
    // The month's hours the history answered, as of its first commits writes.
    void answered(int year, int month, int dayStartHour, const ClimateMonth::Hours &hours,
                  qint64 commits);
    // The file could not answer: nothing is held, and the month is to be
    // asked again.
    void unanswered();
    // A reading stored by the write numbered commit; true where it changed
    // the month shown.
    bool stored(const HistoryReading &reading, qint64 commit);

    // Whether an answer is held, and of which month.
    bool holds(int year, int month) const
    {
        return answer && year == shownYear && month == shownMonth;
    }
    QList<ClimateDay> days(ClimateDay *whole) const;

private:
    bool take(const HistoryReading &reading);

    bool answer = false;
    int shownYear = 0;
    int shownMonth = 0;
    // When each day starts, and the next month.
    QList<qint64> starts;
    ClimateMonth::Hours hours;
    // The readings each hour's mean was made of, value by value.
    QList<QList<std::array<int, 4>>> counts;
    qint64 shownCommits = -1;
    bool waiting = false;
    QList<QPair<qint64, HistoryReading>> meanwhile;
};
