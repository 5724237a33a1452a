#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimeEdit>

#include <memory>

#include "app/mainwindow.h"
#include "datasource/jsondatasource.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/settingsdialog.h"
#include "mainwindowtester.h"
#include "modaldialogcatcher.h"
#include "outputcapture.h"
#include "settings/autostart.h"
#include "settings/settings.h"
#include "testdatasource.h"
#include "testhttpserver.h"
#include "testsupport.h"

namespace {
const char *databaseFields[] = {"databaseLineEdit", "hostnameLineEdit", "portSpinBox",
                                "usernameLineEdit", "passwordLineEdit"};
const char *labels[] = {"databaseLabel", "hostnameLabel",    "portLabel", "usernameLabel",
                        "passwordLabel", "stationNameLabel", "UrlLabel"};

template<typename T = QWidget> T *child(QWidget &parent, const char *name)
{
    auto *widget = parent.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

QString text(QWidget &parent, const char *name)
{
    return child<QLineEdit>(parent, name)->text();
}

void clickOk(QDialog *dialog)
{
    child<QDialogButtonBox>(*dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
}

// Everything the settings file holds, to see that nothing changed.
QMap<QString, QString> snapshot(QSettings &store)
{
    QMap<QString, QString> values;
    for (const QString &key : store.allKeys())
        values.insert(key, store.value(key).toString());
    return values;
}
} // namespace

class DialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void freshStore();
    void form_data();
    void form();
    void tabOrder();
    void webInterfaceStored();
    void radioButtonsFlipFields();
    void cancelLeavesStoreUntouched();
    void okWritesEverythingAndDropsLegacyKeys();
    void ninthStationCharacterRefused();
    void webInterfaceStillSavesDatabaseFields();
    void languageChangeKeepsContents();
    void startAtLogin();

    void firstRunAsksBeforeTheWindow_data();
    void firstRunAsksBeforeTheWindow();
    void acceptedDialogRebuildsSource();
    void unitsChosenInTheDialog();
    void alertThresholdsInEachUnit_data();
    void alertThresholdsInEachUnit();
    void alertsStored();
    void stationsPage();
    void stationDialogRefuses_data();
    void stationDialogRefuses();

    void about();
    void aboutFromToolbar();

private:
    // A first station that OK can take: a database with its station code.
    void storeStationCode();

    std::unique_ptr<QSettings> store;
};

void DialogsTest::initTestCase()
{
    initClientApplication();
    QVERIFY2(qgetenv("TARNWICK_TEST_SESSION") == "1",
             "needs the private keyring session of scripts/test.sh");
    store = std::make_unique<QSettings>(useFreshIniStore(), QSettings::IniFormat);
}

void DialogsTest::init()
{
    store->clear();
    Settings::getInstance().setDatabasePassword(QString());
}

void DialogsTest::storeStationCode()
{
    store->setValue(QStringLiteral("DataSource/Database/station"), QStringLiteral("ab12"));
}

void DialogsTest::freshStore()
{
    SettingsDialog dialog;
    QCOMPARE(child<QTabWidget>(dialog, "tabWidget")->currentWidget()->objectName(),
             QStringLiteral("tab"));
    QVERIFY(child<QCheckBox>(dialog, "chkMinimiseToSystemTray")->isChecked());
    QVERIFY(child<QCheckBox>(dialog, "chkCloseToSystemTray")->isChecked());
    QVERIFY(!child<QCheckBox>(dialog, "chkStartAtLogin")->isChecked());
    QVERIFY(child<QRadioButton>(dialog, "rbDatabase")->isChecked());
    QVERIFY(!child<QRadioButton>(dialog, "rbWebInterface")->isChecked());
    for (const char *field : databaseFields)
        QVERIFY2(child(dialog, field)->isEnabled(), field);
    QVERIFY(!child(dialog, "UrlLineEdit")->isEnabled());
    QCOMPARE(text(dialog, "UrlLineEdit"), QString());
    QCOMPARE(child<QSpinBox>(dialog, "portSpinBox")->value(), 5432);
    for (const char *field : {"databaseLineEdit", "hostnameLineEdit", "usernameLineEdit",
                              "passwordLineEdit", "stationNameLineEdit"})
        QCOMPARE(text(dialog, field), QString());
    QVERIFY(child(dialog, "stationNameLineEdit")->isEnabled());
}

void DialogsTest::form_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("placeholder");

    // clang-format off
    QTest::newRow("minimise") << "chkMinimiseToSystemTray" << "Minimise to system tray" << "Minimise to the system tray instead of the task bar." << "";
    QTest::newRow("close") << "chkCloseToSystemTray" << "Minimise to system tray on close" << "When the window is closed it will minimise to the system tray instead." << "";
    QTest::newRow("database") << "rbDatabase" << "Database" << "Retrieve data directly from the database." << "";
    QTest::newRow("web") << "rbWebInterface" << "Web Interface" << "" << "";
    QTest::newRow("database name") << "databaseLineEdit" << "" << "Name of the database containing weather data" << "";
    QTest::newRow("host") << "hostnameLineEdit" << "" << "IP Address or DNS name of the database server." << "localhost";
    QTest::newRow("port") << "portSpinBox" << "" << "Port the database server is listening on. This is normally 5432." << "";
    QTest::newRow("user") << "usernameLineEdit" << "" << "User to log in to the database server as" << "";
    QTest::newRow("password") << "passwordLineEdit" << "" << "Password for the database user account" << "";
    QTest::newRow("station") << "stationNameLineEdit" << "" << "" << "station code";
    QTest::newRow("url") << "UrlLineEdit" << "" << "<html>" << "http://weather.example.com/data/station_name/";
    QTest::newRow("database label") << "databaseLabel" << "Database" << "" << "";
    QTest::newRow("host label") << "hostnameLabel" << "Hostname" << "" << "";
    QTest::newRow("port label") << "portLabel" << "Port" << "" << "";
    QTest::newRow("user label") << "usernameLabel" << "Username" << "" << "";
    QTest::newRow("password label") << "passwordLabel" << "Password" << "" << "";
    QTest::newRow("station label") << "stationNameLabel" << "Station" << "" << "";
    QTest::newRow("url label") << "UrlLabel" << "URL" << "" << "";
    // clang-format on
}

