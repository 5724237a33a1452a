#include "historyexport.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>

#include <cerrno>
#include <cmath>
#include <cstring>

#ifndef _WIN32
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
// A field as RFC 4180 has it: quoted where it holds a comma, a quote or a
// line end, its quotes doubled.
QString field(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"'))
        && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1String("\""), QLatin1String("\"\""))
           + QLatin1Char('"');
}

// A float reading's digits, no more: 12.34 stays 12.34.
QString number(double value)
{
    return std::isnan(value) ? QString() : QString::number(value, 'g', 7);
}
// The header row, each column named with its unit.
QString headerLine()
{
    QStringList header;
    for (const QString &column : HistoryExport::columns())
        header << field(column);
    return header.join(QLatin1Char(','));
}

#ifndef _WIN32
QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes to a pipe (a FIFO, or the pipe standard output is) as its reader
// takes the bytes: given up on where nobody reads it, where its reader goes
// away (a broken pipe, never the signal that would end the client), or once
// stop is set meanwhile.
class PipeWriter
{
public:
    PipeWriter(int pipe, const std::atomic<bool> *stop)
        : pipe(pipe)
        , stop(stop)
    {
        sigset_t brokenPipe;
        sigemptyset(&brokenPipe);
        sigaddset(&brokenPipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &brokenPipe, &before);
    }
    ~PipeWriter()
    {
        // A broken pipe's signal, held back for this thread, goes unseen.
        sigset_t brokenPipe;
        sigemptyset(&brokenPipe);
        sigaddset(&brokenPipe, SIGPIPE);
        const timespec now{0, 0};
        while (sigtimedwait(&brokenPipe, nullptr, &now) == SIGPIPE) {
        }
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }

    bool put(const QByteArray &bytes, QString *problem)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            if (stop && *stop) {
                *problem = HistoryExport::tr("the export was stopped");
                return false;
            }
            const ssize_t written = ::write(pipe, bytes.constData() + done, size_t(bytes.size() - done));
            if (written > 0) {
                done += written;
            } else if (written < 0 && errno == EAGAIN) {
                // Full: a tenth of a second at a time, so that stop is seen.
                pollfd ready{pipe, POLLOUT, 0};
                ::poll(&ready, 1, 100);
            } else if (written < 0 && errno != EINTR) {
                *problem = errno == EPIPE ? HistoryExport::tr("its reader went away")
                                          : systemError(errno);
                return false;
            }
        }
        return true;
    }

private:
    const int pipe;
    const std::atomic<bool> *stop;
    sigset_t before;
};

bool saveToPipe(const QString &target, const QList<HistoryDatabase::Row> &rows, QString *problem,
                const std::atomic<bool> *stop)
{
    // Opened without waiting for a reader: a pipe nobody reads is refused at once.
    const int pipe = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (pipe < 0) {
        *problem = errno == ENXIO ? HistoryExport::tr("nobody reads from it") : systemError(errno);
        return false;
    }
    bool written;
    {
        PipeWriter writer(pipe, stop);
        written = writer.put((headerLine() + QStringLiteral("\r\n")).toUtf8(), problem);
        for (qsizetype i = 0; written && i < rows.size(); ++i)
            written = writer.put((HistoryExport::line(rows[i]) + QStringLiteral("\r\n")).toUtf8(),
                                 problem);
    }
    ::close(pipe);
    return written;
}
#endif
} // namespace

QStringList HistoryExport::columns()
{
    return {QStringLiteral("time"),
            QStringLiteral("temperature (°C)"),
            QStringLiteral("humidity (%)"),
            QStringLiteral("dew point (°C)"),
            QStringLiteral("apparent temperature (°C)"),
            QStringLiteral("wind chill (°C)"),
            QStringLiteral("pressure (hPa)"),
            QStringLiteral("average wind (m/s)"),
            QStringLiteral("gust (m/s)"),
            QStringLiteral("wind direction (°)"),
            QStringLiteral("indoor temperature (°C)"),
            QStringLiteral("indoor humidity (%)"),
            QStringLiteral("readings in the hour")};
}

QString HistoryExport::line(const HistoryDatabase::Row &row)
{
    const HistoryReading &r = row.values;
    const QDateTime time = QDateTime::fromSecsSinceEpoch(r.time);
    QStringList fields{time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate),
                       number(r.temperature),
                       number(r.humidity),
                       number(r.dewPoint),
                       number(r.apparentTemperature),
                       number(r.windChill),
                       number(r.pressure),
                       number(r.windSpeed),
                       number(r.gust),
                       number(r.windDirection),
                       number(r.indoorTemperature),
                       number(r.indoorHumidity),
                       row.hourOf > 0 ? QString::number(row.hourOf) : QString()};
    for (QString &each : fields)
        each = field(each);
    return fields.join(QLatin1Char(','));
}

bool HistoryExport::write(QIODevice &device, const QList<HistoryDatabase::Row> &rows,
                          QString *problem)
{
    const auto put = [&device](const QString &text) {
        const QByteArray bytes = (text + QStringLiteral("\r\n")).toUtf8();
        return device.write(bytes) == bytes.size();
    };
    bool written = put(headerLine());
    for (const HistoryDatabase::Row &row : rows)
        written = written && put(line(row));
    if (!written && problem)
        *problem = device.errorString();
    return written;
}

bool HistoryExport::save(const QString &target, const QString &history,
                         const QList<HistoryDatabase::Row> &rows, QString *problem,
                         const std::atomic<bool> *stop)
{
    problem->clear();
    const QFileInfo info(target);
    if (info.exists())
        for (const char *companion : {"", "-wal", "-shm", "-journal"})
            if (info.canonicalFilePath()
                == QFileInfo(history + QLatin1String(companion)).canonicalFilePath()) {
                *problem = tr("it is the history file itself");
                return false;
            }
    // A pipe or a device (/dev/stdout) is written to as it is: a file put
    // in its place would take its name, and no reader would get anything.
    if (info.exists() && !info.isFile() && !info.isDir()) {
#ifndef _WIN32
        struct stat status;
        if (::stat(QFile::encodeName(target).constData(), &status) == 0 && S_ISFIFO(status.st_mode))
            return saveToPipe(target, rows, problem, stop);
#endif
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly) || !write(out, rows, problem) || !out.flush()) {
            if (problem->isEmpty())
                *problem = out.errorString();
            return false;
        }
        return true;
    }
    // Written whole or not at all: a file half written is never left in its place.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || !write(out, rows, problem) || !out.commit()) {
        if (problem->isEmpty())
            *problem = out.errorString();
        return false;
    }
    return true;
}
