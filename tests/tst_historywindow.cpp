#include <QtTest>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>

#include "app/translations.h"
#include "common/readingformat.h"
#include "historyview/chartscale.h"
#include "historyview/chartwidget.h"
#include "history/historydatabase.h"
#include "forecast/zambretti.h"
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
// A chart's column may be a pixel wide: the pointer goes to the pixel that
// holds the point.
void pointAt(QWidget *chart, QPointF point)
{
    QTest::mouseMove(chart, QPoint(1, 1));
    QTest::mouseMove(chart, QPoint(int(std::floor(point.x())), int(std::floor(point.y()))));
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
    void newReadingDrawnInPlace_data();
    void newReadingDrawnInPlace();
    void readingFromTheFuture();
    void emptyHistory();
    void units_data();
    void units();
    void languages_data();
    void languages();
    void timeLabelsFit_data();
    void timeLabelsFit();
    void valueAxis_data();
    void valueAxis();
    void eachRange_data();
    void eachRange();
    void recordsAndClimatePages();
    void impossibleStoredValues();
    void tablesFitAfterLanguageChange_data();
    void tablesFitAfterLanguageChange();
    void anotherStationsReadingsKeptApart();
    void shownAgainOnAnotherDay();
    void rangeChangedBeforeItsAnswer();
    void allFromBefore1970();
    void unreadableOnEveryPage();
    void pagesFollowTheClock();
    void importIntoTheOpenHistory();
    void importCancelled();
    void importCancelledTooLate();
    void exportCancelled();
    void summaryOfTheStationsReading();
    void summaryForecast_data();
    void summaryForecast();

private:
    ChartWidget *chart(const char *name) const
    {
        return window->findChild<ChartWidget *>(QLatin1String(name));
    }
    // A file of the test's folder with bytes in it: its path.
    QString written(const QString &name, const QByteArray &bytes)
    {
        QFile file(dir->filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()
                   ? file.fileName()
                   : QString();
    }
    // Stores readings and waits until they are in the file.
    bool add(const QList<HistoryReading> &readings)
    {
        QSignalSpy stored(store.get(), &HistoryStore::stored);
        for (const HistoryReading &each : readings)
            store->record(station, each);
        return QTest::qWaitFor([&] { return stored.count() >= readings.size(); }, 10000);
    }
    void showWindow(const ReadingFormat &format = ReadingFormat(),
                    const ForecastPlace &place = ForecastPlace())
    {
        window = std::make_unique<HistoryWindow>(*store);
        window->setForecastPlace(place);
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

Q_DECLARE_METATYPE(ForecastPlace)

namespace {
// Pixels tinted by a band of the temperature's colour (red over a light
// background) in a column of the image between two heights.
int tintedPixels(const QImage &image, int x, int top, int bottom)
{
    int count = 0;
    for (int y = std::max(0, top); y <= std::min(image.height() - 1, bottom); ++y) {
        const QColor pixel = image.pixelColor(x, y);
        if (pixel.red() > pixel.green() + 20 && pixel.red() > pixel.blue() + 20)
            ++count;
    }
    return count;
}
} // namespace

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

    pointAt(temperature, temperature->position(before.time, before.temperature));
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
    // Answered by the reader, in its turn.
    QTRY_VERIFY2(window->findChild<QLabel *>(QStringLiteral("lblSummary"))
                     ->text()
                     .contains(QStringLiteral("Highest\u00a0gust\u00a09.0\u00a0m/s\u00a0at\u00a0")),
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

void HistoryWindowTest::newReadingDrawnInPlace_data()
{
    QTest::addColumn<double>("temperature"); // of the new reading
    QTest::addColumn<int>("minutes");        // after the last
    QTest::addColumn<bool>("inPlace");       // only its columns drawn again
    QTest::newRow("within the scale") << 5.5 << 1 << true;
    QTest::newRow("into the next column") << 5.5 << 16 << true;
    QTest::newRow("beyond the scale") << 40.0 << 1 << false;
    QTest::newRow("after a gap") << 5.0 << 200 << true;
}

// A new reading redraws only the columns it changed where nothing else
// moves: what the widget draws again, over the chart as it was, is the
// chart drawn whole with the reading.
void HistoryWindowTest::newReadingDrawnInPlace()
{
    QFETCH(double, temperature);
    QFETCH(int, minutes);
    QFETCH(bool, inPlace);
    const qint64 start = 1790000000;
    ChartData data(start, start + 86400, 96, {HistoryDatabase::Value::Temperature});
    qint64 last = 0;
    for (qint64 time = start; time < start + 86400 - 8 * 3600; time += 300) {
        HistoryReading r;
        r.time = last = time;
        r.temperature = 5 + std::sin(double(time) / 9000);
        data.add(r);
    }
    const QList<ChartWidget::Series> series{{QStringLiteral("Temperature"), Qt::red, 0}};
    const QList<QPair<qint64, QString>> marks{{start + 3600, QStringLiteral("Frost")}};
    ChartWidget chart;
    chart.resize(500, 220);
    chart.setData(data, series);
    chart.setMarks(marks);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QImage drawn(chart.size(), QImage::Format_ARGB32_Premultiplied);
    chart.render(&drawn);

    // What the widget asks to have painted again.
    struct PaintedRegion : QObject
    {
        QRegion region;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                region += static_cast<QPaintEvent *>(event)->region();
            return false;
        }
    } painted;
    chart.installEventFilter(&painted);
    HistoryReading r;
    r.time = last + minutes * 60;
    r.temperature = temperature;
    data.add(r);
    // Each reading brings the alerts' marks again, mostly unchanged.
    chart.setMarks(marks);
    chart.dataChanged(data);
    QTRY_VERIFY(!painted.region.isEmpty());
    QCOMPARE(painted.region.boundingRect().width() < chart.width() / 4, inPlace);
    for (const QRect &part : painted.region)
        chart.render(&drawn, part.topLeft(), QRegion(part));

    ChartWidget whole;
    whole.resize(chart.size());
    whole.setData(data, series);
    whole.setMarks(marks);
    QImage expected(whole.size(), QImage::Format_ARGB32_Premultiplied);
    whole.render(&expected);
    QCOMPARE(drawn, expected);
}

// A reading from a clock a year ahead leaves the charts where they are, and
// the readings after it appear as ever.
void HistoryWindowTest::readingFromTheFuture()
{
    QVERIFY(add(readingsWithAGap(now)));
    showWindow();
    const qint64 from = window->chartData().from();
    HistoryReading ahead;
    ahead.time = now + 365 * 86400;
    ahead.temperature = 40.0;
    HistoryReading last;
    last.time = now;
    last.temperature = 25.0;
    QVERIFY(add({ahead, last}));
    const ChartData &data = window->chartData();
    QCOMPARE(data.from(), from);
    const ChartData::Column &column = data.series(0)[int((now - from) / data.columnSeconds())];
    QCOMPARE(column.count, 1);
    QCOMPARE(column.mean, 25.0);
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
            pressureChart->position(pointedAt.time, format.inUnit(ReadingFormat::Quantity::Pressure,
                                                                  pointedAt.pressure)));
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
                            << "Keine Messwerte in diesem Zeitraum aufgezeichnet"
                            << "Temperatur und Taupunkt (°C)"
                            << "Temperatur: 10,3\u00a0°C";
    QTest::newRow("French") << "fr"
                            << "Historique de tarnwick"
                            << "Aucune mesure enregistrée sur cette période"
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
    QSignalSpy answered(window.get(), &HistoryWindow::chartsAnswered);
    QCOMPARE(translations.install(QLocale(language)), language);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCOMPARE(window->windowTitle(), title);
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("lblEmpty"))->text(), empty);
    QCOMPARE(window->findChild<QComboBox *>(QStringLiteral("periodComboBox"))->currentIndex(), 0);
    QCOMPARE(chart("temperatureChart")->chartTitle(), temperatureTitle);
    // The charts read again, and then pointed at.
    QVERIFY(answered.wait(10000));
    ChartWidget *temperature = chart("temperatureChart");
    const HistoryReading &pointedAt = readings.at(3);
    pointAt(temperature, temperature->position(pointedAt.time, pointedAt.temperature));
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

void HistoryWindowTest::valueAxis_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    const double huge = 1e20;
    QTest::newRow("ordinary") << 981.5 << 1034.25;
    QTest::newRow("flat") << 1013.25 << 1013.25;
    QTest::newRow("flat at zero, one of them negative") << -0.0 << 0.0;
    QTest::newRow("flat and huge") << 1e30 << 1e30;
    QTest::newRow("flat at a float's largest") << 3.4028234663852886e38 << 3.4028234663852886e38;
    QTest::newRow("two neighbouring doubles") << huge << std::nextafter(huge, 2 * huge);
    QTest::newRow("nothing to draw") << qInf() << -qInf();
}

