#include <QApplication>

#include "app/mainwindow.h"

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

    MainWindow window;
    window.show();
    return QApplication::exec();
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
