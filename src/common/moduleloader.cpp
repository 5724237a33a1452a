#include "moduleloader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <QSet>
#include <QThreadPool>
#include <QTimer>

#include <optional>

#include "common/logging.h"

namespace {
struct Modules
{
    QHash<QString, QObject *> loaded;
    QSet<QString> preloading;
    QStringList folders;
    bool foldersSet = false;
};

Modules &modules()
{
    static Modules instance;
    return instance;
}

// Never unmapped, not even when Qt closes its libraries at the end: the
// sources, threads and jobs of a module may outlive any owner here, and what
// its libraries hold must stay reachable.
constexpr QLibrary::LoadHints neverUnloaded = QLibrary::PreventUnloadHint;

// A client in its build tree uses the modules built beside it; an installed
// client never looks there, whatever the build folder's name.
bool inBuildTree()
{
    const QString build = QDir(QStringLiteral(TARNWICK_BUILD_DIR)).canonicalPath();
    const QString program = QDir(QCoreApplication::applicationDirPath()).canonicalPath();
    return !build.isEmpty() && (program == build || program.startsWith(build + QLatin1Char('/')));
}

// The module's code, where this program links it and registers it as a
// static plugin.
std::optional<QStaticPlugin> linkedModule(const QString &name)
{
    const QList<QStaticPlugin> plugins = QPluginLoader::staticPlugins();
    for (const QStaticPlugin &plugin : plugins) {
        const QJsonObject metaData = plugin.metaData().value(QStringLiteral("MetaData")).toObject();
        if (metaData.value(QStringLiteral("module")).toString() == name)
            return plugin;
    }
    return std::nullopt;
}
} // namespace

QString ModuleLoader::fileName(const QString &name)
{
    for (const char *suffix : {".so", ".dll", ".dylib", ".bundle"}) {
        const QString candidate = name + QLatin1String(suffix);
        if (QLibrary::isLibrary(candidate))
            return candidate;
    }
    return name;
}

QStringList ModuleLoader::folders()
{
    if (modules().foldersSet)
        return modules().folders;
    QStringList result{QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/')
                                       + QStringLiteral(TARNWICK_MODULE_RELATIVE_DIR))};
    if (inBuildTree())
        result.append(QStringLiteral(TARNWICK_BUILD_MODULE_DIR));
    return result;
}

void ModuleLoader::setFolders(const QStringList &folders)
{
    modules().folders = folders;
    modules().foldersSet = true;
    // Other folders, other files: what was found elsewhere no longer counts.
    modules().loaded.clear();
    modules().preloading.clear();
}

bool ModuleLoader::isLoaded(const QString &name)
{
    return modules().loaded.contains(name);
}

namespace {
// The module's file in the first folder that holds it; empty where none does.
QString modulePath(const QString &name, const QStringList &candidates)
{
    for (const QString &folder : candidates) {
        const QString candidate = QDir(folder).filePath(ModuleLoader::fileName(name));
        // A folder of that name is no module.
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}
} // namespace

QString ModuleLoader::file(const QString &name)
{
    return modulePath(name, folders());
}

void ModuleLoader::preload(const QString &name)
{
    if (isLoaded(name) || modules().preloading.contains(name) || linkedModule(name))
        return;
    const QString path = modulePath(name, folders());
    if (path.isEmpty())
        return;
    modules().preloading.insert(name);
    // The plugin loader checks the file before the dynamic linker maps it: a
    // damaged one would kill the client there. The library stays loaded for
    // instance() to find, which then waits only for what is left to do. The
    // application waits for the global pool when it ends, so a client that
    // quits at once does not tear Qt down under a load.
    QThreadPool::globalInstance()->start([path] {
        QPluginLoader loader(path);
        loader.setLoadHints(neverUnloaded);
        loader.load();
    });
}

QObject *ModuleLoader::instance(const QString &name, QString *problem)
{
    if (QObject *loaded = modules().loaded.value(name))
        return loaded;
    if (const std::optional<QStaticPlugin> linked = linkedModule(name)) {
        QObject *plugin = linked->instance();
        modules().loaded.insert(name, plugin);
        return plugin;
    }
    const QStringList candidates = folders();
    const QString path = modulePath(name, candidates);
    if (path.isEmpty()) {
        if (problem)
            *problem = QCoreApplication::translate("ModuleLoader", "%1 is missing")
                           .arg(QDir::toNativeSeparators(
                               QDir(candidates.value(0)).filePath(fileName(name))));
        return nullptr;
    }
    // A loader that goes leaves the library and its instance loaded; Qt deletes
    // the instance when the application ends.
    QPluginLoader loader(path);
    loader.setLoadHints(neverUnloaded);
    QObject *plugin = loader.instance();
    if (!plugin) {
        if (problem) {
            // Part of a sentence that goes on: without the loader's own full stop.
            // Some of the loader's words do not name the file ("Unknown error",
            // for an empty file on Windows): then they follow its name.
            *problem = loader.errorString();
            if (!problem->contains(fileName(name)))
                *problem = QDir::toNativeSeparators(path) + QStringLiteral(": ") + *problem;
            if (problem->endsWith(QLatin1Char('.')))
                problem->chop(1);
        }
        return nullptr;
    }
    qCDebug(lcWindow) << "Loaded the module" << path;
    modules().loaded.insert(name, plugin);
    return plugin;
}

void ModuleLoader::runSoon(QObject *context, std::function<void()> then)
{
    // Events posted while posted events are being sent wait for the next
    // turn, after what the window system sent meanwhile.
    QTimer::singleShot(0, context, [context, then = std::move(then)]() mutable {
        QTimer::singleShot(0, context, std::move(then));
    });
}