void DialogsTest::form()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(QString, placeholder);

    SettingsDialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("SettingsDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("tarnwick Settings"));
    QCOMPARE(dialog.size(), QSize(380, 316));
    auto *tabs = child<QTabWidget>(dialog, "tabWidget");
    QCOMPARE(tabs->tabText(0), QStringLiteral("General"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Data source"));
    QCOMPARE(tabs->tabText(2), QStringLiteral("Alerts"));

    QWidget *widget = child(dialog, qPrintable(name));
    const QVariant shown = widget->property("text");
    if (!text.isEmpty())
        QCOMPARE(shown.toString(), text);
    if (toolTip.startsWith(QLatin1String("<html>")))
        QVERIFY(widget->toolTip().startsWith(toolTip));
    else
        QCOMPARE(widget->toolTip(), toolTip);
    if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QSpinBox *>(widget))
        QCOMPARE(widget->whatsThis().isEmpty(), toolTip.isEmpty());
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        QCOMPARE(edit->placeholderText(), placeholder);

    auto *password = child<QLineEdit>(dialog, "passwordLineEdit");
    QCOMPARE(password->echoMode(), QLineEdit::PasswordEchoOnEdit);
    QCOMPARE(child<QLineEdit>(dialog, "stationNameLineEdit")->maxLength(), 8);
    QCOMPARE(child<QSpinBox>(dialog, "portSpinBox")->minimum(), 0);
    QCOMPARE(child<QSpinBox>(dialog, "portSpinBox")->maximum(), 65535);
}

// The order of the form: on each page, and the button box after the data
// source page. (Qt keeps a tab page's widgets together with their page.)
void DialogsTest::tabOrder()
{
    const QStringList dataPage{
        "rbDatabase",       "databaseLineEdit", "hostnameLineEdit",    "portSpinBox",
        "usernameLineEdit", "passwordLineEdit", "stationNameLineEdit", "rbWebInterface",
        "UrlLineEdit",      "buttonBox"};
    const QStringList generalPage{
        "chkMinimiseToSystemTray", "chkCloseToSystemTray",  "chkStartAtLogin",
        "trayIconShowsComboBox",   "dayStartsComboBox",     "clockComboBox",
        "temperatureUnitComboBox", "windSpeedUnitComboBox", "pressureUnitComboBox"};
    const QStringList alertsPage{"chkFrostAlert",     "frostSpinBox",    "chkHeatAlert",
                                 "heatSpinBox",       "chkGustAlert",    "gustSpinBox",
                                 "chkPressureAlert",  "pressureSpinBox", "chkQuietHours",
                                 "quietFromTimeEdit", "quietToTimeEdit"};
    SettingsDialog dialog;
    QStringList dataChain, generalChain, alertsChain;
    QWidget *start = child(dialog, "tabWidget");
    QWidget *widget = start->nextInFocusChain();
    for (; widget != start; widget = widget->nextInFocusChain()) {
        if (dataPage.contains(widget->objectName()))
            dataChain << widget->objectName();
        if (generalPage.contains(widget->objectName()))
            generalChain << widget->objectName();
        if (alertsPage.contains(widget->objectName()))
            alertsChain << widget->objectName();
    }
    QCOMPARE(dataChain, dataPage);
    QCOMPARE(generalChain, generalPage);
    QCOMPARE(alertsChain, alertsPage);
}

void DialogsTest::webInterfaceStored()
{
    store->setValue(QStringLiteral("DataSource/type"), 1);
    store->setValue(QStringLiteral("DataSource/url"), QStringLiteral("http://a.example/data/x/"));
    SettingsDialog dialog;
    QVERIFY(child<QRadioButton>(dialog, "rbWebInterface")->isChecked());
    QVERIFY(!child<QRadioButton>(dialog, "rbDatabase")->isChecked());
    for (const char *field : databaseFields)
        QVERIFY2(!child(dialog, field)->isEnabled(), field);
    QVERIFY(child(dialog, "UrlLineEdit")->isEnabled());
    QCOMPARE(text(dialog, "UrlLineEdit"), QStringLiteral("http://a.example/data/x/"));
    QVERIFY(child(dialog, "stationNameLineEdit")->isEnabled());
}

void DialogsTest::radioButtonsFlipFields()
{
    SettingsDialog dialog;
    for (bool web : {true, false, true}) {
        QTest::mouseClick(child(dialog, web ? "rbWebInterface" : "rbDatabase"), Qt::LeftButton);
        for (const char *field : databaseFields)
            QCOMPARE(child(dialog, field)->isEnabled(), !web);
        QCOMPARE(child(dialog, "UrlLineEdit")->isEnabled(), web);
        QVERIFY(child(dialog, "stationNameLineEdit")->isEnabled());
        for (const char *label : labels)
            QVERIFY(child(dialog, label)->isEnabled());
    }
    QVERIFY(snapshot(*store).isEmpty());
}

void DialogsTest::cancelLeavesStoreUntouched()
{
    store->setValue(QStringLiteral("Database/name"), QStringLiteral("oldweather"));
    store->setValue(QStringLiteral("Database/port"), 5433);
    store->setValue(QStringLiteral("Database/password"), QStringLiteral("oldpw"));
    store->setValue(QStringLiteral("DataSource/url"), QStringLiteral("http://a.example/"));
    const auto before = snapshot(*store);

    SettingsDialog dialog;
    QCOMPARE(text(dialog, "databaseLineEdit"), QStringLiteral("oldweather"));
    QCOMPARE(text(dialog, "passwordLineEdit"), QStringLiteral("oldpw"));
    child<QLineEdit>(dialog, "databaseLineEdit")->setText(QStringLiteral("changed"));
    child<QCheckBox>(dialog, "chkCloseToSystemTray")->setChecked(false);
    child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Cancel)->click();

    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(snapshot(*store), before);
}

