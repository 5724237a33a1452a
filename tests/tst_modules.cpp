/*
 * Runs the client's code against module folders in which one library is absent or replaced, and
 * checks both what the user is told and what still works. The setup notes where the built modules
 * lie; each test row then fills a temporary folder from them, points ModuleLoader at it, and only
 * after that starts the client or uses the settings. The data slots pair what is put in the
 * module's place with a part of the expected message. The loader's folders are not put back, so
 * built modules must be looked up through the noted list.
 */
#include <QtTest>

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#include "app/mainwindow.h"
#include "app/translations.h"
#include "common/moduleloader.h"
#include "mainwindowtester.h"
#include "modaldialogcatcher.h"
#include "settings/settings.h"
#include "testhttpserver.h"
#include "testsupport.h"

// The modules' files as the platform names libraries.
#ifdef Q_OS_WIN
#define MODULE_SUFFIX ".dll"
#else
// A macro rather than a constant, so that it joins the literal before it at compile time, inside
// QStringLiteral too: "tarnwick-database" MODULE_SUFFIX becomes "tarnwick-database.so".
#define MODULE_SUFFIX ".so"
#endif

namespace {
QString label(QWidget *window, const char *name)
{
    return window->findChild<QLabel *>(QLatin1String(name))->text();
}
} // namespace

// A client whose database module is missing or cannot be loaded: one notice
// that names the file and what to install, a window and tray that work, and a
// web interface that can still be read.
class ModulesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void databaseModuleUnusable_data();
    void databaseModuleUnusable();
    void keyringModuleUnusable_data();
    void keyringModuleUnusable();

private:
    QString builtModule(const QString &fileName) const;

    QStringList builtFolders;
    std::unique_ptr<QSettings> store;
};

void ModulesTest::initTestCase()
{
    initClientApplication();
    store = std::make_unique<QSettings>(useFreshIniStore(), QSettings::IniFormat);
    builtFolders = ModuleLoader::folders();
    // A failure here makes QtTest skip the test functions, and the message lists the folders
    // searched.
    QVERIFY2(!builtModule(QStringLiteral("tarnwick-database" MODULE_SUFFIX)).isEmpty(),
             qPrintable(builtFolders.join(u' ')));
}

// The first folder that holds the file wins. With no match the path is empty, so a QFile::copy
// from it fails and the caller's QVERIFY reports it.
QString ModulesTest::builtModule(const QString &fileName) const
{
    for (const QString &folder : builtFolders)
        if (QFileInfo::exists(QDir(folder).filePath(fileName)))
            return QDir(folder).filePath(fileName);
    return {};
}

void ModulesTest::databaseModuleUnusable_data()
{
    // "": nothing; a module's file name; "/": a folder; "<n": the database
    // module's first n bytes; else this text.
    QTest::addColumn<QString>("putInstead");
    QTest::addColumn<QString>("told"); // a part of the notice
    // A null string matches none of the branches that create a file, so the folder holds no
    // database module at all.
    QTest::newRow("missing") << QString() << "tarnwick-database" MODULE_SUFFIX " is missing";
    QTest::newRow("folder") << "/"
                            << "tarnwick-database" MODULE_SUFFIX " is missing";
    QTest::newRow("empty") << "<0"
                           << "tarnwick-database" MODULE_SUFFIX;
    // The built module must be longer than this: from a shorter one fewer bytes are read, and the
    // size comparison in the test fails.
    QTest::newRow("truncated") << "<20000"
                               << "tarnwick-database" MODULE_SUFFIX;
    QTest::newRow("damaged") << "not a library"
                             << "tarnwick-database" MODULE_SUFFIX;
    QTest::newRow("another module")
        << "tarnwick-keyring" MODULE_SUFFIX
        << "tarnwick-database" MODULE_SUFFIX " is not the client's database module";
}

