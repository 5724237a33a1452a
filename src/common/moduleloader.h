#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

#include "common/moduledescriptor.h"

// The client's modules: parts that bring heavy libraries along (a database
// client, a keyring client) and are loaded as Qt plugins only when a user's
// settings need them. Installed in the client's folder under the library
// folder; a client run from its build tree finds those it built. A program
// linked with a module's code (a test of it) registers it as a static plugin
// and uses that copy, found by the "module" key of its metadata, so that the
// code is never there twice. GUI thread only.
class ModuleLoader
{
public:
    // The module's plugin instance, loaded the first time; nullptr, and what
    // went wrong in problem, where it is missing or cannot be loaded. A module
    // that failed is looked for again the next time.
    static QObject *instance(const QString &name, QString *problem);
    // The same as the descriptor's interface; a module that is not one is
    // named by its file in the descriptor's words, in problem.
    template<typename Interface>
    static Interface *instanceOf(const ModuleDescriptor<Interface> &module, QString *problem)
    {
        QString loadProblem;
        QObject *loaded = instance(module.moduleName(), &loadProblem);
        auto *typed = qobject_cast<Interface *>(loaded);
        if (loaded && !typed)
            loadProblem = module.wrongKindText().arg(file(module.moduleName()));
        if (!typed && problem)
            *problem = loadProblem;
        return typed;
    }
    // A module's file name: its name with the suffix the platform's
    // libraries have (".so", ".dll"), as QLibrary knows them.
    static QString fileName(const QString &name);
    static bool isLoaded(const QString &name);
    // The file instance() loads, or loaded; empty where there is none.
    static QString file(const QString &name);
    // Starts loading the module's library on a pool thread, so that it
    // is ready, or nearly, when instance() asks for it. Does nothing where it
    // is loaded or missing.
    static void preload(const QString &name);
    // Where a module is looked for, in order.
    static QStringList folders();
    // For tests: look in these folders instead, as if nothing were loaded yet.
    static void setFolders(const QStringList &folders);
    // Runs then on context's thread once the event loop has turned twice: a
    // window shown just now gets its first paint before a library loads.
    static void runSoon(QObject *context, std::function<void()> then);
};