// Round steps that cover the values, a few of them, each moving on from
// the last: a step lost in the values' precision would draw (and count
// labels) without end.
void HistoryWindowTest::valueAxis()
{
    QFETCH(double, low);
    QFETCH(double, high);
    const ChartScale::Axis axis = ChartScale::valueAxis(low, high);
    QVERIFY(std::isfinite(axis.lowest) && std::isfinite(axis.highest));
    QVERIFY2(axis.step > 0 && axis.lowest + axis.step > axis.lowest,
             qPrintable(QString::number(axis.step)));
    QVERIFY((axis.highest - axis.lowest) / axis.step <= 10);
    if (low <= high) {
        QVERIFY(axis.lowest <= low);
        QVERIFY(axis.highest >= high);
    }
}

void HistoryWindowTest::eachRange_data()
{
    QTest::addColumn<int>("range");
    QTest::addColumn<qint64>("from"); // seconds before now, where the chart starts
    QTest::addColumn<bool>("band");
    QTest::addColumn<QString>("label"); // the kind of its time labels, by a pattern
    QTest::newRow("24 hours") << int(HistoryWindow::Day) << qint64(86400) << false
                              << "^(\\d+:00( [AP]M)?|\\d+/\\d+)$";
    QTest::newRow("7 days") << int(HistoryWindow::Week) << qint64(7 * 86400) << true
                            << "^\\d+/\\d+$";
    QTest::newRow("30 days") << int(HistoryWindow::Month) << qint64(30 * 86400) << true
                             << "^\\d+/\\d+$";
    QTest::newRow("12 months") << int(HistoryWindow::Year) << qint64(365 * 86400) << true
                               << "^([A-Z][a-z]{2}|\\d{4})$";
    QTest::newRow("all") << int(HistoryWindow::All) << qint64(500 * 86400) << true
                         << "^([A-Z][a-z]{2}|\\d{4})$";
}

