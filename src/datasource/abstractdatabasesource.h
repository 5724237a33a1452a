#pragma once

#include "datasource/abstractdatasource.h"
#include "common/coreexport.h"

// A source that reads the weather database: what a station hears of its
// connection besides the readings. The source itself lives in the database
// module, which the client loads only when a station reads a database.
class TARNWICK_CORE_EXPORT AbstractDatabaseSource : public AbstractDataSource
{
    Q_OBJECT

public:
    using AbstractDataSource::AbstractDataSource;

    // How often a source reads where the server does not announce new readings.
    static constexpr int unannouncedReadSeconds = 48;

signals:
    void connection_failed(QString);
    void database_error(QString message);
    // Connected: at first, and again after each outage, whether or not a
    // reading follows.
    void connection_established();
    // The server refuses to announce new readings (a hot standby): the source
    // reads them at intervals instead. The reason in the server's words.
    void notifications_refused(QString reason);
};
