/*
 * Takes the change to a tenth once, when constructed, and draws band, direction and text from that
 * rounded value, so that the words and the figure beside them come from one number.
 */
#include "pressuretendency.h"

#include <cmath>

PressureTendency::PressureTendency(double change)
    : change(std::round(change * 10.0) / 10.0)
{
    // Rounding first leaves no gap between the bands: 1.54 becomes 1.5 and is slowly, 1.56 becomes
    // 1.6 and is changing. The member is meant, not the unrounded parameter of the same name.
    const double size = std::abs(this->change);
    tendencyBand = size < 0.1    ? Band::Steady
                   : size <= 1.5 ? Band::Slowly
                   : size <= 3.5 ? Band::Changing
                   : size <= 6.0 ? Band::Quickly
                                 : Band::VeryRapidly;
}

QString PressureTendency::words() const
{
    const bool up = rising();
    switch (tendencyBand) {
    case Band::Steady:
        return tr("steady");
    case Band::Slowly:
        return up ? tr("rising slowly") : tr("falling slowly");
    case Band::Changing:
        return up ? tr("rising") : tr("falling");
    case Band::Quickly:
        return up ? tr("rising quickly") : tr("falling quickly");
    case Band::VeryRapidly:
        return up ? tr("rising very rapidly") : tr("falling very rapidly");
    }
    return QString();
}

QString PressureTendency::describe(const ReadingFormat &format) const
{
    return ReadingFormat::keptTogether(
        tr("%1, %2 in 3 h").arg(words(), format.change(ReadingFormat::Quantity::Pressure, change)));
}
