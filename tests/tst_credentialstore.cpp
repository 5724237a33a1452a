#include <QtTest>

#include <memory>
#include <optional>

#include <qt6keychain/keychain.h>

#include "outputcapture.h"
#include "settings/settings.h"
#include "testsupport.h"

namespace {
const QString service = QStringLiteral("tarnwick-desktop");
const QString newKey = QStringLiteral("DataSource/Database/password");
const QString oldKey = QStringLiteral("Database/password");

// Runs a keychain job directly, bypassing the code under test.
bool runJob(QKeychain::Job *job)
{
    job->setAutoDelete(false);
    QSignalSpy finished(job, &QKeychain::Job::finished);
    job->start();
    return finished.count() > 0 || finished.wait(10000);
}

std::optional<QString> keyringEntry(const QString &key)
{
    QKeychain::ReadPasswordJob job(service);
    job.setKey(key);
    if (!runJob(&job) || job.error() != QKeychain::NoError)
        return std::nullopt;
    return job.textData();
}

bool setKeyringEntry(const QString &key, const QString &secret)
{
    QKeychain::WritePasswordJob job(service);
    job.setKey(key);
    job.setTextData(secret);
    return runJob(&job) && job.error() == QKeychain::NoError;
}

void removeKeyringEntry(const QString &key)
{
    QKeychain::DeletePasswordJob job(service);
    job.setKey(key);
    runJob(&job);
}
} // namespace

// What both set-ups share: a fresh INI store per test, a raw view of it, and the
// debug output of the test.
class PasswordFixture
{
public:
    void setUp()
    {
        initClientApplication();
        QVERIFY2(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"),
                 "DBUS_SESSION_BUS_ADDRESS must be set; run the suite through scripts/test.sh");
        iniPath = useFreshIniStore();
        store = std::make_unique<QSettings>(iniPath, QSettings::IniFormat);
    }

    void reset()
    {
        store->clear();
        debug = std::make_unique<DebugCapture>();
    }

    void stopCapture() { debug.reset(); }

    QByteArray storeFile()
    {
        store->sync();
        QFile file(iniPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString iniPath;
    std::unique_ptr<QSettings> store;
    std::unique_ptr<DebugCapture> debug; // the test's debug output
};

// The password with an unlocked keyring on the session bus.
class KeyringPasswordTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup() { f.stopCapture(); }

    void passwordLivesInKeyringOnly();
    void legacyKeysFoundThenMoved_data();
    void legacyKeysFoundThenMoved();
    void keyringEntryBeatsLegacyKeys();
    void emptyPasswordLeavesNoEntry();
    void entryBelongsToThisStore();

private:
    PasswordFixture f;
};

void KeyringPasswordTest::initTestCase()
{
    f.setUp();
    // Never write into a user's own keyring.
    QVERIFY2(qgetenv("TARNWICK_TEST_SESSION") == "1",
             "needs the private keyring session of scripts/test.sh");
    QVERIFY2(setKeyringEntry(QStringLiteral("probe"), QStringLiteral("probe")),
             "no unlocked keyring on the session bus; run the suite through scripts/test.sh");
    removeKeyringEntry(QStringLiteral("probe"));
}

void KeyringPasswordTest::init()
{
    f.reset();
    removeKeyringEntry(f.iniPath);
}

void KeyringPasswordTest::passwordLivesInKeyringOnly()
{
    const QString password = QStringLiteral("s3cr3t pässword");
    Settings::getInstance().setDatabasePassword(password);

    QCOMPARE(Settings::getInstance().databasePassword(), password);
    QCOMPARE(keyringEntry(f.iniPath), std::optional<QString>(password));
    QVERIFY(!f.storeFile().contains("s3cr3t"));
    for (const QString &line : f.debug->lines())
        QVERIFY2(!line.contains(QLatin1String("s3cr3t")), qPrintable(line));
}

void KeyringPasswordTest::legacyKeysFoundThenMoved_data()
{
    QTest::addColumn<QString>("newKeyValue");
    QTest::addColumn<QString>("oldKeyValue");
    QTest::addColumn<QString>("expected");

    QTest::newRow("only the oldest key") << QString() << "oldest"
                                         << "oldest";
    QTest::newRow("only the settings key") << "older" << QString() << "older";
    QTest::newRow("both keys") << "older"
                               << "oldest"
                               << "older";
}

// A password an older version kept in the settings is still found, and the next
// save moves it into the keyring and out of the settings.
void KeyringPasswordTest::legacyKeysFoundThenMoved()
{
    QFETCH(QString, newKeyValue);
    QFETCH(QString, oldKeyValue);
    QFETCH(QString, expected);
    if (!newKeyValue.isNull())
        f.store->setValue(newKey, newKeyValue);
    if (!oldKeyValue.isNull())
        f.store->setValue(oldKey, oldKeyValue);

    Settings &settings = Settings::getInstance();
    QCOMPARE(settings.databasePassword(), expected);

    settings.setDatabasePassword(expected);
    QCOMPARE(keyringEntry(f.iniPath), std::optional<QString>(expected));
    QVERIFY(!f.store->contains(newKey));
    QVERIFY(!f.store->contains(oldKey));
    QCOMPARE(settings.databasePassword(), expected);
}

void KeyringPasswordTest::keyringEntryBeatsLegacyKeys()
{
    QVERIFY(setKeyringEntry(f.iniPath, QStringLiteral("from keyring")));
    f.store->setValue(newKey, QStringLiteral("from settings"));
    QCOMPARE(Settings::getInstance().databasePassword(), QStringLiteral("from keyring"));
}

void KeyringPasswordTest::emptyPasswordLeavesNoEntry()
{
    Settings &settings = Settings::getInstance();
    settings.setDatabasePassword(QStringLiteral("first"));
    f.store->setValue(oldKey, QStringLiteral("stale"));

    settings.setDatabasePassword(QString());
    QCOMPARE(keyringEntry(f.iniPath), std::nullopt);
    QVERIFY(!f.store->contains(oldKey));
    QCOMPARE(settings.databasePassword(), QString());
}

// Two settings stores (an INI file and the native store, or two INI files in
// different folders) never share a password.
void KeyringPasswordTest::entryBelongsToThisStore()
{
    const QString otherStore = QStringLiteral("/elsewhere/tarnwick-desktop.ini");
    QVERIFY(setKeyringEntry(otherStore, QStringLiteral("other store")));
    QCOMPARE(Settings::getInstance().databasePassword(), QString());
    removeKeyringEntry(otherStore);
}

// The password when the keychain cannot be reached: no session bus at all, or a
// keyring that owns its bus name but never answers (as one waiting on an unlock
// prompt). The tests run in order: the second leaves a password in memory.
class UnreachableKeychainTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { f.setUp(); }
    void init() { f.reset(); }
    void cleanup() { f.stopCapture(); }

