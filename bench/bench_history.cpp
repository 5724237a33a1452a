// The readings history after a year: a file filled as a year of readings at
// one every 48 s would fill it, pruned once a day as the client prunes it;
// then the questions the window asks of it, the History window shown on it,
// and how long the GUI thread is held for each new reading. Prints a table.

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "history/historydatabase.h"
#include "history/historystore.h"
#include "history/historysummary.h"
#include "historyview/historywindow.h"

namespace {
constexpr qint64 interval = 48;
const QString source = QStringLiteral("database 127.0.0.1:5432/weather BENCH");

// A plausible reading: a daily and a yearly swing, a wandering pressure.
HistoryReading readingAt(qint64 time)
{
    const double day = 2 * M_PI * double(time % 86400) / 86400;
    const double year = 2 * M_PI * double(time % (365 * 86400)) / (365 * 86400);
    HistoryReading r;
    r.time = time;
    r.temperature = 8 - 10 * std::cos(year) - 5 * std::cos(day);
    r.humidity = 70 + 20 * std::cos(day);
    r.dewPoint = r.temperature - 4;
    r.apparentTemperature = r.temperature - 1;
    r.windChill = r.temperature - 2;
    r.pressure = 1013 + 12 * std::sin(double(time) / 200000);
    r.windSpeed = 3 + 2 * std::sin(double(time) / 5000);
    r.gust = r.windSpeed + 3;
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
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const QString path = HistoryStore::fileIn(folder.path());
    const qint64 end = QDateTime::currentSecsSinceEpoch();
    const qint64 start = end - 365 * 86400;

    // A year, a day at a time, each day in one transaction, pruned at its end.
    QList<qint64> prunes;
    qint64 stored = 0;
    {
        HistoryDatabase writer(QStringLiteral("bench-writer"));
        QString problem;
        if (writer.open(path, true, &problem) != HistoryDatabase::Opened::Ok) {
            std::fprintf(stderr, "bench_history: %s\n", qPrintable(problem));
            return 1;
        }
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("bench-writer"));
        for (qint64 day = start; day < end; day += 86400) {
            db.transaction();
            for (qint64 time = day; time < std::min(day + 86400, end); time += interval, ++stored)
                writer.store(source, readingAt(time), &problem);
            db.commit();
            QElapsedTimer timer;
            timer.start();
            writer.prune(std::min(day + 86400, end), &problem);
            prunes << timer.nsecsElapsed();
        }
    }

    HistoryStore store(path);
    bool opened = false;
    QObject::connect(&store, &HistoryStore::opened, [&opened] { opened = true; });
    store.open();
    while (!opened)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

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
    qint64 rows = 0;
    const QList<qint64> day
        = timed(20, [&] { rows = store.readings(source, end - 86400, end).size(); });
    qint64 weekRows = 0;
    const QList<qint64> week
        = timed(20, [&] { weekRows = store.readings(source, end - 7 * 86400, end).size(); });

    // From nothing to the window drawn: made, given its source, read, shown
    // and painted in full.
    const auto shown = [&](int period) {
        return timed(5, [&] {
            HistoryWindow window(store);
            window.findChild<QComboBox *>(QStringLiteral("periodComboBox"))
                ->setCurrentIndex(period);
            window.setView(source, ReadingFormat(), 0);
            window.resize(720, 620);
            window.show();
            window.grab();
        });
    };
    const QList<qint64> dayWindow = shown(0);
    const QList<qint64> weekWindow = shown(1);

    // A thousand new readings as the window takes them: today's summary
    // asked for and the reading handed to the writer, on the GUI thread,
    // while the writer stores the ones before.
    QList<qint64> holds;
    qint64 written = 0;
    QObject::connect(&store, &HistoryStore::stored, [&written] { ++written; });
    for (int i = 1; i <= 1000; ++i) {
        const HistoryReading reading = readingAt(end + i * interval);
        const QDateTime now = QDateTime::fromSecsSinceEpoch(reading.time);
        QElapsedTimer timer;
        timer.start();
        const HistorySummary summary = HistorySummary::of(store, source, reading, now, 0);
        store.record(source, reading);
        holds << timer.nsecsElapsed();
        Q_UNUSED(summary);
        while (written < i - 1)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    while (written < 1000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    std::printf("\nThe history after a year of readings every %lld s (%lld stored)\n\n", interval,
                stored);
    std::printf("| measure | median | max | target |\n|---|---|---|---|\n");
    std::printf("| file size (with its WAL) | %.1f MB | | |\n", double(fileSize(path)) / 1e6);
    std::printf("| daily prune (365) | %.1f ms | %.1f ms | |\n", median(prunes), maximum(prunes));
    std::printf("| 24 h query (%lld readings, 20 runs) | %.2f ms | %.2f ms | |\n", rows,
                median(day), maximum(day));
    std::printf("| 7 day query (%lld readings, 20 runs) | %.2f ms | %.2f ms | |\n", weekRows,
                median(week), maximum(week));
    std::printf("| History window shown, 24 h (5 runs) | %.1f ms | %.1f ms | at most 150 ms |\n",
                median(dayWindow), maximum(dayWindow));
    std::printf("| History window shown, 7 days (5 runs) | %.1f ms | %.1f ms | |\n",
                median(weekWindow), maximum(weekWindow));
    std::printf("| GUI thread held per reading (1000) | %.3f ms | %.3f ms | at most 5 ms |\n",
                median(holds), maximum(holds));
    return 0;
}
