#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

#include <QLineEdit>
#include <QStyleOptionFrame>

#include "app/mainwindow.h"
#include "alerts/alertwatcher.h"
#include "app/translations.h"
#include "common/readingformat.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/settingsdialog.h"
#include "mainwindowtester.h"
#include "settings/settings.h"
#include "testdatasource.h"
#include "testhttpserver.h"
#include "testclock.h"
#include "summarywait.h"
#include "testsupport.h"
#include "tray/trayicon.h"

namespace {
// Installs the translations for the locale, and lets the windows apply them:
// Qt posts the language change to each window.
QString switchTo(Translations &translations, const QLocale &locale)
{
    const QString language = translations.install(locale);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    return language;
}

// A text as each language shows it.
struct Text
{
    const char *english;
    const char *german;
    const char *french;
};

// clang-format off
const Text captionTemperature{"Temperature:", "Temperatur:", "Température :"};
const Text captionDewPoint{"Dew Point:", "Taupunkt:", "Point de rosée :"};
const Text actionSettings{"Settings", "Einstellungen", "Paramètres"};
const Text noData{"No data", "Keine Daten", "Aucune donnée"};
const Text traySettings{"&Settings...", "&Einstellungen...", "&Paramètres..."};
const Text trayHistory{"&History", "&Verlauf", "&Historique"};
const Text trayRestore{"&Restore", "&Wiederherstellen", "&Restaurer"};
const Text trayQuit{"&Quit", "&Beenden", "&Quitter"};
const Text trayNoData{"No data", "Keine Daten", "Aucune donnée"};
const Text lateNotice{
    "Live data is late: Live data has not been refreshed in over 1 minute. Check that the weather station and its server are running.",
    "Messwerte bleiben aus: Seit über 1 Minute sind keine neuen Messwerte eingetroffen. Prüfen Sie, ob die Wetterstation und ihr Server laufen.",
    "Mesures en retard : Aucune nouvelle mesure depuis plus de 1 minute. Vérifiez que la station météo et son serveur fonctionnent."};
const Text lateToolTip{"Live data is late (1 min)", "Messwerte bleiben aus (1 Min.)",
                       "Mesures en retard (1 min)"};
const Text settingsTitle{"tarnwick Settings", "tarnwick-Einstellungen", "Paramètres de tarnwick"};
const Text generalTab{"General", "Allgemein", "Général"};
const Text dataSourceTab{"Data source", "Datenquelle", "Source des données"};
const Text startAtLogin{"Start tarnwick when I log in", "tarnwick bei der Anmeldung starten", "Démarrer tarnwick à l’ouverture de session"};
const Text knots{"knots", "Knoten", "nœuds"};
const Text alertsTab{"Alerts", "Warnungen", "Alertes"};
const Text frostAlert{"Frost at or below", "Frost bei höchstens", "Gel si ≤"};
const Text quietHours{"Quiet hours from", "Ruhezeit von", "Heures calmes de"};
const Text pressureFall{"\u00a0hPa in 3\u00a0h", "\u00a0hPa in 3\u00a0h", "\u00a0hPa en 3\u00a0h"};
// Qt's own translation, loaded beside the client's.
const Text cancelButton{"Cancel", "Abbrechen", "Annuler"};
const Text aboutTitle{"About tarnwick", "Über tarnwick", "À propos de tarnwick"};
// clang-format on
} // namespace

// The client in the language of the environment (LANGUAGE, LANG; the test's
// TARNWICK_TEST_LANGUAGE names the one expected: de, fr, or empty for English),
// and in English again after a language change.
class TranslationsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void clientInSystemLanguage();
    void languageChangeWhileOpen();
    void numbersInTheLanguage();
    void textsFitTheirPlaces();
    void toolTipOnWindows();

