#include <QtTest>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

#include <functional>
#include <memory>

#include "app/mainwindow.h"
#include "mainwindowtester.h"
#include "modaldialogcatcher.h"
#include "settings/settings.h"
#include "testhttpserver.h"
#include "testsupport.h"

namespace {
const QString closeNotice = QStringLiteral(
    "tarnwick will keep running in the system tray. To restore it, click on the icon. To exit, "
    "right-click on the system tray icon and choose <b>Quit</b>. This behaviour can be changed "
    "from the settings dialog.");
const QString minimiseNotice = QStringLiteral(
    "tarnwick will minimise to the system tray. To restore it, click on the icon. This behaviour "
    "can be changed in the settings dialog.");

constexpr int stillRunning = 42;

// Notices the application's quit request, whether sent at once by quit() or
// posted when the last window has closed.
class QuitWatcher : public QObject
{
public:
    QuitWatcher() { qApp->installEventFilter(this); }
    ~QuitWatcher() override { qApp->removeEventFilter(this); }
    bool quitRequested = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == qApp && event->type() == QEvent::Quit)
            quitRequested = true;
        return false;
    }
};

// Runs the event loop, performs action inside it, and reports how the loop
// ended: 0 when the action made the application quit, stillRunning when the
// loop went on for a while (20 turns, at most 200 ms) without a quit request.
int execAround(const std::function<void()> &action)
{
    QuitWatcher watcher;
    QTimer start;
    start.setSingleShot(true);
    QTimer poll;
    int turns = 0;
    QObject::connect(&start, &QTimer::timeout, [&] {
        action();
        poll.start(10);
    });
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!watcher.quitRequested && ++turns == 20)
            QCoreApplication::exit(stillRunning);
    });
    start.start(0);
    return QApplication::exec();
}

void buttonsOk(QDialog *dialog)
{
    dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
}

// Qt's own balloon, drawn where the tray has no notification service.
QStringList balloonTexts()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qstrcmp(widget->metaObject()->className(), "QBalloonTip") != 0 || !widget->isVisible())
            continue;
        QStringList texts;
        for (const QLabel *label : widget->findChildren<QLabel *>())
            if (!label->text().isEmpty())
                texts << label->text();
        return texts;
    }
    return {};
}
} // namespace

// Closing and minimising on a real X server, with a system tray
// (TARNWICK_TEST_TRAY=1, trayer) and without one (=0): the window hides only
// where a tray can bring it back.
class TrayBehaviourTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void closeAndMinimise_data();
    void closeAndMinimise();
    void closeNoticeShownOncePerStore();
    void quitEndsTheClientWhileShown();
    void otherWindowsNeverEndTheClient_data();
    void otherWindowsNeverEndTheClient();
    void warningsReachTheUser();

private:
    bool withTray = false;
    std::unique_ptr<QSettings> store;
    TestHttpServer quietServer;
};

void TrayBehaviourTest::initTestCase()
{
    initClientApplication();
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    withTray = qgetenv("TARNWICK_TEST_TRAY") == "1";
    if (withTray)
        QTRY_VERIFY2_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(),
                                  "no system tray on the test's X server", 10000);
    else
        QVERIFY2(!QSystemTrayIcon::isSystemTrayAvailable(), "a system tray where none should be");
    store = std::make_unique<QSettings>(useFreshIniStore(), QSettings::IniFormat);
}

void TrayBehaviourTest::init()
{
    store->clear();
    useQuietWebInterface(*store, quietServer);
}

