#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <optional>

#include "settings/stationsettings.h"

// The station a command names with --station: the one of that name, or the
// first where none is named.
class StationByName
{
    Q_DECLARE_TR_FUNCTIONS(StationByName)

public:
    // None where no station has the name; problem then lists the stations.
    static std::optional<StationSettings> find(const QString &name, QString *problem);
    // What to say of a name that none of the stations called names has.
    static QString unknown(const QString &name, const QStringList &names);
};
