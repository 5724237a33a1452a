// The readings history at its densest: ten years of hourly summaries and the
// last 31 days at a reading a second, as a database station that writes as
// often as it likes leaves it. Then the History window shown for each range,
// the GUI thread's part of each new reading with the 7-day view open (what
// the client does for a reading: today's summary, the reading handed to the
// writer, the window's charts taking it and drawn again), the memory the
// window takes, and a year exported and imported. Prints a table.
//
// TARNWICK_BENCH_HISTORY=FILE keeps the generated history in FILE for the
// next run (it takes a minute or two to make).

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <malloc.h>

#include "common/clock.h"
#include "history/historydatabase.h"
#include "history/climatemonth.h"
#include "history/historyexport.h"
#include "history/historyrecords.h"
#include "history/historystore.h"
#include "historyimport/historyimport.h"
#include "historyview/historywindow.h"

namespace {
const QString source = QStringLiteral("database 127.0.0.1:5432/weather BENCH");

// A plausible reading: a daily and a yearly swing, a wandering pressure and wind.
HistoryReading readingAt(qint64 time)
{
    const double day = 2 * M_PI * double(time % 86400) / 86400;
    const double year = 2 * M_PI * double(time % (365 * 86400)) / (365 * 86400);
    HistoryReading r;
    r.time = time;
    r.temperature = 8 - 10 * std::cos(year) - 5 * std::cos(day) + std::sin(double(time) / 97);
    r.humidity = 70 + 20 * std::cos(day);
    r.dewPoint = r.temperature - 4;
    r.apparentTemperature = r.temperature - 1;
    r.windChill = r.temperature - 2;
    r.pressure = 1013 + 12 * std::sin(double(time) / 200000);
    r.windSpeed = 3 + 2 * std::sin(double(time) / 5000);
    r.gust = r.windSpeed + 3;
    r.windDirection = std::fmod(200 + 90 * std::sin(double(time) / 7000) + 360, 360);
    r.indoorTemperature = 21;
    r.indoorHumidity = 45;
    return r;
}

double millis(qint64 nanos)
{
    return double(nanos) / 1e6;
}

double median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return millis(values.at(values.size() / 2));
}

double maximum(const QList<qint64> &values)
{
    return millis(*std::max_element(values.cbegin(), values.cend()));
}

qint64 fileSize(const QString &path)
{
    return QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
}

qint64 threadCpuNanos()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// A line of /proc/self/status in MB: VmRSS (all of it), RssAnon (the
// process's own memory), RssFile (pages of its files and libraries).
double statusMegabytes(const QByteArray &key = "VmRSS:")
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

double residentMegabytes()
{
    return statusMegabytes();
}

