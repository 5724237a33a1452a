/*
 * Drives the client's main window with made-up weather readings and a clock moved by hand, then
 * checks what a user would see: labels, tool tip, tray picture, status bar messages and notices.
 * Tests of the window as it starts create a plain running client. Those that feed readings use a
 * fixture which puts a test data source into the window, publishes records through it and calls
 * the late-data slot directly. The settings object is shared by the whole run, so a test that
 * changes units has to put the defaults back. The application, the settings file and the local web
 * server must be set up before the first client is built.
 */
#include <QtTest>

#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <cmath>
#include <limits>
#include <memory>
#include <tuple>

#include "app/mainwindow.h"
#include "datasource/abstractlivedata.h"
#include "mainwindowtester.h"
#include "settings/settings.h"
#include "testdatasource.h"
#include "testclock.h"
#include "testhttpserver.h"
#include "testsupport.h"

using Readings = TestDataSource::Readings;
// Data table columns and QFETCH go through Qt's meta-type system, so the record type has to be
// declared to it, at global scope and before the first addColumn that uses it.
Q_DECLARE_METATYPE(Readings)

namespace {
// These resources are both the expected values in the data tables and the files that iconShows()
// loads for its pixel comparison.
const QString normalIcon = QStringLiteral(":/icons/systray_icon");
const QString warningIcon = QStringLiteral(":/icons/systray_icon_warning");
const QString subZeroIcon = QStringLiteral(":/icons/systray_subzero");

// QImage's comparison takes images of different pixel formats as unequal even where they look the
// same, so both sides are brought to one format first.
QImage normalised(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Compares pixels, as a QIcon does not tell which resource it came from. The resource is taken at
// its own size and the icon at 16 by 16, so the file named must itself be 16 px: a larger one
// would differ in size and never match.
bool iconShows(const QIcon &icon, const QString &resource)
{
    return normalised(icon.pixmap(QSize(16, 16)).toImage()) == normalised(QImage(resource));
}

// The form's labels with their grid places and initial texts: the value labels
// say that there is no reading yet.
struct FormLabel
{
    // Object name by which findChild() looks the label up, not a text the user sees.
    const char *name;
    int row;
    int column;
    // UTF-8 bytes, to be read with fromUtf8(): the dash takes three bytes and would come out as
    // three characters if read as Latin-1.
    const char *text;
};

// clang-format off
const FormLabel readingLabels[] = {
    {"lblRHLabel", 0, 0, "Relative Humidity:"},    {"lblRelativeHumidity", 0, 1, "—"},
    {"lblTemperatureLabel", 1, 0, "Temperature:"}, {"lblTemperature", 1, 1, "—"},
    {"label_5", 2, 0, "Apparent Temperature:"},    {"lblApparentTemperature", 2, 1, "—"},
    {"label_7", 3, 0, "Wind Chill:"},              {"lblWindChill", 3, 1, "—"},
    {"label_9", 4, 0, "Dew Point:"},               {"lblDewPoint", 4, 1, "—"},
    {"label_11", 5, 0, "Absolute Pressure:"},      {"lblAbsolutePressure", 5, 1, "—"},
    {"label_13", 6, 0, "Average Wind Speed:"},     {"lblAverageWindSpeed", 6, 1, "—"},
    {"label_15", 7, 0, "Gust Wind Speed:"},        {"lblGustWindSpeed", 7, 1, "—"},
    {"label_17", 8, 0, "Wind Direction:"},         {"lblWindDirection", 8, 1, "—"},
};
// clang-format on

// A window with a test data source of its own, its late-data timer held still
// so that the test drives every tick.
struct Fixture
{
    // The initialisers run in the order in which the members are declared: the client must exist
    // before its first window can be taken, and the window before the tester can wrap it.
    Fixture()
        : running(std::make_unique<Client>())
        , window(running->windows().front())
        , tester(*window)
        , source(new TestDataSource)
    {
        // The timer is stopped as the last step, so it is still when the test body begins. Tests
        // that check whether it is running start it again themselves.
        tester.adopt(source);
        tester.lateDataTimer()->stop();
    }

    QString label(const char *name) const
    {
        // A label that is not found gives a text naming it, so the caller's QCOMPARE fails with a
        // readable message instead of the test crashing on a null pointer.
        auto *label = window->findChild<QLabel *>(QLatin1String(name));
        return label ? label->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
    }
    // The tool tip's readings: its first two lines (what the history adds follows).
    QString toolTip() const { return tester.toolTip().section(u'\n', 0, 1); }
    // Where there is no tray (as here, offscreen) balloons reach the status bar too.
    QString balloon() const { return window->statusBar()->currentMessage(); }
    // Seconds of the late-data timer, each on a clock a second later.
    void ticks(int count)
    {
        // The clock moves before the slot is called, so the slot sees the later time: ticks(60)
        // ends exactly 60 seconds on. The slot is called directly and not through the timer's
        // signal, which is why this works while the timer is stopped.
        for (int i = 0; i < count; ++i) {
            clock.advance(1000);
            window->ld_timeout();
        }
    }

    // Keep this the first member: it is then in place before the client is built and is destroyed
    // after it.
    TestClock clock;
    std::unique_ptr<Client> running;
    // Borrowed from the client, and valid as long as the client runs.
    MainWindow *window;
    MainWindowTester tester;
    // Kept for publishing records and for comparing with the window's source; the fixture itself
    // does not delete it.
    TestDataSource *source;
};

// A reading above freezing, so the tray shows the normal picture. The time and the remaining
// values stay unset and read as missing; 12.34 also shows the rounding to one decimal, "12.3°C".
Readings mildDay()
{
    Readings r;
    r.temperature = 12.34f;
    r.relativeHumidity = 80;
    return r;
}
} // namespace

// Qt Test runs the private slots in the order declared here, initTestCase() before the others. A
// slot whose name ends in _data fills the table for the test of the same name, which then runs
// once for each row.
class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void formLabels_data();
    void formLabels();
    void formFrame();
    void slotsInOrder();
    void trayAtStart();

    void display_data();
    void display();
    void chosenUnits_data();
    void chosenUnits();
    void missingValues_data();
    void missingValues();
    void trayIconSizes_data();
    void trayIconSizes();
    void trayPicture_data();
    void trayPicture();
    void refreshLeavesTimerAndCaptions();

    void lateData();
    void errorSlots_data();
    void errorSlots();
    void noticesOncePerSpell_data();
    void noticesOncePerSpell();
    void lateDataNoticeSchedule();
    void lateDataByTheClock();
    void sameReadingAgainIsNoNews();

