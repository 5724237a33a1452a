#include <QtTest>

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "testsupport.h"

namespace {
QStringList clientWindows()
{
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--classname"), QStringLiteral("tarnwick-desktop")});
}

// A client that waited for the server would wait its connect timeout (5 s)
// first; a busy machine may still take a few seconds for either.
constexpr qint64 boundMs = 4000;
} // namespace

// The real client, under an X server with a system tray, against a server
// that accepts the connection and never answers: its database worker waits in
// the connect, and still the window shows at once, the tray menu opens, and
// Quit ends the client with status 0 at once.
class SilentServerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowTrayAndQuitDoNotWait();
};

void SilentServerTest::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"),
             "no DISPLAY: run through ctest, whose fixture starts Xvfb with trayer");
}

void SilentServerTest::windowTrayAndQuitDoNotWait()
{
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    QList<QTcpSocket *> held; // accepted, never read
    connect(&silent, &QTcpServer::newConnection, this, [&] {
        while (QTcpSocket *socket = silent.nextPendingConnection())
            held << socket;
    });

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        QSettings store(dir.filePath(QStringLiteral("tarnwick-desktop.ini")), QSettings::IniFormat);
        store.setValue(QStringLiteral("SingleShot/first_run"), true);
        store.setValue(QStringLiteral("SingleShot/close_to_systray_info"), true);
        store.setValue(QStringLiteral("DataSource/type"), 0);
        store.setValue(QStringLiteral("DataSource/Database/name"), QStringLiteral("weather"));
        store.setValue(QStringLiteral("DataSource/Database/hostname"), QStringLiteral("127.0.0.1"));
        store.setValue(QStringLiteral("DataSource/Database/port"), silent.serverPort());
        store.setValue(QStringLiteral("DataSource/Database/username"), QStringLiteral("weather"));
        store.setValue(QStringLiteral("DataSource/Database/station"), QStringLiteral("SILENT"));
    }

    QProcess client;
    client.setWorkingDirectory(dir.path());
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client.setStandardOutputFile(QProcess::nullDevice());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    client.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    client.start(QStringLiteral(CLIENT_BINARY), {});
    QVERIFY(client.waitForStarted(5000));
    const auto cleanup = qScopeGuard([&client] {
        client.kill();
        client.waitForFinished(5000);
    });

    const QStringList titled = {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                QStringLiteral("--name"), QStringLiteral("^tarnwick - SILENT$")};
    QTRY_VERIFY_WITH_TIMEOUT(!xdotool(titled).isEmpty(), 5000);
    const qint64 shownAfter = clock.elapsed();
    QVERIFY2(shownAfter < boundMs,
             qPrintable(QStringLiteral("window shown after %1 ms").arg(shownAfter)));
    const QString window = xdotool(titled).first();
    // The worker is in the connect, waiting for an answer that never comes.
    QTRY_VERIFY(!held.isEmpty());

    // The tray icon: the client's other visible window.
    QString icon;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const QString &each : clientWindows())
                if (each != window)
                    icon = each;
            return !icon.isEmpty();
        }(),
        5000);
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), icon, QStringLiteral("8"),
             QStringLiteral("8"), QStringLiteral("click"), QStringLiteral("3")});
    QString menu;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const QString &each : clientWindows())
                if (each != window && each != icon)
                    menu = each;
            return !menu.isEmpty();
        }(),
        5000);
    int height = 0;
    for (const QString &line :
         xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), menu}))
        if (line.startsWith(QLatin1String("HEIGHT=")))
            height = line.mid(7).toInt();
    QVERIFY(height > 0);
    QVERIFY(held.size() >= 1 && client.state() == QProcess::Running);

    // "&Quit", the menu's last entry.
    clock.restart();
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), menu, QStringLiteral("20"),
             QString::number(height - 8), QStringLiteral("click"), QStringLiteral("1")});
    QVERIFY(client.waitForFinished(5000));
    const qint64 endedAfter = clock.elapsed();
    QCOMPARE(client.exitStatus(), QProcess::NormalExit);
    QCOMPARE(client.exitCode(), 0);
    QVERIFY2(endedAfter < boundMs,
             qPrintable(QStringLiteral("ended %1 ms after Quit").arg(endedAfter)));
}

QTEST_GUILESS_MAIN(SilentServerTest)
#include "tst_silentserver.moc"
