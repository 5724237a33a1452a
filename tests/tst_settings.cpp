/*
 * Checks how Settings reads, writes and converts its store, with one of three test classes in each
 * process. main() picks the class by TARNWICK_TEST_STORE, since Settings settles on a store at its
 * first use and one process can try only one. So the files have to be in place before the first
 * Settings::getInstance(). SettingsTest then looks at the same data from two sides, through
 * Settings and through a second QSettings object, and checks on one side what was written on the
 * other. The other two classes lay down a damaged or UTF-16 file and compare both the values read
 * and the bytes left on the disk.
 */
#include <QtTest>

#include <functional>
#include <memory>

#include "settings/inifileencoding.h"
#include "settings/settings.h"
#include "testsupport.h"

// Runs against the store that the environment picks: TARNWICK_TEST_STORE=ini puts
// an empty tarnwick-desktop.ini into the working directory before the first use,
// =native leaves it out so that the user's native store is used.
class SettingsTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this once before the test functions and skips them all if a check in it fails,
    // so no test runs against a store that was not set up.
    void initTestCase();
    // QtTest calls this before every test function and again before every data row, so no row sees
    // keys that an earlier one left.
    void init();

    // QtTest pairs the slots by name: the _data slot fills a table, and the slot without the
    // suffix then runs once for each row of it.
    void keyTable_data();
    void keyTable();
    void unitChoices_data();
    void unitChoices();
    void legacyKeys_data();
    void legacyKeys();
    void dataSourceType_data();
    void dataSourceType();
    void storeLocation();

private:
    // What the store holds outside this process's cache, as bytes to search for "name=value";
    // empty if its file cannot be opened.
    QByteArray storeFileContents();
    bool nativeStoreExists();

    // Set once in initTestCase(); decides which store the helpers open and which of the two must
    // stay absent in storeLocation().
    bool iniMode = false;
    // Both paths are worked out whichever mode runs, because storeLocation() also checks that the
    // store not chosen was left alone.
    QString iniPath;
    QString nativePath;
    // A second view of the same store: QSettings objects of one process share
    // their data, so this sees what Settings writes, before it reaches the disk.
    std::unique_ptr<QSettings> store;
};

using Getter = std::function<QVariant(Settings &)>;
using Setter = std::function<void(Settings &)>;
// Makes the function type known to Qt's meta-type system, so that it can be a column of a test
// table and be fetched again with its type.
Q_DECLARE_METATYPE(Getter)
Q_DECLARE_METATYPE(Setter)

// One of the unit choices: its key, and its getter and setter as numbers.
struct UnitSetting
{
    QString key;
    // Plain numbers in place of the enums let one table hold settings of four different enum
    // types; the lambdas in unitChoices_data() cast to and from the real type.
    std::function<int(Settings &)> get;
    std::function<void(Settings &, int)> set;
};
Q_DECLARE_METATYPE(UnitSetting)

void SettingsTest::initTestCase()
{
    initClientApplication();
    // Read again here although main() has looked at it: main() sends every value it does not know
    // to SettingsTest, and the check below stops those runs.
    const QByteArray mode = qgetenv("TARNWICK_TEST_STORE");
    QVERIFY2(mode == "ini" || mode == "native", "TARNWICK_TEST_STORE must be ini or native");
    iniMode = mode == "ini";

    // Made absolute, so that it can be compared with QSettings::fileName() in storeLocation().
    iniPath = QDir::current().absoluteFilePath(QStringLiteral("tarnwick-desktop.ini"));
    // A short-lived QSettings object is asked for its file name, so the test follows the
    // platform's own rule for the place: a file path, or a registry path on Windows.
    nativePath = QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("velmora"),
                           QStringLiteral("tarnwick"))
                     .fileName();
#ifdef Q_OS_WIN
    // The registry of the test's own Wine prefix or Windows user, emptied here.
    QVERIFY2(nativePath.startsWith(QLatin1String("\\HKEY_CURRENT_USER\\Software\\velmora")),
             qPrintable(nativePath));
    // Comes after the check of the path on purpose: QVERIFY2 returns from the function when it
    // fails, so a registry path outside the expected branch is not emptied.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("velmora"),
              QStringLiteral("tarnwick"))
        .clear();