void DialogsTest::okWritesEverythingAndDropsLegacyKeys()
{
    store->setValue(QStringLiteral("Database/name"), QStringLiteral("oldweather"));
    store->setValue(QStringLiteral("Database/hostname"), QStringLiteral("old.example"));
    store->setValue(QStringLiteral("Database/port"), 5433);
    store->setValue(QStringLiteral("Database/username"), QStringLiteral("olduser"));
    store->setValue(QStringLiteral("Database/password"), QStringLiteral("oldpw"));
    store->setValue(QStringLiteral("DataSource/Database/password"), QStringLiteral("oldpw"));
    store->setValue(QStringLiteral("DataSource/Database/station"), QStringLiteral("ab12"));

    SettingsDialog dialog;
    clickOk(&dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    QMap<QString, QString> expected{
        {"General/minimise_to_systray", "true"},
        {"General/close_to_systray", "true"},
        {"Units/temperature", "celsius"},
        {"Units/wind_speed", "m/s"},
        {"Units/pressure", "hPa"},
        {"Units/clock", "12-hour"},
        {"Tray/icon_shows", "picture"},
        {"History/day_starts", "0"},
        {"Forecast/southern_hemisphere", "false"},
        {"Alerts/forecast_rain_enabled", "false"},
        {"Alerts/frost_enabled", "false"},
        {"Alerts/frost_below", "0"},
        {"Alerts/heat_enabled", "false"},
        {"Alerts/heat_above", "32"},
        {"Alerts/gust_enabled", "false"},
        {"Alerts/gust_above", "17"},
        {"Alerts/pressure_enabled", "false"},
        {"Alerts/pressure_fall", "3.6"},
        {"DataSource/type", "0"},
        {"DataSource/url", ""},
        {"DataSource/altitude", ""},
        {"DataSource/Database/name", "oldweather"},
        {"DataSource/Database/hostname", "old.example"},
        {"DataSource/Database/port", "5433"},
        {"DataSource/Database/username", "olduser"},
        {"DataSource/Database/station", "ab12"},
    };
    QCOMPARE(snapshot(*store), expected);
    QCOMPARE(Settings::getInstance().databasePassword(), QStringLiteral("oldpw"));
}

void DialogsTest::ninthStationCharacterRefused()
{
    SettingsDialog dialog;
    auto *station = child<QLineEdit>(dialog, "stationNameLineEdit");
    QTest::keyClicks(station, QStringLiteral("ABCDEFGHI"));
    QCOMPARE(station->text(), QStringLiteral("ABCDEFGH"));
}

void DialogsTest::webInterfaceStillSavesDatabaseFields()
{
    DebugCapture debug;
    SettingsDialog dialog;
    child<QLineEdit>(dialog, "databaseLineEdit")->setText(QStringLiteral("weather"));
    child<QLineEdit>(dialog, "hostnameLineEdit")->setText(QStringLiteral(" db.example "));
    child<QSpinBox>(dialog, "portSpinBox")->setValue(6543);
    child<QLineEdit>(dialog, "usernameLineEdit")->setText(QStringLiteral("observer"));
    child<QLineEdit>(dialog, "passwordLineEdit")->setText(QStringLiteral("s3cret-pw"));
    child<QLineEdit>(dialog, "stationNameLineEdit")->setText(QStringLiteral("ST01"));
    QTest::mouseClick(child(dialog, "rbWebInterface"), Qt::LeftButton);
    child<QLineEdit>(dialog, "UrlLineEdit")->setText(QStringLiteral("http://a.example/data/st01"));
    clickOk(&dialog);

    const Settings &settings = Settings::getInstance();
    QCOMPARE(settings.dataSourceType(), Settings::DS_TYPE_WEB_INTERFACE);
    QCOMPARE(settings.url(), QStringLiteral("http://a.example/data/st01"));
    QCOMPARE(settings.databaseName(), QStringLiteral("weather"));
    QCOMPARE(settings.databaseHostName(), QStringLiteral(" db.example ")); // as typed
    QCOMPARE(settings.databasePort(), 6543);
    QCOMPARE(settings.databaseUsername(), QStringLiteral("observer"));
    QCOMPARE(settings.databasePassword(), QStringLiteral("s3cret-pw"));
    QCOMPARE(settings.stationName(), QStringLiteral("ST01"));

    // Loaded again, it shows only masked.
    SettingsDialog reopened;
    auto *password = child<QLineEdit>(reopened, "passwordLineEdit");
    QCOMPARE(password->text(), QStringLiteral("s3cret-pw"));
    QVERIFY(!password->displayText().contains(QLatin1String("s3cret")));
    for (const QString &line : debug.lines())
        QVERIFY2(!line.contains(QLatin1String("s3cret")), qPrintable(line));
}

void DialogsTest::languageChangeKeepsContents()
{
    SettingsDialog dialog;
    child<QLineEdit>(dialog, "databaseLineEdit")->setText(QStringLiteral("weather"));
    child<QLabel>(dialog, "portLabel")->setText(QStringLiteral("changed"));
    dialog.setWindowTitle(QStringLiteral("changed"));

    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&dialog, &change);

    QCOMPARE(child<QLabel>(dialog, "portLabel")->text(), QStringLiteral("Port"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("tarnwick Settings"));
    QCOMPARE(text(dialog, "databaseLineEdit"), QStringLiteral("weather"));
}

void DialogsTest::firstRunAsksBeforeTheWindow_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QStringList>("firstStart");
    QTest::addColumn<QStringList>("nextStart");

    // Cancelled, the settings keep the database without a station: the
    // window says so, and no box comes up, then or at the next start.
    QTest::newRow("cancelled") << false << QStringList{"SettingsDialog tarnwick Settings"}
                               << QStringList();
    QTest::newRow("accepted") << true << QStringList{"SettingsDialog tarnwick Settings"}
                              << QStringList();
}

