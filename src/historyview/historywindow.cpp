#include "historywindow.h"
#include "ui_historywindow.h"

#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/clock.h"
#include "history/historystore.h"
#include "history/historysummary.h"
#include "history/windrose.h"
#include "historyimport/historyimportjob.h"
#include "historyview/chartscale.h"

namespace {
using Quantity = ReadingFormat::Quantity;
using Value = HistoryDatabase::Value;

const QColor temperatureColour(0xd8, 0x1e, 0x1e);
const QColor dewPointColour(0x1e, 0x6f, 0xd8);
const QColor pressureColour(0x4a, 0x4a, 0x4a);
const QColor windColour(0x2e, 0x8b, 0x57);
const QColor gustColour(0xe0, 0x8a, 0x00);

// The values the charts draw, in the order of their data.
const QList<Value> chartValues{Value::Temperature, Value::DewPoint, Value::Pressure,
                               Value::WindSpeed, Value::Gust};

// A cell of a table given its text (none: no item) and colour, its item
// kept where it has them already: a table filled anew with each reading
// took milliseconds to lay out again.
void setCell(QTableWidget *table, int row, int column, const QString &text,
             const QBrush &foreground = QBrush())
{
    QTableWidgetItem *item = table->item(row, column);
    if (text.isEmpty()) {
        delete table->takeItem(row, column);
        return;
    }
    if (item && item->foreground() != foreground)
        item->setForeground(foreground);
    if (item && item->text() == text)
        return;
    if (item) {
        item->setText(text);
    } else {
        item = new QTableWidgetItem(text);
        item->setForeground(foreground);
        table->setItem(row, column, item);
    }
    // Wider than any value the column was sized for (other units, another
    // language): the column grows to it. (Before it is sized, it follows
    // its contents by itself.)
    if (table->horizontalHeader()->sectionResizeMode(column) == QHeaderView::ResizeToContents)
        return;
    const QFontMetrics metrics(table->font());
    int wanted = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        wanted = std::max(wanted, metrics.horizontalAdvance(line));
    if (wanted + 2 * metrics.averageCharWidth() > table->columnWidth(column))
        table->resizeColumnToContents(column);
}

bool sameRecord(const std::optional<HistoryRecords::Record> &a,
                const std::optional<HistoryRecords::Record> &b)
{
    if (!a || !b)
        return !a && !b;
    return a->value == b->value && a->time == b->time && a->toTheHour == b->toTheHour;
}

// Two rows of the climate table alike, unknown values too.
bool sameDay(const ClimateDay &a, const ClimateDay &b)
{
    const auto same = [](double x, double y) {
        return x == y || (std::isnan(x) && std::isnan(y));
    };
    return a.date == b.date && a.hours == b.hours && a.hoursCovered == b.hoursCovered
           && same(a.low, b.low) && same(a.high, b.high) && same(a.mean, b.mean)
           && same(a.humidity, b.humidity) && same(a.gust, b.gust)
           && same(a.pressureMean, b.pressureMean) && same(a.pressureLow, b.pressureLow);
}

// A table's size and header texts, set only where they differ.
void setShape(QTableWidget *table, const QStringList &columns, const QStringList &rows)
{
    if (table->columnCount() != columns.size())
        table->setColumnCount(int(columns.size()));
    if (table->rowCount() != rows.size())
        table->setRowCount(int(rows.size()));
    const auto label = [](QTableWidgetItem *item) { return item ? item->text() : QString(); };
    QHeaderView *header = table->horizontalHeader();
    for (int column = 0; column < columns.size(); ++column) {
        if (label(table->horizontalHeaderItem(column)) == columns[column])
            continue;
        table->setHorizontalHeaderItem(column, new QTableWidgetItem(columns[column]));
        // A heading wider than the column was sized for (another language):
        // the column grows to it, as for a value.
        if (header->sectionResizeMode(column) != QHeaderView::ResizeToContents
            && header->sectionSizeHint(column) > header->sectionSize(column))
            header->resizeSection(column, header->sectionSizeHint(column));
    }
    for (int row = 0; row < rows.size(); ++row)
        if (!rows[row].isEmpty() && label(table->verticalHeaderItem(row)) != rows[row])
            table->setVerticalHeaderItem(row, new QTableWidgetItem(rows[row]));
}
} // namespace

