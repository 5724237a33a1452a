#include <QtTest>

#include <QLabel>
#include <QSettings>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include "app/mainwindow.h"
#include "history/historystore.h"
#include "mainwindowtester.h"
#include "testdatasource.h"
#include "testsupport.h"

// The history where it cannot be: without Qt's SQLite driver, and in a folder
// the user may not write. Either way it is off, with one notice, and the
// readings show as ever. Each case runs on its own (see CMakeLists.txt):
// TARNWICK_TEST_HISTORY_FAULT names it.
class HistoryFaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void historyOff();
};

void HistoryFaultsTest::initTestCase()
{
    initClientApplication();
    const QString fault = qEnvironmentVariable("TARNWICK_TEST_HISTORY_FAULT");
    QVERIFY2(fault == QLatin1String("no-driver") || fault == QLatin1String("read-only"),
             "TARNWICK_TEST_HISTORY_FAULT must be no-driver or read-only");
    if (fault == QLatin1String("no-driver")) {
        // No plugins from here on: the SQLite driver is one.
        QCoreApplication::setLibraryPaths({});
        QVERIFY(!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")));
    }
}

void HistoryFaultsTest::historyOff()
{
    const bool readOnly = qEnvironmentVariable("TARNWICK_TEST_HISTORY_FAULT")
                          == QLatin1String("read-only");
    // The settings, and so the history, in a folder of their own (in the
    // working directory: an ordinary user may not write elsewhere).
    QTemporaryDir dir(QDir::current().filePath(QStringLiteral("history-XXXXXX")));
    QVERIFY(dir.isValid());
    QVERIFY(QDir::setCurrent(dir.path()));
    {
        QSettings store(QStringLiteral("tarnwick-desktop.ini"), QSettings::IniFormat);
        store.setValue(QStringLiteral("SingleShot/first_run"), true);
        store.setValue(QStringLiteral("DataSource/type"), 1);
        store.setValue(QStringLiteral("DataSource/url"), QStringLiteral("http://127.0.0.1:9/"));
    }
    const QFileDevice::Permissions open = QFile::permissions(dir.path());
    if (readOnly)
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const auto unlock = qScopeGuard([&] { QFile::setPermissions(dir.path(), open); });

    MainWindow window;
    MainWindowTester tester(window);
    QSignalSpy notices(&window, &MainWindow::noticeShown);
    auto *source = new TestDataSource;
    tester.adopt(source);
    QTRY_COMPARE(notices.count(), 1);
    QCOMPARE(notices.at(0).at(0).toString(), QStringLiteral("History"));
    const QString message = notices.at(0).at(1).toString();
    QVERIFY2(message.startsWith(QLatin1String("The history is off until tarnwick quits: ")),
             qPrintable(message));
    if (!readOnly)
        QVERIFY2(message.endsWith(QLatin1String("(Debian: libqt6sql6-sqlite)")), qPrintable(message));

    // The readings show; no second notice comes.
    TestDataSource::Readings r;
    r.temperature = 7.5f;
    r.timestamp = QDateTime::currentDateTime();
    source->publish(r);
    r.temperature = 8.5f;
    source->publish(r);
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblTemperature"))->text(),
             QStringLiteral("8.5°C"));
    QVERIFY(!tester.history()->isOpen());
    QCOMPARE(notices.count(), 1);
    QVERIFY(!QFile::exists(QStringLiteral("history.sqlite")));
}

QTEST_MAIN(HistoryFaultsTest)
#include "tst_historyfaults.moc"