#else
    QVERIFY2(nativePath.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")),
             "the native store must lie in the test's own configuration home");
    // Leaves no native file from an earlier run; in INI mode storeLocation() would otherwise find
    // it and blame this run.
    QFile::remove(nativePath);
#endif
    // The INI file must exist, or be gone, before the first use of Settings below, as its presence
    // decides which store is taken. A file left by an INI run would turn a native run into another
    // INI run.
    if (iniMode)
        useFreshIniStore();
    else
        QFile::remove(iniPath);

    // This first use fixes the store for the rest of the process. The second view is opened on the
    // same store straight after it.
    Settings::getInstance();
    store = iniMode ? std::make_unique<QSettings>(iniPath, QSettings::IniFormat)
                    : std::make_unique<QSettings>(QStringLiteral("velmora"),
                                                  QStringLiteral("tarnwick"));
}

void SettingsTest::init()
{
    // Clearing this view also empties what Settings sees, because both share their data. The
    // Settings object itself lives on through all tests and is not made anew.
    store->clear();
}

QByteArray SettingsTest::storeFileContents()
{
    // Writes pending changes out first; the file read below would otherwise still lack a value
    // that was set a moment ago.
    store->sync();
#ifdef Q_OS_WIN
    // The registry has no file: its keys and values as an INI file would show them.
    if (!iniMode) {
        // Only the last part of each key is kept, as in "DataSource/Database/station" with the
        // value LOC1, which gives "station=LOC1". An INI file ends the line for that key in the
        // same way, so one search text serves both stores.
        QByteArray contents;
        for (const QString &key : store->allKeys())
            contents += key.section(u'/', -1).toUtf8() + '=' + store->value(key).toString().toUtf8()
                        + '\n';
        return contents;
    }
#endif
    QFile file(store->fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool SettingsTest::nativeStoreExists()
{
#ifdef Q_OS_WIN
    // The registry offers no file to look for, so a store counts as present once it holds a key.
    // initTestCase() emptied it, which makes any key found here one written during this run.
    return !QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("velmora"),
                      QStringLiteral("tarnwick"))
                .allKeys()
                .isEmpty();
#else
    return QFile::exists(nativePath);
#endif
}

void SettingsTest::keyTable_data()
{
    // In every row the value set differs from the default. If they were equal, a setter that does
    // nothing would pass the read-back in keyTable().
    QTest::addColumn<QString>("key");
    QTest::addColumn<Getter>("get");
    QTest::addColumn<Setter>("set");
    QTest::addColumn<QVariant>("defaultValue");
    QTest::addColumn<QVariant>("setValue");

    // clang-format off
    QTest::newRow("minimise to tray") << "General/minimise_to_systray"
        << Getter([](Settings &s) { return QVariant(s.minimiseToSysTray()); })
        << Setter([](Settings &s) { s.setMinimiseToSysTray(false); })
        << QVariant(true) << QVariant(false);
    QTest::newRow("close to tray") << "General/close_to_systray"
        << Getter([](Settings &s) { return QVariant(s.closeToSysTray()); })
        << Setter([](Settings &s) { s.setCloseToSysTray(false); })
        << QVariant(true) << QVariant(false);
    QTest::newRow("temperature unit") << "Units/temperature"
        << Getter([](Settings &s) { return QVariant(int(s.temperatureUnit())); })
        << Setter([](Settings &s) { s.setTemperatureUnit(Settings::TemperatureUnit::Fahrenheit); })
        << QVariant(int(Settings::TemperatureUnit::Celsius))
        << QVariant(int(Settings::TemperatureUnit::Fahrenheit));
    QTest::newRow("wind speed unit") << "Units/wind_speed"
        << Getter([](Settings &s) { return QVariant(int(s.windSpeedUnit())); })
        << Setter([](Settings &s) { s.setWindSpeedUnit(Settings::WindSpeedUnit::Knots); })
        << QVariant(int(Settings::WindSpeedUnit::MetresPerSecond))
        << QVariant(int(Settings::WindSpeedUnit::Knots));
    QTest::newRow("pressure unit") << "Units/pressure"
        << Getter([](Settings &s) { return QVariant(int(s.pressureUnit())); })
        << Setter([](Settings &s) { s.setPressureUnit(Settings::PressureUnit::InchesOfMercury); })
        << QVariant(int(Settings::PressureUnit::Hectopascals))
        << QVariant(int(Settings::PressureUnit::InchesOfMercury));
    QTest::newRow("clock") << "Units/clock"
        << Getter([](Settings &s) { return QVariant(int(s.clockFormat())); })
        << Setter([](Settings &s) { s.setClockFormat(Settings::ClockFormat::TwentyFourHour); })
        << QVariant(int(Settings::ClockFormat::TwelveHour))
        << QVariant(int(Settings::ClockFormat::TwentyFourHour));
    // The expected values are bare numbers, not enum names, so the row pins what stands in the
    // store: 0 by default and 1 for the web interface. Renumbering the enum would make existing
    // stores mean something else, and this row would fail.
    QTest::newRow("data source type") << "DataSource/type"
        << Getter([](Settings &s) { return QVariant(int(s.dataSourceType())); })
        << Setter([](Settings &s) { s.setDataSourceType(Settings::DS_TYPE_WEB_INTERFACE); })
        << QVariant(0) << QVariant(1);
    QTest::newRow("url") << "DataSource/url"
        << Getter([](Settings &s) { return QVariant(s.url()); })
        << Setter([](Settings &s) { s.setUrl(QStringLiteral("http://station.example/data/foo/")); })
        << QVariant(QString()) << QVariant(QStringLiteral("http://station.example/data/foo/"));
    QTest::newRow("database name") << "DataSource/Database/name"
        << Getter([](Settings &s) { return QVariant(s.databaseName()); })
        << Setter([](Settings &s) { s.setDatabaseName(QStringLiteral("weather")); })
        << QVariant(QString()) << QVariant(QStringLiteral("weather"));
    QTest::newRow("host name") << "DataSource/Database/hostname"
        << Getter([](Settings &s) { return QVariant(s.databaseHostName()); })
        << Setter([](Settings &s) { s.setDatabaseHostname(QStringLiteral("db.example")); })
        << QVariant(QString()) << QVariant(QStringLiteral("db.example"));
    QTest::newRow("port") << "DataSource/Database/port"
        << Getter([](Settings &s) { return QVariant(s.databasePort()); })
        << Setter([](Settings &s) { s.setDatabasePort(5433); })
        << QVariant(5432) << QVariant(5433);
    QTest::newRow("user name") << "DataSource/Database/username"
        << Getter([](Settings &s) { return QVariant(s.databaseUsername()); })
        << Setter([](Settings &s) { s.setDatabaseUsername(QStringLiteral("observer")); })
        << QVariant(QString()) << QVariant(QStringLiteral("observer"));
    QTest::newRow("station") << "DataSource/Database/station"
        << Getter([](Settings &s) { return QVariant(s.stationName()); })
        << Setter([](Settings &s) { s.setStationName(QStringLiteral("ABCD1234")); })
        << QVariant(QString()) << QVariant(QStringLiteral("ABCD1234"));
    // This setter takes no value: the notice can only be marked as shown. The same holds for the
    // two rows after this one.
    QTest::newRow("minimise notice shown") << "SingleShot/minimise_to_systray_info"
        << Getter([](Settings &s) { return QVariant(s.singleShotMinimiseToSysTray()); })
        << Setter([](Settings &s) { s.setSingleShotMinimiseToSysTray(); })
        << QVariant(false) << QVariant(true);
    QTest::newRow("close notice shown") << "SingleShot/close_to_systray_info"
        << Getter([](Settings &s) { return QVariant(s.singleShotCloseToSysTray()); })
        << Setter([](Settings &s) { s.setSingleShotCloseToSysTray(); })
        << QVariant(false) << QVariant(true);
    // The setter is called twice, as a repeated call must leave the flag true and still add no
    // more than this one key.
    QTest::newRow("first run done") << "SingleShot/first_run"
        << Getter([](Settings &s) { return QVariant(s.singleShotFirstRun()); })
        << Setter([](Settings &s) { s.setSingleShotFirstRun(); s.setSingleShotFirstRun(); })
        << QVariant(false) << QVariant(true);
    // clang-format on
}

// Every key: its default in a fresh store, its exact name and value once set,
// and the value read back in the same run.
void SettingsTest::keyTable()
{
    QFETCH(QString, key);
    QFETCH(Getter, get);
    QFETCH(Setter, set);
    QFETCH(QVariant, defaultValue);
    QFETCH(QVariant, setValue);

    Settings &settings = Settings::getInstance();
    // Has to come before the setter, while the store is still empty from init(); only then is it
    // the default that is read.
    QCOMPARE(get(settings), defaultValue);
    set(settings);
    QCOMPARE(get(settings), setValue);
    // The list must be equal, not merely contain the key: a setter that also wrote a second key,
    // or a getter that stored its default, would fail here.
    QCOMPARE(store->allKeys(), QStringList{key});
    // The units are kept by name (unitChoices), readable in the file.
    if (!key.startsWith(QLatin1String("Units/")))
        QCOMPARE(store->value(key).toString(), setValue.toString());
}

void SettingsTest::unitChoices_data()
{
    QTest::addColumn<UnitSetting>("setting");
    // A QVariant and not a string, so that rows can also store real numbers. A text such as
    // "celsius" becomes a string variant, which is what the final comparison in unitChoices()
    // expects.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("expected");
    // Tells whether the stored value is a name the client itself would write. Rows with false
    // expect the default of their setting, and for them only reading is tested.
    QTest::addColumn<bool>("known");

    using T = Settings::TemperatureUnit;
    using W = Settings::WindSpeedUnit;
    using P = Settings::PressureUnit;
    using C = Settings::ClockFormat;
    const UnitSetting temperature{"Units/temperature",
                                  [](Settings &s) { return int(s.temperatureUnit()); },
                                  [](Settings &s, int choice) {
                                      s.setTemperatureUnit(T(choice));
                                  }};
    const UnitSetting wind{"Units/wind_speed", [](Settings &s) { return int(s.windSpeedUnit()); },
                           [](Settings &s, int choice) {
                               s.setWindSpeedUnit(W(choice));
                           }};
    const UnitSetting pressure{"Units/pressure", [](Settings &s) { return int(s.pressureUnit()); },
                               [](Settings &s, int choice) {
                                   s.setPressureUnit(P(choice));
                               }};
    const UnitSetting clock{"Units/clock", [](Settings &s) { return int(s.clockFormat()); },
                            [](Settings &s, int choice) {
                                s.setClockFormat(C(choice));
                            }};

    // clang-format off
    QTest::newRow("celsius") << temperature << QVariant("celsius") << int(T::Celsius) << true;
    QTest::newRow("fahrenheit") << temperature << QVariant("fahrenheit") << int(T::Fahrenheit) << true;
    QTest::newRow("kelvin") << temperature << QVariant("kelvin") << int(T::Celsius) << false;
    // A number is not a name, so it gives the default, Celsius, and is not taken as an index into
    // the enum. "clock as number" does the same with 24, although a valid name begins with those
    // digits.
    QTest::newRow("temperature as number") << temperature << QVariant(1) << int(T::Celsius) << false;
    QTest::newRow("m/s") << wind << QVariant("m/s") << int(W::MetresPerSecond) << true;
    QTest::newRow("km/h") << wind << QVariant("km/h") << int(W::KilometresPerHour) << true;
    QTest::newRow("mph") << wind << QVariant("mph") << int(W::MilesPerHour) << true;
    QTest::newRow("knots") << wind << QVariant("knots") << int(W::Knots) << true;
    QTest::newRow("beaufort") << wind << QVariant("beaufort") << int(W::MetresPerSecond) << false;
    QTest::newRow("hPa") << pressure << QVariant("hPa") << int(P::Hectopascals) << true;
    QTest::newRow("inHg") << pressure << QVariant("inHg") << int(P::InchesOfMercury) << true;
    QTest::newRow("mmHg") << pressure << QVariant("mmHg") << int(P::MillimetresOfMercury) << true;
    QTest::newRow("empty pressure") << pressure << QVariant("") << int(P::Hectopascals) << false;
    QTest::newRow("12-hour") << clock << QVariant("12-hour") << int(C::TwelveHour) << true;
    QTest::newRow("24-hour") << clock << QVariant("24-hour") << int(C::TwentyFourHour) << true;
    QTest::newRow("clock as number") << clock << QVariant(24) << int(C::TwelveHour) << false;
    // clang-format on
}

// Each stored name gives its choice, and the choice is stored by that name;
// anything else gives the default.
void SettingsTest::unitChoices()
{
    QFETCH(UnitSetting, setting);
    QFETCH(QVariant, stored);
    QFETCH(int, expected);
    QFETCH(bool, known);

    Settings &settings = Settings::getInstance();
    // Written past Settings, as if a user had edited the store; the getter has to pick it up in
    // the running process.
    store->setValue(setting.key, stored);
    QCOMPARE(setting.get(settings), expected);

    // Writing back would not restore an unknown value: "kelvin" reads as Celsius, and setting
    // Celsius stores "celsius", so the last comparison would fail for a correct client.
    if (!known)
        return;
    // Without this the value stored above would still be there, and a setter that wrote nothing
    // would pass.
    store->remove(setting.key);
    setting.set(settings, expected);
    QCOMPARE(store->value(setting.key), stored);
}

void SettingsTest::legacyKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("legacyKey");
    // In both value columns an invalid QVariant means that the key is absent, while a valid one
    // holding an empty string means that the key is there and empty.
    QTest::addColumn<QVariant>("newValue");
    QTest::addColumn<QVariant>("legacyValue");
    QTest::addColumn<Getter>("get");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<Setter>("set");

    const Getter port = [](Settings &s) {
        return QVariant(s.databasePort());
    };
    const Getter host = [](Settings &s) {
        return QVariant(s.databaseHostName());
    };
    const Getter name = [](Settings &s) {
        return QVariant(s.databaseName());
    };
    const Getter user = [](Settings &s) {
        return QVariant(s.databaseUsername());
    };
    // Deliberately the default port. In the row "only legacy port" the old key holds 5433; if the
    // setter left out a value equal to the default, 5433 would still be read afterwards.
    const Setter setPort = [](Settings &s) {
        s.setDatabasePort(5432);
    };
    const Setter setHost = [](Settings &s) {
        s.setDatabaseHostname(QStringLiteral("new.example"));
    };
    const Setter setName = [](Settings &s) {
        s.setDatabaseName(QStringLiteral("weather"));
    };
    const Setter setUser = [](Settings &s) {
        s.setDatabaseUsername(QStringLiteral("observer"));
    };
    const QString portKey = QStringLiteral("DataSource/Database/port");
    const QString hostKey = QStringLiteral("DataSource/Database/hostname");
    const QString nameKey = QStringLiteral("DataSource/Database/name");
    const QString userKey = QStringLiteral("DataSource/Database/username");

    // clang-format off
    QTest::newRow("only legacy port") << portKey << "Database/port"
        << QVariant() << QVariant(5433) << port << QVariant(5433) << setPort;
    QTest::newRow("neither port") << portKey << "Database/port"
        << QVariant() << QVariant() << port << QVariant(5432) << setPort;
    // The new key is present, so it wins even though "abc" is no number: the result is the failed
    // conversion's 0, neither the old 5433 nor the default 5432.
    QTest::newRow("port not a number") << portKey << "Database/port"
        << QVariant(QStringLiteral("abc")) << QVariant(5433) << port << QVariant(0) << setPort;
    QTest::newRow("both host names") << hostKey << "Database/hostname"
        << QVariant(QStringLiteral("new.example")) << QVariant(QStringLiteral("old.example"))
        << host << QVariant(QStringLiteral("new.example")) << setHost;
    // QVariant(QString()) is valid, so legacyKeys() does write the key. A host name emptied by the
    // user must stay empty and not bring back the old one.
    QTest::newRow("empty new host name wins") << hostKey << "Database/hostname"
        << QVariant(QString()) << QVariant(QStringLiteral("old.example"))
        << host << QVariant(QString()) << setHost;
    QTest::newRow("only legacy name") << nameKey << "Database/name"
        << QVariant() << QVariant(QStringLiteral("oldweather"))
        << name << QVariant(QStringLiteral("oldweather")) << setName;
    QTest::newRow("only legacy user") << userKey << "Database/username"
        << QVariant() << QVariant(QStringLiteral("olduser"))
        << user << QVariant(QStringLiteral("olduser")) << setUser;
    // clang-format on
}

