#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

void initClientApplication()
{
    Q_INIT_RESOURCE(icons);
    QCoreApplication::setOrganizationName(QStringLiteral("velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("tarnwick-desktop"));
}

QString useFreshIniStore()
{
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("tarnwick-desktop.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot create %s", qPrintable(path));
    return path;
}
