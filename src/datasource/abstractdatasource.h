#pragma once

#include <QObject>
#include "common/coreexport.h"

class AbstractLiveData;

// What every data source offers the main window: a signal that newer readings
// exist, and a record of the latest readings on request. Error signals are each
// source's own.
class TARNWICK_CORE_EXPORT AbstractDataSource : public QObject
{
    Q_OBJECT

public:
    explicit AbstractDataSource(QObject *parent);

    // A new record of the latest readings the source holds, never null; the
    // caller owns it and deletes it. May be called before any liveDataRefreshed().
    virtual AbstractLiveData *getLiveData() = 0;
    // Whether the source is usable; asked once, right after it was built.
    virtual bool isConnected();
    // Whether each announcement vouches that the station is live, also when
    // it holds the reading before (a web interface's fresh document, fetched
    // again); otherwise only a newer reading does (a database row read again
    // after a reconnect is none).
    virtual bool vouchesForEachAnnouncement() const { return false; }

signals:
    void liveDataRefreshed();
};
