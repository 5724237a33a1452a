#pragma once

#include <QTime>

#include "common/readingformat.h"

#include <array>
#include <optional>

// What the owner wants to be told of. Thresholds are in the station's units
// (degrees Celsius, m/s, hPa), whatever units the window shows, so that a
// change of units never moves one.
struct AlertRules
{
    enum Kind { Frost, Heat, Gust, Pressure };
    static constexpr int kinds = 4;

    struct Rule
    {
        bool enabled = false;
        double threshold = 0;
    };

    // Frost: outdoor temperature at or below; heat: apparent temperature at
    // or above; gust at or above; pressure: a fall over 3 h of at least.
    std::array<Rule, kinds> rules{{{false, 0.0}, {false, 32.0}, {false, 17.0}, {false, 3.6}}};
    // No notice between these times of day; none, or both the same: no quiet hours.
    std::optional<QTime> quietFrom;
    std::optional<QTime> quietTo;

    // The threshold each rule suggests before the owner chose one.
    static double suggestedThreshold(Kind kind);
    // How far a value must go back past the threshold to end an event, so
    // that one hovering around the threshold gives a single notice.
    static double margin(Kind kind);
    // Whether a time of day lies in the quiet hours (which may span midnight).
    bool quietAt(const QTime &time) const;

    // What a threshold is measured in: a temperature, a wind speed, or the
    // pressure's change.
    static ReadingFormat::Quantity quantity(Kind kind);
    // A threshold in the units the user chose; the pressure's is a change,
    // whose unit has no zero point.
    static double shownThreshold(const ReadingFormat &format, Kind kind, double metric);
    // The threshold to keep, in the station's units, for one entered in the
    // chosen units: values are judged to a tenth of the station's unit, and
    // the threshold is the tenth from which on a value shown equal to the
    // entered one crosses it (90.0 °F shown is heat at 90 °F). A pressure
    // fall is never less than a tenth of a hPa.
    static double storedThreshold(const ReadingFormat &format, Kind kind, double entered);
};
