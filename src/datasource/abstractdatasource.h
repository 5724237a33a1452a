#pragma once

#include <QObject>

class AbstractLiveData;

// What every data source offers the main window: a signal that newer readings
// exist, and a record of the latest readings on request. Error signals are each
// source's own.
class AbstractDataSource : public QObject
{
    Q_OBJECT

public:
    explicit AbstractDataSource(QObject *parent);

    // A new record of the latest readings the source holds, never null; the
    // caller owns it and deletes it. May be called before any liveDataRefreshed().
    virtual AbstractLiveData *getLiveData() = 0;
    // Whether the source is usable; asked once, right after it was built.
    virtual bool isConnected();

signals:
    void liveDataRefreshed();
};
