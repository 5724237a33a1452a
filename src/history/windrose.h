#pragma once

#include <QCoreApplication>
#include <QList>
#include <QStringList>

#include <array>

#include "common/readingformat.h"
#include "history/historydatabase.h"
#include "history/winddirection.h"

// The wind of a stretch of time by where it came from: the share of the
// time from each of the sixteen compass points, by class of speed (round
// numbers in the unit shown), and the calms (below 0.5 m/s) apart.
class WindRose
{
    Q_DECLARE_TR_FUNCTIONS(WindRose)

public:
    static constexpr int speedClasses = 5;
    static constexpr double calmBelow = 0.5; // m/s

    // The upper limits of all classes but the last, in m/s: 2, 4, 6 and 8
    // in the unit shown (m/s, mph), 10, 20, 30, 40 in km/h, 4, 8, 12, 16 in knots.
    static QList<double> classLimits(const ReadingFormat &format);
    // "below 2 m/s", "2–4 m/s", ... "8 m/s and more"
    static QStringList classNames(const ReadingFormat &format);

    void add(const HistoryDatabase::WindTally &tally);
    // Shares of all the time with wind readings, calms included; 0 without any.
    double share(int point, int speedClass) const;
    double pointShare(int point) const;
    double calmShare() const;
    double seconds() const;

private:
    std::array<std::array<double, speedClasses>, WindDirection::points> tallies{};
    double calm = 0;
};
