#pragma once

#include <QCoreApplication>
#include <QString>

// What the client knows of one of its run-time modules: its name (its file is
// the name with the platform's library suffix, ModuleLoader::fileName), the
// interface it must offer, and what to tell a user where it cannot be loaded.
// The texts are translated in the context they are written for.
template<typename Interface>
struct ModuleDescriptor
{
    const char *name;
    const char *context;
    // "%1 is not the client's ... module", %1 its file.
    const char *wrongKind;
    // What to do about it, %1 what went wrong.
    const char *installHint;

    QString moduleName() const { return QString::fromLatin1(name); }
    QString wrongKindText() const { return QCoreApplication::translate(context, wrongKind); }
    QString installHintText(const QString &problem) const
    {
        return QCoreApplication::translate(context, installHint).arg(problem);
    }
};