// A database key falls back to its older name while the new key holds nothing;
// writing the new key removes the old one.
void SettingsTest::legacyKeys()
{
    QFETCH(QString, key);
    QFETCH(QString, legacyKey);
    QFETCH(QVariant, newValue);
    QFETCH(QVariant, legacyValue);
    QFETCH(Getter, get);
    QFETCH(QVariant, expected);
    QFETCH(Setter, set);

    // An invalid variant is not written at all; storing it would make the key present and so spoil
    // the rows that need it absent.
    if (newValue.isValid())
        store->setValue(key, newValue);
    if (legacyValue.isValid())
        store->setValue(legacyKey, legacyValue);

    Settings &settings = Settings::getInstance();
    // Compared as text, so that a number and its textual form count as equal, whichever of the two
    // the store hands back.
    QCOMPARE(get(settings).toString(), expected.toString());

    set(settings);
    // These three checks belong together: the new key is written, the old one is gone, and what is
    // stored is what the getter now returns. An old key left behind would come back if the new one
    // were ever removed.
    QVERIFY(store->contains(key));
    QVERIFY(!store->contains(legacyKey));
    QCOMPARE(store->value(key).toString(), get(settings).toString());
}

void SettingsTest::dataSourceType_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("expected");

    QTest::newRow("absent") << QVariant() << int(Settings::DS_TYPE_DATABASE);
    QTest::newRow("0") << QVariant(0) << int(Settings::DS_TYPE_DATABASE);
    QTest::newRow("1") << QVariant(1) << int(Settings::DS_TYPE_WEB_INTERFACE);
    // An INI file holds text, so a number read from it arrives as a string; it must count the same
    // as the number 1.
    QTest::newRow("1 as text") << QVariant(QStringLiteral("1"))
                               << int(Settings::DS_TYPE_WEB_INTERFACE);
    // Numbers outside the known types, on either side of 0 and 1, have to give the database and
    // not be cast into an enum value that does not exist.
    QTest::newRow("2") << QVariant(2) << int(Settings::DS_TYPE_DATABASE);
    QTest::newRow("-1") << QVariant(-1) << int(Settings::DS_TYPE_DATABASE);
    QTest::newRow("a word") << QVariant(QStringLiteral("web")) << int(Settings::DS_TYPE_DATABASE);
}

