#include "historystore.h"

#include <QDebug>
#include <QDir>
#include <QSqlDatabase>
#include <QThread>

#include "common/logging.h"
#include "history/historywriter.h"

QString HistoryStore::fileIn(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("history.sqlite"));
}

HistoryStore::HistoryStore(const QString &path, QObject *parent)
    : QObject(parent)
    , filePath(path)
{
    qRegisterMetaType<HistoryReading>();
}

HistoryStore::~HistoryStore()
{
    if (!writerThread)
        return;
    QMetaObject::invokeMethod(writer, &HistoryWriter::stop, Qt::QueuedConnection);
    // Local writes end in moments; a disk that hangs is not waited for longer.
    if (!writerThread->wait(2000))
        qCDebug(lcWindow) << "The history's writer did not finish in time";
    else
        delete writerThread;
}

void HistoryStore::open()
{
    if (writerThread)
        return;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        writerFailed(tr("Qt's SQLite driver is not installed (Debian: libqt6sql6-sqlite)"));
        return;
    }
    if (!QDir().mkpath(QFileInfo(filePath).absolutePath())) {
        writerFailed(tr("%1 cannot be made").arg(QFileInfo(filePath).absolutePath()));
        return;
    }
    writerThread = new QThread;
    writerThread->setObjectName(QStringLiteral("tarnwick history"));
    writer = new HistoryWriter(filePath);
    writer->moveToThread(writerThread);
    connect(writerThread, &QThread::finished, writer, &QObject::deleteLater);
    connect(writer, &HistoryWriter::opened, this, &HistoryStore::writerOpened);
    connect(writer, &HistoryWriter::failed, this, &HistoryStore::writerFailed);
    connect(writer, &HistoryWriter::stored, this, &HistoryStore::stored);
    writerThread->start();
    QMetaObject::invokeMethod(writer, &HistoryWriter::open, Qt::QueuedConnection);
}

void HistoryStore::writerOpened(const QString &setAside)
{
    if (off)
        return;
    reader = std::make_unique<HistoryDatabase>(
        QStringLiteral("history-reader-%1").arg(quintptr(this), 0, 16));
    QString why;
    if (reader->open(filePath, false, &why) != HistoryDatabase::Opened::Ok) {
        writerFailed(why);
        return;
    }
    qCDebug(lcWindow) << "History in" << filePath;
    if (!setAside.isEmpty())
        emit problem(tr("The history file was damaged: it was set aside as %1, and a new one "
                        "was started")
                         .arg(setAside));
    emit opened();
}

void HistoryStore::writerFailed(const QString &why)
{
    if (off)
        return;
    off = true;
    reader.reset();
    qCDebug(lcWindow) << "History off:" << why;
    emit problem(tr("The history is off until tarnwick quits: %1").arg(why));
}

void HistoryStore::record(const QString &source, const HistoryReading &reading)
{
    if (off || !writer)
        return;
    QMetaObject::invokeMethod(writer, "store", Qt::QueuedConnection, Q_ARG(QString, source),
                              Q_ARG(HistoryReading, reading));
}

QList<HistoryReading> HistoryStore::readings(const QString &source, qint64 from, qint64 to) const
{
    return reader ? reader->readings(source, from, to) : QList<HistoryReading>();
}

std::optional<HistoryDatabase::Point> HistoryStore::extreme(const QString &source,
                                                            const char *column, qint64 from,
                                                            qint64 to, bool highest) const
{
    return reader ? reader->extreme(source, column, from, to, highest) : std::nullopt;
}

std::optional<HistoryDatabase::Point>
HistoryStore::nearest(const QString &source, const char *column, qint64 time, qint64 within) const
{
    return reader ? reader->nearest(source, column, time, within) : std::nullopt;
}