// The first start opens the settings before the window; the flag is set
// whatever the answer, and the next start does not open them by itself.
void DialogsTest::firstRunAsksBeforeTheWindow()
{
    QFETCH(bool, accept);
    QFETCH(QStringList, firstStart);
    QFETCH(QStringList, nextStart);

    bool answered = false;
    ModalDialogCatcher catcher([accept, &answered](QDialog *dialog) {
        if (!accept || answered)
            return dialog->reject();
        answered = true;
        QTest::mouseClick(child(*dialog, "rbWebInterface"), Qt::LeftButton);
        child<QLineEdit>(*dialog, "UrlLineEdit")->setText(QStringLiteral("http://127.0.0.1:9/"));
        clickOk(dialog);
    });
    const auto seen = [&catcher](int from) {
        QStringList dialogs;
        for (int i = from; i < catcher.dialogs.size(); ++i)
            dialogs << catcher.dialogs[i].className + QLatin1Char(' ') + catcher.dialogs[i].title;
        return dialogs;
    };

    {
        RunningClient running;
        MainWindow &window = running.window;
        QTRY_COMPARE(seen(0), firstStart);
        QVERIFY(!catcher.dialogs[0].mainWindowShown);
        QVERIFY(Settings::getInstance().singleShotFirstRun());
        MainWindowTester tester(window);
        QCOMPARE(qobject_cast<JsonDataSource *>(tester.dataSource()) != nullptr, accept);
        if (!accept)
            QVERIFY2(window.statusBar()->currentMessage().contains(QLatin1String("station code")),
                     qPrintable(window.statusBar()->currentMessage()));
    }
    const int before = catcher.dialogs.size();
    Client again;
    QCoreApplication::processEvents();
    QCOMPARE(seen(before), nextStart);
}

void DialogsTest::acceptedDialogRebuildsSource()
{
    store->setValue(QStringLiteral("SingleShot/first_run"), true);
    store->setValue(QStringLiteral("DataSource/type"), 1);
    store->setValue(QStringLiteral("DataSource/url"), QStringLiteral("http://127.0.0.1:9/"));
    RunningClient running;
    MainWindow &window = running.window;
    MainWindowTester tester(window);
    QPointer<AbstractDataSource> before = tester.dataSource();
    QVERIFY(before);

    {
        ModalDialogCatcher accepter(clickOk);
        window.findChild<QAction *>(QStringLiteral("actionSettings"))->trigger();
        QTRY_COMPARE(accepter.count("SettingsDialog"), 1);
    }
    QVERIFY(!before);
    QVERIFY(qobject_cast<JsonDataSource *>(tester.dataSource()));

    // A cancelled dialog keeps the source.
    ModalDialogCatcher canceller;
    before = tester.dataSource();
    window.findChild<QAction *>(QStringLiteral("actionSettings"))->trigger();
    QTRY_COMPARE(canceller.count("SettingsDialog"), 1);
    QCOMPARE(tester.dataSource(), before.data());
}

