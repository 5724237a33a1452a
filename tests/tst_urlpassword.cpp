#include <QtTest>

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

#include "app/mainwindow.h"
#include "common/webaddress.h"
#include "datasource/jsondatasource.h"
#include "dialogs/settingsdialog.h"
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
    void hiddenInEveryMessage_data();
    void hiddenInEveryMessage();
    void typedInTheDialog_data();
    void typedInTheDialog();
    void olderSettingsFiles_data();
    void olderSettingsFiles();
    void furtherStationPasswordInTheSettingsFile_data();
    void furtherStationPasswordInTheSettingsFile();
    void nonAsciiLoginInUtf8();
    void nonAsciiLoginOnRedirects_data();
    void nonAsciiLoginOnRedirects();

private:
    void serveDocument();
    // live.json only for this login, which the server takes in UTF-8.
    void serveDocumentTo(const QString &name, const QString &secret);
    // The URL of the settings file as it stands there.
    QString storedUrl() const
    {
        return QSettings(storePath, QSettings::IniFormat)
            .value(QStringLiteral("DataSource/url"))
            .toString();
    }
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
    // The window's web source asks again now; made once the keyring has
    // given the password.
    static void poll(MainWindowTester &tester)
    {
        QTRY_VERIFY(qobject_cast<JsonDataSource *>(tester.dataSource()));
        JsonDataSourceTester(*qobject_cast<JsonDataSource *>(tester.dataSource())).poll();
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

void UrlPasswordTest::serveDocumentTo(const QString &name, const QString &secret)
{
    TestHttpServer::Response document;
    document.body = R"({"temperature":7.5,"relative_humidity":80})";
    document.authorization = "Basic " + (name + QLatin1Char(':') + secret).toUtf8().toBase64();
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
    RunningClient running;
    MainWindow &window = running.window;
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
    RunningClient running;
    MainWindow &window = running.window;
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
        if (!QTest::qWaitFor([&catcher] { return catcher.count("SettingsDialog") > 0; }))
            return QList<ModalDialogCatcher::Dialog>();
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

void UrlPasswordTest::hiddenInEveryMessage_data()
{
    QTest::addColumn<QString>("login");  // as it stands in the URL
    QTest::addColumn<QString>("name");   // the user, decoded
    QTest::addColumn<QString>("secret"); // the password, decoded
    // clang-format off
    QTest::newRow("ASCII") << "bob:s3cr3t-PW@" << "bob" << "s3cr3t-PW";
    QTest::newRow("non-ASCII user, encoded") << "b%C3%B6b:Zq9%40Sec@" << "böb" << "Zq9@Sec";
    QTest::newRow("@ : % and non-ASCII, raw") << "alïce:Zq9@Sec:r%t-ü@" << "alïce" << "Zq9@Sec:r%t-ü";
    QTest::newRow("/ ? # encoded") << "bob:a%2Fb%3Fc%23d@" << "bob" << "a/b?c#d";
    QTest::newRow("non-ASCII password, encoded") << "bob:p%C3%A4ss%C3%BCw@" << "bob" << "pässüw";
    QTest::newRow("an e-mail address as user") << "alice@example.com:Xy7-q@" << "alice@example.com" << "Xy7-q";
    QTest::newRow("a one-letter password") << "bob:e@" << "bob" << "e";
    // clang-format on
}

// Whatever the login holds, and however the URL writes it: the server's 404,
// 500 and a redirect are told with the address's host and path, never with
// its user or password, in the notices, the tool tip, the status bar and the
// log at every level; and a short password garbles no message.
void UrlPasswordTest::hiddenInEveryMessage()
{
    QFETCH(QString, login);
    QFETCH(QString, name);
    QFETCH(QString, secret);
    QVERIFY(Settings::getInstance().setUrl(url(login)));
    QLoggingCategory::setFilterRules(QStringLiteral("tarnwick.*=true"));
    const auto quiet = qScopeGuard([this] {
        QLoggingCategory::setFilterRules(QString());
        serveDocument();
    });
    DebugCapture debug;
    TestHttpServer::Response missing;
    missing.status = 404;
    server.serve(livePath, missing);
    RunningClient running;
    MainWindow &window = running.window;
    MainWindowTester tester(window);
    QSignalSpy notices(&window, &MainWindow::noticeShown);
    QStringList seen;
    const auto answer = [&](const TestHttpServer::Response &response, const QString &said) {
        server.serve(livePath, response);
        poll(tester);
        QTRY_VERIFY2(window.statusBar()->currentMessage().contains(said),
                     qPrintable(window.statusBar()->currentMessage()));
        QVERIFY2(window.statusBar()->currentMessage().contains(
                     QStringLiteral("127.0.0.1:%1/data/").arg(server.port())),
                 qPrintable(window.statusBar()->currentMessage()));
        seen << window.statusBar()->currentMessage() << tester.toolTip();
    };
    answer(missing, QStringLiteral("server replied: Not Found"));
    TestHttpServer::Response failure;
    failure.status = 500;
    answer(failure, QStringLiteral("server replied: Internal Server Error"));
    TestHttpServer::Response moved;
    moved.status = 302;
    moved.headers = {{"Location", "/data/moved/live.json"}};
    answer(moved, QStringLiteral("Redirected to http://127.0.0.1:%1/data/moved/live.json")
                      .arg(server.port()));

    QCOMPARE(notices.count(), 1);
    for (const QList<QVariant> &notice : std::as_const(notices))
        seen << notice.value(0).toString() << notice.value(1).toString();
    seen << window.windowTitle() << debug.lines();
    // The login in each form a URL may write it.
    QStringList forbidden;
    for (const QString &part : {name, secret}) {
        forbidden << QString::fromUtf8(QUrl::toPercentEncoding(part))
                  << QString::fromUtf8(QUrl::toPercentEncoding(part, "@:!$&'()*+,;="));
        if (part.size() >= 3)
            forbidden << part;
    }
    forbidden << name + QLatin1Char('@') << name + QLatin1Char(':');
    forbidden.removeAll(QString());
    for (const QString &text : std::as_const(seen))
        for (const QString &each : std::as_const(forbidden))
            QVERIFY2(each.size() < 3 ? !text.contains(each + QLatin1Char('@'))
                                     : !text.contains(each),
                     qPrintable(each + QStringLiteral(" in: ") + text));
    // Nothing scrubbed letter by letter.
    QVERIFY(seen.first().contains(QLatin1String("Error transferring")));
}

void UrlPasswordTest::typedInTheDialog_data()
{
    QTest::addColumn<QString>("typed");  // %1: the server's port
    QTest::addColumn<QString>("stored"); // empty: refused
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("problem"); // the start of what the dialog says
    // clang-format off
    QTest::newRow("@ in the password")
        << "http://bob:Zq9@Sec@127.0.0.1:%1/data/foo/" << "http://bob@127.0.0.1:%1/data/foo/"
        << "bob" << "Zq9@Sec" << "";
    QTest::newRow("an e-mail address as user")
        << "http://alice@example.com:Xy7@127.0.0.1:%1/data/foo/"
        << "http://alice%40example.com@127.0.0.1:%1/data/foo/" << "alice@example.com" << "Xy7" << "";
    QTest::newRow("no scheme")
        << "bob:pw@127.0.0.1:%1/data/foo/" << "" << "" << ""
        << "The address must begin with http:// or https://";
    QTest::newRow("a raw / in the password")
        << "http://bob:a/b@127.0.0.1:%1/data/foo/" << "" << "" << ""
        << "The address has an “@” after its host";
    // clang-format on
}

// The dialog reads a typed URL as a browser would: the password goes to the
// keyring whole, the settings get the URL without it, and the server gets
// both. A text that is no address is refused under its field, OK keeps the
// dialog open, and nothing stored changes.
void UrlPasswordTest::typedInTheDialog()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, name);
    QFETCH(QString, secret);
    QFETCH(QString, problem);
    typed = typed.arg(server.port());
    stored = stored.arg(server.port());
    QVERIFY(Settings::getInstance().setUrl(url(QStringLiteral("carol:Old-Pw1@"))));
    const QString before = storedUrl();

    SettingsDialog dialog;
    dialog.show();
    dialog.findChild<QRadioButton *>(QStringLiteral("rbWebInterface"))->setChecked(true);
    auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("UrlLineEdit"));
    field->setText(typed);
    field->setModified(true);
    // Without a keyring, OK says that the password is kept for this run only.
    ModalDialogCatcher catcher;
    dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
        ->button(QDialogButtonBox::Ok)
        ->click();
    auto *said = dialog.findChild<QLabel *>(QStringLiteral("urlProblemLabel"));
    if (stored.isEmpty()) {
        QVERIFY(dialog.isVisible());
        QVERIFY(said->isVisible());
        QVERIFY2(said->text().startsWith(problem), qPrintable(said->text()));
        QCOMPARE(storedUrl(), before);
        QCOMPARE(Settings::getInstance().knownUrlWithPassword(),
                 url(QStringLiteral("carol:Old-Pw1@")));
        return;
    }
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(storedUrl(), stored);
    QVERIFY(!settingsFile().contains(secret));
    const QUrl known = WebAddress::entered(*Settings::getInstance().knownUrlWithPassword()).url;
    QCOMPARE(known.userName(QUrl::FullyDecoded), name);
    QCOMPARE(known.password(QUrl::FullyDecoded), secret);

    serveDocumentTo(name, secret);
    const auto restore = qScopeGuard([this] { serveDocument(); });
    RunningClient running;
    MainWindow &window = running.window;
    QTRY_COMPARE(window.findChild<QLabel *>(QStringLiteral("lblTemperature"))->text(),
                 QStringLiteral("7.5°C"));
}

