#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>

#include <memory>

#include "app/translations.h"
#include "common/readingformat.h"
#include "historyview/chartwidget.h"
#include "history/historystore.h"
#include "historyview/historywindow.h"
#include "testclock.h"
#include "testsupport.h"

namespace {
const QString station = QStringLiteral("database localhost:5432/weather TEST1");
const QColor temperatureColour(0xd8, 0x1e, 0x1e);

// Readings every five minutes from six to four hours ago, none for two hours,
// and again from two hours ago to ten minutes ago: the temperature climbing
// from 10 °C by 0.1 °C a reading, the pressure at 1013.25 hPa, the wind 5 m/s.
QList<HistoryReading> readingsWithAGap(qint64 now)
{
    QList<HistoryReading> readings;
    double temperature = 10.0;
    for (qint64 age = 6 * 3600; age >= 600; age -= 300) {
        if (age < 4 * 3600 && age > 2 * 3600)
            continue;
        HistoryReading r;
        r.time = now - age;
        r.temperature = temperature;
        r.dewPoint = temperature - 4;
        r.pressure = 1013.25;
        r.windSpeed = 5.0;
        r.gust = 9.0;
        readings << r;
        temperature += 0.1;
    }
    return readings;
}

// Pixels of a colour near a point, or in a column of the chart.
int pixelsOf(const QImage &image, const QColor &colour, const QRect &area)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) < 40
                && std::abs(pixel.green() - colour.green()) < 40
                && std::abs(pixel.blue() - colour.blue()) < 40)
                ++count;
        }
    return count;
}

// Moves the pointer onto a chart. Qt drops a move to where the pointer already
// is, as after the same move in the previous window: it comes from aside.
void pointAt(QWidget *chart, QPoint point)
{
    QTest::mouseMove(chart, QPoint(1, 1));
    QTest::mouseMove(chart, point);
}
} // namespace

// The History window, drawn offscreen from a history file of its own.
class HistoryWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void linesGapsAndPointer();
    void newReadingsAppear();
    void emptyHistory();
    void units_data();
    void units();
    void languages_data();
    void languages();
    void timeLabelsFit_data();
    void timeLabelsFit();

private:
    ChartWidget *chart(const char *name) const
    {
        return window->findChild<ChartWidget *>(QLatin1String(name));
    }
    // Stores readings and waits until they are in the file.
    bool add(const QList<HistoryReading> &readings)
    {
        QSignalSpy stored(store.get(), &HistoryStore::stored);
        for (const HistoryReading &each : readings)
            store->record(station, each);
        return QTest::qWaitFor([&] { return stored.count() >= readings.size(); }, 10000);
    }
    void showWindow(const ReadingFormat &format = ReadingFormat())
    {
        window = std::make_unique<HistoryWindow>(*store);
        window->resize(640, 600);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The charts are drawn once the reader has answered.
        QSignalSpy answered(window.get(), &HistoryWindow::chartsAnswered);
        window->setView(station, format, 0);
        QVERIFY(answered.wait(10000));
    }

    // Midday: the readings of the last hours are all of today.
    TestClock clock{QDateTime(QDate::currentDate(), QTime(12, 0))};
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<HistoryStore> store;
    std::unique_ptr<HistoryWindow> window;
    qint64 now = 0;
};

void HistoryWindowTest::initTestCase()
{
    initClientApplication();
}

void HistoryWindowTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    store = std::make_unique<HistoryStore>(HistoryStore::fileIn(dir->path()));
    QSignalSpy opened(store.get(), &HistoryStore::opened);
    store->open();
    QVERIFY(opened.count() == 1 || opened.wait(10000));
    now = clock.now().toSecsSinceEpoch();
}

void HistoryWindowTest::cleanup()
{
    window.reset();
    store.reset();
    dir.reset();
}

