#pragma once

#include <QDate>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

#include "common/readingformat.h"
#include "forecast/localforecast.h"
#include "history/chartdata.h"
#include "history/historyreader.h"
#include "history/historyreading.h"
#include "history/liveclimate.h"
#include "history/livechart.h"
#include "historyimport/historyimport.h"

class HistoryImportJob;
class HistoryStore;
class QLabel;

namespace Ui {
class HistoryWindow;
}

// The station's history: charts of the last day, week, month, year or all of
// it (the outdoor temperature with the dew point, the pressure, the average
// wind with the gusts), the wind rose of that time, the records of today,
// yesterday, the month, the year and all time, and a month's climate table;
// today's high and low and the pressure tendency above; and the time shown
// exported for a spreadsheet. What it reads of the file it asks a reader on
// a thread of its own, drawing what it has meanwhile; a reading stored goes
// into the charts at once, without reading them again.
class HistoryWindow : public QWidget
{
    Q_OBJECT

public:
    // The chart ranges of the choice, in its order.
    enum Range { Day, Week, Month, Year, All };

    explicit HistoryWindow(HistoryStore &store, QWidget *parent = nullptr);
    ~HistoryWindow() override;

    // Whose readings, the units and clock, and the hour today starts at;
    // read once for all three.
    void setView(const QString &source, const ReadingFormat &format, int dayStartHour);
    // The stations to choose from, each a name and its readings' source,
    // with the one shown (its index); none where there is one station. Two
    // stations may have one source: each is chosen by its own name.
    void setStations(const QList<QPair<QString, QString>> &stations, int shown);
    // Whose readings it shows.
    const QString &shownSource() const { return source; }
    // Alert starts to mark, each with its name.
    void setMarks(const QList<QPair<qint64, QString>> &marks);
    // Where the station shown stands, for the forecast in the summary.
    void setForecastPlace(const ForecastPlace &place) { forecastPlace = place; }
    // Asks the history again, now.
    void reload();
    // The month the climate table shows.
    void showMonth(const QDate &month);
    // Brings the readings of a CSV file into the shown station's history,
    // on a thread of its own, with its progress and Cancel shown meanwhile,
    // and says what it did.
    void importFile(const QString &path);
    // Writes the range shown to a CSV file, on the reader's thread, with
    // its progress and Cancel shown meanwhile.
    void exportTo(const QString &path);

    // What the charts hold, for checks.
    const ChartData &chartData() const { return chart.data(); }

signals:
    // The user chose another station's history: its index in setStations().
    void stationChosen(int index);
    // The charts, the wind rose, the records or the climate table hold what
    // the history had to say, for checks and benchmarks.
    void chartsAnswered();
    void windRoseShown();
    void recordsShown();
    void climateShown();
    void exported(const QString &problem);
    void importFinished(const HistoryImport::Outcome &outcome);

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void askCharts();
    void askCharts(qint64 from, qint64 to);
    void askWindRose();
    void askRecords();
    void askClimate();
    // The page shown asked, where what it holds is not up to date.
    void askShownPage();
    // Whether the climate table of the month under way holds another month
    // (the month has changed since it was asked).
    bool climateMonthPast() const;
    // The month chosen, or today's (the day start's) while none is.
    QDate shownMonth() const;
    void chartAnswered(int question, const ChartData &answer, bool answered, qint64 commits);
    void readingStored(const QString &stored, const HistoryReading &reading, qint64 commit);
    void showCharts();
    void showEmptyText();
    // A page's contents, or in their place that the file could not be read.
    void showReadable(QLabel *unreadable, QWidget *page, bool readable);
    // The station chosen is the one shown.
    void showStationChoice();
    void showSummary();
    void summaryAnswered(int asked, bool found, const HistoryReading &of,
                         const HistorySummary &summary);
    void showSummaryOf(const HistoryReading &of, const HistorySummary &summary);
    void showRecords(const HistoryRecords &records);
    void showClimate(const QList<ClimateDay> &days, const ClimateDay &whole);
    void fillRecords(const HistoryRecords &records);
    void fillClimate(QList<ClimateDay> days, const ClimateDay &whole);
    // Opens as large as the tables' widest values ask, within the screen.
    void openLargeEnough();
    void exportShown();
    void importShown();
    // The progress bar and Cancel in place of Import and Export, or back.
    void showWorking(bool working);
    void importEnded(const QString &path, const HistoryImport::Outcome &outcome);
    // A value of the history as the window writes it.
    QString shown(HistoryDatabase::Value value, double metric) const;

    std::unique_ptr<Ui::HistoryWindow> ui;
    HistoryStore &store;
    HistoryReader reader;
    QString source;
    ReadingFormat format;
    int dayStartHour = 0;
    ForecastPlace forecastPlace;
    // The month chosen with the arrows; none: the current one.
    QDate month;
    // The charts' columns, with the readings stored since they were asked.
    LiveChart chart;
    // The month's climate, with the readings stored since it was asked.
    LiveClimate climate;
    // Whether the file answered the charts' question; when the history's
    // first reading is (none, or not known yet).
    bool readable = true;
    std::optional<qint64> historyStart;
    // The newest question of each kind; older answers are late and let go.
    int question = 0;
    int chartQuestion = 0;
    int roseQuestion = 0;
    int recordsQuestion = 0;
    int summaryQuestion = 0;
    int climateQuestion = 0;
    int firstQuestion = 0;
    int startQuestion = 0;
    int exportQuestion = 0;
    bool exportCancelled = false;
    // The import under way, if any.
    std::unique_ptr<HistoryImportJob> importJob;
    // The range the wind rose is of; whether the rose, the records and the
    // climate table are to be asked again when their page shows.
    qint64 roseFrom = 0;
    qint64 roseTo = 0;
    bool roseStale = true;
    bool recordsStale = true;
    bool climateStale = true;
    // The climate table took readings while another page showed.
    bool climateUnfilled = false;
    // The newest records and climate questions answered.
    int recordsAnswered = 0;
    int climateAnswered = 0;
    // A window resized, or many readings at once: asked and drawn once.
    QTimer askSoon;
    QTimer summarySoon;
    // The newest reading stored of the source, for the summary; none until
    // one comes (or after the source changes), when the file is asked.
    std::optional<HistoryReading> latest;
    // The time of the reading whose summary the station's question brought.
    std::optional<qint64> sharedSummaryOf;
    bool openedOnce = false;
    // Asked to read the history before it was first shown.
    bool reloadWhenShown = false;
    // The records and the month the history answered last.
    std::optional<HistoryRecords> shownRecords;
    // The day start the records were asked on, and the readings stored
    // since they were asked, until they are answered.
    QDateTime recordsDayStart;
    QList<HistoryReading> recordsMeanwhile;
    std::optional<QList<ClimateDay>> shownDays;
    // What the tables were last filled with, its month's row last; none:
    // the tables are written whole next time (other units, language).
    std::optional<HistoryRecords> filledRecords;
    std::optional<QList<ClimateDay>> filledDays;
    ClimateDay shownWholeMonth;
};