// Each range from a history of readings every ten minutes for two days and
// hourly summaries back over 500 days, with no readings for the hours 10 to
// 8 before now nor for the 200th to the 170th day before: as many columns as
// the chart is wide, lines or bands as the range asks, the gaps left empty,
// time labels that fit the range; and a range without readings says so.
void HistoryWindowTest::eachRange()
{
    QFETCH(int, range);
    QFETCH(qint64, from);
    QFETCH(bool, band);
    QFETCH(QString, label);
    store.reset();
    {
        HistoryDatabase file(QStringLiteral("ranges"));
        QString problem;
        QVERIFY(file.open(HistoryStore::fileIn(dir->path()), true, &problem)
                == HistoryDatabase::Opened::Ok);
        QList<HistoryDatabase::Entry> entries;
        const qint64 hour = now - now % 3600;
        for (qint64 t = hour - 500 * 86400; t < hour - 40 * 86400; t += 3600) {
            if (t >= now - 200 * 86400 && t < now - 170 * 86400)
                continue;
            // Between 0 and 20 °C over the day.
            HistoryReading r;
            r.time = t;
            r.temperature = 10 + 10 * std::sin(double(t % 86400) / 86400 * 2 * M_PI);
            r.pressure = 1013;
            entries << HistoryDatabase::Entry{station, r};
        }
        for (qint64 t = now - 2 * 86400; t < now; t += 600) {
            if (t >= now - 10 * 3600 && t < now - 8 * 3600)
                continue;
            HistoryReading r;
            r.time = t;
            r.temperature = 10 + 10 * std::sin(double(t % 86400) / 86400 * 2 * M_PI);
            r.pressure = 1013;
            entries << HistoryDatabase::Entry{station, r};
        }
        QVERIFY(file.store(entries, &problem));
        QVERIFY(file.prune(now, &problem));
    }
    store = std::make_unique<HistoryStore>(HistoryStore::fileIn(dir->path()));
    QSignalSpy opened(store.get(), &HistoryStore::opened);
    store->open();
    QVERIFY(opened.count() == 1 || opened.wait(10000));
    showWindow();
    QSignalSpy answered(window.get(), &HistoryWindow::chartsAnswered);
    auto *ranges = window->findChild<QComboBox *>(QStringLiteral("periodComboBox"));
    if (ranges->currentIndex() == range)
        window->reload();
    ranges->setCurrentIndex(range);
    QVERIFY(answered.wait(10000));

    ChartWidget *temperature = chart("temperatureChart");
    const ChartData &data = window->chartData();
    if (band) {
        // Bands are whole hours: as many columns as those take, at most one a pixel.
        QCOMPARE(data.columnSeconds() % 3600, 0);
        QVERIFY(data.columns() <= temperature->columnsWanted());
    } else {
        QCOMPARE(data.columns(), temperature->columnsWanted());
    }
    QVERIFY2(std::abs(data.from() - (now - from)) < 86400 / 2,
             qPrintable(QDateTime::fromSecsSinceEpoch(data.from()).toString()));
    QCOMPARE(data.isBand(), band);
    const QImage image = temperature->grab().toImage();
    // Where readings are: a line, and in a band the tint from low to high
    // (looked for where they are furthest apart, within a run of columns).
    int drawn = -1;
    for (int column = 1; column + 1 < data.columns(); ++column) {
        const ChartData::Column &each = data.series(0)[column];
        if (each.count > 0
            && (!band
                || (data.series(0)[column - 1].count > 0 && data.series(0)[column + 1].count > 0))
            && (drawn < 0
                || each.high - each.low > data.series(0)[drawn].high - data.series(0)[drawn].low))
            drawn = column;
    }
    QVERIFY(drawn >= 0);
    const qint64 drawnTime = data.from() + drawn * data.columnSeconds();
    const ChartData::Column &c = data.series(0)[drawn];
    const int x = qRound(temperature->position(drawnTime, c.mean).x());
    const int high = qRound(temperature->position(drawnTime, c.high).y());
    const int low = qRound(temperature->position(drawnTime, c.low).y());
    const int mean = qRound(temperature->position(drawnTime, c.mean).y());
    if (band) {
        QVERIFY2(low - high > 12, qPrintable(QStringLiteral("%1 to %2").arg(c.low).arg(c.high)));
        const int tinted = tintedPixels(image, x, high + 2, mean - 3)
                           + tintedPixels(image, x, mean + 3, low - 2);
        QVERIFY2(tinted >= (low - high - 10) / 2,
                 qPrintable(QStringLiteral("%1 of the %2 pixels from high to low")
                                .arg(tinted)
                                .arg(low - high)));
    }
    QVERIFY(pixelsOf(image, temperatureColour, QRect(x - 1, mean - 2, 3, 5)) > 0);
    // Where there are none: nothing.
    const qint64 gapTime = range == HistoryWindow::Day ? now - 9 * 3600 : now - 185 * 86400;
    if (gapTime > data.from()) {
        const int gapX = qRound(temperature->position(gapTime, 0).x());
        QCOMPARE(tintedPixels(image, gapX, 0, image.height()), 0);
    }
    const QRegularExpression kind(label);
    const QStringList labels = temperature->timeLabels();
    QVERIFY(labels.size() >= 2);
    for (const QString &each : labels)
        QVERIFY2(kind.match(each).hasMatch(), qPrintable(labels.join(u' ')));

    // A range of the long past alone: the charts give way to a word.
    if (range == HistoryWindow::Day) {
        QSignalSpy again(window.get(), &HistoryWindow::chartsAnswered);
        clock.advance(3 * 86400 * 1000LL);
        const auto back = qScopeGuard([this] { clock.advance(-3 * 86400 * 1000LL); });
        window->reload();
        QVERIFY(again.wait(10000));
        auto *empty = window->findChild<QLabel *>(QStringLiteral("lblEmpty"));
        QVERIFY(empty->isVisible());
        QTRY_COMPARE(empty->text(), QStringLiteral("No readings recorded in this time"));
    }
}

