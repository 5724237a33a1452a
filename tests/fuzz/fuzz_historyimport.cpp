// Feeds arbitrary bytes to the history import as a CSV file, into a history
// in memory made afresh for each input, and words what it did as the client
// tells the user.

#include <QBuffer>
#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>

#include <cstddef>
#include <cstdint>

#include "fuzzsupport.h"
#include "history/historydatabase.h"
#include "historyimport/historyimport.h"

namespace {
// "Now" for every input, so that a crash comes again with its input; the
// seeds hold readings of its last month, older ones, and the days the
// clocks changed that year.
const qint64 now = QDateTime(QDate(2026, 12, 17), QTime(12, 0), QTimeZone(0)).toSecsSinceEpoch();
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    static const bool ready = [] {
#ifndef Q_OS_WIN
        // Local times the clocks skip or show twice, whatever the machine's
        // zone (Windows' C library reads TZ in a form of its own).
        qputenv("TZ", "Europe/Berlin");
#endif
        FuzzSupport::application();
        return true;
    }();
    Q_UNUSED(ready);
    QBuffer file;
    file.setData(FuzzSupport::bytes(data, size));
    file.open(QIODevice::ReadOnly);
    HistoryDatabase history(QStringLiteral("fuzz"));
    QString problem;
    if (history.open(QStringLiteral(":memory:"), true, &problem) != HistoryDatabase::Opened::Ok)
        qFatal("no history in memory: %s", qPrintable(problem));
    const HistoryImport::Outcome outcome
        = HistoryImport::run(file, history, QStringLiteral("web http://192.0.2.1/data/"), now);
    if (outcome.imported != outcome.problem.isEmpty())
        qFatal("imported %d with the problem \"%s\"", outcome.imported,
               qPrintable(outcome.problem));
    if (outcome.badLines.size() > HistoryImport::badLinesKept
        || outcome.badCount < outcome.badLines.size())
        qFatal("%lld bad lines kept of %lld", qint64(outcome.badLines.size()), outcome.badCount);
    HistoryImport::summary(outcome);
    HistoryImport::badLineTexts(outcome);
    return 0;
}