// The General page's lists: the stored choices shown, the new ones stored by
// name on OK, and the window's readings shown in them at once, before the
// next record arrives.
void DialogsTest::unitsChosenInTheDialog()
{
    const char *lists[]
        = {"temperatureUnitComboBox", "windSpeedUnitComboBox", "pressureUnitComboBox",
           "clockComboBox",           "trayIconShowsComboBox", "dayStartsComboBox"};
    {
        SettingsDialog dialog;
        QStringList texts;
        for (const char *list : lists) {
            auto *box = child<QComboBox>(dialog, list);
            QCOMPARE(box->currentIndex(), 0);
            for (int i = 0; i < box->count(); ++i)
                texts << box->itemText(i);
        }
        QCOMPARE(texts, QStringList({"°C", "°F", "m/s", "km/h", "mph", "knots", "hPa", "inHg",
                                     "mmHg", "12-hour (3:07 PM)", "24-hour (15:07)", "Picture",
                                     "Temperature", "Apparent temperature", "Midnight", "9:00"}));
    }

    store->setValue(QStringLiteral("SingleShot/first_run"), true);
    store->setValue(QStringLiteral("DataSource/type"), 1);
    store->setValue(QStringLiteral("DataSource/url"), QStringLiteral("http://127.0.0.1:9/"));
    RunningClient running;
    MainWindow &window = running.window;
    MainWindowTester tester(window);
    auto *source = new TestDataSource;
    tester.adopt(source);
    TestDataSource::Readings r;
    r.temperature = 12.34f;
    r.relativeHumidity = 80;
    r.absolutePressure = 1013.25f;
    r.averageWindSpeed = 10;
    r.timestamp = QDateTime(QDate(2026, 12, 15), QTime(15, 7));
    source->publish(r);

    const auto choose = [&lists](QDialog *dialog) {
        const int choices[] = {1, 3, 1, 1, 2, 1};
        for (int i = 0; i < 6; ++i)
            child<QComboBox>(*dialog, lists[i])->setCurrentIndex(choices[i]);
        clickOk(dialog);
    };
    {
        ModalDialogCatcher chooser(choose);
        window.findChild<QAction *>(QStringLiteral("actionSettings"))->trigger();
        QTRY_COMPARE(chooser.count("SettingsDialog"), 1);
    }
    QCOMPARE(store->value(QStringLiteral("Units/temperature")).toString(), "fahrenheit");
    QCOMPARE(store->value(QStringLiteral("Units/wind_speed")).toString(), "knots");
    QCOMPARE(store->value(QStringLiteral("Units/pressure")).toString(), "inHg");
    QCOMPARE(store->value(QStringLiteral("Units/clock")).toString(), "24-hour");
    QCOMPARE(store->value(QStringLiteral("Tray/icon_shows")).toString(), "apparent_temperature");
    QCOMPARE(store->value(QStringLiteral("History/day_starts")).toInt(), 9);

    const auto label = [&window](const char *name) {
        return window.findChild<QLabel *>(QLatin1String(name))->text();
    };
    QCOMPARE(label("lblTemperature"), QStringLiteral("54.2°F"));
    QCOMPARE(label("lblAbsolutePressure"), QStringLiteral("29.92\u00a0inHg"));
    QCOMPARE(label("lblAverageWindSpeed"), QStringLiteral("19.4\u00a0kn"));
    QCOMPARE(label("lblTimestamp"), QStringLiteral("15:07"));
    QCOMPARE(tester.toolTip().section(u'\n', 0, 1),
             QStringLiteral("Temperature: 54.2°F\nHumidity: 80%"));

    SettingsDialog again;
    QCOMPARE(child<QComboBox>(again, "temperatureUnitComboBox")->currentIndex(), 1);
    QCOMPARE(child<QComboBox>(again, "windSpeedUnitComboBox")->currentIndex(), 3);
    QCOMPARE(child<QComboBox>(again, "pressureUnitComboBox")->currentIndex(), 1);
    QCOMPARE(child<QComboBox>(again, "clockComboBox")->currentIndex(), 1);
    QCOMPARE(child<QComboBox>(again, "trayIconShowsComboBox")->currentIndex(), 2);
    QCOMPARE(child<QComboBox>(again, "dayStartsComboBox")->currentIndex(), 1);
}

// The box writes and removes an XDG autostart entry, and shows whether the
// entry exists (also when it was removed by hand), not a stored flag.
void DialogsTest::alertThresholdsInEachUnit_data()
{
    QTest::addColumn<QString>("unitKey");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("alert"); // frost, heat, gust, pressure
    QTest::addColumn<QString>("shown"); // the suggested threshold, in the unit
    QTest::addColumn<double>("entered");
    QTest::addColumn<double>("stored"); // in °C, m/s, hPa

    // clang-format off
    QTest::newRow("frost in °F") << "temperature" << "fahrenheit" << "frost" << "32.0°F" << 23.0 << -5.0;
    QTest::newRow("heat in °C") << "temperature" << "celsius" << "heat" << "32.0°C" << 35.0 << 35.0;
    // Kept as the tenth of the station's unit from which a value shown equal
    // to the one entered crosses it: 22.4 m/s shows as 50.1 mph, 22.3 as 49.9.
    QTest::newRow("gust in mph") << "wind_speed" << "mph" << "gust" << "38.0\u00a0mph" << 50.0 << 22.4;
    QTest::newRow("gust in knots") << "wind_speed" << "knots" << "gust" << "33.0\u00a0kn" << 40.0 << 20.6;
    QTest::newRow("gust in km/h") << "wind_speed" << "km/h" << "gust" << "61.2\u00a0km/h" << 72.0 << 20.0;
    QTest::newRow("pressure in inHg") << "pressure" << "inHg" << "pressure" << "0.11\u00a0inHg in 3\u00a0h" << 0.15 << 5.0;
    QTest::newRow("pressure in mmHg") << "pressure" << "mmHg" << "pressure" << "2.7\u00a0mmHg in 3\u00a0h" << 3.0 << 4.0;
    // The field goes no lower than 0.01 inHg, a fall of 0.2 hPa, not 0.00.
    QTest::newRow("pressure in inHg, the least") << "pressure" << "inHg" << "pressure" << "0.11\u00a0inHg in 3\u00a0h" << 0.0 << 0.2;
    // clang-format on
}

// Each threshold shown and entered in the unit chosen, stored in the station's.
void DialogsTest::alertThresholdsInEachUnit()
{
    storeStationCode();
    QFETCH(QString, unitKey);
    QFETCH(QString, unit);
    QFETCH(QString, alert);
    QFETCH(QString, shown);
    QFETCH(double, entered);
    QFETCH(double, stored);
    store->setValue(QStringLiteral("Units/") + unitKey, unit);

    SettingsDialog dialog;
    auto *enabled = child<QCheckBox>(
        dialog,
        qPrintable(QStringLiteral("chk%1Alert").arg(alert.left(1).toUpper() + alert.mid(1))));
    auto *threshold = child<QDoubleSpinBox>(dialog, qPrintable(alert + QStringLiteral("SpinBox")));
    QVERIFY(!enabled->isChecked());
    QVERIFY(!threshold->isEnabled());
    QCOMPARE(threshold->text(), shown);
    enabled->setChecked(true);
    QVERIFY(threshold->isEnabled());
    threshold->setValue(entered);
    clickOk(&dialog);

    QCOMPARE(store->value(QStringLiteral("Alerts/%1_enabled").arg(alert)).toString(),
             QStringLiteral("true"));
    const QString key = QStringLiteral("Alerts/%1_%2")
                            .arg(alert, alert == "frost"      ? "below"
                                        : alert == "pressure" ? "fall"
                                                              : "above");
    const double value = store->value(key).toDouble();
    QVERIFY2(std::abs(value - stored) < 0.001, qPrintable(store->value(key).toString()));
}