void TrayBehaviourTest::closeAndMinimise_data()
{
    QTest::addColumn<bool>("minimise");
    QTest::addColumn<bool>("toTray");
    QTest::addColumn<bool>("iconVisible");
    QTest::addColumn<bool>("noticeShownBefore");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("quits");

    const bool tray = qgetenv("TARNWICK_TEST_TRAY") == "1";
    // clang-format off
    //                                       minimise toTray  icon   before  notice          hidden quits
    if (tray) {
        QTest::newRow("close, icon hidden")     << false << true  << false << false << QString()      << false << true;
        QTest::newRow("close, to tray off")     << false << false << true  << false << QString()      << false << true;
        QTest::newRow("close, first time")      << false << true  << true  << false << closeNotice    << true  << false;
        QTest::newRow("close, notice seen")     << false << true  << true  << true  << QString()      << true  << false;
        QTest::newRow("minimise, to tray off")  << true  << false << true  << false << QString()      << false << false;
        QTest::newRow("minimise, first time")   << true  << true  << true  << false << minimiseNotice << true  << false;
        QTest::newRow("minimise, notice seen")  << true  << true  << true  << true  << QString()      << true  << false;
    } else {
        // The icon claims to be visible, but nothing shows it: never hide the only window.
        QTest::newRow("close, to tray on")      << false << true  << true  << false << QString()      << false << true;
        QTest::newRow("close, to tray off")     << false << false << true  << false << QString()      << false << true;
        QTest::newRow("minimise, to tray on")   << true  << true  << true  << false << QString()      << false << false;
        QTest::newRow("minimise, to tray off")  << true  << false << true  << false << QString()      << false << false;
    }
    // clang-format on
}

void TrayBehaviourTest::closeAndMinimise()
{
    QFETCH(bool, minimise);
    QFETCH(bool, toTray);
    QFETCH(bool, iconVisible);
    QFETCH(bool, noticeShownBefore);
    QFETCH(QString, notice);
    QFETCH(bool, hidden);
    QFETCH(bool, quits);

    Settings &settings = Settings::getInstance();
    settings.setCloseToSysTray(toTray);
    settings.setMinimiseToSysTray(toTray);
    if (noticeShownBefore) {
        settings.setSingleShotCloseToSysTray();
        settings.setSingleShotMinimiseToSysTray();
    }

    RunningClient running;
    MainWindow &window = running.window;
    MainWindowTester tester(window);
    tester.trayIcon()->setVisible(iconVisible);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    ModalDialogCatcher boxes;
    const int ended = execAround([&] {
        if (minimise)
            window.showMinimized();
        else
            window.close();
    });

    QCOMPARE(ended, quits ? 0 : stillRunning);
    QCOMPARE(boxes.dialogs.size(), notice.isEmpty() ? 0 : 1);
    if (!notice.isEmpty()) {
        QCOMPARE(boxes.dialogs[0].title, QStringLiteral("tarnwick"));
        QCOMPARE(boxes.dialogs[0].text, notice);
        QVERIFY(minimise ? settings.singleShotMinimiseToSysTray()
                         : settings.singleShotCloseToSysTray());
    }
    if (hidden)
        QTRY_VERIFY_WITH_TIMEOUT(window.isHidden(), 5000);
    else if (!quits)
        QVERIFY(window.isVisible());
    if (minimise && !hidden)
        QVERIFY(window.windowState() & Qt::WindowMinimized);
}

// The close notice appears at the first close only, also across restarts.
void TrayBehaviourTest::closeNoticeShownOncePerStore()
{
    if (!withTray) {
        // Without a tray nothing is hidden, so there is nothing to explain.
        RunningClient running;
        MainWindow &window = running.window;
        ModalDialogCatcher boxes;
        window.show();
        QCOMPARE(execAround([&] { window.close(); }), 0);
        QVERIFY(boxes.dialogs.isEmpty());
        return;
    }
    ModalDialogCatcher boxes;
    for (int run = 0; run < 2; ++run) {
        RunningClient running;
        MainWindow &window = running.window;
        for (int close = 0; close < 2; ++close) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QCOMPARE(execAround([&] { window.close(); }), stillRunning);
            QVERIFY(window.isHidden());
        }
    }
    QCOMPARE(boxes.dialogs.size(), 1);
}

