#include "historywriter.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "common/logging.h"

namespace {
constexpr int pruneIntervalMs = 24 * 3600 * 1000;
constexpr int firstRetryMs = 500;
constexpr int maxRetryMs = 60 * 1000;
// Readings written in one transaction at most, so that a long queue does
// not hold the file's lock for long.
constexpr int batchSize = 2000;
// Damaged files set aside in a row before the folder is taken as unusable.
constexpr int maxSetAsideInARow = 2;

using Fault = HistoryDatabase::Fault;

// A file's device and inode where the system has them; empty where there is
// no file.
QString identityOf(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QString();
    return QStringLiteral("%1:%2").arg(quint64(status.st_dev)).arg(quint64(status.st_ino));
#else
    // Elsewhere an open file cannot be removed or replaced.
    return QFileInfo::exists(path) ? QStringLiteral("present") : QString();
#endif
}

const char *const companions[] = {"-wal", "-shm"};
} // namespace

HistoryWriter::HistoryWriter(const QString &path)
    : path(path)
{
    pruneTimer = new QTimer(this);
    pruneTimer->setInterval(pruneIntervalMs);
    connect(pruneTimer, &QTimer::timeout, this, &HistoryWriter::prune);
    retryTimer = new QTimer(this);
    retryTimer->setSingleShot(true);
    connect(retryTimer, &QTimer::timeout, this, &HistoryWriter::flush);
}

HistoryWriter::~HistoryWriter() = default;

void HistoryWriter::open()
{
    flush();
}

void HistoryWriter::store(const QString &source, const HistoryReading &reading)
{
    if (off)
        return;
    queue.append({source, reading});
    if (queue.size() > maxQueued) {
        queue.removeFirst();
        if (dropped++ % 1000 == 0)
            qCDebug(lcWindow).nospace() << "The history cannot take readings: the oldest waiting "
                                           "is given up (" << dropped << " so far)";
    }
    flush();
}

void HistoryWriter::flush()
{
    // While a wait runs, its end tries again.
    if (off || retryTimer->isActive())
        return;
    int setAsideInARow = 0;
    for (;;) {
        switch (write()) {
        case Step::Done:
            if (faultSince.isValid()) {
                qCDebug(lcWindow) << "The history is written again after"
                                  << faultSince.elapsed() / 1000 << "s";
                if (dropped > 0)
                    qCDebug(lcWindow) << dropped << "readings were given up meanwhile";
            }
            faultSince.invalidate();
            fault = Fault::None;
            faultTold = false;
            dropped = 0;
            return;
        case Step::Again:
            if (++setAsideInARow > maxSetAsideInARow) {
                fail(tr("every new file was damaged at once"));
                return;
            }
            continue;
        case Step::Wait:
            waitAndRetry();
            return;
        case Step::Off:
            return;
        }
    }
}

HistoryWriter::Step HistoryWriter::write()
{
    if (database && openIdentity != identityOf(path)) {
        // Writing on would go to a file that is no longer there, or not there.
        const bool removed = !QFileInfo::exists(path);
        qCDebug(lcWindow) << "The history file was" << (removed ? "removed" : "replaced");
        // The old file's log and index go with it, what the log holds written
        // into it first: left beside the file at its place, SQLite would read
        // them as that file's, and find it damaged.
        database->checkpoint();
        database.reset();
        for (int i = 0; i < int(std::size(companions)); ++i) {
            const QString companion = path + QLatin1String(companions[i]);
            if (!companionIdentities.value(i).isEmpty()
                && identityOf(companion) == companionIdentities.value(i))
                QFile::remove(companion);
        }
        emit problem(removed ? Problem::Removed : Problem::Replaced, path);
    }
    if (!database) {
        const Step opening = openFile();
        if (opening != Step::Done)
            return opening;
        emit opened();
        if (!pruneTimer->isActive()) {
            pruneTimer->start();
            QTimer::singleShot(0, this, &HistoryWriter::prune);
        }
    }
    while (!queue.isEmpty()) {
        const QList<HistoryDatabase::Entry> batch = queue.mid(0, batchSize);
        QString why;
        qint64 commit = 0;
        if (!database->store(batch, &why, &commit))
            return handle(database->fault(), why);
        queue.remove(0, batch.size());
        for (const HistoryDatabase::Entry &entry : batch)
            emit stored(entry.first, entry.second, commit);
    }
    return Step::Done;
}

