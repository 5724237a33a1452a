#pragma once

#include <QDeadlineTimer>
#include <QString>

class DatabaseSourceFactory;

// The database module, which brings libpq and libecpg along: loaded the first
// time a station reads a database, never for a web interface.
class DatabaseSources
{
public:
    // The module's factory, loading the module if need be; nullptr, with what
    // went wrong in problem, where it cannot be loaded.
    static DatabaseSourceFactory *factory(QString *problem);
    // What to tell the user of a module that could not be loaded: problem,
    // and what to install.
    static QString installHint(const QString &problem);
    static bool isLoaded();
    // Starts loading the module in the background, ahead of factory().
    static void preload();
    // Waits for the threads of destroyed sources, where the module was loaded.
    static bool finishWorkers(QDeadlineTimer deadline);
};