HistoryWindow::HistoryWindow(HistoryStore &store, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::HistoryWindow)
    , store(store)
    , reader(store.path())
{
    ui->setupUi(this);
    for (QTableWidget *table : {ui->recordsTable, ui->climateTable}) {
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    }
    askSoon.setSingleShot(true);
    askSoon.setInterval(200);
    connect(&askSoon, &QTimer::timeout, this, qOverload<>(&HistoryWindow::askCharts));
    summarySoon.setSingleShot(true);
    summarySoon.setInterval(1000);
    // New readings: today's extremes; the records are asked again only on a
    // new day and the climate table in a new month, as the readings go into
    // them as they come. A page whose last question is still being answered
    // (the records of years of readings take a while) is asked again after
    // it, not meanwhile.
    connect(&summarySoon, &QTimer::timeout, this, [this] {
        // Asked only where the station's summary of the newest reading has
        // not come.
        if (!latest || !sharedSummaryOf || *sharedSummaryOf < latest->time)
            showSummary();
        const bool records = ui->pages->currentWidget() == ui->recordsPage
                             && HistorySummary::dayStart(Clock::wall(), dayStartHour)
                                    != recordsDayStart;
        const bool climate = ui->pages->currentWidget() == ui->climatePage && climateMonthPast();
        if ((records && recordsQuestion != recordsAnswered)
            || (climate && climateQuestion != climateAnswered))
            summarySoon.start();
        else if (records)
            askRecords();
        else if (climate)
            askClimate();
    });
    connect(ui->periodComboBox, &QComboBox::currentIndexChanged, this,
            qOverload<>(&HistoryWindow::askCharts));
    ui->stationComboBox->hide();
    connect(ui->stationComboBox, &QComboBox::activated, this, &HistoryWindow::stationChosen);
    connect(ui->exportButton, &QPushButton::clicked, this, &HistoryWindow::exportShown);
    connect(ui->importButton, &QPushButton::clicked, this, &HistoryWindow::importShown);
    connect(ui->cancelButton, &QPushButton::clicked, this, [this] {
        if (importJob) {
            importJob->cancel();
        } else {
            exportCancelled = true;
            reader.cancelExport(exportQuestion);
        }
    });
    connect(ui->previousMonthButton, &QToolButton::clicked, this,
            [this] { showMonth(shownMonth().addMonths(-1)); });
    connect(ui->nextMonthButton, &QToolButton::clicked, this,
            [this] { showMonth(shownMonth().addMonths(1)); });
    connect(&store, &HistoryStore::stored, this, &HistoryWindow::readingStored);
    // A new file (one set aside, or removed): read anew.
    connect(&store, &HistoryStore::opened, this, [this] {
        chart.restart();
        climate.restart();
        reader.reopen();
        reload();
    });
    connect(&reader, &HistoryReader::chartAnswered, this, &HistoryWindow::chartAnswered);
    connect(&reader, &HistoryReader::firstTimeAnswered, this,
            [this](int asked, bool found, qint64 first) {
                if (asked == startQuestion) {
                    historyStart = found ? std::optional(first) : std::nullopt;
                    showEmptyText();
                }
                if (asked != firstQuestion)
                    return;
                const qint64 now = Clock::wall().toSecsSinceEpoch();
                askCharts(found ? std::min(first, now - 3600) : now - 86400, now);
            });
    // Each page says so where the file could not be read, as the charts do,
    // rather than show an empty table for a history that may be full.
    connect(&reader, &HistoryReader::windRoseAnswered, this,
            [this](int asked, const WindRose &rose, bool answered) {
                if (asked != roseQuestion)
                    return;
                ui->windRose->setRose(rose, WindRose::classNames(format));
                showReadable(ui->lblWindUnreadable, ui->windRose, answered);
                emit windRoseShown();
            });
    connect(&reader, &HistoryReader::recordsAnswered, this,
            [this](int asked, const HistoryRecords &records, bool answered) {
                if (asked != recordsQuestion)
                    return;
                recordsAnswered = asked;
                showReadable(ui->lblRecordsUnreadable, ui->recordsTable, answered);
                // With the readings stored while it was answered, whether it
                // saw them or not.
                HistoryRecords taken = records;
                for (const HistoryReading &each : std::as_const(recordsMeanwhile))
                    taken.take(each, Clock::wall(), dayStartHour);
                recordsMeanwhile.clear();
                showRecords(taken);
            });
    connect(&reader, &HistoryReader::climateAnswered, this,
            [this](int asked, int year, int month, const ClimateMonth::Hours &hours,
                   qint64 commits, bool answered) {
                if (asked != climateQuestion)
                    return;
                climateAnswered = asked;
                showReadable(ui->lblClimateUnreadable, ui->climateTable, answered);
                // With the readings stored while it was answered that it did
                // not see. Unanswered, it is asked again with the next reading.
                if (answered)
                    climate.answered(year, month, dayStartHour, hours, commits);
                else
                    climate.unanswered();
                ClimateDay whole;
                const QList<ClimateDay> days = climate.days(&whole);
                showClimate(days, whole);
            });
    connect(&reader, &HistoryReader::summaryAnswered, this, &HistoryWindow::summaryAnswered);
    // The station's summary of its newest reading, which the history works
    // out once for the tool tip and the alerts, shown here too.
    connect(&store, &HistoryStore::summarised, this,
            [this](int, const QString &of, const HistoryReading &reading,
                   const HistorySummary &summary) {
                if (of != source || (latest && reading.time < latest->time))
                    return;
                sharedSummaryOf = reading.time;
                showSummaryOf(reading, summary);
            });
    connect(&reader, &HistoryReader::exportProgressed, this, [this](int asked, int percent) {
        if (asked == exportQuestion)
            ui->progressBar->setValue(percent);
    });
    connect(&reader, &HistoryReader::exportAnswered, this,
            [this](int asked, const QString &problem) {
                if (asked != exportQuestion)
                    return;
                showWorking(false);
                if (!problem.isEmpty() && !exportCancelled)
                    QMessageBox::warning(this, tr("Export"),
                                         tr("The history could not be exported: %1").arg(problem));
                emit exported(problem);
            });
    connect(ui->pages, &QTabWidget::currentChanged, this, &HistoryWindow::askShownPage);
}

