// The baseline of the client benchmarks: a Qt 6 program that opens a main
// window and a tray icon and nothing else. Writes "baseline shown" once the
// window has been shown and the event loop runs.

#include <QApplication>
#include <QDebug>
#include <QMainWindow>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(361, 280);
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    QSystemTrayIcon tray{QIcon(picture)};
    tray.show();
    window.show();
    QTimer::singleShot(0, [] { qDebug() << "baseline shown"; });
    return QApplication::exec();
}
