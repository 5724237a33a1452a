/*
 * Adds up seconds of wind by compass point and speed class, with calms in a sum of their own, and
 * gives each as a share of everything added. The class limits are chosen in the unit shown and
 * converted to m/s, while the names are built from the same unconverted numbers, so both describe
 * the same classes in the same order.
 */
#include "windrose.h"

#include <cmath>
#include <numeric>

namespace {
using Quantity = ReadingFormat::Quantity;

// Round numbers in the unit shown.
QList<double> shownLimits(const ReadingFormat &format)
{
    // What 1 m/s comes to tells the unit: 3.6 is km/h, about 1.944 is knots; m/s and mph fall
    // through to the last list.
    const double kmh = format.inUnit(Quantity::WindSpeed, 1.0);
    if (std::abs(kmh - 3.6) < 1e-9)
        return {10, 20, 30, 40};
    if (std::abs(kmh - 3600.0 / 1852.0) < 1e-9)
        return {4, 8, 12, 16};
    return {2, 4, 6, 8};
}
} // namespace

QList<double> WindRose::classLimits(const ReadingFormat &format)
{
    QList<double> limits;
    for (double shown : shownLimits(format))
        limits << format.toMetric(Quantity::WindSpeed, shown);
    return limits;
}

QStringList WindRose::classNames(const ReadingFormat &format)
{
    const QList<double> limits = shownLimits(format);
    const QString unit = format.unitSuffix(Quantity::WindSpeed);
    const auto number = [](double value) {
        return ReadingFormat::number(value, 0);
    };
    // Four limits make five names, one for each of the speedClasses.
    QStringList names{tr("below %1").arg(number(limits.first()) + unit)};
    for (int i = 1; i < limits.size(); ++i)
        names << tr("%1–%2", "a range of wind speeds")
                     .arg(number(limits[i - 1]), number(limits[i]) + unit);
    names << tr("%1 and more").arg(number(limits.last()) + unit);
    return names;
}

void WindRose::add(const HistoryDatabase::WindTally &tally)
{
    // A negative point is calm, whatever its speed class; a point or class beyond the table is
    // left out of the total too.
    if (tally.point < 0)
        calm += tally.seconds;
    else if (tally.point < WindDirection::points && tally.speedClass >= 0
             && tally.speedClass < speedClasses)
        tallies[tally.point][tally.speedClass] += tally.seconds;
}

double WindRose::seconds() const
{
    double sum = calm;
    for (const auto &point : tallies)
        sum = std::accumulate(point.cbegin(), point.cend(), sum);
    return sum;
}

double WindRose::share(int point, int speedClass) const
{
    const double all = seconds();
    return all > 0 ? tallies[point][speedClass] / all : 0;
}

double WindRose::pointShare(int point) const
{
    const double all = seconds();
    return all > 0 ? std::accumulate(tallies[point].cbegin(), tallies[point].cend(), 0.0) / all : 0;
}

double WindRose::calmShare() const
{
    const double all = seconds();
    return all > 0 ? calm / all : 0;
}
