#include <QtTest>

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include "app/mainwindow.h"
#include "datasource/jsondatasource.h"
#include "jsondatasourcetester.h"
#include "mainwindowtester.h"
#include "modaldialogcatcher.h"
#include "outputcapture.h"
#include "settings/settings.h"
#include "testhttpserver.h"
#include "testsupport.h"

namespace {
const QByteArray livePath = QByteArrayLiteral("/data/foo/live.json");
const QString user = QStringLiteral("alice");
const QString password = QStringLiteral("s3cr3tPW");
} // namespace

// A user name and password in the web interface's URL: the password lives in
// the keyring (or, without one, nowhere new), the requests authenticate with
// it, and neither shows in any notice, status bar, window title or log line.
// TARNWICK_TEST_KEYCHAIN says whether the session has a keyring ("available")
// or none ("absent").
class UrlPasswordTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void passwordInTheSettingsFile();
    void passwordTypedInTheDialog();

private:
    void serveDocument();
    // The station's URL, with user info as given ("alice:pw@", "alice@", "").
    QString url(const QString &userInfo) const
    {
        return QStringLiteral("http://") + userInfo
               + QStringLiteral("127.0.0.1:%1/data/foo/").arg(server.port());
    }
    QString settingsFile() const
    {
        QFile file(storePath);
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }
    // The window's web source asks again now.
    static void poll(MainWindowTester &tester)
    {
        auto *source = qobject_cast<JsonDataSource *>(tester.dataSource());
        QVERIFY(source);
        JsonDataSourceTester(*source).poll();
    }
    // Nothing the user can see, and no log line, holds the user or password.
    static void checkNothingShows(MainWindow &window, const QSignalSpy &notices,
                                  const DebugCapture &debug)
    {
        QStringList seen{window.windowTitle(), window.statusBar()->currentMessage()};
        for (const QList<QVariant> &notice : notices)
            seen << notice.value(0).toString() << notice.value(1).toString();
        seen << debug.lines();
        for (const QString &text : std::as_const(seen)) {
            QVERIFY2(!text.contains(password), qPrintable(text));
            QVERIFY2(!text.contains(user + QLatin1Char('@')), qPrintable(text));
        }
    }

    bool keyring = false;
    TestHttpServer server;
    QString storePath;
};

void UrlPasswordTest::initTestCase()
{
    initClientApplication();
    const QByteArray mode = qgetenv("TARNWICK_TEST_KEYCHAIN");
    QVERIFY2(mode == "available" || mode == "absent",
             "TARNWICK_TEST_KEYCHAIN must be available or absent");
    keyring = mode == "available";
    storePath = useFreshIniStore();
    serveDocument();
}

// Served only to alice with her password.
void UrlPasswordTest::serveDocument()
{
    TestHttpServer::Response document;
    document.body = R"({"temperature":7.5,"relative_humidity":80})";
    document.authorization = "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64();
    server.serve(livePath, document);
}

void UrlPasswordTest::init()
{
    // No password of an earlier test is left in the keyring.
    {
        QSettings store(storePath, QSettings::IniFormat);
        store.clear();
        store.setValue(QStringLiteral("DataSource/url"), url(user + QLatin1Char('@')));
    }
    Settings::getInstance().setUrl(QString());
    QSettings store(storePath, QSettings::IniFormat);
    store.clear();
    store.setValue(QStringLiteral("SingleShot/first_run"), true);
    store.setValue(QStringLiteral("DataSource/type"), 1);
}

// An older client kept the password in the settings file: the first start
// moves it to the keyring (or, without one, leaves it where it is), and the
// client reads the station with it.
void UrlPasswordTest::passwordInTheSettingsFile()
{
    {
        QSettings store(storePath, QSettings::IniFormat);
        store.setValue(QStringLiteral("DataSource/url"),
                       url(user + QLatin1Char(':') + password + QLatin1Char('@')));
    }
    DebugCapture debug;
    MainWindow window;
    MainWindowTester tester(window);
    QSignalSpy notices(&window, &MainWindow::noticeShown);
    QCOMPARE(settingsFile().contains(password), !keyring);
    QCOMPARE(Settings::getInstance().url(), url(user + QLatin1Char('@')));
    QTRY_COMPARE(window.findChild<QLabel *>(QStringLiteral("lblTemperature"))->text(),
                 QStringLiteral("7.5°C"));

    // The server fails: the notice names the address, without user and password.
    TestHttpServer::Response failure;
    failure.status = 500;
    server.serve(livePath, failure);
    const auto restore = qScopeGuard([this] { serveDocument(); });
    poll(tester);
    QTRY_COMPARE(notices.count(), 1);
    QCOMPARE(
        notices.at(0).at(1).toString(),
        QStringLiteral("Error transferring %1live.json - server replied: Internal Server Error")
            .arg(url(QString())));
    checkNothingShows(window, notices, debug);
}

// A password typed into the URL in the settings dialog goes to the keyring (or
// is kept for this run, with a word to the user), never into the settings
// file; OK again with the URL as the dialog shows it keeps it.
void UrlPasswordTest::passwordTypedInTheDialog()
{
    {
        QSettings store(storePath, QSettings::IniFormat);
        store.setValue(QStringLiteral("DataSource/url"), url(QString()));
    }
    DebugCapture debug;
    MainWindow window;
    MainWindowTester tester(window);
    QSignalSpy notices(&window, &MainWindow::noticeShown);
    QTRY_COMPARE(notices.count(), 1); // 401: no password yet

    const auto accept = [&window](const QString &typed) {
        ModalDialogCatcher catcher([&typed](QDialog *dialog) {
            auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("UrlLineEdit"));
            if (!typed.isEmpty()) {
                field->setFocus();
                field->selectAll();
                QTest::keyClicks(field, typed);
            }
            // Later, so that the catcher is free to answer what OK may bring up.
            QTimer::singleShot(0,
                               dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
                                   ->button(QDialogButtonBox::Ok),
                               &QPushButton::click);
        });
        window.findChild<QAction *>(QStringLiteral("actionSettings"))->trigger();
        return catcher.dialogs;
    };
    const QList<ModalDialogCatcher::Dialog> shown
        = accept(url(user + QLatin1Char(':') + password + QLatin1Char('@')));
    QCOMPARE(shown.size(), keyring ? 1 : 2);
    if (!keyring)
        QCOMPARE(shown.at(1).title, QStringLiteral("Password not stored"));
    QVERIFY2(!settingsFile().contains(password), qPrintable(settingsFile()));
    QVERIFY(settingsFile().contains(url(user + QLatin1Char('@'))));
    QTRY_COMPARE(window.findChild<QLabel *>(QStringLiteral("lblTemperature"))->text(),
                 QStringLiteral("7.5°C"));

    // The dialog shows the URL without the password; OK keeps the password.
    const int requests = int(server.requests.size());
    accept(QString());
    QTRY_VERIFY(server.requests.size() > requests);
    QTRY_COMPARE(server.requests.last().header("Authorization"),
                 "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64());
    QCOMPARE(Settings::getInstance().knownUrlWithPassword(),
             url(user + QLatin1Char(':') + password + QLatin1Char('@')));
    checkNothingShows(window, notices, debug);
}

QTEST_MAIN(UrlPasswordTest)
#include "tst_urlpassword.moc"
