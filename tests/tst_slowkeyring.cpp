#include <QtTest>

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include "answeringkeyring.h"
#include "app/mainwindow.h"
#include "dialogs/settingsdialog.h"
#include "mainwindowtester.h"
#include "modaldialogcatcher.h"
#include "outputcapture.h"
#include "settings/settings.h"
#include "testsupport.h"

// A keyring that does not answer in time (frozen, as one waiting on an unlock
// prompt looks): the password is unknown, never taken for empty. The settings
// dialog leaves the stored password alone unless the user types one, and the
// window waits for the password instead of logging in without it.
class SlowKeyringTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dialogLeavesStoredPasswordAlone();
    void windowWaitsForThePassword();

private:
    int keyringPid = 0;
};

void SlowKeyringTest::initTestCase()
{
    initClientApplication();
    keyringPid = qEnvironmentVariableIntValue("TARNWICK_FROZEN_KEYRING_PID");
    QVERIFY2(keyringPid > 0, "run through ctest, whose fixture starts the frozen keyring");
    QSettings store(useFreshIniStore(), QSettings::IniFormat);
    store.setValue(QStringLiteral("SingleShot/first_run"), true);
    store.setValue(QStringLiteral("DataSource/type"), 0);
    store.setValue(QStringLiteral("DataSource/Database/hostname"), QStringLiteral("127.0.0.1"));
    store.setValue(QStringLiteral("DataSource/Database/port"), 9);
    store.setValue(QStringLiteral("DataSource/Database/station"), QStringLiteral("SLOW"));
}

void SlowKeyringTest::dialogLeavesStoredPasswordAlone()
{
    {
        AnsweringKeyring answering(keyringPid);
        Settings::getInstance().setDatabasePassword(QStringLiteral("St0red-secret"));
        QVERIFY2(!Settings::getInstance().passwordKeptForThisRunOnly(),
                 qPrintable(Settings::getInstance().passwordProblem()));
        QCOMPARE(Settings::getInstance().knownDatabasePassword(), QStringLiteral("St0red-secret"));
    }

    DebugCapture quiet;
    SettingsDialog dialog;
    auto *password = dialog.findChild<QLineEdit *>(QStringLiteral("passwordLineEdit"));
    QVERIFY(password->text().isEmpty());
    QCOMPARE(password->placeholderText(), QStringLiteral("Stored in the keyring (not read)"));

    // The keyring answers again before the user presses OK, without touching the field.
    AnsweringKeyring answering(keyringPid);
    ModalDialogCatcher notices;
    dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
        ->button(QDialogButtonBox::Ok)
        ->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(Settings::getInstance().knownDatabasePassword(), QStringLiteral("St0red-secret"));
    QCOMPARE(notices.dialogs.size(), 0);
}

// The window asks the keyring without waiting for it: it is made, and goes on
// answering, while the keyring says nothing; after 10 s it tells the user
// once, and the tool tip says so, until the keyring answers.
void SlowKeyringTest::windowWaitsForThePassword()
{
    DebugCapture debug;
    StderrCapture quiet;
    RunningClient running;
    MainWindow &window = running.window;
    MainWindowTester tester(window);
    QSignalSpy notices(&window, &MainWindow::noticeShown);
    // Made before the keyring could have answered or been given up on.
    QVERIFY(debug.startingWith(QStringLiteral("The keyring did not answer")).isEmpty());
    // No source logs in with an empty password meanwhile.
    QVERIFY(!tester.dataSource());
    QTRY_COMPARE_WITH_TIMEOUT(notices.count(), 1, 20000);
    QCOMPARE(notices[0][0].toString(), QStringLiteral("Keyring"));
    QCOMPARE(notices[0][1].toString(), QStringLiteral("The keyring did not answer; retrying"));
    QCOMPARE(tester.toolTip(),
             QStringLiteral("Waiting for the keyring\nThe keyring did not answer; retrying"));
    QVERIFY(!tester.dataSource());

    AnsweringKeyring answering(keyringPid);
    QTRY_VERIFY_WITH_TIMEOUT(tester.dataSource(), 20000);
    QCOMPARE(window.windowTitle(), QStringLiteral("tarnwick - SLOW"));
    QCOMPARE(notices.count(), 1);
}

QTEST_MAIN(SlowKeyringTest)
#include "tst_slowkeyring.moc"