    void trayClicks_data();
    void trayClicks();
    void restoreAction();
    void quitActionEndsEventLoop();
    void languageChangeKeepsReadings();

private:
    // A member and not a local of initTestCase(), so that it lives through all the tests whose
    // clients use the settings made for it.
    TestHttpServer quietServer;
};

// The order matters: the application comes first, then a fresh settings file, then the web
// server's entries in that file. The local QSettings writes its pending values when it is
// destroyed at the end, before the first test builds a client.
void MainWindowTest::initTestCase()
{
    initClientApplication();
    QSettings store(useFreshIniStore(), QSettings::IniFormat);
    useQuietWebInterface(store, quietServer);
}

// One row per label, so a failure names the label concerned. The same array serves
// languageChangeKeepsReadings(), which keeps the two tests in step when the form changes.
void MainWindowTest::formLabels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    for (const FormLabel &l : readingLabels)
        QTest::newRow(l.name) << QString::fromLatin1(l.name) << l.row << l.column
                              << QString::fromUtf8(l.text);
}

void MainWindowTest::formLabels()
{
    QFETCH(QString, name);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);

    // Each row gets a client of its own, so the texts seen are the initial ones and no reading
    // from an earlier row can remain.
    RunningClient running;
    MainWindow &window = running.window;
    auto *label = window.findChild<QLabel *>(name);
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    auto *grid = window.findChild<QGridLayout *>(QStringLiteral("gridLayout"));
    QVERIFY(grid);
    // indexOf() gives -1 for a widget outside the layout, and getItemPosition() then leaves its
    // four outputs unset. The check has to come before the position is read.
    const int index = grid->indexOf(label);
    QVERIFY(index >= 0);
    int r, c, rowSpan, columnSpan;
    grid->getItemPosition(index, &r, &c, &rowSpan, &columnSpan);
    QCOMPARE(r, row);
    QCOMPARE(c, column);
}