HistoryWindow::~HistoryWindow() = default;

void HistoryWindow::setView(const QString &newSource, const ReadingFormat &newFormat,
                            int newDayStartHour)
{
    if (newSource != source) {
        latest.reset();
        sharedSummaryOf.reset();
        // The station's own readings go into its records once they are
        // answered, never into the records of the station before (nor into
        // an answer still to come about it, which is let go).
        shownRecords.reset();
        recordsMeanwhile.clear();
        recordsQuestion = recordsAnswered = 0;
    }
    source = newSource;
    format = newFormat;
    dayStartHour = newDayStartHour;
    // The tables' texts in these units, written anew.
    filledRecords.reset();
    filledDays.reset();
    showStationChoice();
    reload();
}

void HistoryWindow::setStations(const QList<QPair<QString, QString>> &stations, int shown)
{
    QComboBox *choice = ui->stationComboBox;
    const QSignalBlocker blocker(choice);
    choice->clear();
    for (const auto &[name, stationSource] : stations)
        choice->addItem(name, stationSource);
    choice->setVisible(stations.size() > 1);
    choice->setCurrentIndex(shown);
}

void HistoryWindow::showStationChoice()
{
    // The station chosen stays while it is one of the source shown.
    QComboBox *choice = ui->stationComboBox;
    if (choice->currentIndex() >= 0 && choice->currentData().toString() == source)
        return;
    const QSignalBlocker blocker(choice);
    choice->setCurrentIndex(choice->findData(source));
}

void HistoryWindow::setMarks(const QList<QPair<qint64, QString>> &marks)
{
    for (ChartWidget *widget : {ui->temperatureChart, ui->pressureChart, ui->windChart})
        widget->setMarks(marks);
}

void HistoryWindow::reload()
{
    // The charts ask for a column a pixel: not before the window is laid
    // out at the size it opens at, or they would be asked twice.
    if (!openedOnce) {
        reloadWhenShown = true;
        return;
    }
    // Whether there is any history, for what an empty chart says.
    startQuestion = ++question;
    reader.askFirstTime(startQuestion, source);
    askCharts();
    showSummary();
    recordsStale = climateStale = true;
    askShownPage();
}

