#pragma once

#include "database/dbmodule.h"
#include "datasource/abstractlivedata.h"

// A live-data record read from one row of the weather database. Its indoor data
// are always available; the wind direction is the text of a version-1
// database, or the number of later ones as text.
class DatabaseLiveData : public AbstractLiveData
{
    Q_OBJECT

public:
    explicit DatabaseLiveData(const live_data_record &record, QObject *parent = nullptr);

private:
    static Reading readingOf(const live_data_record &record);
};