// What the page stores: a threshold the user did not touch stays as it was
// whatever units it was shown in, the quiet hours only while switched on.
void DialogsTest::alertsStored()
{
    storeStationCode();
    store->setValue(QStringLiteral("Alerts/gust_enabled"), true);
    store->setValue(QStringLiteral("Alerts/gust_above"), 17);
    store->setValue(QStringLiteral("Alerts/quiet_from"), QStringLiteral("21:30"));
    store->setValue(QStringLiteral("Alerts/quiet_to"), QStringLiteral("06:15"));
    {
        SettingsDialog dialog;
        QVERIFY(child<QCheckBox>(dialog, "chkGustAlert")->isChecked());
        QVERIFY(child<QCheckBox>(dialog, "chkQuietHours")->isChecked());
        QCOMPARE(child<QTimeEdit>(dialog, "quietFromTimeEdit")->time(), QTime(21, 30));
        QCOMPARE(child<QTimeEdit>(dialog, "quietToTimeEdit")->time(), QTime(6, 15));
        // Shown in mph while the dialog is open, then in knots: 38.0 mph, 33.0 kn.
        auto *windUnit = child<QComboBox>(dialog, "windSpeedUnitComboBox");
        windUnit->setCurrentIndex(int(WindSpeedUnit::MilesPerHour));
        QCOMPARE(child<QDoubleSpinBox>(dialog, "gustSpinBox")->text(),
                 QStringLiteral("38.0\u00a0mph"));
        windUnit->setCurrentIndex(int(WindSpeedUnit::Knots));
        QCOMPARE(child<QDoubleSpinBox>(dialog, "gustSpinBox")->text(),
                 QStringLiteral("33.0\u00a0kn"));
        child<QCheckBox>(dialog, "chkFrostAlert")->setChecked(true);
        clickOk(&dialog);
    }
    QCOMPARE(store->value(QStringLiteral("Alerts/gust_above")).toString(), QStringLiteral("17"));
    QCOMPARE(store->value(QStringLiteral("Alerts/frost_enabled")).toString(),
             QStringLiteral("true"));
    QCOMPARE(store->value(QStringLiteral("Alerts/frost_below")).toString(), QStringLiteral("0"));
    QCOMPARE(store->value(QStringLiteral("Alerts/quiet_from")).toString(), QStringLiteral("21:30"));
    QCOMPARE(store->value(QStringLiteral("Alerts/quiet_to")).toString(), QStringLiteral("06:15"));

    SettingsDialog dialog;
    child<QCheckBox>(dialog, "chkQuietHours")->setChecked(false);
    clickOk(&dialog);
    QVERIFY(!store->contains(QStringLiteral("Alerts/quiet_from")));
    QVERIFY(!store->contains(QStringLiteral("Alerts/quiet_to")));
    const AlertRules rules = Settings::getInstance().alertRules();
    QVERIFY(!rules.quietFrom);
    QCOMPARE(rules.rules[AlertRules::Gust].threshold, 17.0);
}