void UrlPasswordTest::olderSettingsFiles_data()
{
    QTest::addColumn<QString>("older"); // %1: the server's port
    QTest::addColumn<QString>("name");  // empty: no address
    QTest::addColumn<QString>("secret");
    // clang-format off
    QTest::newRow("@ in the password, raw")
        << "http://bob:Zq9@Sec@127.0.0.1:%1/data/foo/" << "bob" << "Zq9@Sec";
    QTest::newRow("non-ASCII, encoded")
        << "http://b%C3%B6b:Zq9%40Sec@127.0.0.1:%1/data/foo/" << "böb" << "Zq9@Sec";
    QTest::newRow("a raw / in the password")
        << "http://bob:a/b@127.0.0.1:%1/data/foo/" << "" << "a/b";
    QTest::newRow("no scheme") << "bob:Pw-9@127.0.0.1:%1/data/foo/" << "" << "Pw-9";
    // clang-format on
}

// An older client's URL with a password: moved to the keyring where it reads
// as an address (and a keyring takes it), read with it; otherwise left
// exactly as it is, and the user told once what is wrong, without the password.
void UrlPasswordTest::olderSettingsFiles()
{
    QFETCH(QString, older);
    QFETCH(QString, name);
    QFETCH(QString, secret);
    older = older.arg(server.port());
    {
        QSettings store(storePath, QSettings::IniFormat);
        store.setValue(QStringLiteral("DataSource/url"), older);
    }
    const bool address = !name.isEmpty();
    if (address)
        serveDocumentTo(name, secret);
    const auto restore = qScopeGuard([this] { serveDocument(); });
    RunningClient running;
    MainWindow &window = running.window;
    if (address) {
        QCOMPARE(storedUrl(),
                 keyring ? WebAddress::entered(older).url.adjusted(QUrl::RemovePassword).toString()
                         : older);
        QTRY_COMPARE(window.findChild<QLabel *>(QStringLiteral("lblTemperature"))->text(),
                     QStringLiteral("7.5°C"));
        return;
    }
    QCOMPARE(storedUrl(), older);
    // Told as the window was made (offscreen, in the status bar too), and
    // standing in the tool tip.
    const QString message = window.statusBar()->currentMessage();
    QVERIFY2(message.startsWith(QLatin1String("Error: The web interface's address in the "
                                              "settings cannot be used: ")),
             qPrintable(message));
    MainWindowTester tester(window);
    QVERIFY(tester.toolTip().endsWith(message.mid(7)));
    QVERIFY2(!message.contains(secret), qPrintable(message));
    // One full stop after the reason, which may bring its own.
    QVERIFY2(!message.contains(QLatin1String("..")), qPrintable(message));
    QVERIFY(!tester.dataSource());
    QCOMPARE(storedUrl(), older);
}

