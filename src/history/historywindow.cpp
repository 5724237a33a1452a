/*
 * Fills the three charts and the summary lines from one reading of the store over the chosen
 * period. A change of the period, the view or the language, and a newly opened history file,
 * reload at once, while a stored reading of the shown source goes through a short timer. Each
 * reload takes the time once, so that the query, the time axes and the summary agree, and converts
 * the readings to the chosen units before the charts get them.
 */
#include "historywindow.h"
#include "ui_historywindow.h"

#include <QDateTime>
#include <QEvent>

#include <algorithm>

#include "common/clock.h"
#include "history/historystore.h"
#include "history/historysummary.h"

namespace {
using Quantity = ReadingFormat::Quantity;

const QColor temperatureColour(0xd8, 0x1e, 0x1e);
const QColor dewPointColour(0x1e, 0x6f, 0xd8);
const QColor pressureColour(0x4a, 0x4a, 0x4a);
const QColor windColour(0x2e, 0x8b, 0x57);
const QColor gustColour(0xe0, 0x8a, 0x00);
} // namespace

HistoryWindow::HistoryWindow(HistoryStore &store, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::HistoryWindow)
    , store(store)
{
    ui->setupUi(this);
    // Each start() begins the 200 ms anew, so a burst of readings ends in a single reload after
    // its last one.
    reloadSoon.setSingleShot(true);
    reloadSoon.setInterval(200);
    connect(&reloadSoon, &QTimer::timeout, this, &HistoryWindow::reload);
    connect(ui->periodComboBox, &QComboBox::currentIndexChanged, this, &HistoryWindow::reload);
    connect(&store, &HistoryStore::stored, this,
            [this](const QString &stored) { readingStored(stored); });
    connect(&store, &HistoryStore::opened, this, &HistoryWindow::reload);
}

// Defined here, where the form's class is complete: the unique_ptr in the header knows it only by
// a forward declaration and could not delete it there.
HistoryWindow::~HistoryWindow() = default;

void HistoryWindow::setView(const QString &newSource, const ReadingFormat &newFormat,
                            int newDayStartHour)
{
    source = newSource;
    format = newFormat;
    dayStartHour = newDayStartHour;
    reload();
}

void HistoryWindow::setMarks(const QList<QPair<qint64, QString>> &marks)
{
    for (ChartWidget *chart : {ui->temperatureChart, ui->pressureChart, ui->windChart})
        chart->setMarks(marks);
}

void HistoryWindow::readingStored(const QString &stored)
{
    // While the window is hidden a stored reading costs no query; the charts stay as last drawn
    // until something else calls reload().
    if (stored == source && isVisible())
        reloadSoon.start();
}

void HistoryWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // The form puts only its own texts into the new language; chart titles, series names and
        // the summary are made in reload(), so that has to follow.
        ui->retranslateUi(this);
        reload();
    }
}

qint64 HistoryWindow::gapFor(const QList<HistoryReading> &readings)
{
    constexpr qint64 shortestGap = 10 * 60;
    QList<qint64> intervals;
    for (qsizetype i = 1; i < readings.size(); ++i)
        intervals << readings[i].time - readings[i - 1].time;
    // Fewer than two readings leave no interval, and the median below needs at least one to point
    // at.
    if (intervals.isEmpty())
        return shortestGap;
    // The usual interval: the median, which a few gaps do not move.
    const auto middle = intervals.begin() + intervals.size() / 2;
    // Only the middle element has to come to its place, so no full sort is needed. Intervals of
    // 300, 300, 7200 and 300 s give 300 at index 2, and so a gap of 900 s; a usual interval of 60
    // s gives 180, and the 600 s stand.
    std::nth_element(intervals.begin(), middle, intervals.end());
    return std::max(shortestGap, 3 * *middle);
}