// "&Quit" ends the client even while the window is shown and would close to the tray.
void TrayBehaviourTest::quitEndsTheClientWhileShown()
{
    RunningClient running;
    MainWindow &window = running.window;
    MainWindowTester tester(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ModalDialogCatcher boxes;
    QCOMPARE(execAround([&] { tester.quitAction()->trigger(); }), 0);
    QVERIFY(boxes.dialogs.isEmpty());
}

void TrayBehaviourTest::otherWindowsNeverEndTheClient_data()
{
    QTest::addColumn<QString>("opened");
    QTest::addColumn<bool>("ok");
    QTest::newRow("History window") << "history" << false;
    QTest::newRow("Settings, OK") << "settings" << true;
    QTest::newRow("Settings, Cancel") << "settings" << false;
    QTest::newRow("About") << "about" << true;
    QTest::newRow("station dialog, OK") << "station" << true;
    QTest::newRow("station dialog, Cancel") << "station" << false;
}

// Closing the History window or a dialog never ends the client, also while
// the station's window is in the tray: only Quit does.
void TrayBehaviourTest::otherWindowsNeverEndTheClient()
{
    QFETCH(QString, opened);
    QFETCH(bool, ok);

    RunningClient running;
    MainWindow &window = running.window;
    MainWindowTester tester(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (withTray) {
        QTRY_VERIFY_WITH_TIMEOUT(tester.tray()->isAvailable(), 10000);
        // In the tray, as after closing it there.
        window.hide();
    }

    const auto answer = [ok](QDialog *dialog) {
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        if (ok && buttons && buttons->button(QDialogButtonBox::Ok))
            buttons->button(QDialogButtonBox::Ok)->click();
        else if (ok)
            dialog->accept();
        else
            dialog->reject();
    };
    int settingsAnswers = 0;
    ModalDialogCatcher dialogs([&](QDialog *dialog) {
        const bool settingsDialog = qstrcmp(dialog->metaObject()->className(), "SettingsDialog") == 0;
        if (opened == QLatin1String("station") && settingsDialog && settingsAnswers++ == 0) {
            // The station dialog opens from the Stations page, once this answer is over.
            QTimer::singleShot(0, dialog, [dialog] {
                dialog->findChild<QPushButton *>(QStringLiteral("addStationButton"))->click();
            });
            return;
        }
        if (qstrcmp(dialog->metaObject()->className(), "StationDialog") == 0) {
            dialog->findChild<QRadioButton *>(QStringLiteral("rbWebInterface"))->setChecked(true);
            dialog->findChild<QLineEdit *>(QStringLiteral("UrlLineEdit"))
                ->setText(QStringLiteral("http://127.0.0.1:9/data/roof/"));
            dialog->findChild<QLineEdit *>(QStringLiteral("titleLineEdit"))
                ->setText(QStringLiteral("Roof"));
            answer(dialog);
            return;
        }
        // The settings: OK where the station was kept, or as the row says.
        if (settingsDialog && opened == QLatin1String("station"))
            buttonsOk(dialog);
        else
            answer(dialog);
    });
    const int ended = execAround([&] {
        if (opened == QLatin1String("history")) {
            window.showHistory();
            QTimer::singleShot(20, running.client.historyWindow(), &QWidget::close);
        } else if (opened == QLatin1String("about")) {
            window.showAbout();
        } else {
            window.showSettings();
        }
    });
    QCOMPARE(ended, stillRunning);
    QVERIFY(!dialogs.dialogs.isEmpty() || opened == QLatin1String("history"));
    if (opened == QLatin1String("history"))
        QVERIFY(running.client.historyWindow()->isHidden());
    QCOMPARE(tester.tray()->isAvailable(), withTray);
    QCOMPARE(window.isVisible(), !withTray);
    QCOMPARE(running.client.windows().mid(1).size(), opened == QLatin1String("station") && ok ? 1 : 0);
}

// With a tray, warnings are Qt's balloons by the icon; without one, the window's
// status bar carries them as well, for the balloon's ten seconds.
void TrayBehaviourTest::warningsReachTheUser()
{
    RunningClient running;
    MainWindow &window = running.window;
    MainWindowTester tester(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (withTray)
        QTRY_VERIFY_WITH_TIMEOUT(!tester.trayIcon()->geometry().isEmpty(), 10000);

    window.networkError(QStringLiteral("Connection refused"));
    if (withTray) {
        QTRY_COMPARE_WITH_TIMEOUT(balloonTexts(), (QStringList{"Error", "Connection refused"}),
                                  5000);
        QCOMPARE(window.statusBar()->currentMessage(), QString());
    } else {
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Error: Connection refused"));
    }
}

QTEST_MAIN(TrayBehaviourTest)
#include "tst_traybehaviour.moc"