// The records and the month's climate as their pages show them: today's
// highest temperature with its time, and today's row marked as recorded in
// part, with the hours it has.
// Values no station measures, in the file by another program's hand (or a
// damaged disk's): every text of every page stays short, none a number of
// hundreds of digits that would stretch the window.
void HistoryWindowTest::impossibleStoredValues()
{
    QList<HistoryReading> readings = readingsWithAGap(now);
    readings.last().temperature = 1e300;
    readings.last().pressure = 5000;
    readings.first().temperature = -1e300;
    readings.first().windSpeed = 1e300;
    QVERIFY(add(readings));
    showWindow();
    auto *pages = window->findChild<QTabWidget *>(QStringLiteral("pages"));
    QSignalSpy records(window.get(), &HistoryWindow::recordsShown);
    pages->setCurrentWidget(window->findChild<QWidget *>(QStringLiteral("recordsPage")));
    QVERIFY(records.count() > 0 || records.wait(10000));
    QSignalSpy climate(window.get(), &HistoryWindow::climateShown);
    pages->setCurrentWidget(window->findChild<QWidget *>(QStringLiteral("climatePage")));
    QVERIFY(climate.count() > 0 || climate.wait(10000));

    QStringList texts;
    for (const QLabel *label : window->findChildren<QLabel *>())
        texts << label->text();
    for (const QTableWidget *table : window->findChildren<QTableWidget *>())
        for (int row = 0; row < table->rowCount(); ++row)
            for (int column = 0; column < table->columnCount(); ++column)
                if (const QTableWidgetItem *item = table->item(row, column))
                    texts << item->text();
    static const QRegularExpression manyDigits(QStringLiteral("\\d{8}"));
    for (const QString &text : std::as_const(texts))
        QVERIFY2(!manyDigits.match(text).hasMatch(), qPrintable(text.left(200)));
    for (const ChartWidget *each : window->findChildren<ChartWidget *>())
        QVERIFY2(each->valueLabelWidth() < 100, qPrintable(each->chartTitle()));
    QVERIFY(window->sizeHint().width() < 1200);
}

void HistoryWindowTest::recordsAndClimatePages()
{
    const QList<HistoryReading> readings = readingsWithAGap(now);
    QVERIFY(add(readings));
    const ReadingFormat format(TemperatureUnit::Celsius, WindSpeedUnit::MetresPerSecond,
                               PressureUnit::Hectopascals, ClockFormat::TwentyFourHour);
    showWindow(format);
    auto *pages = window->findChild<QTabWidget *>(QStringLiteral("pages"));

    QSignalSpy records(window.get(), &HistoryWindow::recordsShown);
    pages->setCurrentWidget(window->findChild<QWidget *>(QStringLiteral("recordsPage")));
    QVERIFY(records.count() > 0 || records.wait(10000));
    const HistoryReading warmest = *std::max_element(
        readings.cbegin(), readings.cend(), [](const HistoryReading &a, const HistoryReading &b) {
            return a.temperature < b.temperature;
        });
    auto *recordsTable = window->findChild<QTableWidget *>(QStringLiteral("recordsTable"));
    QCOMPARE(recordsTable->verticalHeaderItem(0)->text(), QStringLiteral("Highest temperature"));
    QCOMPARE(recordsTable->horizontalHeaderItem(0)->text(), QStringLiteral("Today"));
    QCOMPARE(recordsTable->item(0, 0)->text(),
             format.temperature(warmest.temperature) + QLatin1Char('\n')
                 + format.time(QDateTime::fromSecsSinceEpoch(warmest.time)));
    QVERIFY(!recordsTable->item(0, 1)); // nothing yesterday
    // A warmer reading goes into today's and all time's records as it is
    // stored, before (and without) another answer of the history.
    HistoryReading warmer = readings.last();
    warmer.time = now - 60;
    warmer.temperature = warmest.temperature + 5;
    const qsizetype answers = records.count();
    QVERIFY(add({warmer}));
    const QString warmerText = format.temperature(warmer.temperature) + QLatin1Char('\n')
                               + format.time(QDateTime::fromSecsSinceEpoch(warmer.time));
    QCOMPARE(recordsTable->item(0, HistoryRecords::Today)->text(), warmerText);
    // All time's with its day.
    QVERIFY(recordsTable->item(0, HistoryRecords::AllTime)->text().startsWith(
        format.temperature(warmer.temperature) + QLatin1Char('\n')));
    QVERIFY(recordsTable->item(0, HistoryRecords::AllTime)->text().endsWith(
        format.time(QDateTime::fromSecsSinceEpoch(warmer.time))));
    QCOMPARE(records.count(), answers);

    QSignalSpy climate(window.get(), &HistoryWindow::climateShown);
    pages->setCurrentWidget(window->findChild<QWidget *>(QStringLiteral("climatePage")));
    QVERIFY(climate.count() > 0 || climate.wait(10000));
    auto *climateTable = window->findChild<QTableWidget *>(QStringLiteral("climateTable"));
    const QDate today = clock.now().date();
    // Its days, then the month as a whole.
    QCOMPARE(climateTable->rowCount(), today.daysInMonth() + 1);
    QCOMPARE(climateTable->item(today.daysInMonth(), 0)->text(), QStringLiteral("Month"));
    QCOMPARE(climateTable->item(today.daysInMonth(), 2)->text(),
             format.temperature(warmer.temperature));
    const int row = today.day() - 1;
    QSet<int> hours;
    for (const HistoryReading &each : readings)
        hours << QDateTime::fromSecsSinceEpoch(each.time).time().hour();
    const int dayLength = int(
        QDateTime(today, QTime(0, 0)).secsTo(QDateTime(today.addDays(1), QTime(0, 0))) / 3600);
    QCOMPARE(climateTable->item(row, 8)->text(),
             QStringLiteral("partial: %1 of %2\u00a0h").arg(hours.size()).arg(dayLength));
    QCOMPARE(climateTable->item(row, 2)->text(), format.temperature(warmer.temperature));
    QVERIFY(climateTable->item(row, 2)->foreground().color()
            != climateTable->palette().color(QPalette::Text));
}