HistoryWriter::Step HistoryWriter::openFile()
{
    // The connection of a file set aside goes first: the new one has its name.
    database.reset();
    const bool making = !QFileInfo::exists(path);
    // The folder may have gone with the file (a clean-up of the user's data).
    if (making)
        QDir().mkpath(QFileInfo(path).absolutePath());
    auto opening = std::make_unique<HistoryDatabase>(
        QStringLiteral("history-writer-%1").arg(quintptr(this), 0, 16));
    QString why;
    switch (opening->open(path, true, &why)) {
    case HistoryDatabase::Opened::Ok:
        database = std::move(opening);
        openIdentity = identityOf(path);
        companionIdentities.clear();
        for (const char *companion : companions)
            companionIdentities << identityOf(path + QLatin1String(companion));
        return Step::Done;
    case HistoryDatabase::Opened::LaterVersion:
        fail(why);
        return Step::Off;
    case HistoryDatabase::Opened::Damaged:
    case HistoryDatabase::Opened::Failed:
        break;
    }
    const Fault fault = opening->fault();
    opening.reset();
    // A file this try began and could not set up (on a full disk) goes
    // again: left empty, the next try would take it for one cut short.
    if (making && fault != Fault::Damaged && QFileInfo(path).size() == 0) {
        QFile::remove(path);
        for (const char *companion : companions)
            QFile::remove(path + QLatin1String(companion));
    }
    return handle(fault, why);
}

HistoryWriter::Step HistoryWriter::handle(Fault newFault, const QString &why)
{
    switch (newFault) {
    case Fault::Damaged:
        return setAside(why) ? Step::Again : Step::Off;
    case Fault::Busy:
    case Fault::Passing:
        fault = newFault;
        faultText = why;
        return Step::Wait;
    case Fault::None:
    case Fault::Lasting:
        break;
    }
    fail(why);
    return Step::Off;
}

bool HistoryWriter::setAside(const QString &why)
{
    qCDebug(lcWindow) << "The history file is damaged:" << why;
    database.reset();
    // Kept for whoever wants to look into it, its log beside it; the history
    // starts anew.
    const QString aside = path + QStringLiteral(".corrupt-")
                          + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (!QFile::rename(path, aside)) {
        fail(tr("%1 is damaged (%2) and cannot be set aside").arg(QDir::toNativeSeparators(path), why));
        return false;
    }
    for (const char *companion : companions)
        if (QFile::exists(path + QLatin1String(companion))
            && !QFile::rename(path + QLatin1String(companion), aside + QLatin1String(companion)))
            QFile::remove(path + QLatin1String(companion));
    emit problem(Problem::SetAside, aside);
    return true;
}

void HistoryWriter::waitAndRetry()
{
    if (!faultSince.isValid()) {
        faultSince.start();
        retryMs = firstRetryMs;
        qCDebug(lcWindow) << "The history cannot be written just now:" << faultText;
    } else {
        retryMs = std::min(retryMs * 2, maxRetryMs);
    }
    // A lock may be another program's moment; a full disk is the user's to mend.
    if (!faultTold && (fault != Fault::Busy || faultSince.elapsed() >= lockToldAfterMs)) {
        faultTold = true;
        emit problem(fault == Fault::Busy ? Problem::Locked : Problem::Unwritable, faultText);
    }
    retryTimer->start(retryMs);
}

void HistoryWriter::prune()
{
    if (off || !database || retryTimer->isActive())
        return;
    QString why;
    if (database->prune(QDateTime::currentSecsSinceEpoch(), &why))
        return;
    // Another program in the way: tomorrow's pruning does it.
    if (database->fault() == Fault::Busy || database->fault() == Fault::Passing) {
        qCDebug(lcWindow) << "The history was not pruned:" << why;
        return;
    }
    if (handle(database->fault(), why) == Step::Again)
        flush();
}

void HistoryWriter::stop(int withinMs)
{
    const QDeadlineTimer deadline(withinMs);
    pruneTimer->stop();
    retryTimer->stop();
    // Readings still waiting are written if the file lets them in time.
    while (!off && !queue.isEmpty() && !deadline.hasExpired()) {
        if (write() == Step::Wait)
            QThread::msleep(std::min<qint64>(200, deadline.remainingTime()));
    }
    if (!queue.isEmpty())
        qCDebug(lcWindow) << queue.size() << "readings could not be written to the history "
                                             "before the end:"
                          << (off ? QStringLiteral("it is off") : faultText);
    database.reset();
    thread()->quit();
}

void HistoryWriter::fail(const QString &why)
{
    off = true;
    pruneTimer->stop();
    retryTimer->stop();
    database.reset();
    if (!queue.isEmpty())
        qCDebug(lcWindow) << queue.size() << "readings waiting for the history are given up";
    queue.clear();
    emit failed(why);
}
