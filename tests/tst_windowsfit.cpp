/*
 * Shows the History window and the station dialog in English, German and French and fails when
 * something on them is cut. initTestCase records the readings of widestReadings once, and the
 * history test looks at them through HistoryWindow. Both tests rest on cutIn, which measures what
 * is visible at the moment of the call, so a page, range or data source has to be chosen, its
 * answer awaited where it brings one, and the events processed first. Entries are gathered over
 * the whole run of a language and checked at its end, so that one failure lists them together.
 */
#include <QtTest>

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>

#include "app/translations.h"
#include "dialogs/settingsdialog.h"
#include "dialogs/stationdialog.h"
#include "history/historystore.h"
#include "historyview/chartwidget.h"
#include "historyview/historywindow.h"
#include "historyview/windrosewidget.h"
#include "settings/settings.h"
#include "testclock.h"
#include "testsupport.h"

namespace {
// Used both to record the readings and to set the window's view, so that the view asks for the
// station that has them.
const QString station = QStringLiteral("database localhost:5432/weather TEST1");

// A station's past as it fills the pages widest: frost and summer, a storm, a
// high and a low, readings every ten minutes over the last three days, and a
// few from a year and more ago for "All" and the records of all time.
QList<HistoryReading> widestReadings(qint64 now)
{
    QList<HistoryReading> readings;
    const auto reading = [](qint64 time, double temperature) {
        HistoryReading r;
        r.time = time;
        r.temperature = temperature;
        r.apparentTemperature = temperature - 4.7;
        r.dewPoint = temperature - 3.3;
        r.humidity = 87;
        r.pressure = 1019.8 - (temperature + 15) / 3.0;
        r.windSpeed = 12.3;
        r.gust = 18.8;
        // The direction moves on by one of 16 sectors every 600 s, so consecutive readings go 0,
        // 22.5, 45 and so on to 337.5 and then start again. The three days of readings go round
        // the whole rose 27 times.
        r.windDirection = double(time / 600 % 16) * 22.5;
        return r;
    };
    // Ages run from 259200 s down to 600 s, which makes 432 readings, oldest first. The
    // temperature depends on the age within a day: -15.3 at a whole number of days, up to 13.3 at
    // 85800 s (85800 / 3000 = 28.6 above the lowest).
    for (qint64 age = 3 * 86400; age >= 600; age -= 600)
        readings << reading(now - age, -15.3 + double(age % 86400) / 3000.0);
    // Only 400 is divisible by 400, so that day gets the 34.4 and the other three the -23.8. These
    // four come after the recent readings in the list, so the list as a whole is not in order of
    // time.
    for (int days : {40, 200, 400, 700})
        readings << reading(now - qint64(days) * 86400, days % 400 == 0 ? 34.4 : -23.8);
    return readings;
}

// What a table's cells want, which QTableView keeps to itself and its kind.
struct TableHints : QTableWidget
{
    static int column(const QTableWidget *table, int column)
    {
        // The hint is protected in QTableView, but a derived class may name it through itself. The
        // pointer taken that way belongs to the base class, so it can be called on a plain
        // QTableWidget without a cast, and no TableHints object is needed.
        int (QTableView::*hint)(int) const = &TableHints::sizeHintForColumn;
        return (table->*hint)(column);
    }
    static int row(const QTableWidget *table, int row)
    {
        int (QTableView::*hint)(int) const = &TableHints::sizeHintForRow;
        return (table->*hint)(row);
    }
};

// What of a window is cut at the size it has: a label shorter than its text, a
// table's column narrower than its header or cells (or one out of sight), rows
// of uneven heights, tabs squeezed, a field narrower than its placeholder,
// axis labels that touch. Each an entry naming the widget.
QStringList cutIn(QWidget *window)
{
    QStringList cut;
    const auto name = [](const QWidget *widget) {
        return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                              : widget->objectName();
    };
    for (QLabel *label : window->findChildren<QLabel *>()) {
        // isVisibleTo leaves out what lies on a tab page that is not the current one, so a page is
        // measured only while it is turned to.
        if (!label->isVisibleTo(window) || label->text().isEmpty()
            || qobject_cast<QTabBar *>(label->parentWidget()))
            continue;
        // A wrapping label gives way in height, so it is asked for the height its text needs at
        // the present width. A label on one line can only run out of width.
        const bool fits = label->wordWrap()
                              ? label->heightForWidth(label->width()) <= label->height()
                              : label->sizeHint().width() <= label->width();
        if (!fits)
            cut << QStringLiteral("label %1 \"%2\"").arg(name(label), label->text());
        // A wrapped line breaks between its phrases, never inside one.
        if (label->wordWrap())
            for (const QString &line : label->text().split(QLatin1Char('\n'))) {
                const int room = label->contentsRect().width();
                if (label->fontMetrics().horizontalAdvance(line) <= room)
                    continue;
                // Reached only by a line too wide for the label, which therefore has to break
                // somewhere. An ordinary space inside a phrase is a place where it could, so such
                // a phrase is reported even if it would fit alone. A phrase joined by no-break
                // spaces passes unless it is itself wider than the room.
                for (const QString &phrase : line.split(QStringLiteral(", ")))
                    if (phrase.contains(QLatin1Char(' '))
                        || label->fontMetrics().horizontalAdvance(phrase) > room)
                        cut << QStringLiteral("label %1 breaks \"%2\"").arg(name(label), phrase);
            }
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (button->isVisibleTo(window) && !button->text().isEmpty()
            && button->sizeHint().width() > button->width())
            cut << QStringLiteral("button %1 \"%2\"").arg(name(button), button->text());
    for (QLineEdit *field : window->findChildren<QLineEdit *>()) {
        // The line edit inside an editable combo box is left out, as its parent is the combo box.
        if (!field->isVisibleTo(window) || field->placeholderText().isEmpty()
            || qobject_cast<QComboBox *>(field->parentWidget()))
            continue;
        // The text's room: the field less its frame and margins.
        const int room = field->width() - 12;
        if (field->fontMetrics().horizontalAdvance(field->placeholderText()) > room)
            cut << QStringLiteral("field %1 \"%2\"").arg(name(field), field->placeholderText());
    }
    for (QTabBar *tabs : window->findChildren<QTabBar *>())
        if (tabs->isVisibleTo(window) && tabs->sizeHint().width() > tabs->width())
            cut << QStringLiteral("tabs %1").arg(name(tabs));
    for (QTableWidget *table : window->findChildren<QTableWidget *>()) {
        if (!table->isVisibleTo(window) || table->columnCount() == 0)
            continue;
        if (table->horizontalScrollBar()->isVisible())
            cut << QStringLiteral("table %1 scrolls sideways").arg(name(table));
        for (int column = 0; column < table->columnCount(); ++column) {
            // The wider of the cells and the header decides. With cells wanting 60 px and a header
            // wanting 85 px, a column of 80 px is reported as "80 of 85 px".
            const int wanted = std::max(TableHints::column(table, column),
                                        table->horizontalHeader()->sectionSizeHint(column));
            if (table->columnWidth(column) < wanted)
                cut << QStringLiteral("table %1 column %2 (%3 of %4 px)")
                           .arg(name(table))
                           .arg(column)
                           .arg(table->columnWidth(column))
                           .arg(wanted);
        }
        const QHeaderView *rows = table->verticalHeader();
        if (rows->isVisible() && rows->width() < rows->sizeHint().width())
            cut << QStringLiteral("table %1 row names").arg(name(table));
        // A set keeps one entry per distinct height: rows of 24, 24 and 30 px leave two and give
        // one message for the table. A table without rows leaves the set empty and passes.
        QSet<int> heights;
        for (int row = 0; row < table->rowCount(); ++row) {
            heights << table->rowHeight(row);
            if (table->rowHeight(row) < TableHints::row(table, row))
                cut << QStringLiteral("table %1 row %2").arg(name(table)).arg(row);
        }
        if (heights.size() > 1)
            cut << QStringLiteral("table %1 rows of uneven heights").arg(name(table));
    }
    for (ChartWidget *chart : window->findChildren<ChartWidget *>()) {
        if (!chart->isVisibleTo(window))
            continue;
        if (chart->timeLabels().isEmpty())
            cut << QStringLiteral("chart %1 without a time axis").arg(name(chart));
        // Each value label is held against each time label. Growing the value's box by 2 px on
        // every side makes labels with less than 2 px between them count as touching, not just
        // those that overlap.
        for (const QRectF &value : chart->valueLabelBoxes())
            for (const QRectF &time : chart->timeLabelBoxes())
                if (value.adjusted(-2, -2, 2, 2).intersects(time))
                    cut << QStringLiteral("chart %1: labels touch").arg(name(chart));
    }
    for (WindRoseWidget *rose : window->findChildren<WindRoseWidget *>()) {
        if (!rose->isVisibleTo(window))
            continue;
        // A ring's share is read on its plate: no petal's colour behind it.
        const QImage drawn = rose->grab().toImage();
        for (const QRectF &box : rose->ringLabelBoxes())
            for (int speedClass = 0; speedClass < WindRose::speedClasses; ++speedClass) {
                const QColor petal = WindRoseWidget::classColour(speedClass);
                // The box is widened to whole pixels and then drawn in by one on each side, so
                // that its edge does not count. A box from 10.4 to 40.2 covers the pixels 10 to
                // 40, of which 11 to 39 are looked at.
                const QRect inside = box.toAlignedRect().adjusted(1, 1, -1, -1);
                int pixels = 0;
                // Only pixels of exactly the petal's colour are counted. A shade blended with
                // something else, as at a smoothed edge, does not match.
                for (int y = inside.top(); y <= inside.bottom(); ++y)
                    for (int x = inside.left(); x <= inside.right(); ++x)
                        pixels += drawn.pixelColor(x, y) == petal;
                if (pixels > 0)
                    cut << QStringLiteral("wind rose: a ring's share on a petal");
            }
        if (rose->ringLabelBoxes().isEmpty())
            cut << QStringLiteral("wind rose without rings");
    }
    return cut;
}
} // namespace

// The History window and the station dialog at the size they open with, on a
// screen of 1024 × 768 (the fixture's X server), in each language: nothing
// cut. Each page is left as a picture in the build's artifacts.
class WindowsFitTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void historyPages_data();
    void historyPages();
    void stationDialog_data();
    void stationDialog();

private:
    void languages();
    void save(QWidget *window, const QString &name);