private:
    // The text in the given language ("de", "fr", or English for anything else).
    static QString in(const QString &language, const Text &text);
    void compareTexts(const QString &language);

    TestHttpServer quietServer;
    std::unique_ptr<Client> running;
    // The window of the station listed first.
    MainWindow *window = nullptr;
    std::unique_ptr<SettingsDialog> dialog;
    std::unique_ptr<AboutDialog> about;
};

QString TranslationsTest::in(const QString &language, const Text &text)
{
    const char *chosen = language == QLatin1String("de")   ? text.german
                         : language == QLatin1String("fr") ? text.french
                                                           : text.english;
    // French puts a no-break space before the colon.
    return QString::fromUtf8(chosen).replace(QStringLiteral(" :"), QStringLiteral("\u00a0:"));
}

void TranslationsTest::initTestCase()
{
    initClientApplication();
    QVERIFY2(qEnvironmentVariableIsSet("TARNWICK_TEST_LANGUAGE"),
             "TARNWICK_TEST_LANGUAGE must name the language expected");
    QSettings store(useFreshIniStore(), QSettings::IniFormat);
    useQuietWebInterface(store, quietServer);
}

// Every kind of text the user meets: the window's form, its tray menu and tool
// tip, a notice, the settings dialog, the About dialog, and Qt's own buttons.
void TranslationsTest::compareTexts(const QString &language)
{
    MainWindowTester tester(*window);
    const auto label = [this](const char *name) {
        return window->findChild<QLabel *>(QLatin1String(name))->text();
    };
    QCOMPARE(label("lblTemperatureLabel"), in(language, captionTemperature));
    QCOMPARE(label("label_9"), in(language, captionDewPoint));
    QCOMPARE(label("lblTimestamp"), in(language, noData));
    QCOMPARE(window->findChild<QAction *>(QStringLiteral("actionSettings"))->text(),
             in(language, actionSettings));
    const QList<QAction *> menu = tester.trayMenu()->actions();
    QCOMPARE(menu.size(), 5);
    QCOMPARE(menu[0]->text(), in(language, traySettings));
    QCOMPARE(menu[1]->text(), in(language, trayHistory));
    QCOMPARE(menu[2]->text(), in(language, trayRestore));
    QCOMPARE(menu[4]->text(), in(language, trayQuit));

    QCOMPARE(dialog->windowTitle(), in(language, settingsTitle));
    auto *tabs = dialog->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    QCOMPARE(tabs->tabText(0), in(language, generalTab));
    QCOMPARE(tabs->tabText(1), in(language, dataSourceTab));
    QCOMPARE(dialog->findChild<QCheckBox *>(QStringLiteral("chkStartAtLogin"))->text(),
             in(language, startAtLogin));
    QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("windSpeedUnitComboBox"))->itemText(3),
             in(language, knots));
    QCOMPARE(tabs->tabText(2), in(language, alertsTab));
    QCOMPARE(dialog->findChild<QCheckBox *>(QStringLiteral("chkFrostAlert"))->text(),
             in(language, frostAlert));
    QCOMPARE(dialog->findChild<QCheckBox *>(QStringLiteral("chkQuietHours"))->text(),
             in(language, quietHours));
    QCOMPARE(dialog->findChild<QDoubleSpinBox *>(QStringLiteral("pressureSpinBox"))->suffix(),
             in(language, pressureFall));
    auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), in(language, cancelButton));
    QCOMPARE(about->windowTitle(), in(language, aboutTitle));
}

void TranslationsTest::clientInSystemLanguage()
{
    const QString expected = qEnvironmentVariable("TARNWICK_TEST_LANGUAGE");
    Translations translations;
    QCOMPARE(translations.install(), expected);

    TestClock clock;
    running = std::make_unique<Client>();
    window = running->windows().front();
    dialog = std::make_unique<SettingsDialog>();
    about = std::make_unique<AboutDialog>();
    MainWindowTester tester(*window);
    tester.lateDataTimer()->stop();
    compareTexts(expected);
    QCOMPARE(tester.toolTip(), in(expected, trayNoData));

    // A notice: the late-data warning (offscreen, it reaches the status bar too).
    clock.advance(60 * 1000);
    window->ld_timeout();
    QCOMPARE(window->statusBar()->currentMessage(), in(expected, lateNotice));
    QCOMPARE(tester.toolTip(), in(expected, lateToolTip));

    // Back to English, with everything open.
    QCOMPARE(switchTo(translations, QLocale(QLocale::English)), QString());
    compareTexts(QStringLiteral("en"));
    QCOMPARE(tester.toolTip(), in(QStringLiteral("en"), lateToolTip));

    about.reset();
    dialog.reset();
    running.reset();
    window = nullptr;
}