// Pins the parts of the form that formLabels() does not cover: title, icon, size policy, heading,
// margins, tool bar and the opening size.
void MainWindowTest::formFrame()
{
    RunningClient running;
    MainWindow &window = running.window;
    QCOMPARE(window.objectName(), QStringLiteral("MainWindow"));
    QCOMPARE(window.windowTitle(), QStringLiteral("tarnwick"));
    QVERIFY(iconShows(window.windowIcon(), normalIcon));
    // The two policies differ on purpose in the check: vertically the size hint is a minimum, so
    // the window may grow but not be squeezed below it.
    QCOMPARE(window.sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    QCOMPARE(window.sizePolicy().verticalPolicy(), QSizePolicy::Minimum);

    auto *heading = window.findChild<QLabel *>(QStringLiteral("label"));
    QCOMPARE(heading->text(), QStringLiteral("<b>Current Conditions:</b>"));
    QCOMPARE(heading->textFormat(), Qt::RichText);
    auto *timestamp = window.findChild<QLabel *>(QStringLiteral("lblTimestamp"));
    QCOMPARE(timestamp->text(), QStringLiteral("No data"));
    QCOMPARE(timestamp->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    auto *outer = window.findChild<QGridLayout *>(QStringLiteral("gridLayout_2"));
    QCOMPARE(outer->spacing(), 6);
    QCOMPARE(outer->contentsMargins(), QMargins(11, 11, 11, 11));
    QVERIFY(window.findChild<QFrame *>(QStringLiteral("line")));

    // The tool bar is checked for null before use because the calls below dereference it at once.
    auto *toolBar = window.findChild<QToolBar *>(QStringLiteral("mainToolBar"));
    QVERIFY(toolBar);
    QCOMPARE(window.toolBarArea(toolBar), Qt::TopToolBarArea);
    QCOMPARE(toolBar->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    QCOMPARE(toolBar->iconSize(), QSize(16, 16));
    const QList<QAction *> actions = toolBar->actions();
    // The count comes first: the indexes 0 to 2 below are valid only once it holds.
    QCOMPARE(actions.size(), 3);
    QCOMPARE(actions[0]->objectName(), QStringLiteral("actionSettings"));
    QCOMPARE(actions[0]->text(), QStringLiteral("Settings"));
    QVERIFY(iconShows(actions[0]->icon(), QStringLiteral(":/icons/settings")));
    QCOMPARE(actions[1]->objectName(), QStringLiteral("actionHistory"));
    QCOMPARE(actions[1]->text(), QStringLiteral("History"));
    QVERIFY(iconShows(actions[1]->icon(), QStringLiteral(":/icons/history")));
    QCOMPARE(actions[2]->objectName(), QStringLiteral("actionAbout"));
    QCOMPARE(actions[2]->text(), QStringLiteral("About"));
    QVERIFY(iconShows(actions[2]->icon(), QStringLiteral(":/icons/resources/information.png")));
    // The menu bar exists but carries no menus; the actions are reached from the tool bar and the
    // tray menu.
    QVERIFY(window.findChild<QMenuBar *>(QStringLiteral("menuBar"))->actions().isEmpty());
    QVERIFY(window.findChild<QStatusBar *>(QStringLiteral("statusBar")));

    // It opens as short as its layout allows, not at the form's 324 pixels.
    window.show();
    // The size is settled only once the window is really shown, so the comparisons below must wait
    // for this.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.width(), 361);
    // The height is compared with the layout's own hint and not with a number, as it depends on
    // the fonts in use.
    QCOMPARE(window.height(), window.minimumSizeHint().height());
    QVERIFY(window.height() < 324);
}

// Connections by name, and signals of other parts, depend on these slots.
void MainWindowTest::slotsInOrder()
{
    // Reads the slots from the meta-object, so the order compared is the order of declaration in
    // the class.
    const QMetaObject &meta = MainWindow::staticMetaObject;
    QStringList slotList;
    // Starting at methodOffset() leaves out what QMainWindow and its bases declare; index 0 would
    // bring their slots into the list.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        // Signals and non-public slots are passed over. The signatures come normalised, so a
        // parameter of type const QString & reads as QString.
        if (method.methodType() == QMetaMethod::Slot && method.access() == QMetaMethod::Public)
            slotList << QString::fromLatin1(method.methodSignature());
    }
    // The match is exact: adding, removing, renaming or moving a public slot fails here, and the
    // list has to be changed along with the class.
    QCOMPARE(slotList, (QStringList{
                           "showSettings()",
                           "liveDataRefreshed()",
                           "ld_timeout()",
                           "connection_failed(QString)",
                           "unknown_db_error(QString)",
                           "networkError(QString)",
                           "trayIconActivated(QSystemTrayIcon::ActivationReason)",
                           "quit()",
                           "showAbout()",
                       }));
}

// Uses a plain client and not the fixture, which would have replaced the source and stopped the
// timer whose start-up state is checked here.
void MainWindowTest::trayAtStart()
{
    RunningClient running;
    MainWindow &window = running.window;
    MainWindowTester tester(window);
    // isVisible() tells whether the icon was asked to show, so it holds on a platform without a
    // tray as well.
    QVERIFY(tester.trayIcon()->isVisible());
    // Until the first reading the tray warns: having no data counts as a state to be noticed, not
    // as a normal one.
    QVERIFY(iconShows(tester.trayIcon()->icon(), warningIcon));
    QCOMPARE(tester.toolTip(), QStringLiteral("No data"));
    QCOMPARE(tester.trayIcon()->contextMenu(), tester.trayMenu());

    // The settings can be reached while the window is hidden.
    const QList<QAction *> entries = tester.trayMenu()->actions();
    // The separator counts as an entry, hence five for four commands.
    QCOMPARE(entries.size(), 5);
    // Where the tester gives access to an action, the entry is compared by pointer: the menu must
    // hold that very object, not another with the same text.
    QCOMPARE(entries[0], tester.settingsAction());
    QCOMPARE(entries[0]->text(), QStringLiteral("&Settings..."));
    QCOMPARE(entries[1]->text(), QStringLiteral("&History"));
    QCOMPARE(entries[2], tester.restoreAction());
    QCOMPARE(entries[2]->text(), QStringLiteral("&Restore"));
    QVERIFY(entries[3]->isSeparator());
    QCOMPARE(entries[4], tester.quitAction());
    QCOMPARE(entries[4]->text(), QStringLiteral("&Quit"));

    // A repeating timer of one second, the same step that the fixture's ticks() imitates with its
    // 1000 ms.
    QCOMPARE(tester.lateDataTimer()->interval(), 1000);
    QVERIFY(!tester.lateDataTimer()->isSingleShot());
}

// The rows differ in what decides the form of the text: with or without indoor values, and the
// time of day. The other quantities are the same for each row and are set in display().
void MainWindowTest::display_data()
{
    QTest::addColumn<Readings>("readings");
    QTest::addColumn<QString>("humidity");
    QTest::addColumn<QString>("temperature");
    QTest::addColumn<QString>("timestamp");
    QTest::addColumn<QString>("toolTip");

    Readings web = mildDay();
    // The label shows the time alone, in hours and minutes: 15:07:09 on any date becomes "3:07
    // PM", with the seconds dropped.
    web.timestamp = QDateTime(QDate(1900, 1, 1), QTime(15, 7, 9));
    QTest::newRow("web record") << web << "80%"
                                << "12.3°C"
                                << "3:07 PM"
                                << "Temperature: 12.3°C\nHumidity: 80%";

    Readings db;
    // Rounded to one decimal, -3.26 gives -3.3 and 20.96 gives 21.0, where the zero after the
    // point must be kept.
    db.temperature = -3.26f;
    db.indoorTemperature = 20.96f;
    db.relativeHumidity = 91;
    db.indoorRelativeHumidity = 40;
    // This flag, not the presence of indoor values, brings in the part in brackets; the "null
    // timestamp" row below has the values without the flag.
    db.indoor = true;
    db.timestamp = QDateTime(QDate(2026, 12, 15), QTime(9, 5));
    QTest::newRow("database record")
        << db << "91% (40% inside)"
        << "-3.3°C (21.0°C inside)"
        << "9:05 AM"
        << "Temperature: -3.3°C (21.0°C inside)\nHumidity: 91% (40% inside)";

    Readings midnight = mildDay();
    // The edge of the twelve-hour clock: hour 0 has to read 12 AM, not 0 AM.
    midnight.timestamp = QDateTime(QDate(2026, 12, 15), QTime(0, 0));
    QTest::newRow("midnight") << midnight << "80%"
                              << "12.3°C"
                              << "12:00 AM"
                              << "Temperature: 12.3°C\nHumidity: 80%";

    // The indoor values of a record without indoor data are never shown.
    Readings noTime = mildDay();
    // A number that would stand out at once if it reached a label.
    noTime.indoorTemperature = 99;
    noTime.indoorRelativeHumidity = 99;
    // A time the source did not give reads as missing, not as an empty text.
    QTest::newRow("null timestamp") << noTime << "80%"
                                    << "12.3°C"
                                    << "—"
                                    << "Temperature: 12.3°C\nHumidity: 80%";
}

// One publish() is enough to update the labels and the tool tip: the checks follow directly, with
// no event loop in between.
void MainWindowTest::display()
{
    QFETCH(Readings, readings);
    QFETCH(QString, humidity);
    QFETCH(QString, temperature);
    QFETCH(QString, timestamp);
    QFETCH(QString, toolTip);

    Fixture f;
    // Values that expose the formatting: 8.94 rounds down to 8.9, 9.96 rounds up to 10.0, and
    // -0.04 keeps its sign as "-0.0".
    readings.dewPoint = 8.94f;
    readings.windChill = -0.04f;
    readings.apparentTemperature = 11.0f;
    readings.absolutePressure = 1013.27f;
    readings.averageWindSpeed = 3.4f;
    readings.gustWindSpeed = 9.96f;
    readings.windDirection = QStringLiteral("SSW");
    f.source->publish(readings);

    QCOMPARE(f.label("lblRelativeHumidity"), humidity);
    QCOMPARE(f.label("lblTemperature"), temperature);
    QCOMPARE(f.label("lblDewPoint"), QStringLiteral("8.9°C"));
    QCOMPARE(f.label("lblWindChill"), QStringLiteral("-0.0°C"));
    QCOMPARE(f.label("lblApparentTemperature"), QStringLiteral("11.0°C"));
    // Pressure and wind speed have a no-break space before the unit, so the number and its unit
    // stay on one line; the degree sign follows its number directly.
    QCOMPARE(f.label("lblAbsolutePressure"), QStringLiteral("1013.3\u00a0hPa"));
    QCOMPARE(f.label("lblAverageWindSpeed"), QStringLiteral("3.4\u00a0m/s"));
    QCOMPARE(f.label("lblGustWindSpeed"), QStringLiteral("10.0\u00a0m/s"));
    QCOMPARE(f.label("lblWindDirection"), QStringLiteral("SSW"));
    QCOMPARE(f.label("lblTimestamp"), timestamp);
    QCOMPARE(f.toolTip(), toolTip);
    // One publish leads to one record taken from the source; a second fetch for the tool tip or
    // the tray would show here.
    QCOMPARE(f.source->recordsHandedOut, 1);
}

using Units = std::tuple<Settings::TemperatureUnit, Settings::WindSpeedUnit, Settings::PressureUnit,
                         Settings::ClockFormat>;
// The alias is needed for the macro: the commas between the tuple's template arguments would
// otherwise be read as separate macro arguments.
Q_DECLARE_METATYPE(Units)

void MainWindowTest::chosenUnits_data()
{
    using T = Settings::TemperatureUnit;
    using W = Settings::WindSpeedUnit;
    using P = Settings::PressureUnit;
    using C = Settings::ClockFormat;
    // The four choices travel in one column as a tuple; chosenUnits() takes them apart by
    // position, so their order must stay the same in both places.
    QTest::addColumn<Units>("units");
    QTest::addColumn<float>("temperature");
    // Temperature, dew point, pressure, average and gust wind speed, time.
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("icon");

    // clang-format off
    QTest::newRow("defaults") << Units{T::Celsius, W::MetresPerSecond, P::Hectopascals, C::TwelveHour} << -3.26f
        << QStringList{"-3.3°C (21.0°C inside)", "8.9°C", "1013.3\u00a0hPa", "3.4\u00a0m/s", "10.0\u00a0m/s", "3:07 PM"}
        << "Temperature: -3.3°C (21.0°C inside)\nHumidity: 91% (40% inside)" << subZeroIcon;
    // Worked through: -3.26 × 1.8 + 32 = 26.13, so 26.1°F; 3.4 m/s × 3.6 = 12.24, so 12.2 km/h;
    // 1013.27 hPa is 29.92 inHg, which has two decimals where the other units have one. The
    // picture is still the sub-zero one although 26.1 is above zero, so it cannot be taken from
    // the displayed figure.
    QTest::newRow("°F, km/h, inHg, 24-hour") << Units{T::Fahrenheit, W::KilometresPerHour, P::InchesOfMercury, C::TwentyFourHour} << -3.26f
        << QStringList{"26.1°F (69.7°F inside)", "48.1°F", "29.92\u00a0inHg", "12.2\u00a0km/h", "35.9\u00a0km/h", "15:07"}
        << "Temperature: 26.1°F (69.7°F inside)\nHumidity: 91% (40% inside)" << subZeroIcon;
    // Just above freezing: 0.1 × 1.8 + 32 = 32.18, shown as 32.2°F, with the normal picture.
    QTest::newRow("°F above freezing") << Units{T::Fahrenheit, W::MetresPerSecond, P::Hectopascals, C::TwelveHour} << 0.1f
        << QStringList{"32.2°F (69.7°F inside)", "48.1°F", "1013.3\u00a0hPa", "3.4\u00a0m/s", "10.0\u00a0m/s", "3:07 PM"}
        << "Temperature: 32.2°F (69.7°F inside)\nHumidity: 91% (40% inside)" << normalIcon;
    // A missing value stays a bare dash without a unit, also after conversion, while the indoor
    // value beside it is still converted: 20.96 × 1.8 + 32 = 69.73. The pressure of 1013.27 hPa
    // becomes 760.0 mmHg, and 9.96 m/s becomes 22.3 mph.
    QTest::newRow("°F missing, mph, mmHg") << Units{T::Fahrenheit, W::MilesPerHour, P::MillimetresOfMercury, C::TwelveHour} << std::numeric_limits<float>::quiet_NaN()
        << QStringList{"— (69.7°F inside)", "48.1°F", "760.0\u00a0mmHg", "7.6\u00a0mph", "22.3\u00a0mph", "3:07 PM"}
        << "Temperature: — (69.7°F inside)\nHumidity: 91% (40% inside)" << subZeroIcon;
    // 3.4 m/s is 6.61 knots and 9.96 m/s is 19.36, hence 6.6 and 19.4.
    QTest::newRow("knots, 24-hour") << Units{T::Celsius, W::Knots, P::Hectopascals, C::TwentyFourHour} << -3.26f
        << QStringList{"-3.3°C (21.0°C inside)", "8.9°C", "1013.3\u00a0hPa", "6.6\u00a0kn", "19.4\u00a0kn", "15:07"}
        << "Temperature: -3.3°C (21.0°C inside)\nHumidity: 91% (40% inside)" << subZeroIcon;
    // clang-format on
}

// The units chosen in the settings, in the window and the tool tip alike; the
// tray picture still follows freezing point.
void MainWindowTest::chosenUnits()
{
    QFETCH(Units, units);
    QFETCH(float, temperature);
    QFETCH(QStringList, labels);
    QFETCH(QString, toolTip);
    QFETCH(QString, icon);

    // The choices are made before the window exists and before the record is published, so they
    // are in force when the texts are written.
    Settings &settings = Settings::getInstance();
    settings.setTemperatureUnit(std::get<0>(units));
    settings.setWindSpeedUnit(std::get<1>(units));
    settings.setPressureUnit(std::get<2>(units));
    settings.setClockFormat(std::get<3>(units));
    Fixture f;
    Readings r;
    r.temperature = temperature;
    r.indoorTemperature = 20.96f;
    r.relativeHumidity = 91;
    r.indoorRelativeHumidity = 40;
    r.indoor = true;
    r.dewPoint = 8.94f;
    r.absolutePressure = 1013.27f;
    r.averageWindSpeed = 3.4f;
    r.gustWindSpeed = 9.96f;
    r.timestamp = QDateTime(QDate(2026, 12, 15), QTime(15, 7, 9));
    f.source->publish(r);
    // The defaults go back before the first comparison, because a failing QCOMPARE leaves the
    // function at once and later tests would then run with these units. The labels read below
    // still hold the texts that publish() wrote in the chosen units.
    settings.setTemperatureUnit(Settings::TemperatureUnit::Celsius);
    settings.setWindSpeedUnit(Settings::WindSpeedUnit::MetresPerSecond);
    settings.setPressureUnit(Settings::PressureUnit::Hectopascals);
    settings.setClockFormat(Settings::ClockFormat::TwelveHour);

    // The same order as the "labels" column. Comparing whole lists makes a failure report the
    // index of the first label that differs.
    const QStringList shown{f.label("lblTemperature"),      f.label("lblDewPoint"),
                            f.label("lblAbsolutePressure"), f.label("lblAverageWindSpeed"),
                            f.label("lblGustWindSpeed"),    f.label("lblTimestamp")};
    QCOMPARE(shown, labels);
    QCOMPARE(f.toolTip(), toolTip);
    QVERIFY(iconShows(f.tester.trayIcon()->icon(), icon));
}

void MainWindowTest::missingValues_data()
{
    // The same gaps are tried with and without indoor data, as the part in brackets has a missing
    // value of its own to show.
    QTest::addColumn<bool>("indoor");
    QTest::newRow("web record") << false;
    QTest::newRow("database record") << true;
}

// Values the source did not give read "—" in their labels and the tool tip,
// never a made-up zero; the values it gave keep their forms.
void MainWindowTest::missingValues()
{
    QFETCH(bool, indoor);
    // NaN stands for a missing float. The humidities are integers, which have no NaN, so they use
    // the data source's missingValue instead.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    TestDataSource::Readings readings;
    readings.indoor = indoor;
    readings.temperature = nan;
    readings.relativeHumidity = AbstractLiveData::missingValue;
    // Given in both rows but expected only in the one with indoor data, where it must survive next
    // to a missing outdoor temperature.
    readings.indoorTemperature = 20.96f;
    readings.indoorRelativeHumidity = AbstractLiveData::missingValue;
    readings.dewPoint = nan;
    readings.windChill = 1.34f;
    readings.apparentTemperature = nan;
    readings.absolutePressure = nan;
    readings.averageWindSpeed = nan;
    // Together with the wind chill, a value that is there among missing ones: a gap must not blank
    // its neighbours. Wind direction and time are left unset and are expected as dashes too.
    readings.gustWindSpeed = 4.0f;

    Fixture f;
    f.source->publish(readings);
    const QString dash = QStringLiteral("—");
    // Each half is judged by itself: the outdoor value becomes a dash while the indoor one keeps
    // its number and unit.
    QCOMPARE(f.label("lblTemperature"), indoor ? QStringLiteral("— (21.0°C inside)") : dash);
    QCOMPARE(f.label("lblRelativeHumidity"), indoor ? QStringLiteral("— (— inside)") : dash);
    QCOMPARE(f.label("lblDewPoint"), dash);
    QCOMPARE(f.label("lblWindChill"), QStringLiteral("1.3°C"));
    QCOMPARE(f.label("lblApparentTemperature"), dash);
    QCOMPARE(f.label("lblAbsolutePressure"), dash);
    QCOMPARE(f.label("lblAverageWindSpeed"), dash);
    QCOMPARE(f.label("lblGustWindSpeed"), QStringLiteral("4.0\u00a0m/s"));
    QCOMPARE(f.label("lblWindDirection"), dash);
    QCOMPARE(f.label("lblTimestamp"), dash);
    QCOMPARE(f.toolTip(),
             indoor ? QStringLiteral("Temperature: — (21.0°C inside)\nHumidity: — (— inside)")
                    : QStringLiteral("Temperature: —\nHumidity: —"));
    // The picture's rule for NaN stays: not above zero.
    QVERIFY(iconShows(f.tester.trayIcon()->icon(), subZeroIcon));
}

void MainWindowTest::trayIconSizes_data()
{
    QTest::addColumn<float>("temperature"); // NaN: no reading yet
    QTest::addColumn<QString>("picture");
    // Here NaN means that no record is published, so the start-up picture is tested. In
    // trayPicture_data() it is a value that does get published, with a different result.
    QTest::newRow("warning") << std::nanf("") << "systray_icon_warning";
    QTest::newRow("normal") << 12.0f << "systray_icon";
    QTest::newRow("sub-zero") << -3.0f << "systray_subzero";
}

// Every tray picture comes in each size that tray hosts ask for, drawn for
// that size rather than scaled from 16 px.
void MainWindowTest::trayIconSizes()
{
    QFETCH(float, temperature);
    QFETCH(QString, picture);
    Fixture f;
    // NaN compares unequal to everything, itself included, so isnan() is needed to recognise the
    // row without a reading.
    if (!std::isnan(temperature)) {
        TestDataSource::Readings readings = mildDay();
        readings.temperature = temperature;
        f.source->publish(readings);
    }
    const QIcon icon = f.tester.trayIcon()->icon();
    // The list of available sizes is checked as well as the pixels: pixmap() may scale a larger
    // picture down, so getting an image back does not prove that the size was supplied.
    for (int size : {16, 22, 24, 32, 48, 64}) {
        QVERIFY2(icon.availableSizes().contains(QSize(size, size)),
                 qPrintable(QString::number(size)));
        // The 16 px picture has the plain name, the others a suffix in a folder of their own: at
        // 22 px "systray_icon" becomes ":/icons/sizes/systray_icon-22".
        const QString file = size == 16
                                 ? QStringLiteral(":/icons/%1").arg(picture)
                                 : QStringLiteral(":/icons/sizes/%1-%2").arg(picture).arg(size);
        const auto format = QImage::Format_ARGB32_Premultiplied;
        const QImage drawn = QImage(file).convertToFormat(format);
        // Also catches a resource that could not be loaded: it gives a null image, whose size is
        // not the one expected.
        QCOMPARE(drawn.size(), QSize(size, size));
        // The ratio of 1.0 makes the request mean real pixels, whatever the scale factor of the
        // screen; at a ratio of 2 the 22 px request would ask for 44.
        const QImage shown = icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(format);
        QVERIFY2(shown == drawn, qPrintable(QStringLiteral("%1 px").arg(size)));
    }
}

void MainWindowTest::trayPicture_data()
{
    QTest::addColumn<float>("temperature");
    QTest::addColumn<QString>("icon");

    // The boundary itself: exactly zero counts as freezing, and the normal picture needs a value
    // strictly above it. NaN fails that test too and so falls on the same side.
    QTest::newRow("0.0") << 0.0f << subZeroIcon;
    QTest::newRow("0.1") << 0.1f << normalIcon;
    QTest::newRow("-0.1") << -0.1f << subZeroIcon;
    QTest::newRow("NaN") << std::nanf("") << subZeroIcon;
}

void MainWindowTest::trayPicture()
{
    QFETCH(float, temperature);
    QFETCH(QString, icon);

    // The window starts with the warning picture, so either expected picture shows that the record
    // was acted upon.
    Fixture f;
    Readings r;
    r.temperature = temperature;
    f.source->publish(r);
    QVERIFY(iconShows(f.tester.trayIcon()->icon(), icon));
}

// A refresh changes the values only: the captions, the title and the phase of
// the late-data timer stay as they are.
void MainWindowTest::refreshLeavesTimerAndCaptions()
{
    Fixture f;
    // The fixture stopped the timer. It has to run here, or the check after the refresh could not
    // tell a timer left alone from one stopped.
    f.tester.lateDataTimer()->start();
    // A title the form does not contain, used as a marker: if a refresh applied the form's texts
    // again, the title would go back to "tarnwick".
    f.window->setWindowTitle(QStringLiteral("tarnwick - TEST"));
    f.source->publish(mildDay());
    QVERIFY(f.tester.lateDataTimer()->isActive());
    QCOMPARE(f.window->windowTitle(), QStringLiteral("tarnwick - TEST"));
    QCOMPARE(f.label("lblTemperatureLabel"), QStringLiteral("Temperature:"));
}

void MainWindowTest::lateData()
{
    Fixture f;
    f.source->publish(mildDay());
    const QString readingsTip = f.toolTip();
    // Builds the status bar form of the notice, which is title, colon and text; a notice's own
    // signal carries the two separately.
    const auto late = [](int minutes) {
        return QStringLiteral("Live data is late: ") + lateDataNotice(minutes);
    };

    // One second short of a minute: nothing may have changed yet, neither tool tip nor picture nor
    // status bar.
    f.ticks(59);
    QCOMPARE(f.toolTip(), readingsTip);
    QVERIFY(iconShows(f.tester.trayIcon()->icon(), normalIcon));
    QCOMPARE(f.balloon(), QString());

    // The 60th second makes it late. The fixture's toolTip() keeps two lines, so behind the new
    // heading only the temperature line is left to compare; the humidity has moved to a third.
    f.ticks(1);
    // The last reading stays, under its age.
    QCOMPARE(f.toolTip(),
             QStringLiteral("Live data is late (1 min)\n") + readingsTip.section(u'\n', 0, 0));
    QVERIFY(iconShows(f.tester.trayIcon()->icon(), warningIcon));
    QCOMPARE(f.balloon(), late(1));
    QCOMPARE(f.label("lblTemperature"), QStringLiteral("12.3°C"));

    // 120 seconds in all since the reading, so the age goes to two minutes.
    f.ticks(60);
    QCOMPARE(f.balloon(), late(2));

    // A record puts the readings back at once and restarts the count.
    f.ticks(30);
    // Comes 30 seconds into the third minute. If those seconds were carried over, the 59 ticks
    // below would reach 89 and bring a message too early.
    f.source->publish(mildDay());
    QCOMPARE(f.toolTip(), readingsTip);
    QVERIFY(iconShows(f.tester.trayIcon()->icon(), normalIcon));
    // Emptied here so that any text found after the next 59 ticks must be new.
    f.window->statusBar()->clearMessage();
    f.ticks(59);
    QCOMPARE(f.balloon(), QString());
    f.ticks(1);
    QCOMPARE(f.balloon(), late(1));
}

void MainWindowTest::errorSlots_data()
{
    // The slot's name without its signature, as invokeMethod() wants it.
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("balloon");
    // Whether the late-data timer still runs afterwards. Only the failed connection stops it;
    // after the other two errors it goes on.
    QTest::addColumn<bool>("timerRuns");

    // What mildDay() leaves in the tool tip, for the rows in which the error does not replace the
    // readings.
    const QString readings = QStringLiteral("Temperature: 12.3°C\nHumidity: 80%");
    // clang-format off
    // The reason, where the source learnt one, follows the fixed text.
    QTest::newRow("connection failed")
        << QByteArray("connection_failed") << "Connection refused"
        << "Database connect failed\nFailed to connect to the database: Connection refused"
        << warningIcon
        << "Error: Failed to connect to the database: Connection refused" << false;
    // With no reason given, the colon goes as well, so the text does not end in ": ".
    QTest::newRow("connection failed, no text")
        << QByteArray("connection_failed") << ""
        << "Database connect failed\nFailed to connect to the database" << warningIcon
        << "Error: Failed to connect to the database" << false;
    // The readings and the normal picture stay: this error is told in the status bar but does not
    // put the tray into its warning state.
    QTest::newRow("database error")
        << QByteArray("unknown_db_error") << "relation \"live_data\" does not exist"
        << readings << normalIcon
        << "Database Error: relation \"live_data\" does not exist" << true;
    // Nothing to tell, so no message at all, not a bare title.
    QTest::newRow("database error, no text")
        << QByteArray("unknown_db_error") << ""
        << readings << normalIcon << "" << true;
    QTest::newRow("network error")
        << QByteArray("networkError") << "Connection refused"
        << "Network Error\nConnection refused" << warningIcon << "Error: Connection refused"
        << true;
    // The tray still warns and the tool tip keeps its heading, without a second line; only the
    // message is left out.
    QTest::newRow("network error, no text")
        << QByteArray("networkError") << ""
        << "Network Error" << warningIcon << "" << true;
    // clang-format on
}

void MainWindowTest::errorSlots()
{
    QFETCH(QByteArray, slot);
    QFETCH(QString, message);
    QFETCH(QString, toolTip);
    QFETCH(QString, icon);
    QFETCH(QString, balloon);
    QFETCH(bool, timerRuns);

    Fixture f;
    f.source->publish(mildDay());
    // Started so that a timer found running at the end was left alone, and one found stopped was
    // stopped by the slot.
    f.tester.lateDataTimer()->start();
    // Called by name, which works only for methods known to the meta-object; a wrong name returns
    // false and fails here. Window and test share a thread, so the slot has finished when the call
    // returns.
    QVERIFY(QMetaObject::invokeMethod(f.window, slot.constData(), Q_ARG(QString, message)));

    QCOMPARE(f.toolTip(), toolTip);
    QVERIFY(iconShows(f.tester.trayIcon()->icon(), icon));
    QCOMPARE(f.balloon(), balloon);
    QCOMPARE(f.tester.lateDataTimer()->isActive(), timerRuns);
    // No error slot touches the source.
    QCOMPARE(f.tester.dataSource(), f.source);
}

void MainWindowTest::noticesOncePerSpell_data()
{
    // "A", "B": the web source's error with that text; "reading": a reading;
    // "minute": sixty ticks of the late-data timer; "history": a notice of
    // the history.
    QTest::addColumn<QStringList>("events");
    // What the test expects to collect, in order, over the whole row.
    QTest::addColumn<QStringList>("notices"); // "title: text", late data as "late N"

    QStringList thirtyPolls{"reading"};
    // Six minutes pass among the thirty errors, one after every fifth. Late-data notices are due
    // at 1 and 5 minutes, so "late 1" and "late 5" appear, and the 29 further errors add nothing.
    for (int poll = 1; poll <= 30; ++poll) {
        thirtyPolls << "A";
        if (poll % 5 == 0)
            thirtyPolls << "minute";
    }
    QTest::newRow("the same error on 30 polls, late data among them")
        << thirtyPolls << QStringList{"Error: A", "late 1", "late 5"};
    // A server answering 500 and 404 by turns is one spell: one notice.
    QStringList alternating{"reading"};
    // Odd polls give A and even ones B, so no two errors in a row have the same text.
    for (int poll = 1; poll <= 10; ++poll)
        alternating << (poll % 2 ? "A" : "B");
    QTest::newRow("alternating errors") << alternating << QStringList{"Error: A"};
    QStringList historyAmong = alternating;
    // Index 4 lies after "reading", A, B, A, so the history notice falls in the middle of the
    // spell. The B that follows it must stay silent.
    historyAmong.insert(4, "history");
    QTest::newRow("a history notice among them")
        << historyAmong << QStringList{"Error: A", "History: H"};
    // The first reading brings no "back" notice, as nothing was wrong before it. The one in the
    // middle ends the spell, is announced, and lets the next A be told again.
    QTest::newRow("a reading in between")
        << QStringList{"reading", "A", "A", "reading", "A", "A"}
        << QStringList{"Error: A", "Live data is back: Readings arrive again.", "Error: A"};
    QTest::newRow("before any reading") << QStringList{"A", "A", "A"} << QStringList{"Error: A"};
}

// An error notice comes once a spell, whatever its texts: again only after a
// reading; a late-data or history notice in between changes nothing. What
// stands, the newest error, stays in the tool tip and (without a tray) in
// the status bar.
void MainWindowTest::noticesOncePerSpell()
{
    QFETCH(QStringList, events);
    QFETCH(QStringList, notices);
    Fixture f;
    QStringList shown;
    // Listens to the signal instead of reading the status bar: the bar also changes when no notice
    // is due, so it cannot be used for counting.
    connect(f.window, &MainWindow::noticeShown, this,
            [&](const QString &title, const QString &message) {
                // Shortens a late-data text to its number: "in over 5 minute…" becomes "late 5".
                // The pattern stops before a plural ending, so one minute and several both match.
                const QRegularExpression late(QStringLiteral("in over (\\d+) minute"));
                const QRegularExpressionMatch match = late.match(message);
                shown << (match.hasMatch() ? QStringLiteral("late ") + match.captured(1)
                                           : title + QStringLiteral(": ") + message);
            });
    for (const QString &event : std::as_const(events)) {
        if (event == QLatin1String("reading"))
            f.source->publish(mildDay());
        else if (event == QLatin1String("minute"))
            f.ticks(60);
        else if (event == QLatin1String("history"))
            emit f.tester.history()->problem(QStringLiteral("H"));
        else
            f.window->networkError(event);
        // Checked after each error, also those that raised no notice: the newest text must stand
        // in both places even when the user is not told again.
        if (event == QLatin1String("A") || event == QLatin1String("B")) {
            QCOMPARE(f.toolTip(), QStringLiteral("Network Error\n") + event);
            QCOMPARE(f.balloon(), QStringLiteral("Error: ") + event);
        }
    }
    QCOMPARE(shown, notices);
}

// Minutes without readings: the tool tip and the status bar count every one,
// the notice comes after 1, 5, 15, 30 and 60 minutes and then once an hour.
void MainWindowTest::lateDataNoticeSchedule()
{
    Fixture f;
    f.source->publish(mildDay());
    QList<int> noticeMinutes;
    // Shared by reference with the lambda below, which compares a notice with the minute the loop
    // has reached when it arrives.
    int minute = 0;
    int recoveries = 0;
    connect(f.window, &MainWindow::noticeShown, this,
            [&](const QString &title, const QString &message) {
                // Recoveries are only counted, and must return before the checks that hold for
                // late-data notices.
                if (title == QLatin1String("Live data is back")) {
                    ++recoveries;
                    return;
                }
                QCOMPARE(title, QStringLiteral("Live data is late"));
                QCOMPARE(message, lateDataNotice(minute));
                noticeMinutes << minute;
            });
    // 150 minutes go past the hourly step once: 60, then 120, while the next would be at 180.
    for (minute = 1; minute <= 150; ++minute) {
        f.ticks(60);
        QVERIFY(f.toolTip().startsWith(
            QStringLiteral("Live data is late (%1 min)\nTemperature: ").arg(minute)));
        // The status bar is checked at each minute, also at those, such as 2 or 16, for which no
        // notice is due.
        QCOMPARE(f.balloon(), QStringLiteral("Live data is late: ") + lateDataNotice(minute));
    }
    QCOMPARE(noticeMinutes, (QList<int>{1, 5, 15, 30, 60, 120}));

    // A reading ends it, said once; the count starts again.
    f.source->publish(mildDay());
    // The reading also takes the stale late-data message out of the status bar.
    QCOMPARE(f.balloon(), QString());
    QCOMPARE(recoveries, 1);
    // The loop left this at 151. The lambda compares against it, so it has to be set back before
    // the next notice arrives.
    minute = 1;
    f.ticks(60);
    QCOMPARE(noticeMinutes.last(), 1);
}

// Minutes without readings go by the clock: the time of a database outage
// (while the ticks stopped) and of a machine asleep (the clock jumped)
// count, and the notice after them tells the true minutes, once.
void MainWindowTest::lateDataByTheClock()
{
    Fixture f;
    QStringList shown;
    connect(f.window, &MainWindow::noticeShown, this,
            [&](const QString &title, const QString &message) {
                const QRegularExpression late(QStringLiteral("in over (\\d+) minute"));
                const QRegularExpressionMatch match = late.match(message);
                shown << (match.hasMatch() ? QStringLiteral("late ") + match.captured(1)
                                           : title + QStringLiteral(": ") + message);
            });
    const auto late = [](int minutes) {
        return QStringLiteral("Live data is late: ") + lateDataNotice(minutes);
    };
    // Running, so that the stop on the lost connection and the restart on its return can both be
    // seen.
    f.tester.lateDataTimer()->start();
    f.source->publish(mildDay()); // 10:00
    // Only the first minute gives a notice here; the second is not on the schedule.
    f.ticks(150);                 // 10:02:30, when the database goes away
    f.window->connection_failed(QStringLiteral("Connection refused"));
    QVERIFY(!f.tester.lateDataTimer()->isActive());
    // 3450 seconds are 57 minutes 30, which bring 10:02:30 to 11:00:00. No tick falls within them.
    f.clock.advance(3450 * 1000); // no ticks until 11:00, when it is back
    f.window->connection_established();
    QVERIFY(f.tester.lateDataTimer()->isActive());
    // The first tick after the gap finds 150 + 3450 + 1 = 3601 seconds since the reading, which is
    // 60 full minutes.
    f.ticks(1);
    QCOMPARE(f.balloon(), late(60));
    // 3601 + 149 = 3750 seconds, or 62.5 minutes; the fraction is dropped.
    f.ticks(149); // 11:02:30
    QCOMPARE(f.balloon(), late(62));

    // Three hours asleep, then one tick.
    f.clock.advance(3 * 3600 * 1000);
    // 3750 + 10800 + 1 = 14551 seconds, so 242 full minutes.
    f.ticks(1);
    QCOMPARE(f.balloon(), late(242));
    // The notices passed over during the gaps, such as those for 5, 15 and 30 minutes, are not
    // made up for: one notice gives the present age. The connection coming back is no recovery
    // either, as no reading came with it.
    QCOMPARE(shown,
             (QStringList{"late 1", "Error: Failed to connect to the database: Connection refused",
                          "late 60", "late 242"}));
}

// The row read again after a reconnect is the reading already shown: the
// tray stays grey and the minutes go on; only a newer reading ends them.
void MainWindowTest::sameReadingAgainIsNoNews()
{
    Fixture f;
    const auto late = [](int minutes) {
        return QStringLiteral("Live data is late: ") + lateDataNotice(minutes);
    };
    Readings r = mildDay();
    // The time is what marks a record as already seen. A record without one counts as new each
    // time, which lateData() relies on when it publishes mildDay() twice.
    r.timestamp = f.clock.now();
    f.source->publish(r);
    // Past the 15-minute step, so the window is well into its late state before the connection
    // drops.
    f.ticks(16 * 60);
    QCOMPARE(f.balloon(), late(16));
    f.window->connection_failed(QStringLiteral("Connection refused"));
    f.window->connection_established();
    // The very same record, time included. It replaces the connection error in the tool tip, but
    // with the late-data heading and the old age.
    f.source->publish(r);
    QVERIFY(iconShows(f.tester.trayIcon()->icon(), warningIcon));
    QVERIFY(f.toolTip().startsWith(QStringLiteral("Live data is late (16 min)\nTemperature: ")));
    // 17 and not 1: the count went on from the original reading.
    f.ticks(60);
    QCOMPARE(f.balloon(), late(17));

    // The clock has moved 17 minutes since the first record, so this one is newer although its
    // values are the same.
    r.timestamp = f.clock.now();
    f.source->publish(r);
    QVERIFY(iconShows(f.tester.trayIcon()->icon(), normalIcon));
    QCOMPARE(f.balloon(), QString());
    f.ticks(60);
    QCOMPARE(f.balloon(), late(1));
}

void MainWindowTest::trayClicks_data()
{
    QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
    QTest::addColumn<bool>("restores");

    // Clicks bring the window back. The context reason must not, since it belongs to opening the
    // menu.
    QTest::newRow("single click") << QSystemTrayIcon::Trigger << true;
    QTest::newRow("double click") << QSystemTrayIcon::DoubleClick << true;
    QTest::newRow("middle click") << QSystemTrayIcon::MiddleClick << true;
    QTest::newRow("context menu") << QSystemTrayIcon::Context << false;
    QTest::newRow("unknown") << QSystemTrayIcon::Unknown << false;
}

void MainWindowTest::trayClicks()
{
    QFETCH(QSystemTrayIcon::ActivationReason, reason);
    QFETCH(bool, restores);

    RunningClient running;
    MainWindow &window = running.window;
    MainWindowTester tester(window);
    // Minimised and then hidden, so that a restore has two things to undo; showing the window
    // alone would leave it minimised.
    window.showMinimized();
    window.hide();

    // The signal is emitted by hand, as no real tray is there to be clicked.
    emit tester.trayIcon()->activated(reason);
    QCOMPARE(window.isVisible(), restores);
    // Where the window stays hidden, its minimised state is of no concern and is not checked.
    if (restores)
        QVERIFY(!(window.windowState() & Qt::WindowMinimized));
}

void MainWindowTest::restoreAction()
{
    RunningClient running;
    MainWindow &window = running.window;
    MainWindowTester tester(window);
    // The same starting state as in trayClicks(): the menu entry has to undo both the hiding and
    // the minimising.
    window.showMinimized();
    window.hide();

    tester.restoreAction()->trigger();
    QVERIFY(window.isVisible());
    QVERIFY(!(window.windowState() & Qt::WindowMinimized));
}

// "&Quit" ends the event loop, also while the window is hidden.
void MainWindowTest::quitActionEndsEventLoop()
{
    RunningClient running;
    MainWindow &window = running.window;
    MainWindowTester tester(window);
    // With no visible window, closing the last one cannot be what ends the loop; the action has to
    // do it.
    window.hide();

    QTimer quitSoon;
    quitSoon.setSingleShot(true);
    // The action is triggered from inside the loop, since a quit asked for before exec() would not
    // test this.
    connect(&quitSoon, &QTimer::timeout, tester.quitAction(), &QAction::trigger);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    // A way out if the action does nothing: after five seconds the loop ends with 99, so the test
    // fails on the return value instead of hanging.
    connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    // Both timers must be started before exec(), which returns only when the loop has ended. The
    // zero delay fires as soon as the loop turns.
    quitSoon.start(0);
    giveUp.start(5000);
    QCOMPARE(QApplication::exec(), 0);
}

// A language change applies the form's texts again: before any reading the
// value labels still say there is none; after one, the reading stays.
void MainWindowTest::languageChangeKeepsReadings()
{
    Fixture f;
    QEvent change(QEvent::LanguageChange);
    // sendEvent() delivers at once and does not take ownership, so the event may live on the stack
    // and be sent a second time below.
    QCoreApplication::sendEvent(f.window, &change);
    for (const FormLabel &l : readingLabels)
        QCOMPARE(f.label(l.name), QString::fromUtf8(l.text));
    QCOMPARE(f.label("lblTimestamp"), QStringLiteral("No data"));

    Readings r = mildDay();
    r.timestamp = QDateTime(QDate(2026, 12, 15), QTime(15, 7));
    r.windDirection = QStringLiteral("SSW");
    f.source->publish(r);
    // Proves that the form's texts really were applied again: the title must be back at the form's
    // own by the end, while the value labels keep the reading.
    f.window->setWindowTitle(QStringLiteral("tarnwick - TEST"));
    QCoreApplication::sendEvent(f.window, &change);
    QCOMPARE(f.label("lblTemperature"), QStringLiteral("12.3°C"));
    QCOMPARE(f.label("lblRelativeHumidity"), QStringLiteral("80%"));
    QCOMPARE(f.label("lblWindDirection"), QStringLiteral("SSW"));
    QCOMPARE(f.label("lblTimestamp"), QStringLiteral("3:07 PM"));
    QCOMPARE(f.window->windowTitle(), QStringLiteral("tarnwick"));
}

// Supplies main() with an application object and runs the slots above. The class is declared in a
// source file, so the moc output has to be included after it.
QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