void ModulesTest::databaseModuleUnusable()
{
    QFETCH(QString, putInstead);
    QFETCH(QString, told);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The keyring module is the real one, which leaves the database module as the only unusable
    // one.
    const QString keyring = builtModule(QStringLiteral("tarnwick-keyring" MODULE_SUFFIX));
    QVERIFY(
        QFile::copy(keyring, folder.filePath(QStringLiteral("tarnwick-keyring" MODULE_SUFFIX))));
    const QString database = folder.filePath(QStringLiteral("tarnwick-database" MODULE_SUFFIX));
    // The suffix is tested first: "tarnwick-keyring.so" is copied under the database module's
    // name, while "not a library" falls through to the last branch and is written as text.
    if (putInstead.endsWith(QLatin1String(MODULE_SUFFIX))) {
        QVERIFY(QFile::copy(builtModule(putInstead), database));
    } else if (putInstead == QLatin1String("/")) {
        QVERIFY(QDir().mkdir(database));
    } else if (putInstead.startsWith(u'<')) {
        QFile built(builtModule(QStringLiteral("tarnwick-database" MODULE_SUFFIX)));
        QFile file(database);
        QVERIFY(built.open(QIODevice::ReadOnly) && file.open(QIODevice::WriteOnly));
        // "<20000" gives 20000. For "<0" nothing is read or written, and opening the file has
        // already created it empty.
        const int size = putInstead.mid(1).toInt();
        QCOMPARE(file.write(built.read(size)), size);
    } else if (!putInstead.isEmpty()) {
        QFile file(database);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(putInstead.toUtf8()) > 0);
    }
    ModuleLoader::setFolders({folder.path()});

    // Declared before the client, so it is destroyed after it and can answer requests until the
    // end.
    TestHttpServer server;
    server.serve("/station/live.json",
                 QByteArrayLiteral(R"({"temperature": 12.5, "relative_humidity": 80})"));
    // The row before this one ended by choosing the web interface, so each row sets the store up
    // anew.
    store->clear();
    store->setValue(QStringLiteral("SingleShot/first_run"), true);
    store->setValue(QStringLiteral("DataSource/type"), 0);
    store->setValue(QStringLiteral("DataSource/Database/hostname"), QStringLiteral("127.0.0.1"));
    store->setValue(QStringLiteral("DataSource/Database/port"), 9);
    store->setValue(QStringLiteral("DataSource/Database/station"), QStringLiteral("TEST1"));
    store->sync();

    RunningClient running;
    MainWindow &window = running.window;
    MainWindowTester tester(window);
    // Connected before show(), so that a notice raised while the window appears is counted.
    QSignalSpy notices(&window, &MainWindow::noticeShown);
    window.show();
    QTRY_COMPARE(notices.count(), 1);
    const QString message = notices[0][1].toString();
    QVERIFY2(message.contains(told) && !message.contains(QLatin1String("..")), qPrintable(message));
    // libpq5 is Debian's package name for the PostgreSQL client library, the part of the notice
    // that says what to install.
    QVERIFY2(message.contains(QLatin1String("libpq5")), qPrintable(message));
    QVERIFY(tester.trayIcon()->isVisible());
    QVERIFY2(tester.toolTip().contains(told), qPrintable(tester.toolTip()));
    QVERIFY(!tester.dataSource());

    // The web interface, chosen in the settings, is read as ever.
    ModalDialogCatcher switcher([&server](QDialog *dialog) {
        // The zero timer lets the catcher's callback return before OK is clicked. With the dialog
        // as context, the call is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, dialog, [dialog, &server] {
            dialog->findChild<QRadioButton *>(QStringLiteral("rbWebInterface"))->setChecked(true);
            // Only the folder is entered; the client itself asks for live.json in it, the path
            // served above.
            dialog->findChild<QLineEdit *>(QStringLiteral("UrlLineEdit"))
                ->setText(server.baseUrl() + QStringLiteral("/station/"));
            dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
                ->button(QDialogButtonBox::Ok)
                ->click();
        });
    });
    window.showSettings();
    QTRY_COMPARE(switcher.count("SettingsDialog"), 1);
    // Only the start is compared, so whatever follows the number in the label does not matter.
    QTRY_VERIFY(label(&window, "lblTemperature").startsWith(QLatin1String("12.5")));
    // The wait above ended at the first notice; this second look shows that switching the source
    // raised no other.
    QCOMPARE(notices.count(), 1);
}

void ModulesTest::keyringModuleUnusable_data()
{
    QTest::addColumn<QString>("putInstead"); // "": nothing; else a module's file name
    QTest::addColumn<QString>("told");       // a part of the German reason
    QTest::newRow("missing") << QString() << "tarnwick-keyring" MODULE_SUFFIX " fehlt";
    QTest::newRow("another module")
        << "tarnwick-database" MODULE_SUFFIX
        << "tarnwick-keyring" MODULE_SUFFIX " ist nicht das Schlüsselbundmodul des Programms";
}

// A password entered while the keyring module cannot be loaded stays out of the
// settings file, and the reason is told in the user's language.
void ModulesTest::keyringModuleUnusable()
{
    QFETCH(QString, putInstead);
    QFETCH(QString, told);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // For the "missing" row the folder stays empty.
    if (!putInstead.isEmpty())
        QVERIFY(QFile::copy(builtModule(putInstead),
                            folder.filePath(QStringLiteral("tarnwick-keyring" MODULE_SUFFIX))));
    ModuleLoader::setFolders({folder.path()});
    Translations translations;
    // Installed before the password is set, so that the reason can already be told in German.
    QCOMPARE(translations.install(QLocale(QLocale::German)), QStringLiteral("de"));

    const QString password = QStringLiteral("kept-out-of-files");
    Settings &settings = Settings::getInstance();
    settings.setDatabasePassword(password);
    QVERIFY(settings.passwordKeptForThisRunOnly());
    QVERIFY2(settings.passwordProblem().contains(told), qPrintable(settings.passwordProblem()));
    // An empty string means that saving succeeded: a password that cannot be stored does not make
    // save() report an error.
    QCOMPARE(settings.save(), QString());
    QFile file(store->fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Searches the file's raw bytes, so the password would be found under whatever key it stood.
    QVERIFY(!file.readAll().contains(password.toUtf8()));
}

QTEST_MAIN(ModulesTest)
#include "tst_modules.moc"