void HistoryWindow::askShownPage()
{
    // The wind rose, the records and the climate table are asked only where
    // they show: the records of years of readings keep the reader a while.
    const QWidget *page = ui->pages->currentWidget();
    if (page == ui->windPage && roseStale)
        askWindRose();
    else if (page == ui->recordsPage
             && (recordsStale
                 || HistorySummary::dayStart(Clock::wall(), dayStartHour) != recordsDayStart))
        askRecords();
    else if (page == ui->climatePage && (climateStale || climateMonthPast()))
        askClimate();
    else if (page == ui->climatePage && std::exchange(climateUnfilled, false) && shownDays)
        fillClimate(*shownDays, shownWholeMonth);
}

bool HistoryWindow::climateMonthPast() const
{
    const QDate shown = shownMonth();
    return !month.isValid() && !climate.holds(shown.year(), shown.month());
}

void HistoryWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        filledRecords.reset();
        filledDays.reset();
        // The titles and names at once, the values once read again.
        showCharts();
        reload();
    }
}

void HistoryWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // As many columns as the charts have pixels: asked again once resized.
    if (ui->temperatureChart->columnsWanted() != chart.data().columns())
        askSoon.start();
}

void HistoryWindow::askCharts()
{
    askSoon.stop();
    if (!openedOnce) {
        reloadWhenShown = true;
        return;
    }
    // Answers still to come for the range before are late whatever this
    // range asks: the first reading's time for "All" as much as a chart.
    firstQuestion = chartQuestion = roseQuestion = 0;
    const qint64 now = Clock::wall().toSecsSinceEpoch();
    switch (Range(ui->periodComboBox->currentIndex())) {
    case Day:
        askCharts(now - 86400, now);
        break;
    case Week:
        askCharts(now - 7 * 86400, now);
        break;
    case Month:
        askCharts(now - 30 * 86400, now);
        break;
    case Year:
        askCharts(Clock::wall().addYears(-1).toSecsSinceEpoch(), now);
        break;
    case All:
        // From the first reading: asked first.
        firstQuestion = ++question;
        reader.askFirstTime(firstQuestion, source);
        break;
    }
}

void HistoryWindow::askCharts(qint64 from, qint64 to)
{
    // A little room at the right for the readings still to come.
    const int columns = ui->temperatureChart->columnsWanted();
    const qint64 ahead = (to - from) / columns;
    // A week or more in columns of whole hours at least, which the history
    // keeps summed up (the hour under way too): a row an hour, not a reading.
    const ChartData empty(from, to + ahead, columns, chartValues,
                          to - from >= 7 * 86400 ? 3600 : 1);
    chartQuestion = ++question;
    chart.asked();
    reader.askChart(chartQuestion, source, empty);
    roseFrom = from;
    roseTo = to + ahead;
    roseStale = true;
    if (ui->pages->currentWidget() == ui->windPage)
        askWindRose();
}

void HistoryWindow::askWindRose()
{
    roseStale = false;
    roseQuestion = ++question;
    reader.askWindRose(roseQuestion, source, roseFrom, roseTo, WindRose::classLimits(format));
}

void HistoryWindow::askRecords()
{
    recordsStale = false;
    recordsMeanwhile.clear();
    recordsDayStart = HistorySummary::dayStart(Clock::wall(), dayStartHour);
    recordsQuestion = ++question;
    reader.askRecords(recordsQuestion, source, Clock::wall(), dayStartHour);
}

QDate HistoryWindow::shownMonth() const
{
    if (month.isValid())
        return month;
    const QDate today = HistorySummary::dayStart(Clock::wall(), dayStartHour).date();
    return QDate(today.year(), today.month(), 1);
}

void HistoryWindow::askClimate()
{
    climateStale = false;
    const QDate shown = shownMonth();
    ui->lblMonth->setText(QLocale(ChartScale::tr("en", "the language of month names"))
                              .toString(shown, QStringLiteral("MMMM yyyy")));
    climateQuestion = ++question;
    climate.asked();
    reader.askClimate(climateQuestion, source, shown.year(), shown.month(), dayStartHour);
}

void HistoryWindow::showMonth(const QDate &chosen)
{
    month = QDate(chosen.year(), chosen.month(), 1);
    askClimate();
}

void HistoryWindow::chartAnswered(int asked, const ChartData &answer, bool answered,
                                  qint64 commits)
{
    if (asked != chartQuestion)
        return;
    chart.answered(answer, commits);
    readable = answered;
    showCharts();
    emit chartsAnswered();
}