void HistoryWindowTest::tablesFitAfterLanguageChange_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("German") << "de";
    QTest::newRow("French") << "fr";
}

// Another language once the tables were sized: no heading and no value of
// either table is cut short, though the numbers themselves stay alike.
void HistoryWindowTest::tablesFitAfterLanguageChange()
{
    QFETCH(QString, language);
    QVERIFY(add(readingsWithAGap(now)));
    showWindow();
    auto *pages = window->findChild<QTabWidget *>(QStringLiteral("pages"));
    Translations translations;
    const auto restore = qScopeGuard([&translations] {
        translations.install(QLocale(QLocale::English));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    });
    QCOMPARE(translations.install(QLocale(language)), language);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    for (const char *page : {"recordsPage", "climatePage"}) {
        QSignalSpy records(window.get(), &HistoryWindow::recordsShown);
        QSignalSpy climate(window.get(), &HistoryWindow::climateShown);
        pages->setCurrentWidget(window->findChild<QWidget *>(QLatin1String(page)));
        QTRY_VERIFY_WITH_TIMEOUT(records.count() + climate.count() > 0, 10000);
    }
    for (const char *name : {"recordsTable", "climateTable"}) {
        auto *table = window->findChild<QTableWidget *>(QLatin1String(name));
        QHeaderView *header = table->horizontalHeader();
        for (int column = 0; column < table->columnCount(); ++column) {
            QVERIFY2(header->sectionSize(column) >= header->sectionSizeHint(column),
                     qPrintable(QStringLiteral("%1: %2").arg(
                         QLatin1String(name), table->horizontalHeaderItem(column)->text())));
            for (int row = 0; row < table->rowCount(); ++row)
                if (const QTableWidgetItem *item = table->item(row, column))
                    for (const QString &line : item->text().split(u'\n'))
                        QVERIFY2(table->fontMetrics().horizontalAdvance(line)
                                     <= table->columnWidth(column),
                                 qPrintable(line));
        }
    }
}

// Another station chosen while the records are on a page not shown: its
// readings stored meanwhile are not taken into the records of the station
// before, which show until its own are answered.
void HistoryWindowTest::anotherStationsReadingsKeptApart()
{
    const QString other = QStringLiteral("database localhost:5432/weather OTHER");
    QVERIFY(add(readingsWithAGap(now)));
    const ReadingFormat format(TemperatureUnit::Celsius, WindSpeedUnit::MetresPerSecond,
                               PressureUnit::Hectopascals, ClockFormat::TwentyFourHour);
    showWindow(format);
    auto *pages = window->findChild<QTabWidget *>(QStringLiteral("pages"));
    auto *recordsTable = window->findChild<QTableWidget *>(QStringLiteral("recordsTable"));
    QSignalSpy records(window.get(), &HistoryWindow::recordsShown);
    pages->setCurrentWidget(window->findChild<QWidget *>(QStringLiteral("recordsPage")));
    QVERIFY(records.wait(10000));
    const QString ownHighest = recordsTable->item(0, HistoryRecords::Today)->text();
    pages->setCurrentIndex(0);
    window->setView(other, format, 0);
    HistoryReading warmer;
    warmer.time = now - 30;
    warmer.temperature = 50;
    QSignalSpy stored(store.get(), &HistoryStore::stored);
    store->record(other, warmer);
    QVERIFY(stored.wait(10000));
    QCOMPARE(recordsTable->item(0, HistoryRecords::Today)->text(), ownHighest);
    records.clear();
    pages->setCurrentWidget(window->findChild<QWidget *>(QStringLiteral("recordsPage")));
    QVERIFY(records.wait(10000));
    QCOMPARE(recordsTable->item(0, HistoryRecords::Today)->text(),
             format.temperature(50) + QLatin1Char('\n')
                 + format.time(QDateTime::fromSecsSinceEpoch(warmer.time)));
    QVERIFY(!recordsTable->item(0, HistoryRecords::Yesterday));
}