// A line where readings are, none across the two hours without any, and the
// values at the time under the pointer.
void HistoryWindowTest::linesGapsAndPointer()
{
    const QList<HistoryReading> readings = readingsWithAGap(now);
    QVERIFY(add(readings));
    showWindow();
    ChartWidget *temperature = chart("temperatureChart");
    QVERIFY(temperature->isVisible());
    QVERIFY(!window->findChild<QLabel *>(QStringLiteral("lblEmpty"))->isVisible());
    const QImage image = temperature->grab().toImage();

    const HistoryReading &before = readings.at(5);
    const QPoint line = temperature->position(before.time, before.temperature).toPoint();
    QVERIFY(pixelsOf(image, temperatureColour, QRect(line - QPoint(2, 2), QSize(5, 5))) > 0);
    const int gapX = qRound(temperature->position(now - 3 * 3600, 0).x());
    QCOMPARE(pixelsOf(image, temperatureColour, QRect(gapX - 1, 0, 3, image.height())), 0);

    pointAt(temperature, line);
    QTRY_VERIFY(!temperature->hoverText().isEmpty());
    const QString pointed = temperature->hoverText();
    QVERIFY2(
        pointed.contains(
            QStringLiteral("Temperature: %1").arg(ReadingFormat().temperature(before.temperature))),
        qPrintable(pointed));
    QVERIFY2(pointed.contains(
                 QStringLiteral("Dew point: %1").arg(ReadingFormat().temperature(before.dewPoint))),
             qPrintable(pointed));
    QVERIFY(pointed.startsWith(ReadingFormat().time(QDateTime::fromSecsSinceEpoch(before.time))));
    QVERIFY2(window->findChild<QLabel *>(QStringLiteral("lblSummary"))
                 ->text()
                 .contains(QStringLiteral("Highest gust 9.0\u00a0m/s at ")),
             qPrintable(window->findChild<QLabel *>(QStringLiteral("lblSummary"))->text()));
}

// A reading stored while the window is open shows without anything done.
void HistoryWindowTest::newReadingsAppear()
{
    QVERIFY(add(readingsWithAGap(now)));
    showWindow();
    HistoryReading last;
    last.time = now;
    last.temperature = 25.0;
    QVERIFY(add({last}));
    ChartWidget *temperature = chart("temperatureChart");
    QTRY_VERIFY(
        pixelsOf(temperature->grab().toImage(), temperatureColour,
                 QRect(temperature->position(now, 25.0).toPoint() - QPoint(2, 2), QSize(5, 5)))
        > 0);
}

// No readings: the window says so in place of the charts.
void HistoryWindowTest::emptyHistory()
{
    showWindow();
    auto *empty = window->findChild<QLabel *>(QStringLiteral("lblEmpty"));
    QVERIFY(empty->isVisible());
    QCOMPARE(empty->text(), QStringLiteral("No readings recorded yet"));
    for (const char *name : {"temperatureChart", "pressureChart", "windChart"})
        QVERIFY(!chart(name)->isVisible());
}

void HistoryWindowTest::units_data()
{
    QTest::addColumn<int>("temperature");
    QTest::addColumn<int>("wind");
    QTest::addColumn<int>("pressure");
    QTest::addColumn<QString>("temperatureTitle");
    QTest::addColumn<QString>("pressureTitle");
    QTest::addColumn<QString>("windTitle");
    QTest::addColumn<QString>("pressureValue");
    QTest::newRow("metric") << 0 << 0 << 0 << "Temperature and dew point (°C)"
                            << "Pressure (hPa)"
                            << "Wind (m/s)"
                            << "1013.3\u00a0hPa";
    QTest::newRow("°F, mph, inHg") << 1 << 2 << 1 << "Temperature and dew point (°F)"
                                   << "Pressure (inHg)"
                                   << "Wind (mph)"
                                   << "29.92\u00a0inHg";
    QTest::newRow("km/h, mmHg") << 0 << 1 << 2 << "Temperature and dew point (°C)"
                                << "Pressure (mmHg)"
                                << "Wind (km/h)"
                                << "760.0\u00a0mmHg";
    QTest::newRow("knots") << 0 << 3 << 0 << "Temperature and dew point (°C)"
                           << "Pressure (hPa)"
                           << "Wind (kn)"
                           << "1013.3\u00a0hPa";
}