    // Set to today's date at a fixed time of day; the ages of the recorded readings are counted
    // back from this clock.
    TestClock clock{QDateTime(QDate::currentDate(), QTime(14, 35))};
    // Declared before the store, so it is destroyed after it: the store lets go of its file before
    // the folder is removed.
    QTemporaryDir dir;
    std::unique_ptr<HistoryStore> store;
    Translations translations;
};

void WindowsFitTest::initTestCase()
{
    initClientApplication();
    // Widths in pixels depend on the platform and the screen. When either check fails here, Qt
    // Test does not run the test functions at all, instead of letting them measure under other
    // conditions.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1024, 768));
    useFreshIniStore();
    store = std::make_unique<HistoryStore>(HistoryStore::fileIn(dir.path()));
    // The spy has to exist before open() is called, or an early signal would be missed. The count
    // is looked at first because wait() only sees signals that come after it starts.
    QSignalSpy opened(store.get(), &HistoryStore::opened);
    store->open();
    QVERIFY(opened.count() == 1 || opened.wait(10000));
    const QList<HistoryReading> readings = widestReadings(clock.now().toSecsSinceEpoch());
    QSignalSpy stored(store.get(), &HistoryStore::stored);
    for (const HistoryReading &reading : readings)
        store->record(station, reading);
    // One stored signal is expected for each of the 436 readings. The tests start only after the
    // last, so that no page is filled from half the data.
    QVERIFY(QTest::qWaitFor([&] { return stored.count() >= readings.size(); }, 30000));
}

