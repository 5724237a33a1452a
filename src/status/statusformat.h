#pragma once

#include <QCoreApplication>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "status/stationstatus.h"

// A station's values in a text of the user's: "{temperature}, {compass}"
// gives each value in the units and on the clock of the settings, with its
// unit; "{temperature:value}" the number alone, with a decimal point, for
// scripts. A value the station did not send reads "—" ({name:value}:
// nothing). "{{" and "}}" are braces. Also the JSON objects of --json and
// --waybar.
class StatusFormat
{
    Q_DECLARE_TR_FUNCTIONS(StatusFormat)

public:
    // Every placeholder, in the order the help lists them.
    static QStringList placeholders();

    // None where text names a placeholder there is not; problem says which.
    static std::optional<StatusFormat> parse(const QString &text, QString *problem);

    QString text(const StationStatus &status) const;

    // Every value as a number in the chosen unit (null where the station did
    // not send it), the units, the reading's time with its offset from UTC,
    // late, error and the station.
    static QJsonObject json(const StationStatus &status);
    // waybar's custom module: text (of format, or the temperature), tooltip
    // (the tool tip's lines), class and alt (one of normal, frost, late,
    // error, alert: the last that applies), its texts escaped for Pango.
    static QJsonObject waybar(const StationStatus &status, const std::optional<StatusFormat> &format);
    static QString waybarClass(const StationStatus &status);

private:
    struct Piece
    {
        QString literal;
        int placeholder = -1; // into placeholders(); -1: literal
        bool valueOnly = false;
    };
    static QString value(int placeholder, bool valueOnly, const StationStatus &status);

    QList<Piece> pieces;
};