    void fallsBackToLegacyKeys();
    void keepsPasswordForTheRun();

private:
    PasswordFixture f;
};

void UnreachableKeychainTest::fallsBackToLegacyKeys()
{
    f.store->setValue(oldKey, QStringLiteral("legacy"));
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(Settings::getInstance().databasePassword(), QStringLiteral("legacy"));
    QVERIFY2(clock.elapsed() < 10000, "reading the password waited for the keychain unbounded");
}

// The client goes on within a few seconds, keeps the password for this run,
// writes it nowhere in clear, and leaves the older entries in place.
void UnreachableKeychainTest::keepsPasswordForTheRun()
{
    f.store->setValue(newKey, QStringLiteral("legacy"));
    f.store->setValue(oldKey, QStringLiteral("legacy"));
    const QString password = QStringLiteral("n3w-secret");

    QElapsedTimer clock;
    clock.start();
    Settings::getInstance().setDatabasePassword(password);
    QVERIFY2(clock.elapsed() < 10000, "storing the password waited for the keychain unbounded");

    QCOMPARE(Settings::getInstance().databasePassword(), password);
    QCOMPARE(f.store->value(newKey).toString(), QStringLiteral("legacy"));
    QCOMPARE(f.store->value(oldKey).toString(), QStringLiteral("legacy"));
    QVERIFY(!f.storeFile().contains("n3w-secret"));

    int warnings = 0;
    for (const QString &line : f.debug->lines()) {
        QVERIFY2(!line.contains(password), qPrintable(line));
        if (line.contains(QLatin1String("could not be stored securely")))
            ++warnings;
    }
    QCOMPARE(warnings, 1);
}

// TARNWICK_TEST_KEYCHAIN says what the session offers: "available", or
// "absent" / "frozen" for the two unreachable cases.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QByteArray mode = qgetenv("TARNWICK_TEST_KEYCHAIN");
    if (mode == "available") {
        KeyringPasswordTest test;
        return QTest::qExec(&test, argc, argv);
    }
    if (mode == "absent" || mode == "frozen") {
        UnreachableKeychainTest test;
        return QTest::qExec(&test, argc, argv);
    }
    qCritical("TARNWICK_TEST_KEYCHAIN must be available, absent or frozen");
    return 1;
}

#include "tst_credentialstore.moc"
