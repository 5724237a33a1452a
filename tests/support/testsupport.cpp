#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>

#include "testhttpserver.h"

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

void useQuietWebInterface(QSettings &store, TestHttpServer &server)
{
    server.fallback.answer = false;
    store.setValue(QStringLiteral("SingleShot/first_run"), true);
    store.setValue(QStringLiteral("DataSource/type"), 1);
    store.setValue(QStringLiteral("DataSource/url"), server.baseUrl() + QStringLiteral("/quiet/"));
}