void DialogsTest::startAtLogin()
{
    storeStationCode();
    const auto accept = [](bool startAtLogin) {
        SettingsDialog dialog;
        child<QCheckBox>(dialog, "chkStartAtLogin")->setChecked(startAtLogin);
        clickOk(&dialog);
    };
    const auto shown = [] {
        SettingsDialog dialog;
        return child<QCheckBox>(dialog, "chkStartAtLogin")->isChecked();
    };
#ifdef Q_OS_WIN
    // The user's Run key, with the program in quotes (its folder may hold spaces).
    const auto run = [] {
        return std::make_unique<QSettings>(
            QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"),
            QSettings::NativeFormat);
    };
    run()->remove(QStringLiteral("tarnwick-desktop"));
    accept(true);
    QVERIFY(shown());
    const QString command = run()->value(QStringLiteral("tarnwick-desktop")).toString();
    QCOMPARE(command, QStringLiteral("\"%1\" --hidden")
                          .arg(QDir::toNativeSeparators(QCoreApplication::applicationFilePath())));
    // Removed by hand: the box follows the key.
    run()->remove(QStringLiteral("tarnwick-desktop"));
    QVERIFY(!shown());
    accept(true);
    accept(false);
    QVERIFY(!run()->contains(QStringLiteral("tarnwick-desktop")));
    QVERIFY(!shown());
#else
    const QString entry = Autostart::entryPath();
    QCOMPARE(entry,
             qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart/" TARNWICK_APP_ID ".desktop");
    QFile::remove(entry);

    accept(true);
    QVERIFY(QFile::exists(entry));
    QVERIFY(shown());
    QSettings desktop(entry, QSettings::IniFormat);
    desktop.beginGroup(QStringLiteral("Desktop Entry"));
    QVERIFY2(desktop.value(QStringLiteral("Exec")).toString().endsWith(QLatin1String(" --hidden")),
             qPrintable(desktop.value(QStringLiteral("Exec")).toString()));
    QCOMPARE(desktop.value(QStringLiteral("Type")).toString(), QStringLiteral("Application"));
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(QStringLiteral("desktop-file-validate"), {entry});
    QVERIFY(validate.waitForFinished(10000));
    QVERIFY2(validate.exitCode() == 0 && validate.readAll().trimmed().isEmpty(),
             "desktop-file-validate found faults in the autostart entry");
    // What the desktop's list of startup programs says of it, in German and French too.
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    QVERIFY(lines.contains(QStringLiteral("Comment[de]=Das aktuelle Wetter Ihrer Wetterstation")));
    QVERIFY(lines.contains(
        QStringLiteral("Comment[fr]=Les conditions actuelles de votre station météo")));

    // Removed by hand: the box follows the file.
    QVERIFY(QFile::remove(entry));
    QVERIFY(!shown());
    accept(true);
    accept(false);
    QVERIFY(!QFile::exists(entry));
    QVERIFY(!shown());
#endif
    QCOMPARE(child<QCheckBox>(*std::make_unique<SettingsDialog>(), "chkStartAtLogin")->text(),
             QStringLiteral("Start tarnwick when I log in"));
}

void DialogsTest::about()
{
    AboutDialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("AboutDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("About tarnwick"));
    QCOMPARE(dialog.size(), QSize(358, 258));
    QCOMPARE(dialog.windowIcon().pixmap(16).toImage().convertToFormat(
                 QImage::Format_ARGB32_Premultiplied),
             QImage(QStringLiteral(":/icons/resources/information.png"))
                 .convertToFormat(QImage::Format_ARGB32_Premultiplied));

    auto *browser = child<QTextBrowser>(dialog, "textBrowser");
    const QStringList paragraphs = browser->toPlainText().split(u'\n');
    QCOMPARE(paragraphs.size(), 10);
    QCOMPARE(paragraphs[0], QStringLiteral("About tarnwick"));
    QCOMPARE(paragraphs[1], QStringLiteral("desktop client version " TARNWICK_VERSION));
    QCOMPARE(paragraphs[2], QString());
    QCOMPARE(paragraphs[3], QStringLiteral("Copyright © 2026 The tarnwick developers"));
    QCOMPARE(paragraphs[5],
             QStringLiteral("This is the desktop interface for the tarnwick system. It "
                            "displays live weather data on your Windows or Linux "
                            "desktop from the tarnwick database."));
    QVERIFY(paragraphs[7].contains(QLatin1String("GNU General Public License")));
    QVERIFY(paragraphs[7].contains(QLatin1String("version 3")));
    QVERIFY(paragraphs[9].contains(QLatin1String("Creative Commons Attribution 3.0")));
    for (int empty : {4, 6, 8})
        QCOMPARE(paragraphs[empty], QString());
    QVERIFY(
        browser->toHtml().contains(QLatin1String("https://creativecommons.org/licenses/by/3.0/")));
    QVERIFY(browser->openExternalLinks());

    // A language change puts the title and the whole text back.
    browser->setPlainText(QStringLiteral("changed"));
    dialog.setWindowTitle(QStringLiteral("changed"));
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&dialog, &change);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("About tarnwick"));
    QCOMPARE(browser->toPlainText().split(u'\n'), paragraphs);

    auto *close = child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Close);
    QVERIFY(close);
    QCOMPARE(child<QDialogButtonBox>(dialog, "buttonBox")->buttons().size(), 1);
    dialog.show();
    close->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
}

void DialogsTest::aboutFromToolbar()
{
    TestHttpServer quietServer;
    useQuietWebInterface(*store, quietServer);
    RunningClient running;
    MainWindow &window = running.window;
    ModalDialogCatcher catcher;
    window.findChild<QAction *>(QStringLiteral("actionAbout"))->trigger();
    QCOMPARE(catcher.count("AboutDialog"), 1);
    QCOMPARE(catcher.dialogs[0].title, QStringLiteral("About tarnwick"));
}

