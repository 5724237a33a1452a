#include "historywriter.h"

#include <QDateTime>
#include <QFile>
#include <QThread>
#include <QTimer>

#include "history/historydatabase.h"

namespace {
constexpr int pruneIntervalMs = 24 * 3600 * 1000;
} // namespace

HistoryWriter::HistoryWriter(const QString &path)
    : path(path)
{
    pruneTimer = new QTimer(this);
    pruneTimer->setInterval(pruneIntervalMs);
    connect(pruneTimer, &QTimer::timeout, this, &HistoryWriter::prune);
}

HistoryWriter::~HistoryWriter() = default;

void HistoryWriter::open()
{
    const QString connection = QStringLiteral("history-writer-%1").arg(quintptr(this), 0, 16);
    database = std::make_unique<HistoryDatabase>(connection);
    QString problem;
    HistoryDatabase::Opened opened = database->open(path, true, &problem);
    QString setAside;
    if (opened == HistoryDatabase::Opened::NotADatabase) {
        // Kept for whoever wants to look into it; the history starts anew.
        // (The old connection goes first: the new one has the same name.)
        database.reset();
        database = std::make_unique<HistoryDatabase>(connection);
        setAside = path + QStringLiteral(".corrupt-")
                   + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        if (!QFile::rename(path, setAside)) {
            fail(problem);
            return;
        }
        for (const char *companion : {"-wal", "-shm"})
            QFile::remove(path + QLatin1String(companion));
        opened = database->open(path, true, &problem);
    }
    if (opened != HistoryDatabase::Opened::Ok) {
        fail(problem);
        return;
    }
    working = true;
    emit this->opened(setAside);
    prune();
    pruneTimer->start();
}

void HistoryWriter::store(const QString &source, const HistoryReading &reading)
{
    if (!working)
        return;
    QString problem;
    if (!database->store(source, reading, &problem)) {
        fail(problem);
        return;
    }
    emit stored(source, reading);
}

void HistoryWriter::prune()
{
    if (!working)
        return;
    QString problem;
    if (!database->prune(QDateTime::currentSecsSinceEpoch(), &problem))
        fail(problem);
}

void HistoryWriter::stop()
{
    pruneTimer->stop();
    working = false;
    database.reset();
    thread()->quit();
}

void HistoryWriter::fail(const QString &problem)
{
    working = false;
    pruneTimer->stop();
    database.reset();
    emit failed(problem);
}