void SettingsTest::dataSourceType()
{
    QFETCH(QVariant, stored);
    QFETCH(int, expected);

    if (stored.isValid())
        store->setValue(QStringLiteral("DataSource/type"), stored);
    // The rows without a usable number end up at the database too: "web" has no numeric value,
    // just as an absent key has none.
    QCOMPARE(int(Settings::getInstance().dataSourceType()), expected);
}

// Values go to the store chosen at the first use, and only there; the client
// never creates the INI file itself.
void SettingsTest::storeLocation()
{
    Settings::getInstance().setStationName(QStringLiteral("LOC1"));
    QCOMPARE(store->fileName(), iniMode ? iniPath : nativePath);
    // In the INI file the line reads "Database\station=LOC1" under [DataSource], so the search is
    // for its end only, which also fits the registry text built by storeFileContents().
    QVERIFY(storeFileContents().contains("station=LOC1"));
    // Looks at the store that was not chosen: the native one in INI mode, the INI file in native
    // mode. Either must still be absent, as initTestCase() left it.
    QCOMPARE(iniMode ? nativeStoreExists() : QFile::exists(iniPath), false);
}

// A store file that cannot be used, there from the start
// (TARNWICK_TEST_STORE=garbage: binary garbage with values of the wrong kind;
// =unreadable: a folder in its place): defaults, or what the conversions make of
// the values, no crash, and the file stays as it was as long as nothing is set.
class BrokenStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void readsAsDefaultsWithoutClobbering();
};