// Further stations added, edited and removed on the Stations page: the INI
// keys, the passwords in the keyring only, and a removed station's keyring
// entry and alert state gone; Cancel keeps everything.
void DialogsTest::stationsPage()
{
    storeStationCode();
    Settings &settings = Settings::getInstance();
    // Each station dialog the page opens gets the next of these.
    QList<std::function<void(QDialog *)>> answers;
    ModalDialogCatcher catcher([&answers](QDialog *dialog) {
        if (!answers.isEmpty())
            answers.takeFirst()(dialog);
        // One the answer did not close (a field refused) fails the test, never holds it.
        if (dialog->isVisible())
            dialog->reject();
    });
    const auto fill = [](QDialog *dialog, const QMap<const char *, QString> &fields) {
        for (auto field = fields.cbegin(); field != fields.cend(); ++field)
            child<QLineEdit>(*dialog, field.key())->setText(field.value());
    };
    {
        SettingsDialog dialog;
        answers << [&fill](QDialog *station) {
            fill(station, {{"databaseLineEdit", "weather"},
                           {"hostnameLineEdit", "allotment.example"},
                           {"usernameLineEdit", "reader"},
                           {"passwordLineEdit", "s3cret"},
                           {"stationNameLineEdit", "ALLOT"},
                           {"titleLineEdit", "Allotment"}});
            clickOk(station);
        };
        answers << [&fill](QDialog *station) {
            child<QRadioButton>(*station, "rbWebInterface")->setChecked(true);
            fill(station, {{"UrlLineEdit", "http://u:p%40ss@127.0.0.1:9/data/roof/"}});
            clickOk(station);
        };
        // The first renamed; a second edit cancelled changes nothing.
        answers << [&fill](QDialog *station) {
            QCOMPARE(text(*station, "passwordLineEdit"), QStringLiteral("s3cret"));
            fill(station, {{"titleLineEdit", "Plot"}});
            clickOk(station);
        };
        answers << [&fill](QDialog *station) {
            fill(station, {{"titleLineEdit", "Never"}});
            station->reject();
        };
        child<QPushButton>(dialog, "addStationButton")->click();
        child<QPushButton>(dialog, "addStationButton")->click();
        auto *list = child<QListWidget>(dialog, "stationsList");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(1)->text(), QStringLiteral("roof (http://127.0.0.1:9/data/roof/)"));
        list->setCurrentRow(0);
        child<QPushButton>(dialog, "editStationButton")->click();
        child<QPushButton>(dialog, "editStationButton")->click();
        QCOMPARE(list->item(0)->text(),
                 QStringLiteral("Plot (database weather on allotment.example)"));
        // Nothing is kept before OK.
        QCOMPARE(settings.stations().size(), 0);
        clickOk(&dialog);
    }
    QVERIFY(answers.isEmpty());
    store->sync();
    QCOMPARE(store->value("Stations/size").toInt(), 2);
    QCOMPARE(store->value("Stations/1/type").toInt(), 0);
    QCOMPARE(store->value("Stations/1/Database/name").toString(), QStringLiteral("weather"));
    QCOMPARE(store->value("Stations/1/Database/hostname").toString(),
             QStringLiteral("allotment.example"));
    QCOMPARE(store->value("Stations/1/Database/port").toInt(), 5432);
    QCOMPARE(store->value("Stations/1/Database/username").toString(), QStringLiteral("reader"));
    QCOMPARE(store->value("Stations/1/Database/station").toString(), QStringLiteral("ALLOT"));
    QCOMPARE(store->value("Stations/1/title").toString(), QStringLiteral("Plot"));
    QCOMPARE(store->value("Stations/2/type").toInt(), 1);
    QCOMPARE(store->value("Stations/2/url").toString(),
             QStringLiteral("http://u@127.0.0.1:9/data/roof/"));
    QFile file(settings.fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QVERIFY(!written.contains("s3cret") && !written.contains("p@ss")
            && !written.contains("p%40ss"));
    const QList<StationSettings> stations = settings.stations();
    QCOMPARE(settings.knownStationPassword(stations[0]), QStringLiteral("s3cret"));
    QCOMPARE(settings.knownStationPassword(stations[1]), QStringLiteral("p@ss"));

    // An event of the plot holds; then the plot is removed, once with Cancel.
    settings.setAlertState(stations[0], {{QStringLiteral("frost_since"), 1}});
    const auto before = snapshot(*store);
    for (const bool ok : {false, true}) {
        SettingsDialog dialog;
        child<QListWidget>(dialog, "stationsList")->setCurrentRow(0);
        child<QPushButton>(dialog, "removeStationButton")->click();
        QCOMPARE(child<QListWidget>(dialog, "stationsList")->count(), 1);
        if (ok)
            clickOk(&dialog);
        else
            child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
        store->sync();
        if (!ok)
            QCOMPARE(snapshot(*store), before);
    }
    QCOMPARE(settings.stations().size(), 1);
    QCOMPARE(settings.stations()[0].id, stations[1].id);
    QCOMPARE(settings.alertState(stations[0]), QVariantMap());
    QCOMPARE(settings.knownStationPassword(stations[0]), QString());
    QCOMPARE(settings.knownStationPassword(stations[1]), QStringLiteral("p@ss"));
    settings.setStations({});
}

void DialogsTest::stationDialogRefuses_data()
{
    QTest::addColumn<bool>("firstStation");
    QTest::addColumn<bool>("web");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("problemLabel");
    // The Data source page and the station dialog check alike.
    for (const bool first : {true, false}) {
        const char *where = first ? "data source page" : "station dialog";
        QTest::addRow("%s: database without a station code", where) << first << false << "  "
                                                                    << "stationProblemLabel";
        QTest::addRow("%s: web interface without an address", where) << first << true << ""
                                                                     << "urlProblemLabel";
        QTest::addRow("%s: web interface, not an address", where) << first << true << "ftp://x/"
                                                                  << "urlProblemLabel";
    }
}

void DialogsTest::stationDialogRefuses()
{
    QFETCH(bool, firstStation);
    QFETCH(bool, web);
    QFETCH(QString, entered);
    QFETCH(QString, problemLabel);
    const auto enter = [&](QDialog *dialog) {
        if (web)
            child<QRadioButton>(*dialog, "rbWebInterface")->setChecked(true);
        child<QLineEdit>(*dialog, web ? "UrlLineEdit" : "stationNameLineEdit")->setText(entered);
        clickOk(dialog);
        // Still open, saying why under the field.
        return dialog->isVisible() && dialog->result() != QDialog::Accepted
               && !child<QLabel>(*dialog, qPrintable(problemLabel))->text().isEmpty();
    };
    Settings &settings = Settings::getInstance();
    settings.setStationName(QStringLiteral("kept"));
    bool refused = false;
    ModalDialogCatcher catcher([&](QDialog *station) {
        refused = enter(station);
        station->reject();
    });
    SettingsDialog dialog;
    if (firstStation) {
        dialog.show();
        child<QTabWidget>(dialog, "tabWidget")->setCurrentIndex(0);
        QVERIFY(enter(&dialog));
        QCOMPARE(child<QTabWidget>(dialog, "tabWidget")->currentWidget()->objectName(),
                 QStringLiteral("dbTab"));
        QCOMPARE(settings.stationName(), QStringLiteral("kept"));
        QCOMPARE(settings.dataSourceType(), Settings::DS_TYPE_DATABASE);
        return;
    }
    child<QPushButton>(dialog, "addStationButton")->click();
    QVERIFY(refused);
    QCOMPARE(child<QListWidget>(dialog, "stationsList")->count(), 0);
}

QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