void HistoryWindow::readingStored(const QString &stored, const HistoryReading &reading,
                                  qint64 commit)
{
    if (stored != source)
        return;
    // A reading stamped well after now (a station's clock gone wrong) would
    // move the charts on to its time, and the readings after it, before
    // their start, would never show: it stays in the file alone.
    if (reading.time > Clock::wall().toSecsSinceEpoch() + 3600)
        return;
    // Into its column, and drawn; nothing read again.
    if (!latest || reading.time >= latest->time)
        latest = reading;
    const bool wasEmpty = chart.data().isEmpty();
    if (chart.stored(reading, commit)) {
        if (wasEmpty)
            showCharts();
        else
            for (ChartWidget *each : {ui->temperatureChart, ui->pressureChart, ui->windChart})
                each->dataChanged(chart.data());
    }
    // The rose, not kept up reading by reading, is asked again when next shown.
    if (reading.time >= roseFrom && reading.time <= roseTo)
        roseStale = true;
    // Into today's row of the climate table and the month's, drawn where
    // the table shows, when next shown otherwise.
    if (climate.stored(reading, commit)) {
        ClimateDay whole;
        const QList<ClimateDay> days = climate.days(&whole);
        if (ui->pages->currentWidget() == ui->climatePage) {
            showClimate(days, whole);
        } else {
            shownDays = days;
            shownWholeMonth = whole;
            climateUnfilled = true;
        }
    }
    // Into the records, unless they are being asked or belong to another day.
    if (recordsQuestion != recordsAnswered)
        recordsMeanwhile << reading;
    else if (shownRecords
             && HistorySummary::dayStart(Clock::wall(), dayStartHour) == recordsDayStart
             && shownRecords->take(reading, Clock::wall(), dayStartHour))
        fillRecords(*shownRecords);
    if (!summarySoon.isActive())
        summarySoon.start();
}

void HistoryWindow::showReadable(QLabel *unreadable, QWidget *page, bool readable)
{
    unreadable->setVisible(!readable);
    page->setVisible(readable);
}

void HistoryWindow::showEmptyText()
{
    ui->lblEmpty->setText(!readable           ? tr("The history cannot be read just now")
                          : historyStart ? tr("No readings recorded in this time")
                                              : tr("No readings recorded yet"));
}

void HistoryWindow::showCharts()
{
    const bool empty = chart.data().isEmpty();
    showEmptyText();
    ui->lblEmpty->setVisible(empty);
    for (ChartWidget *widget : {ui->temperatureChart, ui->pressureChart, ui->windChart})
        widget->setVisible(!empty);
    const ReadingFormat shownFormat = format;
    const auto setUp = [&](ChartWidget *widget, Quantity quantity, const QString &title,
                           const QList<ChartWidget::Series> &series) {
        widget->setTitle(QStringLiteral("%1 (%2)").arg(title, shownFormat.unitSymbol(quantity)));
        widget->setInUnit([shownFormat, quantity](double metric) {
            return shownFormat.inUnit(quantity, metric);
        });
        widget->setValueText(
            [shownFormat, quantity](double value) {
                return ReadingFormat::number(value, shownFormat.decimals(quantity));
            },
            [shownFormat, quantity](double value) {
                return shownFormat.withUnit(quantity, value);
            });
        widget->setClock([shownFormat](qint64 time) {
            return shownFormat.time(QDateTime::fromSecsSinceEpoch(time));
        });
        widget->setData(chart.data(), series);
    };
    setUp(ui->temperatureChart, Quantity::Temperature, tr("Temperature and dew point"),
          {{tr("Temperature"), temperatureColour, 0}, {tr("Dew point"), dewPointColour, 1}});
    setUp(ui->pressureChart, Quantity::Pressure, tr("Pressure"),
          {{tr("Pressure"), pressureColour, 2}});
    setUp(ui->windChart, Quantity::WindSpeed, tr("Wind"),
          {{tr("Average wind"), windColour, 3}, {tr("Gusts"), gustColour, 4}});

    // One time axis for the three, below each other.
    int labelWidth = 0;
    for (ChartWidget *widget : {ui->temperatureChart, ui->pressureChart, ui->windChart})
        labelWidth = std::max(labelWidth, widget->valueLabelWidth());
    for (ChartWidget *widget : {ui->temperatureChart, ui->pressureChart, ui->windChart})
        widget->setMinimumValueLabelWidth(labelWidth);
}

