#pragma once

#include <QCoreApplication>
#include <QString>

#include "common/readingformat.h"

// How the pressure changed over three hours, in the words of station reports:
// steady (below 0.1 hPa), rising or falling slowly (0.1 to 1.5), rising or
// falling (1.6 to 3.5), quickly (3.6 to 6.0), very rapidly (above 6.0). The
// change is taken to a tenth of a hPa, as reports give it.
class PressureTendency
{
    Q_DECLARE_TR_FUNCTIONS(PressureTendency)

public:
    enum class Band { Steady, Slowly, Changing, Quickly, VeryRapidly };

    // change: P(now) - P(3 h ago), in hPa.
    explicit PressureTendency(double change);

    Band band() const { return tendencyBand; }
    bool rising() const { return change > 0; }
    // "falling slowly"
    QString words() const;
    // "falling slowly, -1.2 hPa in 3 h", the change in the chosen unit.
    QString describe(const ReadingFormat &format) const;

private:
    double change;
    Band tendencyBand;
};