// A window hidden and shown again a day later, with no reading since: the
// records it shows are the new day's, not yesterday's as today's.
void HistoryWindowTest::shownAgainOnAnotherDay()
{
    QVERIFY(add(readingsWithAGap(now)));
    showWindow();
    auto *pages = window->findChild<QTabWidget *>(QStringLiteral("pages"));
    auto *recordsTable = window->findChild<QTableWidget *>(QStringLiteral("recordsTable"));
    QSignalSpy records(window.get(), &HistoryWindow::recordsShown);
    pages->setCurrentWidget(window->findChild<QWidget *>(QStringLiteral("recordsPage")));
    QVERIFY(records.wait(10000));
    const QString highest = recordsTable->item(0, HistoryRecords::Today)->text();
    window->hide();
    clock.advance(86400 * 1000LL);
    const auto back = qScopeGuard([this] { clock.advance(-86400 * 1000LL); });
    records.clear();
    window->show();
    QVERIFY(records.wait(10000));
    QVERIFY(!recordsTable->item(0, HistoryRecords::Today));
    QCOMPARE(recordsTable->item(0, HistoryRecords::Yesterday)->text(), highest);
}

// "All" chosen and left again before the reader has told when the history
// starts: its late answer draws nothing over the range chosen after it.
void HistoryWindowTest::rangeChangedBeforeItsAnswer()
{
    QVERIFY(add(readingsWithAGap(now)));
    showWindow();
    auto *ranges = window->findChild<QComboBox *>(QStringLiteral("periodComboBox"));
    ranges->setCurrentIndex(HistoryWindow::Week);
    QSignalSpy answered(window.get(), &HistoryWindow::chartsAnswered);
    ranges->setCurrentIndex(HistoryWindow::All);
    ranges->setCurrentIndex(HistoryWindow::Day);
    QVERIFY(answered.wait(10000));
    // The reader answers in turn: whatever it was asked before, it has
    // answered once the climate table asked now is shown.
    QSignalSpy climate(window.get(), &HistoryWindow::climateShown);
    window->showMonth(clock.now().date());
    QVERIFY(climate.wait(10000));
    QCOMPARE(window->chartData().from(), now - 86400);
}

// A history that starts before 1970 (a station's clock once wrong, or its
// past brought in): "All" reaches back to its first reading.
void HistoryWindowTest::allFromBefore1970()
{
    HistoryReading first;
    first.time = QDateTime(QDate(1969, 7, 20), QTime(20, 17), Qt::UTC).toSecsSinceEpoch();
    first.temperature = 15;
    QVERIFY(add(QList<HistoryReading>{first} + readingsWithAGap(now)));
    showWindow();
    auto *ranges = window->findChild<QComboBox *>(QStringLiteral("periodComboBox"));
    QSignalSpy answered(window.get(), &HistoryWindow::chartsAnswered);
    ranges->setCurrentIndex(HistoryWindow::All);
    QVERIFY(answered.wait(10000));
    const ChartData &data = window->chartData();
    QVERIFY2(data.from() <= first.time && first.time < data.from() + data.columnSeconds(),
             qPrintable(QDateTime::fromSecsSinceEpoch(data.from(), Qt::UTC).toString(Qt::ISODate)));
    QCOMPARE(data.series(0).first().count, 1);
    QCOMPARE(data.series(0).first().mean, 15.0);
}

// A history file that cannot be read: every page says so, as the charts do,
// and none shows an empty table in its place.
void HistoryWindowTest::unreadableOnEveryPage()
{
    store = std::make_unique<HistoryStore>(QStringLiteral("/dev/null/history.sqlite"));
    showWindow();
    auto *pages = window->findChild<QTabWidget *>(QStringLiteral("pages"));
    const QString unreadable = QStringLiteral("The history cannot be read just now");
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        const auto says = [&] {
            for (const QLabel *label : pages->widget(page)->findChildren<QLabel *>())
                if (label->isVisible() && label->text() == unreadable)
                    return true;
            return false;
        };
        QTRY_VERIFY2(says(), qPrintable(pages->tabText(page)));
        for (const QTableWidget *table : pages->widget(page)->findChildren<QTableWidget *>())
            QVERIFY2(!table->isVisible(), qPrintable(table->objectName()));
    }
}