void HistoryWindow::showSummary()
{
    // Today's extremes and the tendency, from the last reading of the hour,
    // asked of the reader: the file's answers never hold up the window.
    summaryQuestion = ++question;
    reader.askSummary(summaryQuestion, source, latest, Clock::wall(), dayStartHour);
}

void HistoryWindow::summaryAnswered(int asked, bool found, const HistoryReading &of,
                                    const HistorySummary &summary)
{
    if (asked != summaryQuestion)
        return;
    if (!found) {
        ui->lblSummary->clear();
        return;
    }
    showSummaryOf(of, summary);
}

void HistoryWindow::showSummaryOf(const HistoryReading &of, const HistorySummary &summary)
{
    // A reading stored meanwhile is newer than the one the answer is of.
    if (!latest || of.time > latest->time)
        latest = of;
    QStringList lines;
    const std::optional<LocalForecast> forecast
        = LocalForecast::of(of, summary, forecastPlace, Clock::wall().toLocalTime().date());
    for (const QString &line : {summary.extremesText(format), summary.gustText(format),
                                summary.tendencyText(format), summary.trendText(format),
                                forecast ? forecast->line() : QString()}) {
        if (line.isEmpty())
            continue;
        // A line too long for the label breaks after a comma, between its
        // phrases ("High 21.3°C at 3:42 PM", "low ..."), never inside one.
        QStringList phrases = line.split(QStringLiteral(", "));
        for (QString &phrase : phrases)
            phrase.replace(QLatin1Char(' '), QChar(0x00a0));
        lines << phrases.join(QStringLiteral(", "));
    }
    ui->lblSummary->setText(lines.join(QLatin1Char('\n')));
}

QString HistoryWindow::shown(Value value, double metric) const
{
    switch (value) {
    case Value::Humidity:
    case Value::IndoorHumidity:
        return std::isnan(metric) ? ReadingFormat::missing
                                  : ReadingFormat::humidity(int(std::lround(metric)));
    case Value::Pressure:
        return format.pressure(metric);
    case Value::WindSpeed:
    case Value::Gust:
        return format.windSpeed(metric);
    default:
        return format.temperature(metric);
    }
}

void HistoryWindow::showRecords(const HistoryRecords &records)
{
    shownRecords = records;
    fillRecords(records);
    emit recordsShown();
}

void HistoryWindow::fillRecords(const HistoryRecords &records)
{
    QTableWidget *table = ui->recordsTable;
    const QList<HistoryRecords::Kind> &kinds = HistoryRecords::kinds();
    QStringList periods, names;
    for (int period = 0; period < HistoryRecords::periods; ++period)
        periods << HistoryRecords::periodName(HistoryRecords::Period(period));
    for (int kind = 0; kind < int(kinds.size()); ++kind)
        names << HistoryRecords::kindName(kind);
    setShape(table, periods, names);
    for (int kind = 0; kind < int(kinds.size()); ++kind) {
        for (int period = 0; period < HistoryRecords::periods; ++period) {
            const std::optional<HistoryRecords::Record> &record
                = kind < records.records.size() ? records.records[kind][period] : std::nullopt;
            // Only the records that changed are written again, a reading at a time.
            if (filledRecords && kind < filledRecords->records.size()
                && sameRecord(filledRecords->records[kind][period], record))
                continue;
            if (!record) {
                setCell(table, kind, period, QString());
                continue;
            }
            const QDateTime at = QDateTime::fromSecsSinceEpoch(record->time);
            // Where only an hour's summary holds it, its hour.
            const QString time
                = record->toTheHour
                      ? tr("%1–%2", "an hour").arg(format.time(at), format.time(at.addSecs(3600)))
                      : format.time(at);
            const QString date = period <= HistoryRecords::Yesterday
                                     ? QString()
                                     : at.toString(period == HistoryRecords::AllTime
                                                       ? tr("M/d/yyyy", "a date with its year")
                                                       : ChartScale::tr("M/d"))
                                           + QLatin1Char(' ');
            setCell(table, kind, period,
                    shown(kinds[kind].value, record->value) + QLatin1Char('\n') + date + time);
        }
    }
    filledRecords = records;
}