void HistoryWindow::reload()
{
    const QDateTime now = Clock::wall();
    const qint64 to = now.toSecsSinceEpoch();
    const qint64 from = to - (ui->periodComboBox->currentIndex() == 0 ? 86400 : 7 * 86400);
    bool answered = false;
    const QList<HistoryReading> readings = store.readings(source, from, to, &answered);

    // An empty list comes both from a history without readings and from one that could not be
    // read; answered tells the two apart.
    ui->lblEmpty->setText(answered ? tr("No readings recorded yet")
                                   : tr("The history cannot be read just now"));
    ui->lblEmpty->setVisible(readings.isEmpty());
    for (ChartWidget *chart : {ui->temperatureChart, ui->pressureChart, ui->windChart})
        chart->setVisible(!readings.isEmpty());
    if (readings.isEmpty()) {
        // Old summary lines must not stay above hidden charts, and the return keeps constLast()
        // below from an empty list.
        ui->lblSummary->clear();
        return;
    }

    const HistorySummary summary
        = HistorySummary::of(store, source, readings.constLast(), now, dayStartHour);
    QStringList lines;
    for (const QString &line : {summary.extremesText(format), summary.gustText(format),
                                summary.tendencyText(format), summary.trendText(format)})
        if (!line.isEmpty())
            lines << line;
    ui->lblSummary->setText(lines.join(QLatin1Char('\n')));

    // The member pointer chooses the field, so one function serves all five lines. Points hold
    // seconds since the epoch and values already in the shown unit.
    const auto series = [&](const QString &name, const QColor &colour, Quantity quantity,
                            double HistoryReading::*value) {
        ChartWidget::Series line{name, colour, {}};
        for (const HistoryReading &reading : readings)
            line.points << QPointF(reading.time, format.inUnit(quantity, reading.*value));
        return line;
    };
    const bool week = ui->periodComboBox->currentIndex() == 1;
    // The text functions below capture this copy by value, since a chart can call them after
    // reload() has returned, when its locals are gone.
    const ReadingFormat shown = format;
    const qint64 gap = gapFor(readings);
    const auto setUp = [&](ChartWidget *chart, Quantity quantity, const QString &title,
                           const QList<ChartWidget::Series> &lines) {
        chart->setTitle(QStringLiteral("%1 (%2)").arg(title, shown.unitSymbol(quantity)));
        chart->setTimeRange(from, to);
        chart->setMaxGap(gap);
        chart->setValueText(
            [shown, quantity](double value) {
                return ReadingFormat::number(value, shown.decimals(quantity));
            },
            [shown, quantity](double value) { return shown.withUnit(quantity, value); });
        // In the week view a label at midnight is the date alone and other times get the date
        // before them; the day view shows only the time.
        chart->setTimeText([shown, week](qint64 time) {
            const QDateTime at = QDateTime::fromSecsSinceEpoch(time);
            return week && at.time() == QTime(0, 0)
                       ? at.toString(tr("M/d"))
                       : (week ? at.toString(tr("M/d")) + QLatin1Char(' ') : QString())
                             + shown.time(at);
        });
        chart->setSeries(lines);
    };
    setUp(ui->temperatureChart, Quantity::Temperature, tr("Temperature and dew point"),
          {series(tr("Temperature"), temperatureColour, Quantity::Temperature,
                  &HistoryReading::temperature),
           series(tr("Dew point"), dewPointColour, Quantity::Temperature,
                  &HistoryReading::dewPoint)});
    setUp(ui->pressureChart, Quantity::Pressure, tr("Pressure"),
          {series(tr("Pressure"), pressureColour, Quantity::Pressure, &HistoryReading::pressure)});
    setUp(ui->windChart, Quantity::WindSpeed, tr("Wind"),
          {series(tr("Average wind"), windColour, Quantity::WindSpeed, &HistoryReading::windSpeed),
           series(tr("Gusts"), gustColour, Quantity::WindSpeed, &HistoryReading::gust)});

    // One time axis for the three, below each other.
    int labelWidth = 0;
    // Measured only once all three have their series and texts, on which the labels depend. Widths
    // of 30, 48 and 24 give 48 to each chart.
    for (ChartWidget *chart : {ui->temperatureChart, ui->pressureChart, ui->windChart})
        labelWidth = std::max(labelWidth, chart->valueLabelWidth());
    for (ChartWidget *chart : {ui->temperatureChart, ui->pressureChart, ui->windChart})
        chart->setMinimumValueLabelWidth(labelWidth);
}