void BrokenStoreTest::readsAsDefaultsWithoutClobbering()
{
    initClientApplication();
    const bool unreadable = qgetenv("TARNWICK_TEST_STORE") == "unreadable";
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("tarnwick-desktop.ini"));
    // A fixed seed gives the same garbage in every run, so a failure can be repeated.
    QRandomGenerator random(11);
    QByteArray garbage(8192, '\0');
    for (char &byte : garbage)
        byte = char(random.bounded(256));
    // The leading line break ends whatever line the random bytes were in, so that [DataSource]
    // starts a line of its own and is seen as a section. @Invalid() is how QSettings writes an
    // invalid QVariant, which here must lead to the default unit.
    garbage += "\n[DataSource]\nDatabase\\port=fifty\ntype=web\n[Units]\ntemperature=@Invalid()\n";
    if (unreadable) {
        // The two modes may run one after the other in the same folder. Here a file from a garbage
        // run makes way for a folder of that name; the other branch removes such a folder before
        // writing the file.
        QFile::remove(path);
        QVERIFY(QDir::current().mkpath(QStringLiteral("tarnwick-desktop.ini")));
    } else {
        QDir(path).removeRecursively();
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(garbage);
    }

    // The first use of Settings in this process, so it meets the broken store and not an earlier,
    // usable one.
    Settings &settings = Settings::getInstance();
    QCOMPARE(settings.dataSourceType(), Settings::DS_TYPE_DATABASE);
    // With a folder in place of the file there is no value at all and the default 5432 holds. In
    // the garbage file the port is present but does not convert, which gives 0.
    QCOMPARE(settings.databasePort(), unreadable ? 5432 : 0); // "fifty" is no number
    QCOMPARE(settings.singleShotFirstRun(), false);
    QCOMPARE(settings.minimiseToSysTray(), true);
    QCOMPARE(settings.url(), QString());
    QCOMPARE(settings.stationName(), QString());
    QCOMPARE(settings.temperatureUnit(), Settings::TemperatureUnit::Celsius);
    QCOMPARE(settings.clockFormat(), Settings::ClockFormat::TwelveHour);

    // Flushes any change still waiting for this path, as QSettings objects for one file share
    // their data. Without it a write due later could go unnoticed by the comparison below.
    QSettings(path, QSettings::IniFormat).sync();
    if (unreadable) {
        QVERIFY(QFileInfo(path).isDir());
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Byte for byte, so even a rewrite that kept all the readable keys would be noticed.
        QCOMPARE(file.readAll(), garbage);
    }
}