// A window left open (or opened again) as days and months go by: a reading
// that comes refreshes the records shown, today's of the new day, and the
// climate table is of the new month.
void HistoryWindowTest::pagesFollowTheClock()
{
    QVERIFY(add(readingsWithAGap(now)));
    const ReadingFormat format(TemperatureUnit::Celsius, WindSpeedUnit::MetresPerSecond,
                               PressureUnit::Hectopascals, ClockFormat::TwentyFourHour);
    showWindow(format);
    auto *pages = window->findChild<QTabWidget *>(QStringLiteral("pages"));
    QSignalSpy records(window.get(), &HistoryWindow::recordsShown);
    pages->setCurrentWidget(window->findChild<QWidget *>(QStringLiteral("recordsPage")));
    QVERIFY(records.count() > 0 || records.wait(10000));

    clock.advance(40 * 86400 * 1000LL);
    const auto back = qScopeGuard([this] { clock.advance(-40 * 86400 * 1000LL); });
    HistoryReading later;
    later.time = clock.now().toSecsSinceEpoch();
    later.temperature = 3.0;
    records.clear();
    QVERIFY(add({later}));
    QVERIFY(records.wait(10000));
    auto *recordsTable = window->findChild<QTableWidget *>(QStringLiteral("recordsTable"));
    QCOMPARE(recordsTable->item(0, 0)->text(),
             format.temperature(3.0) + QLatin1Char('\n') + format.time(clock.now()));

    QSignalSpy climate(window.get(), &HistoryWindow::climateShown);
    pages->setCurrentWidget(window->findChild<QWidget *>(QStringLiteral("climatePage")));
    QVERIFY(climate.wait(10000));
    QCOMPARE(
        window->findChild<QLabel *>(QStringLiteral("lblMonth"))->text(),
        QLocale(QStringLiteral("en")).toString(clock.now().date(), QStringLiteral("MMMM yyyy")));
    auto *climateTable = window->findChild<QTableWidget *>(QStringLiteral("climateTable"));
    QCOMPARE(climateTable->rowCount(), clock.now().date().daysInMonth() + 1);
    QCOMPARE(climateTable->item(clock.now().date().day() - 1, 2)->text(), format.temperature(3.0));
}

// An import from the window goes into the file the client writes meanwhile;
// the charts of an empty history then show it, and a report says what was
// done, with the bad line in its details.
void HistoryWindowTest::importIntoTheOpenHistory()
{
    showWindow();
    QVERIFY(window->findChild<QLabel *>(QStringLiteral("lblEmpty"))->isVisible());
    QByteArray csv("time,temperature (°C)\n");
    for (qint64 age = 3 * 3600; age >= 3600; age -= 600)
        csv += QDateTime::fromSecsSinceEpoch(now - age).toString(Qt::ISODate).toUtf8() + ",20\n";
    csv.insert(csv.indexOf('\n') + 1, "warm,20\n");
    const QString path = written(QStringLiteral("past.csv"), csv);

    QSignalSpy finished(window.get(), &HistoryWindow::importFinished);
    window->importFile(path);
    QVERIFY(window->findChild<QProgressBar *>(QStringLiteral("progressBar"))->isVisible());
    HistoryReading meanwhile;
    meanwhile.time = now - 1800;
    meanwhile.temperature = 21;
    QVERIFY(add({meanwhile}));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    const auto outcome = finished.at(0).at(0).value<HistoryImport::Outcome>();
    QVERIFY2(outcome.imported, qPrintable(outcome.problem));
    QCOMPARE(outcome.count.stored, 13);
    QCOMPARE(outcome.badCount, 1);

    auto *report = window->findChild<QMessageBox *>(QStringLiteral("importReport"));
    QVERIFY(report);
    QCOMPARE(report->text(), QStringLiteral("13 rows imported.\n1 line could not be read and was left out."));
    QVERIFY2(report->detailedText().startsWith(QLatin1String("Line 2: the time \"warm\"")),
             qPrintable(report->detailedText()));
    QVERIFY(!window->findChild<QProgressBar *>(QStringLiteral("progressBar"))->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!window->findChild<QLabel *>(QStringLiteral("lblEmpty"))->isVisible(),
                             10000);
    bool ok = false;
    QCOMPARE(store->readings(station, now - 4 * 3600, now, &ok).size(), 14);
    QVERIFY(ok);
}

// Cancel: nothing of the import stays, and nothing is reported.
void HistoryWindowTest::importCancelled()
{
    showWindow();
    QByteArray csv("time,temperature (°C)\n");
    for (qint64 age = 20000 * 60; age > 0; age -= 60)
        csv += QDateTime::fromSecsSinceEpoch(now - age).toString(Qt::ISODate).toUtf8() + ",20\n";
    const QString path = written(QStringLiteral("past.csv"), csv);

    QSignalSpy finished(window.get(), &HistoryWindow::importFinished);
    window->importFile(path);
    auto *cancel = window->findChild<QPushButton *>(QStringLiteral("cancelButton"));
    QVERIFY(cancel->isVisible());
    cancel->click();
    QVERIFY(finished.wait(10000));
    QVERIFY(!finished.at(0).at(0).value<HistoryImport::Outcome>().imported);
    QVERIFY(!window->findChild<QMessageBox *>(QStringLiteral("importReport")));
    QVERIFY(!cancel->isVisible());
    QVERIFY(window->findChild<QPushButton *>(QStringLiteral("importButton"))->isEnabled());
    bool ok = false;
    QVERIFY(store->readings(station, 0, now, &ok).isEmpty());
    QVERIFY(ok);
}

// Cancel clicked once the rows are in, before the window has heard so: what
// was done is reported, as it stays.
void HistoryWindowTest::importCancelledTooLate()
{
    showWindow();
    const QString path = written(
        QStringLiteral("past.csv"),
        "time,temperature (°C)\n"
            + QDateTime::fromSecsSinceEpoch(now - 3600).toString(Qt::ISODate).toUtf8() + ",20\n");

    HistoryDatabase look(QStringLiteral("look"));
    QString problem;
    QVERIFY(look.open(store->path(), false, &problem) == HistoryDatabase::Opened::Ok);
    QSignalSpy finished(window.get(), &HistoryWindow::importFinished);
    window->importFile(path);
    // Events wait meanwhile, the job's end among them.
    QDeadlineTimer deadline(10000);
    bool ok = false;
    while (look.readings(station, 0, now, &ok).isEmpty() && !deadline.hasExpired())
        QThread::msleep(5);
    QVERIFY(!look.readings(station, 0, now, &ok).isEmpty());
    window->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
    QVERIFY(finished.wait(10000));
    QVERIFY(finished.at(0).at(0).value<HistoryImport::Outcome>().imported);
    auto *report = window->findChild<QMessageBox *>(QStringLiteral("importReport"));
    QVERIFY(report);
    QCOMPARE(report->text(), QStringLiteral("1 row imported."));
}

