#include "historyimportjob.h"

#include <QFileInfo>
#include <QThread>

#include <algorithm>

#include "common/clock.h"

HistoryImportJob::HistoryImportJob(const QString &file, const QString &historyPath,
                                   const QString &source, QObject *parent)
    : QObject(parent)
    , file(file)
    , historyPath(historyPath)
    , source(source)
{}

HistoryImportJob::~HistoryImportJob()
{
    if (!thread)
        return;
    // Stopped within a row, and rolled back.
    stop = true;
    thread->wait();
    delete thread;
}

void HistoryImportJob::start()
{
    if (thread)
        return;
    const qint64 size = QFileInfo(file).size();
    // A pipe or a device could keep the thread waiting for ever, and the
    // window with it as it closes: a window imports files alone.
    if (!QFileInfo(file).isFile()) {
        outcome.problem = QFileInfo(file).exists() ? tr("it is not a file") : tr("it does not exist");
        QMetaObject::invokeMethod(
            this, [this] { emit finished(outcome); }, Qt::QueuedConnection);
        return;
    }
    const qint64 now = Clock::wall().toSecsSinceEpoch();
    thread = QThread::create([this, size, now] {
        int told = -1;
        const auto progress = [this, size, &told](qint64 read) {
            const int percent = size > 0 ? int(std::min<qint64>(100, read * 100 / size)) : 100;
            if (percent != told)
                emit progressed(told = percent);
        };
        outcome = HistoryImport::fromFile(file, historyPath, source, now, &stop, progress);
    });
    connect(thread, &QThread::finished, this, [this] { emit finished(outcome); });
    thread->start();
}

void HistoryImportJob::cancel()
{
    stop = true;
}