// Both data functions call this, so each test function runs once per language, with the code as
// the row's name.
void WindowsFitTest::languages()
{
    QTest::addColumn<QString>("language");
    for (const char *language : {"en", "de", "fr"})
        QTest::newRow(language) << QString::fromLatin1(language);
}

void WindowsFitTest::save(QWidget *window, const QString &name)
{
    // The folder is made when it is missing, and a picture of the same name from an earlier run is
    // replaced.
    const QString folder = QStringLiteral(TARNWICK_ARTIFACTS);
    QDir().mkpath(folder);
    window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

void WindowsFitTest::historyPages_data()
{
    languages();
}

void WindowsFitTest::historyPages()
{
    QFETCH(QString, language);
    // Installed before the window is built, so that the texts it sets while it is being made are
    // already in this language.
    translations.install(QLocale(language));
    HistoryWindow window(*store);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Kept from before any data arrives, to show at the end that filling the pages has not made
    // the window grow.
    const QSize opening = window.size();
    QSignalSpy charts(&window, &HistoryWindow::chartsAnswered);
    window.setView(station, Settings::getInstance().readingFormat(), 0);
    QVERIFY(charts.count() > 0 || charts.wait(10000));
    // The summary is waited for apart from the charts, since chartsAnswered alone does not tell
    // that its text is there.
    QTRY_VERIFY(!window.findChild<QLabel *>(QStringLiteral("lblSummary"))->text().isEmpty());

    auto *pages = window.findChild<QTabWidget *>(QStringLiteral("pages"));
    auto *ranges = window.findChild<QComboBox *>(QStringLiteral("periodComboBox"));
    QStringList cut;
    for (int range = 0; range < ranges->count(); ++range) {
        // Answers to earlier ranges are dropped first. The range at index 0 is not waited for,
        // because choosing an index that is already current changes nothing; it relies on the
        // answer awaited after setView.
        charts.clear();
        ranges->setCurrentIndex(range);
        if (range > 0)
            QVERIFY(charts.wait(10000));
        // Lets the layouts and scroll bars take up the new contents; without it cutIn could
        // measure the sizes of the range before.
        QCoreApplication::processEvents();
        for (const QString &each : cutIn(&window))
            cut << ranges->itemText(range) + QStringLiteral(": ") + each;
        save(&window, QStringLiteral("history-%1-charts-%2").arg(language).arg(range));
    }
    // Made before any page is turned, so that an answer is counted even if it comes at once or
    // before its page's turn.
    QSignalSpy rose(&window, &HistoryWindow::windRoseShown);
    QSignalSpy records(&window, &HistoryWindow::recordsShown);
    QSignalSpy climate(&window, &HistoryWindow::climateShown);
    // Page 0 is left to the loop over the ranges above.
    for (int page = 1; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        // Each page is asked as it is first shown.
        if (pages->currentWidget()->objectName() == QLatin1String("windPage"))
            QVERIFY(rose.count() > 0 || rose.wait(10000));
        if (pages->currentWidget()->objectName() == QLatin1String("recordsPage"))
            QVERIFY(records.count() > 0 || records.wait(10000));
        if (pages->currentWidget()->objectName() == QLatin1String("climatePage"))
            QVERIFY(climate.count() > 0 || climate.wait(10000));
        QCoreApplication::processEvents();
        for (const QString &each : cutIn(&window))
            cut << pages->tabText(page) + QStringLiteral(": ") + each;
        save(&window, QStringLiteral("history-%1-%2").arg(language, pages->currentWidget()->objectName()));
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    // Opened within the screen, as it was.
    QCOMPARE(window.size(), opening);
    // expandedTo takes the larger width and the larger height, so the result equals the available
    // size only if the window exceeds it in neither. With 1024 × 768 available, 1000 × 700 passes,
    // while 1100 × 700 gives 1100 × 768 and fails.
    QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().size().expandedTo(opening)
            == QGuiApplication::primaryScreen()->availableGeometry().size());
}

void WindowsFitTest::stationDialog_data()
{
    languages();
}

// Its fields as wide as the settings' Data source page's, its placeholders whole.
void WindowsFitTest::stationDialog()
{
    QFETCH(QString, language);
    translations.install(QLocale(language));
    StationDialog dialog(StationSettings{}, QString());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Shown as well as built, because the layout gives its fields their real widths only then. It
    // serves as the measure here and is not itself passed to cutIn.
    SettingsDialog settings;
    settings.show();
    QVERIFY(QTest::qWaitForWindowExposed(&settings));
    QStringList cut;
    for (const char *source : {"rbDatabase", "rbWebInterface"}) {
        // Both dialogs are switched to the same source, so that the fields that go with it are
        // visible in each when they are compared.
        dialog.findChild<QRadioButton *>(QLatin1String(source))->setChecked(true);
        settings.findChild<QRadioButton *>(QLatin1String(source))->setChecked(true);
        QCoreApplication::processEvents();
        cut << cutIn(&dialog);
        save(&dialog, QStringLiteral("station-dialog-%1-%2").arg(language, QLatin1String(source)));
        for (QLineEdit *field : dialog.findChildren<QLineEdit *>()) {
            // Fields are paired by object name. One that the settings lack, or that either dialog
            // hides for this source, has nothing to be compared with and is passed over.
            auto *same = settings.findChild<QLineEdit *>(field->objectName());
            if (!field->isVisibleTo(&dialog) || !same || !same->isVisibleTo(&settings))
                continue;
            // Up to 4 px less is let through: against 200 px in the settings, 196 px passes and
            // 195 px is reported.
            if (field->width() < same->width() - 4)
                cut << QStringLiteral("field %1: %2 px, in the settings %3 px")
                           .arg(field->objectName())
                           .arg(field->width())
                           .arg(same->width());
        }
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

QTEST_MAIN(WindowsFitTest)
#include "tst_windowsfit.moc"