// TARNWICK_TEST_STORE=encodings: settings files as editors save them. UTF-16
// becomes UTF-8 with every line kept; UTF-8, with or without its mark, stays
// as it is; and the client reads what the user wrote.
class EncodedStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void convertedOnce_data();
    void convertedOnce();
    void clientReadsUtf16();

private:
    // The text as an editor would save it in the named encoding. Both UTF-16 forms start with a
    // byte order mark; a name that is none of the first three falls through to big-endian.
    static QByteArray encoded(const QString &text, const QByteArray &encoding)
    {
        if (encoding == "UTF-8")
            return text.toUtf8();
        if (encoding == "UTF-8 with its mark")
            return QByteArrayLiteral("\xef\xbb\xbf") + text.toUtf8();
        QStringEncoder encode(encoding == "UTF-16LE" ? QStringEncoder::Utf16LE
                                                     : QStringEncoder::Utf16BE,
                              QStringEncoder::Flag::WriteBom);
        return encode(text);
    }
    static const QString &userFile()
    {
        static const QString text = QStringLiteral(
            "; my station, by hand\r\n[DataSource]\r\ntype=1\r\n"
            "url=https://wetter.example/z\u00fcrich/live.json\r\n");
        return text;
    }
};

void EncodedStoreTest::convertedOnce_data()
{
    QTest::addColumn<QByteArray>("encoding");
    // Whether the file's bytes are to change. UTF-8 files must come through untouched, including
    // the mark if they have one.
    QTest::addColumn<bool>("rewritten");
    QTest::newRow("UTF-16, little-endian") << QByteArray("UTF-16LE") << true;
    QTest::newRow("UTF-16, big-endian") << QByteArray("UTF-16BE") << true;
    QTest::newRow("UTF-8 with its mark") << QByteArray("UTF-8 with its mark") << false;
    QTest::newRow("UTF-8") << QByteArray("UTF-8") << false;
}