// Ten years of hours (each summed up from a reading at its start), then 31
// days at a reading a second, a day a transaction.
bool generate(const QString &path, qint64 end)
{
    HistoryDatabase writer(QStringLiteral("bench-writer"));
    QString problem;
    if (writer.open(path, true, &problem) != HistoryDatabase::Opened::Ok) {
        std::fprintf(stderr, "bench_history: %s\n", qPrintable(problem));
        return false;
    }
    const qint64 rawStart = end - HistoryDatabase::rawDays * 86400;
    QList<HistoryDatabase::Entry> batch;
    for (qint64 hour = (end - 3652 * 86400) / 3600 * 3600; hour < rawStart; hour += 3600)
        batch << HistoryDatabase::Entry{source, readingAt(hour)};
    if (!writer.store(batch, &problem) || !writer.prune(end, &problem)) {
        std::fprintf(stderr, "bench_history: %s\n", qPrintable(problem));
        return false;
    }
    for (qint64 day = rawStart; day < end; day += 86400) {
        batch.clear();
        for (qint64 time = day; time < std::min(day + 86400, end); ++time)
            batch << HistoryDatabase::Entry{source, readingAt(time)};
        if (!writer.store(batch, &problem)) {
            std::fprintf(stderr, "bench_history: %s\n", qPrintable(problem));
            return false;
        }
        std::fprintf(stderr, ".");
    }
    std::fprintf(stderr, "\n");
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const QString kept = qEnvironmentVariable("TARNWICK_BENCH_HISTORY");
    const QString path = kept.isEmpty() ? HistoryStore::fileIn(folder.path()) : kept;
    // The history ends now; a kept one at the time it was made.
    const qint64 end = QFileInfo::exists(path) ? QFileInfo(path).lastModified().toSecsSinceEpoch()
                                               : QDateTime::currentSecsSinceEpoch();
    QElapsedTimer making;
    making.start();
    if (!QFileInfo::exists(path) && !generate(path, end))
        return 1;
    const qint64 made = making.elapsed();
    Clock::setForTests([end] { return end * 1000; });

    HistoryStore store(path);
    QSignalSpy opened(&store, &HistoryStore::opened);
    store.open();
    if (!opened.wait(600000))
        return 1;
    // The client without the History window shows its own window of
    // readings (the fonts and the style are loaded before the history's),
    // and has stored readings as they came: 300 of them, summed up as a
    // station does. The memory measured is the memory in use: what the
    // allocator keeps of what was freed is given back first.
    QLabel client(QStringLiteral("12.3 °C  1013.2 hPa  NW 3.4 m/s"));
    client.show();
    client.grab();
    {
        QSignalSpy stored(&store, &HistoryStore::stored);
        for (int i = 1; i <= 300; ++i) {
            const HistoryReading reading = readingAt(end + i);
            Clock::setForTests([t = reading.time] { return t * 1000; });
            store.summarise(source, reading, QDateTime::fromSecsSinceEpoch(reading.time), 0);
            store.record(source, reading);
            while (stored.count() < i)
                stored.wait(10000);
        }
    }
    QCoreApplication::processEvents();
    malloc_trim(0);
    const double withoutWindow = residentMegabytes();
    const double anonWithout = statusMegabytes("RssAnon:");
    const double fileWithout = statusMegabytes("RssFile:");

    const auto timed = [](int times, const auto &what) {
        QList<qint64> spent;
        for (int i = 0; i < times; ++i) {
            QElapsedTimer timer;
            timer.start();
            what();
            spent << timer.nsecsElapsed();
        }
        return spent;
    };
    // From nothing to the charts drawn: made, given its source and range,
    // answered by its reader, and painted in full.
    const auto shown = [&](int range) {
        return timed(5, [&] {
            HistoryWindow window(store);
            window.resize(720, 620);
            window.findChild<QComboBox *>(QStringLiteral("periodComboBox"))->setCurrentIndex(range);
            QSignalSpy answered(&window, &HistoryWindow::chartsAnswered);
            window.setView(source, ReadingFormat(), 0);
            window.show();
            answered.wait(60000);
            window.grab();
        });
    };
    // The records (five periods of eleven kinds, over ten years) and this
    // month's climate table, as the window's reader asks them.
    QList<qint64> records, climate;
    {
        HistoryDatabase file(QStringLiteral("bench-pages"));
        QString problem;
        file.open(path, false, &problem);
        const QDateTime now = Clock::wall();
        records = timed(5, [&] { HistoryRecords::of(file, source, now, 0); });
        climate = timed(5, [&] {
            ClimateMonth::of(file, source, now.date().year(), now.date().month(), 0);
        });
    }
    const char *const rangeNames[] = {"24 hours", "7 days", "30 days", "12 months", "all"};
    QList<QList<qint64>> ranges;
    for (int range = HistoryWindow::Day; range <= HistoryWindow::All; ++range)
        ranges << shown(range);

    // A reading a second with the 7-day view open: the GUI thread's time for
    // each, from the summary the client makes to the window drawn again.
    QList<qint64> holds;
    QList<QPair<QString, QList<qint64>>> pageHolds;
    QList<qint64> summaries; // of which today's summary asked, and the hand-over
    {
        HistoryWindow window(store);
        window.resize(720, 620);
        window.findChild<QComboBox *>(QStringLiteral("periodComboBox"))
            ->setCurrentIndex(HistoryWindow::Week);
        QSignalSpy answered(&window, &HistoryWindow::chartsAnswered);
        window.setView(source, ReadingFormat(), 0);
        window.show();
        answered.wait(60000);
        // Its other answers (today's summary) in before the first reading.
        QElapsedTimer settling;
        settling.start();
        while (settling.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QSignalSpy stored(&store, &HistoryStore::stored);
        for (int i = 1; i <= 300; ++i) {
            const HistoryReading reading = readingAt(end + 300 + i);
            const QDateTime now = QDateTime::fromSecsSinceEpoch(reading.time);
            Clock::setForTests([t = reading.time] { return t * 1000; });
            const qint64 before = threadCpuNanos();
            // Asked of the history's reader thread, as a station does.
            store.summarise(source, reading, now, 0);
            store.record(source, reading);
            qint64 held = threadCpuNanos() - before;
            summaries << held;
            while (stored.count() < i)
                stored.wait(10000);
            const qint64 handling = threadCpuNanos();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            held += threadCpuNanos() - handling;
            holds << held;
        }
        // The other pages, a reading a second as a station sends them, so
        // that what the window does a second after (today's summary, the
        // climate table asked again) comes between them: the GUI thread's
        // time from one reading to the next.
        const char *const pageNames[] = {"wind rose", "records", "climate"};
        auto *pages = window.findChild<QTabWidget *>(QStringLiteral("pages"));
        int next = 300;
        for (int page = 1; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            QList<qint64> spent;
            for (int i = 0; i < 21; ++i) {
                const HistoryReading reading = readingAt(end + 300 + ++next);
                Clock::setForTests([t = reading.time] { return t * 1000; });
                const qint64 before = threadCpuNanos();
                store.summarise(source, reading, QDateTime::fromSecsSinceEpoch(reading.time), 0);
                store.record(source, reading);
                // Waiting in the event loop, which sleeps between events.
                QEventLoop second;
                QTimer::singleShot(1050, &second, &QEventLoop::quit);
                second.exec();
                // The first: the page asked as it was shown.
                if (i > 0)
                    spent << threadCpuNanos() - before;
            }
            pageHolds << qMakePair(QString::fromLatin1(pageNames[page - 1]), spent);
        }
        std::printf("%s", ""); // the window stays open to the measure below
        QCoreApplication::processEvents();
        malloc_trim(0);
        const double withWindow = residentMegabytes();
        const double anonWith = statusMegabytes("RssAnon:");
        const double fileWith = statusMegabytes("RssFile:");
        std::printf("\nThe history with 31 days at a reading a second and ten years of hours "
                    "(%.0f s to make)\n\n",
                    double(made) / 1000);
        std::printf("| measure | median | max | target |\n|---|---|---|---|\n");
        std::printf("| file size (with its WAL) | %.0f MB | | |\n", double(fileSize(path)) / 1e6);
        for (int range = 0; range < ranges.size(); ++range)
            std::printf(
                "| History window shown, %s (5 runs) | %.1f ms | %.1f ms | at most 150 ms |\n",
                rangeNames[range], median(ranges[range]), maximum(ranges[range]));
        std::printf("| Records page asked, on the reader (5 runs) | %.1f ms | %.1f ms | |\n",
                    median(records), maximum(records));
        std::printf("| Climate page asked, this month, on the reader (5 runs) | %.1f ms | %.1f ms | "
                    "|\n",
                    median(climate), maximum(climate));
        std::printf("| GUI thread held per reading, 7 days shown (300) | %.2f ms | %.2f ms | "
                    "median at most 2 ms, max at most 5 ms |\n",
                    median(holds), maximum(holds));
        std::printf("| of which today's summary and the hand-over | %.2f ms | %.2f ms | |\n",
                    median(summaries), maximum(summaries));
        for (const auto &[name, spent] : std::as_const(pageHolds))
            std::printf("| GUI thread per reading, a reading a second, %s shown (20) | %.2f ms | "
                        "%.2f ms | median at most 2 ms, max at most 5 ms |\n",
                        qPrintable(name), median(spent), maximum(spent));
        std::printf(
            "| resident set, 7-day window open | %.1f MB above %.1f MB | | at most 10 MB above |\n",
            withWindow - withoutWindow, withoutWindow);
        std::printf("| of which its own memory (RssAnon), and pages of files and libraries "
                    "(RssFile) | %.1f MB, %.1f MB | | |\n",
                    anonWith - anonWithout, fileWith - fileWithout);
    }

    // A year, as the export writes it, and brought back into an empty
    // history; the resident set looked at as they go.
    QList<qint64> exports;
    qint64 rows = 0;
    qint64 bytes = 0;
    const QString csv = folder.filePath(QStringLiteral("year.csv"));
    double before = residentMegabytes();
    double peak = before;
    {
        HistoryDatabase reader(QStringLiteral("bench-export"));
        QString problem;
        reader.open(path, false, &problem);
        exports = timed(1, [&] {
            QFile out(csv);
            out.open(QIODevice::WriteOnly | QIODevice::Truncate);
            HistoryExport::Watch watch;
            watch.progressed = [&](qint64 written) {
                rows = written;
                peak = std::max(peak, residentMegabytes());
            };
            HistoryExport::write(out, HistoryExport::of(reader, source, end - 365 * 86400, end),
                                 &problem, watch);
            bytes = out.size();
        });
    }
    std::printf("| a year exported (%lld rows, %.0f MB, 1 run) | %.0f ms | | under 10 s |\n", rows,
                double(bytes) / 1e6, median(exports));
    std::printf("| resident set while exporting | %.1f MB above %.1f MB | | |\n", peak - before,
                before);
    before = peak = residentMegabytes();
    HistoryImport::Outcome outcome;
    const QList<qint64> imports = timed(1, [&] {
        outcome = HistoryImport::fromFile(csv, folder.filePath(QStringLiteral("imported.sqlite")),
                                          source, end, nullptr,
                                          [&](qint64) { peak = std::max(peak, residentMegabytes()); });
    });
    std::printf("| the year imported into an empty history (%lld rows stored, 1 run) | %.0f ms | | "
                "|\n",
                outcome.count.stored, median(imports));
    std::printf("| resident set while importing | %.1f MB above %.1f MB | | |\n", peak - before,
                before);
    return 0;
}