// An export shows its progress and can be cancelled: no file is left, and
// nothing is reported as a failure.
void HistoryWindowTest::exportCancelled()
{
    {
        HistoryDatabase file(QStringLiteral("many"));
        QString problem;
        QVERIFY(file.open(store->path(), true, &problem) == HistoryDatabase::Opened::Ok);
        QList<HistoryDatabase::Entry> entries;
        for (qint64 age = 200000; age > 0; age -= 2) {
            HistoryReading r;
            r.time = now - age;
            r.temperature = 20;
            entries << HistoryDatabase::Entry(station, r);
        }
        QVERIFY(file.store(entries, &problem));
    }
    showWindow();
    auto *range = window->findChild<QComboBox *>(QStringLiteral("periodComboBox"));
    QSignalSpy answered(window.get(), &HistoryWindow::chartsAnswered);
    range->setCurrentIndex(HistoryWindow::Week);
    QVERIFY(answered.wait(10000));

    const QString path = dir->filePath(QStringLiteral("week.csv"));
    QSignalSpy exported(window.get(), &HistoryWindow::exported);
    window->exportTo(path);
    auto *cancel = window->findChild<QPushButton *>(QStringLiteral("cancelButton"));
    QVERIFY(cancel->isVisible());
    QVERIFY(!window->findChild<QPushButton *>(QStringLiteral("importButton"))->isEnabled());
    cancel->click();
    QVERIFY(exported.wait(10000));
    QCOMPARE(exported.at(0).at(0).toString(), QStringLiteral("the export was stopped"));
    QVERIFY(!QFile::exists(path));
    QVERIFY(!cancel->isVisible());

    // Not cancelled, the same export is written whole.
    window->exportTo(path);
    QVERIFY(exported.wait(10000));
    QCOMPARE(exported.at(1).at(0).toString(), QString());
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll().count('\n'), 100001);
}

// The summary the history works out for a station's newest reading shows in
// the window as it comes, without the window asking for one of its own.
void HistoryWindowTest::summaryOfTheStationsReading()
{
    QVERIFY(add(readingsWithAGap(now)));
    showWindow();
    auto *summary = window->findChild<QLabel *>(QStringLiteral("lblSummary"));
    QTRY_VERIFY(!summary->text().isEmpty());
    HistoryReading warm;
    warm.time = now;
    warm.temperature = 31.5;
    QSignalSpy summarised(store.get(), &HistoryStore::summarised);
    store->summarise(station, warm, clock.now(), 0);
    QVERIFY(summarised.wait(10000));
    QVERIFY2(summary->text().startsWith(QStringLiteral("High\u00a031.5°C")), qPrintable(summary->text()));
    // Another source's is not this window's.
    warm.temperature = 40;
    store->summarise(QStringLiteral("web http://127.0.0.1:9/"), warm, clock.now(), 0);
    QVERIFY(summarised.wait(10000));
    QVERIFY2(summary->text().startsWith(QStringLiteral("High\u00a031.5°C")), qPrintable(summary->text()));
}


void HistoryWindowTest::summaryForecast_data()
{
    QTest::addColumn<ForecastPlace>("place");
    QTest::addColumn<QString>("expected");
    // 990 hPa at 250 m and 10 °C, 4 hPa below three hours before, in calm
    // winter air (summer is turned to the other half of the year).
    const bool summer = Zambretti::summerOn(QDate::currentDate(), false);
    QTest::newRow("with the altitude")
        << ForecastPlace{250.0, summer}
        << "Forecast: Fine, becoming less settled (the station's own, for about 12 h)";
    QTest::newRow("without") << ForecastPlace{std::nullopt, summer} << QString();
}

// The History window's summary gives the station's forecast where it has
// its altitude, and none where not.
void HistoryWindowTest::summaryForecast()
{
    QFETCH(ForecastPlace, place);
    QFETCH(QString, expected);
    QList<HistoryReading> readings;
    for (qint64 age = 3 * 3600 + 600; age >= 0; age -= 600) {
        HistoryReading r;
        r.time = now - age;
        r.temperature = 10;
        r.pressure = 990 + 4.0 * double(age) / (3 * 3600);
        r.windSpeed = 0;
        readings << r;
    }
    QVERIFY(add(readings));
    showWindow(ReadingFormat(), place);
    auto *summary = window->findChild<QLabel *>(QStringLiteral("lblSummary"));
    QTRY_VERIFY2(summary->text().contains(QStringLiteral("Pressure")), qPrintable(summary->text()));
    const QString text = summary->text().replace(QChar(0x00a0), QLatin1Char(' '));
    if (expected.isEmpty())
        QVERIFY2(!text.contains(QStringLiteral("Forecast")), qPrintable(text));
    else
        QVERIFY2(text.contains(expected), qPrintable(text));
}

QTEST_MAIN(HistoryWindowTest)
#include "tst_historywindow.moc"
