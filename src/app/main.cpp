#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "app/mainwindow.h"
#include "app/timing.h"
#include "database/databasedatasource.h"

namespace {
int runClient(int &argc, char **argv)
{
    QApplication app(argc, argv);
    // Named before anything reaches the settings, whose INI file name derives from it.
    QCoreApplication::setOrganizationName(QStringLiteral("velmora"));
    QCoreApplication::setOrganizationDomain(QStringLiteral(TARNWICK_ORGANIZATION_DOMAIN));
    QCoreApplication::setApplicationName(QStringLiteral("tarnwick-desktop"));
    // Ties the windows to the installed .desktop file.
    QGuiApplication::setDesktopFileName(QStringLiteral(TARNWICK_APP_ID));

    int exitCode = 0;
    {
        MainWindow window;
        window.show();
        QTimer::singleShot(0, [] { qCDebug(lcTiming) << "Window shown"; });
        exitCode = QApplication::exec();
    }
    // A database worker stuck in a call to a server that does not answer must
    // not hold the client up: end without it.
    if (!DatabaseDataSource::finishWorkers(QDeadlineTimer(500))) {
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(exitCode);
    }
    return exitCode;
}
} // namespace

int main(int argc, char *argv[])
{
    // The icons live in a static library: register them explicitly.
    Q_INIT_RESOURCE(icons);
    const int exitCode = runClient(argc, argv);
    Q_CLEANUP_RESOURCE(icons);
    return exitCode;
}