void UrlPasswordTest::furtherStationPasswordInTheSettingsFile_data()
{
    QTest::addColumn<QString>("written"); // %1: the server's port
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("secret");
    // clang-format off
    QTest::newRow("plain") << "http://alice:s3cr3tPW@127.0.0.1:%1/data/foo/" << "alice" << "s3cr3tPW";
    QTest::newRow("@ in the password, raw")
        << "http://bob:Zq9@Sec@127.0.0.1:%1/data/foo/" << "bob" << "Zq9@Sec";
    QTest::newRow("non-ASCII, encoded")
        << "http://b%C3%B6b:Zq9%40Sec@127.0.0.1:%1/data/foo/" << "böb" << "Zq9@Sec";
    // clang-format on
}

// A further web station's password written into its URL in the settings
// file by hand: moved to the station's keyring entry at start (without a
// keyring, left where it is), and the station read with it.
void UrlPasswordTest::furtherStationPasswordInTheSettingsFile()
{
    QFETCH(QString, written);
    QFETCH(QString, name);
    QFETCH(QString, secret);
    written = written.arg(server.port());
    const QString urlKey = QStringLiteral("Stations/1/url");
    {
        QSettings store(storePath, QSettings::IniFormat);
        store.setValue(QStringLiteral("Stations/size"), 1);
        store.setValue(QStringLiteral("Stations/1/type"), 1);
        store.setValue(urlKey, written);
        store.setValue(QStringLiteral("Stations/1/id"), QStringLiteral("roof"));
    }
    serveDocumentTo(name, secret);
    const auto restore = qScopeGuard([this] { serveDocument(); });
    RunningClient running;
    MainWindow &window = running.window;
    QCOMPARE(QSettings(storePath, QSettings::IniFormat).value(urlKey).toString(),
             keyring ? WebAddress::entered(written).url.adjusted(QUrl::RemovePassword).toString()
                     : written);
    QCOMPARE(settingsFile().contains(QStringLiteral("Zq9")) || settingsFile().contains(password),
             !keyring);
    MainWindow *roof = running.client.windows().mid(1).at(0);
    QTRY_COMPARE(roof->findChild<QLabel *>(QStringLiteral("lblTemperature"))->text(),
                 QStringLiteral("7.5°C"));
}

