/*
 * Turns a station's text into degrees, degrees into one of sixteen sectors, and a sector into
 * letters. Text is matched against the English table, and names are taken from the translatable
 * one; both run clockwise from north, so an index means the same point in each. shown() chains
 * these steps for whole degrees only.
 */
#include "winddirection.h"

#include <cmath>

namespace {
// As stations write them.
const char *const englishPoints[WindDirection::points]
    = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
       "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};

// As the language writes them.
const char *const pointNames[WindDirection::points]
    = {QT_TRANSLATE_NOOP("WindDirection", "N"),  QT_TRANSLATE_NOOP("WindDirection", "NNE"),
       QT_TRANSLATE_NOOP("WindDirection", "NE"), QT_TRANSLATE_NOOP("WindDirection", "ENE"),
       QT_TRANSLATE_NOOP("WindDirection", "E"),  QT_TRANSLATE_NOOP("WindDirection", "ESE"),
       QT_TRANSLATE_NOOP("WindDirection", "SE"), QT_TRANSLATE_NOOP("WindDirection", "SSE"),
       QT_TRANSLATE_NOOP("WindDirection", "S"),  QT_TRANSLATE_NOOP("WindDirection", "SSW"),
       QT_TRANSLATE_NOOP("WindDirection", "SW"), QT_TRANSLATE_NOOP("WindDirection", "WSW"),
       QT_TRANSLATE_NOOP("WindDirection", "W"),  QT_TRANSLATE_NOOP("WindDirection", "WNW"),
       QT_TRANSLATE_NOOP("WindDirection", "NW"), QT_TRANSLATE_NOOP("WindDirection", "NNW")};

// A whole number of degrees, as the database gives it.
bool wholeDegrees(const QString &text, int *degrees)
{
    bool number = false;
    // "250.5" fails here, so shown() returns it unchanged; 360 passes and keeps its number beside
    // the name for north.
    const int value = text.trimmed().toInt(&number);
    if (!number || value < 0 || value > 360)
        return false;
    *degrees = value;
    return true;
}
} // namespace

double WindDirection::degreesOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool number = false;
    const double value = trimmed.toDouble(&number);
    if (number)
        return std::isfinite(value) && value >= 0 && value <= 360 ? std::fmod(value, 360.0)
                                                                  : qQNaN();
    // "ssw" matches index 9 and gives 9 * 360 / 16 = 202.5.
    for (int point = 0; point < points; ++point)
        if (trimmed.compare(QLatin1String(englishPoints[point]), Qt::CaseInsensitive) == 0)
            return point * 360.0 / points;
    return qQNaN();
}

int WindDirection::pointOf(double degrees)
{
    const double sector = 360.0 / points;
    // The half sector added centres each sector on its point: 350 becomes 361.25, wraps to 1.25
    // and gives 0, north. The argument must be finite, since converting NaN to int is undefined.
    const int point = int(std::floor(std::fmod(degrees + sector / 2.0, 360.0) / sector));
    // Negative degrees leave a negative index: -30 gives -1, which becomes 15.
    return (point + points) % points;
}

QString WindDirection::pointName(int point)
{
    // Any index wraps into the table, -1 to 15 and 16 to 0.
    return tr(pointNames[((point % points) + points) % points]);
}

QString WindDirection::pointLetters(int point)
{
    return QString::fromLatin1(pointNames[((point % points) + points) % points]);
}

QString WindDirection::shown(const QString &text)
{
    int degrees = 0;
    if (!wholeDegrees(text, &degrees))
        return text;
    return tr("%1° %2", "degrees and the compass point")
        .arg(degrees)
        .arg(pointName(pointOf(degrees)));
}