void HistoryWindow::showClimate(const QList<ClimateDay> &days, const ClimateDay &whole)
{
    shownDays = days;
    shownWholeMonth = whole;
    fillClimate(days, whole);
    emit climateShown();
}

void HistoryWindow::fillClimate(QList<ClimateDay> days, const ClimateDay &whole)
{
    // The month as a whole closes the table, as a day of its own.
    const int monthRow = int(days.size());
    days << whole;
    QTableWidget *table = ui->climateTable;
    setShape(table,
             {tr("Day"), tr("Low"), tr("High"), tr("Mean"), tr("Humidity"), tr("Peak gust"),
              tr("Pressure"), tr("Lowest pressure"), tr("Recorded")},
             QList<QString>(days.size()));
    table->verticalHeader()->hide();
    const QBrush partial = palette().color(QPalette::Disabled, QPalette::Text);
    for (int row = 0; row < int(days.size()); ++row) {
        const ClimateDay &day = days[row];
        // Only the rows that changed are written again (today's and the month's).
        if (filledDays && row < filledDays->size() && sameDay(day, filledDays->at(row)))
            continue;
        // A day recorded in part says so, and its values are the part's.
        const QString recorded
            = day.hoursCovered == 0 ? QString()
              : day.partial()       ? tr("partial: %1 of %2 h").arg(day.hoursCovered).arg(day.hours)
                                    : tr("%1 h").arg(day.hours);
        const QStringList cells{row == monthRow ? tr("Month") : day.date.toString(ChartScale::tr("M/d")),
                                day.hoursCovered ? format.temperature(day.low) : QString(),
                                day.hoursCovered ? format.temperature(day.high) : QString(),
                                day.hoursCovered ? format.temperature(day.mean) : QString(),
                                day.hoursCovered ? shown(Value::Humidity, day.humidity) : QString(),
                                day.hoursCovered ? format.windSpeed(day.gust) : QString(),
                                day.hoursCovered ? format.pressure(day.pressureMean) : QString(),
                                day.hoursCovered ? format.pressure(day.pressureLow) : QString(),
                                ReadingFormat::keptTogether(recorded)};
        for (int column = 0; column < int(cells.size()); ++column)
            setCell(table, row, column, cells[column],
                    day.partial() && column > 0 ? partial : QBrush());
    }
    filledDays = days;
}

void HistoryWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (!openedOnce) {
        openedOnce = true;
        openLargeEnough();
        if (std::exchange(reloadWhenShown, false))
            reload();
    } else {
        // Shown again, maybe on another day or in another month and with
        // no reading since to tell: the page shown asked where it is behind.
        askShownPage();
    }
}

void HistoryWindow::openLargeEnough()
{
    // The tables as full as they get, in this language and these units: every
    // record with a date and an hour, every day of a month recorded in part.
    HistoryRecords widest;
    // Two-digit hours at both ends on either clock ("10:58 PM–11:58 PM", "22:58–23:58").
    const QDateTime late(QDate(2088, 12, 28), QTime(22, 58));
    for (const HistoryRecords::Kind &kind : HistoryRecords::kinds()) {
        const double value = kind.value == Value::Pressure   ? 1088.8
                             : kind.value == Value::Humidity ? 100.0
                             : kind.value == Value::WindSpeed || kind.value == Value::Gust
                                 ? 188.8
                                 : -88.8;
        std::array<std::optional<HistoryRecords::Record>, HistoryRecords::periods> periods;
        for (auto &period : periods)
            period = HistoryRecords::Record{value, late.toSecsSinceEpoch(), true};
        widest.records << periods;
    }
    QList<ClimateDay> month;
    for (int day = 1; day <= 31; ++day) {
        ClimateDay widestDay;
        widestDay.date = QDate(2088, 12, day);
        widestDay.hoursCovered = 13;
        widestDay.low = widestDay.high = widestDay.mean = -88.8;
        widestDay.humidity = 100.0;
        widestDay.gust = 188.8;
        widestDay.pressureMean = widestDay.pressureLow = 1088.8;
        month << widestDay;
    }
    ClimateDay widestMonth = month.first();
    widestMonth.hours = 745;
    widestMonth.hoursCovered = 403;
    fillRecords(widest);
    fillClimate(month, widestMonth);
    // Every row as high as the highest (a record's: two lines each), every
    // column as wide as its widest value: sized once, rather than measured
    // again for each value that changes, reading by reading.
    for (QTableWidget *table : {ui->recordsTable, ui->climateTable}) {
        table->resizeRowsToContents();
        int rowHeight = 0;
        for (int row = 0; row < table->rowCount(); ++row)
            rowHeight = std::max(rowHeight, table->rowHeight(row));
        table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        table->verticalHeader()->setDefaultSectionSize(
            rowHeight + (table == ui->recordsTable ? 4 : 0));
        table->resizeColumnsToContents();
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    }
    for (QTableWidget *table : {ui->recordsTable, ui->climateTable})
        table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    QSize wanted = sizeHint();
    // The climate table's month scrolls where the screen is low: room for its bar.
    wanted.rwidth() += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (QTableWidget *table : {ui->recordsTable, ui->climateTable}) {
        table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
        table->clear();
        table->setRowCount(0);
    }
    filledRecords.reset();
    filledDays.reset();
    // What the history answered meanwhile, if it did.
    if (shownRecords)
        fillRecords(*shownRecords);
    if (shownDays)
        fillClimate(*shownDays, shownWholeMonth);
    // Within the screen, less its window frame.
    QSize opening = size().expandedTo(wanted);
    if (const QScreen *shownOn = screen() ? screen() : QGuiApplication::primaryScreen())
        opening = opening.boundedTo(shownOn->availableGeometry().size() - QSize(16, 40));
    resize(opening);
}

