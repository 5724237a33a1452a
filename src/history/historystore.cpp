/*
 * Joins the GUI thread to the history file through two further objects: a HistoryWriter on its own
 * thread, which alone is handed readings to store, and a HistoryReader that works out summaries.
 * Readings and the writer's news cross threads as queued calls and signals, so record() returns
 * before anything is written. Direct questions go to a separate reading connection, which exists
 * only once the writer has reported the file open. open() has to come before record(), since
 * without a writer a reading is dropped. After a failure, off stays set and summaries are answered
 * empty.
 */
#include "historystore.h"

#include <QDebug>
#include <QDir>
#include <QSqlDatabase>
#include <QThread>

#include "common/logging.h"

namespace {
// Lets a caller tell "could not be asked" from "nothing found": both return nothing, but only here
// is ok set to false.
template<typename T>
T unanswered(bool *ok, T nothing)
{
    if (ok)
        *ok = false;
    return nothing;
}
} // namespace

QString HistoryStore::fileIn(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("history.sqlite"));
}

HistoryStore::HistoryStore(const QString &path, QObject *parent)
    : QObject(parent)
    , filePath(path)
    , summaries(path)
{
    // A queued call copies its arguments, so Qt must know the type before record() passes a
    // reading by name.
    qRegisterMetaType<HistoryReading>();
    connect(&summaries, &HistoryReader::summaryOfAnswered, this, &HistoryStore::summarised);
}

HistoryStore::~HistoryStore()
{
    if (!writerThread)
        return;
    // Queued behind the open and the stores already posted, so those run first. stop() ends by
    // quitting the thread's event loop, which is what lets the wait below return. With 8000 ms for
    // stop() and 6000 more, the wait lasts 14 s at most. After that the thread object is left
    // undeleted, because destroying a QThread that still runs aborts the program.
    QMetaObject::invokeMethod(
        writer, [writer = writer] { writer->stop(stopWithinMs); }, Qt::QueuedConnection);
    // A write that SQLite is waiting on may take its own while past the bound.
    if (!writerThread->wait(stopWithinMs + 6000))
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
        writerFailed(tr("%1 cannot be made")
                         .arg(QDir::toNativeSeparators(QFileInfo(filePath).absolutePath())));
        return;
    }
    // Without a parent, so that the destructor decides whether it is deleted or left running.
    writerThread = new QThread;
    writerThread->setObjectName(QStringLiteral("tarnwick history"));
    writer = new HistoryWriter(filePath);
    writer->moveToThread(writerThread);
    // The writer lives on that thread, so it is deleted there as the thread ends, not by the
    // store.
    connect(writerThread, &QThread::finished, writer, &QObject::deleteLater);
    // Connected before the thread starts, so that no early signal is missed. The store lives on
    // another thread, so its slots run there, later than the emit.
    connect(writer, &HistoryWriter::opened, this, &HistoryStore::writerOpened);
    connect(writer, &HistoryWriter::problem, this, &HistoryStore::writerProblem);
    connect(writer, &HistoryWriter::failed, this, &HistoryStore::writerFailed);
    connect(writer, &HistoryWriter::stored, this, &HistoryStore::stored);
    writerThread->start();
    QMetaObject::invokeMethod(writer, &HistoryWriter::open, Qt::QueuedConnection);
}

void HistoryStore::writerOpened()
{
    if (off)
        return;
    // A new file (after one set aside or removed) is read through a new connection.
    reader.reset();
    summaries.reopen();
    auto opening = std::make_unique<HistoryDatabase>(
        QStringLiteral("history-reader-%1").arg(quintptr(this), 0, 16));
    QString why;
    // Opened with false where the writer passes true. On failure reader stays null, so isOpen() is
    // false and opened() is not emitted.
    if (opening->open(filePath, false, &why) != HistoryDatabase::Opened::Ok) {
        // The writer has it; questions wait for the next time it opens one.
        qCDebug(lcWindow) << "The history cannot be read:" << why;
        return;
    }
    reader = std::move(opening);
    qCDebug(lcWindow) << "History in" << filePath;
    emit opened();
}

void HistoryStore::writerProblem(HistoryWriter::Problem kind, const QString &detail)
{
    switch (kind) {
    case HistoryWriter::Problem::SetAside:
        emit problem(tr("The history file was damaged: it was set aside as %1, and a new one "
                        "was started")
                         .arg(QDir::toNativeSeparators(detail)));
        break;
    case HistoryWriter::Problem::Removed:
        // Lets go of the file that is gone; questions get ok = false until writerOpened() connects
        // to the new one.
        reader.reset();
        emit problem(tr("The history file %1 was removed while tarnwick ran: a new one was "
                        "started")
                         .arg(QDir::toNativeSeparators(detail)));
        break;
    case HistoryWriter::Problem::Replaced:
        reader.reset();
        emit problem(tr("The history file %1 was replaced while tarnwick ran: the history "
                        "goes on in the new one")
                         .arg(QDir::toNativeSeparators(detail)));
        break;
    case HistoryWriter::Problem::Locked:
        emit problem(tr("Another program has held the history file for over a minute: "
                        "readings wait and are written once it is free"));
        break;
    case HistoryWriter::Problem::Unwritable:
        emit problem(tr("The history cannot be written just now (%1): readings wait and are "
                        "written once it can")
                         .arg(QDir::toNativeSeparators(detail)));
        break;
    }
}

void HistoryStore::writerFailed(const QString &why)
{
    if (off)
        return;
    // Set before the signal, so that whoever handles problem() already finds isOff() true. Nothing
    // here clears it again.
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

int HistoryStore::summarise(const QString &source, const HistoryReading &reading,
                            const QDateTime &now, int dayStartHour)
{
    const int question = ++summaryQuestion;
    if (off) {
        // A history that is off has no reading of 3 h before: that is its answer.
        HistorySummary none;
        none.pressureAnswered = true;
        // Queued even though the answer is known: the caller gets its question number back before
        // summarised() arrives with it.
        QMetaObject::invokeMethod(
            this,
            [this, question, source, reading, none] {
                emit summarised(question, source, reading, none);
            },
            Qt::QueuedConnection);
        return question;
    }
    summaries.askSummaryOf(question, source, reading, now, dayStartHour);
    return question;
}

QList<HistoryReading> HistoryStore::readings(const QString &source, qint64 from, qint64 to,
                                             bool *ok) const
{
    return reader ? reader->readings(source, from, to, ok)
                  : unanswered(ok, QList<HistoryReading>());
}

std::optional<HistoryDatabase::Point> HistoryStore::extreme(const QString &source,
                                                            const char *column, qint64 from,
                                                            qint64 to, bool highest,
                                                            bool *ok) const
{
    // The type is spelled out because std::nullopt alone would make the template return
    // std::nullopt_t.
    return reader ? reader->extreme(source, column, from, to, highest, ok)
                  : unanswered<std::optional<HistoryDatabase::Point>>(ok, std::nullopt);
}

std::optional<HistoryDatabase::Point> HistoryStore::nearest(const QString &source,
                                                            const char *column, qint64 time,
                                                            qint64 within, bool *ok) const
{
    return reader ? reader->nearest(source, column, time, within, ok)
                  : unanswered<std::optional<HistoryDatabase::Point>>(ok, std::nullopt);
}