// From one translation to another and back while the windows are open; the
// translators leave with their object.
void TranslationsTest::languageChangeWhileOpen()
{
    running = std::make_unique<Client>();
    window = running->windows().front();
    dialog = std::make_unique<SettingsDialog>();
    about = std::make_unique<AboutDialog>();
    {
        Translations translations;
        QCOMPARE(switchTo(translations, QLocale(QLocale::German, QLocale::Austria)), "de");
        compareTexts(QStringLiteral("de"));
        QCOMPARE(switchTo(translations, QLocale(QLocale::French, QLocale::Canada)), "fr");
        compareTexts(QStringLiteral("fr"));
        // A language the client has no translation for: English, not a mixture.
        QCOMPARE(switchTo(translations, QLocale(QLocale::Japanese)), QString());
        compareTexts(QStringLiteral("en"));
        QCOMPARE(switchTo(translations, QLocale(QLocale::German)), "de");
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    compareTexts(QStringLiteral("en"));
    about.reset();
    dialog.reset();
    running.reset();
    window = nullptr;
}

// A reading as every language writes it: the decimal comma, and a space before
// the unit in German and French; English exactly as it always was.
void TranslationsTest::numbersInTheLanguage()
{
    const QString language = qEnvironmentVariable("TARNWICK_TEST_LANGUAGE");
    Translations translations;
    QCOMPARE(translations.install(), language);
    const bool comma = !language.isEmpty();
    const auto expected = [comma](const char *english, const char *other) {
        return QString::fromUtf8(comma ? other : english);
    };

    running = std::make_unique<Client>();

    window = running->windows().front();
    MainWindowTester tester(*window);
    auto *source = new TestDataSource;
    tester.adopt(source);
    TestDataSource::Readings r;
    r.temperature = 12.34f;
    r.relativeHumidity = 85;
    r.absolutePressure = 1013.2f;
    r.averageWindSpeed = 3.45f;
    source->publish(r);
    const auto label = [this](const char *name) {
        return window->findChild<QLabel *>(QLatin1String(name))->text();
    };
    QCOMPARE(label("lblTemperature"), expected("12.3°C", "12,3\u00a0°C"));
    QCOMPARE(label("lblRelativeHumidity"), expected("85%", "85\u00a0%"));
    QCOMPARE(label("lblAbsolutePressure"), expected("1013.2\u00a0hPa", "1013,2\u00a0hPa"));
    QCOMPARE(label("lblAverageWindSpeed"), expected("3.5\u00a0m/s", "3,5\u00a0m/s"));
    QCOMPARE(tester.toolTip(), in(language, {"Temperature: 12.3°C\nHumidity: 85%",
                                             "Temperatur: 12,3\u00a0°C\nLuftfeuchte: 85\u00a0%",
                                             "Température : 12,3\u00a0°C\nHumidité : 85\u00a0%"}));
    const ReadingFormat inches(TemperatureUnit::Fahrenheit, WindSpeedUnit::Knots,
                               PressureUnit::InchesOfMercury, ClockFormat::TwelveHour);
    QCOMPARE(inches.pressure(1013.25), expected("29.92\u00a0inHg", "29,92\u00a0inHg"));
    QCOMPARE(inches.temperature(-3.25), expected("26.1°F", "26,1\u00a0°F"));
    // An alert's notice and the dialog's threshold.
    const AlertWatcher::Notice frost{
        AlertRules::Frost, -0.4, QDateTime(QDate(2026, 12, 15), QTime(5, 12)).toSecsSinceEpoch()};
    const ReadingFormat metric(TemperatureUnit::Celsius, WindSpeedUnit::MetresPerSecond,
                               PressureUnit::Hectopascals, ClockFormat::TwentyFourHour);
    QCOMPARE(frost.title(), in(language, {"Frost", "Frost", "Gel"}));
    QCOMPARE(frost.text(metric),
             in(language, {"Frost: -0.4°C at 05:12", "Frost: -0,4\u00a0°C um 05:12",
                           "Gel : -0,4\u00a0°C à 05:12"}));
    SettingsDialog settings;
    QCOMPARE(settings.findChild<QDoubleSpinBox *>(QStringLiteral("heatSpinBox"))->text(),
             expected("32.0°C", "32,0\u00a0°C"));

    // Back to English: the numbers follow at once.
    QCOMPARE(switchTo(translations, QLocale(QLocale::English)), QString());
    QCOMPARE(label("lblTemperature"), QStringLiteral("12.3°C"));
    QCOMPARE(tester.toolTip(), QStringLiteral("Temperature: 12.3°C\nHumidity: 85%"));
    running.reset();
    window = nullptr;
}

// Every text fits where it stands: the window and the settings dialog keep
// their width (no label, box or list needs more), with a reading as long as a
// database gives, and grow no taller than in English; the unread-password
// hint fits its field.
void TranslationsTest::textsFitTheirPlaces()
{
    Translations translations;
    const QString language = translations.install();
    running = std::make_unique<Client>();
    window = running->windows().front();
    MainWindowTester tester(*window);
    auto *source = new TestDataSource;
    tester.adopt(source);
    TestDataSource::Readings r;
    r.indoor = true;
    r.temperature = -12.34f;
    r.indoorTemperature = 21.5f;
    r.relativeHumidity = 100;
    r.indoorRelativeHumidity = 45;
    r.apparentTemperature = -18.5f;
    r.windChill = -18.5f;
    r.dewPoint = -14.25f;
    r.absolutePressure = 1013.25f;
    r.averageWindSpeed = 12.5f;
    r.gustWindSpeed = 25.5f;
    r.windDirection = QStringLiteral("NNW");
    r.timestamp = QDateTime(QDate(2026, 12, 15), QTime(12, 59));
    source->publish(r);
    SettingsDialog settings;
    const QSize windowNeeds = window->minimumSizeHint();
    const QSize dialogNeeds = settings.minimumSizeHint();
    const auto describe = [](const char *what, const QSize &size) {
        return QStringLiteral("%1 needs %2 x %3")
            .arg(QLatin1String(what))
            .arg(size.width())
            .arg(size.height());
    };
    QVERIFY2(windowNeeds.width() <= 361, qPrintable(describe("window", windowNeeds)));
    QVERIFY2(dialogNeeds.width() <= 380, qPrintable(describe("dialog", dialogNeeds)));
    if (!language.isEmpty()) {
        QCOMPARE(switchTo(translations, QLocale(QLocale::English)), QString());
        QVERIFY2(windowNeeds.height() <= window->minimumSizeHint().height(),
                 qPrintable(describe("window", windowNeeds)));
        QVERIFY2(dialogNeeds.height() <= settings.minimumSizeHint().height(),
                 qPrintable(describe("dialog", dialogNeeds)));
        QCOMPARE(switchTo(translations, QLocale(language)), language);
    }

    // The hint that the password was not read, in the field at the dialog's size.
    settings.resize(380, 316);
    settings.show();
    QVERIFY(QTest::qWaitForWindowExposed(&settings));
    // Every choice whole in its list, on each page at the dialog's size.
    auto *pages = settings.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        for (QComboBox *list : pages->widget(page)->findChildren<QComboBox *>()) {
            QStyleOptionComboBox option;
            option.initFrom(list);
            int widest = 0;
            for (int item = 0; item < list->count(); ++item)
                widest
                    = std::max(widest, list->fontMetrics().horizontalAdvance(list->itemText(item)));
            const QRect text = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                             QStyle::SC_ComboBoxEditField, list);
            QVERIFY2(widest <= text.width(), qPrintable(QStringLiteral("%1 needs %2 px, has %3")
                                                            .arg(list->objectName())
                                                            .arg(widest)
                                                            .arg(text.width())));
        }
    }
    auto *tabs = settings.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    tabs->setCurrentIndex(1);
    auto *field = settings.findChild<QLineEdit *>(QStringLiteral("passwordLineEdit"));
    QStyleOptionFrame frame;
    frame.initFrom(field);
    frame.rect = field->contentsRect();
    frame.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, field);
    const QRect room = field->style()->subElementRect(QStyle::SE_LineEditContents, &frame, field);
    const QString hint
        = QCoreApplication::translate("SettingsDialog", "Stored in the keyring (not read)");
    // QLineEdit keeps two pixels free on each side of its text.
    QVERIFY2(field->fontMetrics().horizontalAdvance(hint) <= room.width() - 4,
             qPrintable(QStringLiteral("%1 needs %2 px, has %3")
                            .arg(hint)
                            .arg(field->fontMetrics().horizontalAdvance(hint))
                            .arg(room.width() - 4)));
    running.reset();
    window = nullptr;
}