// A login beyond ASCII reaches the server in UTF-8.
void UrlPasswordTest::nonAsciiLoginInUtf8()
{
    serveDocumentTo(QStringLiteral("böb"), QStringLiteral("pässwörd"));
    const auto restore = qScopeGuard([this] { serveDocument(); });
    QVERIFY(Settings::getInstance().setUrl(url(QStringLiteral("böb:pässwörd@"))));
    RunningClient running;
    MainWindow &window = running.window;
    QTRY_COMPARE(window.findChild<QLabel *>(QStringLiteral("lblTemperature"))->text(),
                 QStringLiteral("7.5°C"));
    QCOMPARE(server.requests.last().header("Authorization"),
             "Basic " + QStringLiteral("böb:pässwörd").toUtf8().toBase64());
}

void UrlPasswordTest::nonAsciiLoginOnRedirects_data()
{
    QTest::addColumn<bool>("elsewhere"); // to another server, or on the same
    QTest::newRow("to another server") << true;
    QTest::newRow("on the same server") << false;
}

// A redirect of a request with a login beyond ASCII: on the same server the
// login goes along; to another server, as with any login, it does not, and
// the redirect is followed without it.
void UrlPasswordTest::nonAsciiLoginOnRedirects()
{
    QFETCH(bool, elsewhere);
    const QByteArray login = "Basic " + QStringLiteral("böb:pässwörd").toUtf8().toBase64();
    TestHttpServer other;
    TestHttpServer &target = elsewhere ? other : server;
    TestHttpServer::Response moved;
    moved.status = 302;
    moved.headers = {{"Location", target.baseUrl().toUtf8() + "/data/moved/live.json"}};
    moved.authorization = login;
    server.serve(livePath, moved);
    TestHttpServer::Response document;
    document.body = R"({"temperature":7.5,"relative_humidity":80})";
    document.authorization = elsewhere ? QByteArray() : login;
    target.serve("/data/moved/live.json", document);
    const auto restore = qScopeGuard([this] { serveDocument(); });
    QVERIFY(Settings::getInstance().setUrl(url(QStringLiteral("böb:pässwörd@"))));
    RunningClient running;
    MainWindow &window = running.window;
    QTRY_COMPARE(window.findChild<QLabel *>(QStringLiteral("lblTemperature"))->text(),
                 QStringLiteral("7.5°C"));
    QCOMPARE(target.requests.last().path, QByteArray("/data/moved/live.json"));
    QCOMPARE(target.requests.last().header("Authorization"), elsewhere ? QByteArray() : login);
}

QTEST_MAIN(UrlPasswordTest)
#include "tst_urlpassword.moc"
