#include <QtTest>

#include <QLabel>
#include <QSettings>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include "app/mainwindow.h"
#include "history/historystore.h"
#include "history/historywriter.h"
#include "mainwindowtester.h"
#include "testdatasource.h"
#include "summarywait.h"
#include "testsupport.h"

// The history where it cannot be: without Qt's SQLite driver, and in a folder
// the user may not write. Either way it is off, with one notice, and the
// readings show as ever. And on a disk that fills up for a while: the
// history waits and goes on. Each case runs on its own (see CMakeLists.txt):
// TARNWICK_TEST_HISTORY_FAULT names it.
class HistoryFaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void historyOff();
    void diskFullForAWhile();
    void diskFullAtTheStart();

private:
    QString fault;
};

void HistoryFaultsTest::initTestCase()
{
    initClientApplication();
    fault = qEnvironmentVariable("TARNWICK_TEST_HISTORY_FAULT");
    QVERIFY2(fault == QLatin1String("no-driver") || fault == QLatin1String("read-only")
                 || fault == QLatin1String("full-disk"),
             "TARNWICK_TEST_HISTORY_FAULT must be no-driver, read-only or full-disk");
    if (fault == QLatin1String("no-driver")) {
        // No plugins from here on: the SQLite driver is one.
        QCoreApplication::setLibraryPaths({});
        QVERIFY(!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")));
    }
}

void HistoryFaultsTest::historyOff()
{
    if (fault == QLatin1String("full-disk"))
        return;
    const bool readOnly
        = qEnvironmentVariable("TARNWICK_TEST_HISTORY_FAULT") == QLatin1String("read-only");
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
        // A falling pressure the last run told of.
        store.setValue(QStringLiteral("Alerts/pressure_enabled"), true);
        store.setValue(QStringLiteral("AlertState/source"),
                       QStringLiteral("web http://127.0.0.1:9/"));
        store.setValue(QStringLiteral("AlertState/pressure_since"),
                       QDateTime::currentSecsSinceEpoch() - 600);
        store.setValue(QStringLiteral("AlertState/pressure_shown"), true);
    }
    const QFileDevice::Permissions open = QFile::permissions(dir.path());
    if (readOnly)
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const auto unlock = qScopeGuard([&] { QFile::setPermissions(dir.path(), open); });

    RunningClient running;
    MainWindow &window = running.window;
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
        QVERIFY2(message.endsWith(QLatin1String("(Debian: libqt6sql6-sqlite)")),
                 qPrintable(message));

    // The readings show; no second notice comes.
    TestDataSource::Readings r;
    r.temperature = 7.5f;
    r.absolutePressure = 1005.0f;
    r.timestamp = QDateTime::currentDateTime();
    source->publish(r);
    r.temperature = 8.5f;
    QVERIFY(publishedAndSummarised(*tester.history(), [&] { source->publish(r); }));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblTemperature"))->text(),
             QStringLiteral("8.5°C"));
    // Nothing made up of today's high and low: the history cannot tell them,
    // nor of a falling pressure, for which it has no reading 3 h before.
    QCOMPARE(tester.toolTip(), QStringLiteral("Temperature: 8.5°C\nHumidity: 0%"));
    QVERIFY(!tester.history()->isOpen());
    QCOMPARE(notices.count(), 1);
    QVERIFY(!QFile::exists(QStringLiteral("history.sqlite")));
}

// A disk that fills up while the client runs, and frees up again: the
// readings wait, the user hears of it once, and they are written once there
// is room; the history never goes off.
void HistoryFaultsTest::diskFullForAWhile()
{
    if (fault != QLatin1String("full-disk"))
        return;
    const QString disk = qEnvironmentVariable("TARNWICK_TEST_SMALL_DISK");
    QVERIFY2(!disk.isEmpty(), "run through tests/services/small-disk.sh");
    HistoryStore store(HistoryStore::fileIn(disk));
    QSignalSpy opened(&store, &HistoryStore::opened);
    QSignalSpy problems(&store, &HistoryStore::problem);
    QSignalSpy stored(&store, &HistoryStore::stored);
    store.open();
    QVERIFY(opened.wait(10000));
    const qint64 start = QDateTime::currentSecsSinceEpoch() - 3600;
    const auto record = [&](int from, int count) {
        for (int i = from; i < from + count; ++i) {
            HistoryReading reading;
            reading.time = start + i;
            reading.temperature = i / 100.0;
            reading.pressure = 1000 + i / 1000.0;
            store.record(QStringLiteral("database localhost:5432/weather TEST1"), reading);
        }
    };
    record(0, 10);
    QTRY_COMPARE(stored.count(), 10);

    // Fill the disk to the last byte.
    QFile filler(QDir(disk).filePath(QStringLiteral("filler")));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(64 * 1024, 'f');
    while (filler.write(block) > 0 && filler.flush()) {
    }
    filler.write("f", 1);
    filler.close();

    record(10, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(problems.count(), 1, 20000);
    const QString message = problems.at(0).at(0).toString();
    QVERIFY2(message.startsWith(QLatin1String("The history cannot be written just now")),
             qPrintable(message));
    QVERIFY(stored.count() < 3010);

    QVERIFY(filler.remove());
    QTRY_COMPARE_WITH_TIMEOUT(stored.count(), 3010, 30000);
    QCOMPARE(problems.count(), 1);
    QCOMPARE(
        store.readings(QStringLiteral("database localhost:5432/weather TEST1"), start, start + 3010)
            .size(),
        3010);
}

// A disk that is full when the history file is to be made: the file the
// first try began is no damaged one to set aside at the next; the user hears
// of the full disk once, and the reading is written once there is room.
void HistoryFaultsTest::diskFullAtTheStart()
{
    if (fault != QLatin1String("full-disk"))
        return;
    const QDir disk(qEnvironmentVariable("TARNWICK_TEST_SMALL_DISK"));
    QVERIFY2(disk.exists(), "run through tests/services/small-disk.sh");
    const QString path = HistoryStore::fileIn(disk.path());
    for (const char *each : {"", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(each));
    QFile filler(disk.filePath(QStringLiteral("filler")));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(64 * 1024, 'f');
    while (filler.write(block) > 0 && filler.flush()) {
    }
    filler.write("f", 1);
    filler.close();

    HistoryStore store(path);
    QSignalSpy problems(&store, &HistoryStore::problem);
    QSignalSpy stored(&store, &HistoryStore::stored);
    store.open();
    HistoryReading reading;
    reading.time = QDateTime::currentSecsSinceEpoch();
    reading.temperature = 1.5;
    store.record(QStringLiteral("database localhost:5432/weather TEST1"), reading);
    QTRY_COMPARE(problems.count(), 1);
    QVERIFY2(problems.at(0).at(0).toString().startsWith(
                 QLatin1String("The history cannot be written just now")),
             qPrintable(problems.at(0).at(0).toString()));
    // The first tries again, half a second apart and then a second.
    QTest::qWait(1600);

    QVERIFY(filler.remove());
    QTRY_COMPARE_WITH_TIMEOUT(stored.count(), 1, 10000);
    QCOMPARE(problems.count(), 1);
    QCOMPARE(disk.entryList({QStringLiteral("*.corrupt-*")}), QStringList());
}

QTEST_MAIN(HistoryFaultsTest)
#include "tst_historyfaults.moc"
