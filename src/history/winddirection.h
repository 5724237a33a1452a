#pragma once

#include <QCoreApplication>
#include <QString>

// A wind direction as stations give it: a number of degrees (the database's
// from its second schema on) or a compass point ("SSW"). Kept in degrees, the
// direction the wind comes from, 0 for north, clockwise.
class WindDirection
{
    Q_DECLARE_TR_FUNCTIONS(WindDirection)

public:
    static constexpr int points = 16;

    // The degrees of a station's text: a number from 0 to 360, or one of the
    // sixteen compass points in English letters; NaN for anything else.
    static double degreesOf(const QString &text);
    // Which of the sixteen points a direction is nearest to, 0 for north.
    static int pointOf(double degrees);
    // That point in the language's letters ("WSW"; German "WSW", French "OSO").
    static QString pointName(int point);
    // The same in English letters, as stations write it, in any language.
    static QString pointLetters(int point);
    // A station's text as the window shows it: a number of degrees with its
    // point ("250° WSW"), anything else as the station gave it.
    static QString shown(const QString &text);
};