// The charts in the units chosen: their titles, and the values under the pointer.
void HistoryWindowTest::units()
{
    QFETCH(int, temperature);
    QFETCH(int, wind);
    QFETCH(int, pressure);
    QFETCH(QString, temperatureTitle);
    QFETCH(QString, pressureTitle);
    QFETCH(QString, windTitle);
    QFETCH(QString, pressureValue);
    const QList<HistoryReading> readings = readingsWithAGap(now);
    QVERIFY(add(readings));
    const ReadingFormat format(TemperatureUnit(temperature), WindSpeedUnit(wind),
                               PressureUnit(pressure), ClockFormat::TwentyFourHour);
    showWindow(format);
    const auto title = [this](const char *name) {
        return chart(name)->chartTitle();
    };
    QCOMPARE(title("temperatureChart"), temperatureTitle);
    QCOMPARE(title("pressureChart"), pressureTitle);
    QCOMPARE(title("windChart"), windTitle);

    const HistoryReading &pointedAt = readings.at(3);
    ChartWidget *pressureChart = chart("pressureChart");
    pointAt(pressureChart,
            pressureChart
                ->position(pointedAt.time,
                           format.inUnit(ReadingFormat::Quantity::Pressure, pointedAt.pressure))
                .toPoint());
    QTRY_COMPARE(
        pressureChart->hoverText(),
        QStringLiteral("%1\nPressure: %2")
            .arg(QDateTime::fromSecsSinceEpoch(pointedAt.time).toString(QStringLiteral("HH:mm")),
                 pressureValue));
}

void HistoryWindowTest::languages_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("empty");
    QTest::addColumn<QString>("temperatureTitle");
    QTest::addColumn<QString>("pointed"); // a line of the values under the pointer
    QTest::newRow("German") << "de"
                            << "tarnwick-Verlauf"
                            << "Noch keine Messwerte aufgezeichnet"
                            << "Temperatur und Taupunkt (°C)"
                            << "Temperatur: 10,3\u00a0°C";
    QTest::newRow("French") << "fr"
                            << "Historique de tarnwick"
                            << "Aucune mesure enregistrée pour l’instant"
                            << "Température et point de rosée (°C)"
                            << "Température : 10,3\u00a0°C";
}

// The window in German and French, numbers included; and back in English.
void HistoryWindowTest::languages()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, empty);
    QFETCH(QString, temperatureTitle);
    QFETCH(QString, pointed);
    const QList<HistoryReading> readings = readingsWithAGap(now);
    QVERIFY(add(readings));
    showWindow();
    Translations translations;
    QCOMPARE(translations.install(QLocale(language)), language);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCOMPARE(window->windowTitle(), title);
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("lblEmpty"))->text(), empty);
    QCOMPARE(window->findChild<QComboBox *>(QStringLiteral("periodComboBox"))->currentIndex(), 0);
    QCOMPARE(chart("temperatureChart")->chartTitle(), temperatureTitle);
    ChartWidget *temperature = chart("temperatureChart");
    const HistoryReading &pointedAt = readings.at(3);
    pointAt(temperature, temperature->position(pointedAt.time, pointedAt.temperature).toPoint());
    QTRY_VERIFY(!temperature->hoverText().isEmpty());
    QVERIFY2(temperature->hoverText().split(u'\n').contains(
                 QString(pointed).replace(QStringLiteral(" :"), QStringLiteral("\u00a0:"))),
             qPrintable(temperature->hoverText()));

    QCOMPARE(translations.install(QLocale(QLocale::English)), QString());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCOMPARE(window->windowTitle(), QStringLiteral("tarnwick History"));
}

void HistoryWindowTest::timeLabelsFit_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("period"); // the choice's index
    for (int width : {300, 425, 640, 1200})
        for (int period : {0, 1})
            QTest::addRow("%d px, %s", width, period ? "a week" : "a day") << width << period;
}

// At any width the time labels stand apart, thinned evenly where they would
// touch, and some always show.
void HistoryWindowTest::timeLabelsFit()
{
    QFETCH(int, width);
    QFETCH(int, period);
    QVERIFY(add(readingsWithAGap(now)));
    showWindow(ReadingFormat(TemperatureUnit::Celsius, WindSpeedUnit::MetresPerSecond,
                             PressureUnit::Hectopascals, ClockFormat::TwelveHour));
    window->findChild<QComboBox *>(QStringLiteral("periodComboBox"))->setCurrentIndex(period);
    window->resize(width, 600);
    QTRY_COMPARE(window->width(), std::max(width, window->minimumSizeHint().width()));
    for (const char *name : {"temperatureChart", "pressureChart", "windChart"}) {
        const QList<QRectF> boxes = chart(name)->timeLabelBoxes();
        QVERIFY2(boxes.size() >= 2, name);
        for (qsizetype i = 1; i < boxes.size(); ++i)
            QVERIFY2(boxes[i - 1].right() < boxes[i].left(),
                     qPrintable(
                         QStringLiteral("%1: labels %2 and %3 touch").arg(name).arg(i - 1).arg(i)));
    }
}

QTEST_MAIN(HistoryWindowTest)
#include "tst_historywindow.moc"
