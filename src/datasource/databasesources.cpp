#include "databasesources.h"

#include <QCoreApplication>

#include "common/moduleloader.h"
#include "datasource/databasesourcefactory.h"

namespace {
const QString moduleName = QStringLiteral("tarnwick-database");
}

DatabaseSourceFactory *DatabaseSources::factory(QString *problem)
{
    return ModuleLoader::instanceOf<DatabaseSourceFactory>(
        moduleName,
        QCoreApplication::translate("DatabaseSources", "%1 is not the client's database module"),
        problem);
}

bool DatabaseSources::isLoaded()
{
    return ModuleLoader::isLoaded(moduleName);
}

void DatabaseSources::preload()
{
    ModuleLoader::preload(moduleName);
}

bool DatabaseSources::finishWorkers(QDeadlineTimer deadline)
{
    if (!isLoaded())
        return true;
    DatabaseSourceFactory *module = factory(nullptr);
    return !module || module->finishWorkers(deadline);
}