void HistoryWindow::importShown()
{
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Import into the history"), QString(), tr("CSV files (*.csv);;All files (*)"));
    if (!path.isEmpty())
        importFile(path);
}

void HistoryWindow::showWorking(bool working)
{
    ui->importButton->setEnabled(!working);
    ui->exportButton->setEnabled(!working);
    ui->progressBar->setValue(0);
    ui->progressBar->setVisible(working);
    ui->cancelButton->setVisible(working);
}

void HistoryWindow::importFile(const QString &path)
{
    if (!ui->importButton->isEnabled())
        return;
    importJob = std::make_unique<HistoryImportJob>(path, store.path(), source);
    connect(importJob.get(), &HistoryImportJob::progressed, ui->progressBar,
            &QProgressBar::setValue);
    connect(importJob.get(), &HistoryImportJob::finished, this,
            [this, path](const HistoryImport::Outcome &outcome) { importEnded(path, outcome); });
    showWorking(true);
    importJob->start();
}

void HistoryWindow::importEnded(const QString &path, const HistoryImport::Outcome &outcome)
{
    // Cancelled once the rows were in, the import is reported all the same.
    const bool cancelled = importJob->isCancelled() && !outcome.imported;
    // Ended by now; it goes once its signal has been told.
    importJob.release()->deleteLater();
    showWorking(false);
    if (outcome.imported)
        reload();
    if (!cancelled) {
        const bool clean = outcome.imported && outcome.badCount == 0;
        auto *report = new QMessageBox(
            clean ? QMessageBox::Information : QMessageBox::Warning, tr("Import"),
            outcome.imported ? HistoryImport::summary(outcome).join(QLatin1Char('\n'))
                             : tr("%1 could not be imported: %2.")
                                   .arg(QFileInfo(path).fileName(), outcome.problem),
            QMessageBox::Ok, this);
        report->setObjectName(QStringLiteral("importReport"));
        report->setAttribute(Qt::WA_DeleteOnClose);
        if (outcome.badCount > 0)
            report->setDetailedText(HistoryImport::badLineTexts(outcome).join(QLatin1Char('\n')));
        report->open();
    }
    emit importFinished(outcome);
}

void HistoryWindow::exportShown()
{
    const QString path = QFileDialog::getSaveFileName(this, tr("Export the history"),
                                                      QStringLiteral("tarnwick-history.csv"),
                                                      tr("CSV files (*.csv)"));
    if (!path.isEmpty())
        exportTo(path);
}

void HistoryWindow::exportTo(const QString &path)
{
    if (!ui->exportButton->isEnabled())
        return;
    exportQuestion = ++question;
    exportCancelled = false;
    showWorking(true);
    reader.askExport(exportQuestion, source, chart.data().from(), chart.data().to(), path);
}