void EncodedStoreTest::convertedOnce()
{
    QFETCH(QByteArray, encoding);
    QFETCH(bool, rewritten);
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("encoded.ini"));
    const QByteArray original = encoded(userFile(), encoding);
    {
        // The inner block closes the file, and so writes out its buffer, before the conversion
        // opens it by path. All rows reuse this name, hence the truncation.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(original);
    }
    QString problem;
    // Must report success for the UTF-8 rows as well: having nothing to convert is no failure.
    QVERIFY(convertUtf16IniToUtf8(path, &problem));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A converted file equals the plain UTF-8 text, with no mark in front; otherwise the original
    // bytes are expected.
    QCOMPARE(file.readAll(), rewritten ? userFile().toUtf8() : original);

    QSettings read(path, QSettings::IniFormat);
    QCOMPARE(read.value(QStringLiteral("DataSource/type")).toInt(), 1);
    QCOMPARE(read.value(QStringLiteral("DataSource/url")).toString(),
             QStringLiteral("https://wetter.example/z\u00fcrich/live.json"));
}

void EncodedStoreTest::clientReadsUtf16()
{
    initClientApplication();
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("tarnwick-desktop.ini"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Written before Settings::getInstance() below, which is the first call of it in this
        // class: convertedOnce() works on another file and leaves Settings alone.
        file.write(encoded(userFile(), "UTF-16LE"));
    }
    Settings &settings = Settings::getInstance();
    QCOMPARE(settings.dataSourceType(), Settings::DS_TYPE_WEB_INTERFACE);
    QCOMPARE(settings.url(), QStringLiteral("https://wetter.example/z\u00fcrich/live.json"));
    // Changes a value so that there is something to save and the file is really written again.
    settings.setMinimiseToSysTray(false);
    // save() returns a message; an empty one stands for success.
    QCOMPARE(settings.save(), QString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString saved = QString::fromUtf8(file.readAll());
    // The address must stand in the saved file as the user typed it, with the letter itself and
    // with no escape or quotation mark after the equals sign.
    QVERIFY2(saved.contains(QStringLiteral("url=https://wetter.example/z\u00fcrich/live.json")),
             qPrintable(saved));
}

// TARNWICK_TEST_STORE: "ini" or "native" for the store tests, "garbage" or
// "unreadable" for a store file that cannot be used, "encodings" for files as
// editors save them.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QByteArray mode = qgetenv("TARNWICK_TEST_STORE");
    // One class for each process: a second one would get the Settings object already tied to the
    // first one's store.
    if (mode == "garbage" || mode == "unreadable") {
        BrokenStoreTest test;
        return QTest::qExec(&test, argc, argv);
    }
    if (mode == "encodings") {
        EncodedStoreTest test;
        return QTest::qExec(&test, argc, argv);
    }
    // Also reached with an unset or misspelt mode, which initTestCase() then reports as a failure,
    // so that a wrong set-up does not pass unnoticed.
    SettingsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings.moc"