// The tray's tool tip with all it may hold (readings indoors and out, an
// alert, today's high and low): on Windows the first lines that fit its 127
// characters, the temperature and the alert among them.
void TranslationsTest::toolTipOnWindows()
{
    Translations translations;
    translations.install();
    {
        QSettings store(QStringLiteral("tarnwick-desktop.ini"), QSettings::IniFormat);
        store.setValue(QStringLiteral("Alerts/frost_enabled"), true);
        store.setValue(QStringLiteral("Alerts/frost_below"), 0.0);
    }
    const auto restore = qScopeGuard([] {
        QSettings store(QStringLiteral("tarnwick-desktop.ini"), QSettings::IniFormat);
        store.remove(QStringLiteral("Alerts"));
        store.remove(QStringLiteral("AlertState"));
    });
    running = std::make_unique<Client>();
    window = running->windows().front();
    MainWindowTester tester(*window);
    auto *source = new TestDataSource;
    tester.adopt(source);
    tester.lateDataTimer()->stop();
    QTRY_VERIFY(tester.history()->isOpen());
    TestDataSource::Readings r;
    r.indoor = true;
    r.temperature = -12.34f;
    r.indoorTemperature = 21.5f;
    r.relativeHumidity = 100;
    r.indoorRelativeHumidity = 45;
    r.absolutePressure = 1013.25f;
    r.timestamp = QDateTime::currentDateTime();
    // The frost's line comes with the history's answer for the reading.
    QVERIFY(publishedAndSummarised(*tester.history(), [&] { source->publish(r); }));
    const QStringList full = tester.toolTip().split(u'\n');
    QVERIFY2(full.size() >= 4, qPrintable(full.join(u'|')));
    const QString fitted = TrayIcon::fitted(full.join(u'\n'), TrayIcon::windowsToolTipLimit);
    QVERIFY2(fitted.size() <= 127, qPrintable(fitted));
    const QStringList shown = fitted.split(u'\n');
    QVERIFY2(shown.size() >= 2, qPrintable(fitted));
    QCOMPARE(shown.mid(0, 2), full.mid(0, 2));
    QVERIFY2(shown[1].contains(
                 QCoreApplication::translate("AlertWatcher", "Frost since %1").section(u' ', 0, 0)),
             qPrintable(shown[1]));
    running.reset();
    window = nullptr;
}

QTEST_MAIN(TranslationsTest)
#include "tst_translations.moc"
