/*
 * Reaches the separately loaded database module through ModuleLoader. One shared descriptor names
 * the module for loading, state checks and preloading, and waiting for worker threads is passed on
 * to the module's factory.
 */
#include "databasesources.h"

#include <QCoreApplication>

#include "common/moduleloader.h"
#include "datasource/databasesourcefactory.h"

namespace {
const ModuleDescriptor<DatabaseSourceFactory> databaseModule{
    "tarnwick-database", "DatabaseSources",
    QT_TRANSLATE_NOOP("DatabaseSources", "%1 is not the client's database module"),
    QT_TRANSLATE_NOOP("DatabaseSources",
                      "The database module could not be loaded: %1. Install tarnwick-desktop "
                      "again, with libpq5 and libecpg6, or read the station's web interface "
                      "instead (in the settings).")};
} // namespace

DatabaseSourceFactory *DatabaseSources::factory(QString *problem)
{
    return ModuleLoader::instanceOf(databaseModule, problem);
}

QString DatabaseSources::installHint(const QString &problem)
{
    return databaseModule.installHintText(problem);
}

bool DatabaseSources::isLoaded()
{
    return ModuleLoader::isLoaded(databaseModule.moduleName());
}

void DatabaseSources::preload()
{
    ModuleLoader::preload(databaseModule.moduleName());
}

bool DatabaseSources::finishWorkers(QDeadlineTimer deadline)
{
    // Has to come before factory(), which would otherwise load the module merely to wait for
    // threads.
    if (!isLoaded())
        return true;
    DatabaseSourceFactory *module = factory(nullptr);
    // Having no factory counts as finished; otherwise the module's own answer is returned.
    return !module || module->finishWorkers(deadline);
}
