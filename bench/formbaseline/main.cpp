// The second baseline of the client benchmarks: the floor of what the client
// must show. A Qt 6 program that shows the client's own main-window form,
// every label filled with text, and a tray icon with a number drawn on it;
// nothing else (no settings, no source, no history). Writes "baseline shown"
// once the window has been shown and the event loop runs.

#include <QApplication>
#include <QDebug>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>

#include "ui_mainwindow.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    Ui::MainWindow form;
    form.setupUi(&window);
    int n = 0;
    for (QLabel *label : window.findChildren<QLabel *>())
        label->setText(++n % 2 ? QStringLiteral("1013.2 hPa") : QStringLiteral("Temperature:"));

    QPixmap picture(22, 22);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(14);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("12°"));
    }
    QSystemTrayIcon tray{QIcon(picture)};
    tray.show();
    window.show();
    QTimer::singleShot(0, [] { qDebug() << "baseline shown"; });
    return QApplication::exec();
}
