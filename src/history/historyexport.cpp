#include "historyexport.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#ifndef _WIN32
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "history/historysql.h"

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

// A float reading's digits, no more: 12.34 stays 12.34 (as QString::number
// with 'g' and 7 writes it, -0 as 0); nothing for NaN.
void appendNumber(QByteArray &out, double value)
{
    if (std::isnan(value))
        return;
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, value == 0 ? 0.0 : value,
                                       std::chars_format::general, 7);
    out.append(digits, written.ptr - digits);
}

// Rows as lines, quickly: the offset from UTC looked up once an hour (and
// for each reading of an hour in which it changes), the date worked out
// from the day's number.
class LineFormat
{
public:
    void append(QByteArray &out, const HistoryDatabase::Row &row)
    {
        const HistoryReading &r = row.values;
        const qint64 hour = HistorySql::hourStart(r.time);
        if (hour != cachedHour) {
            cachedHour = hour;
            hourOffset = QDateTime::fromSecsSinceEpoch(hour).offsetFromUtc();
            wholeHour = hourOffset == QDateTime::fromSecsSinceEpoch(hour + 3599).offsetFromUtc();
        }
        const int offset
            = wholeHour ? hourOffset : QDateTime::fromSecsSinceEpoch(r.time).offsetFromUtc();
        const qint64 local = r.time + offset;
        const qint64 day = local >= 0 ? local / 86400 : -((-local + 86399) / 86400);
        const int second = int(local - day * 86400);
        const QDate date = QDate::fromJulianDay(day + 2440588); // 1970-01-01
        char text[48];
        int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", date.year(),
                                   date.month(), date.day(), second / 3600, second / 60 % 60,
                                   second % 60);
        if (offset == 0)
            length += std::snprintf(text + length, sizeof text - size_t(length), "Z");
        else
            length += std::snprintf(text + length, sizeof text - size_t(length), "%c%02d:%02d",
                                    offset < 0 ? '-' : '+', std::abs(offset) / 3600,
                                    std::abs(offset) / 60 % 60);
        out.append(text, length);
        for (const double value :
             {r.temperature, r.humidity, r.dewPoint, r.apparentTemperature, r.windChill,
              r.pressure, r.windSpeed, r.gust, r.windDirection, r.indoorTemperature,
              r.indoorHumidity}) {
            out.append(',');
            appendNumber(out, value);
        }
        out.append(',');
        if (row.hourOf > 0)
            out.append(QByteArray::number(row.hourOf));
    }

private:
    qint64 cachedHour = std::numeric_limits<qint64>::min();
    int hourOffset = 0;
    bool wholeHour = false;
};

// The header row, each column named with its unit.
QString headerLine()
{
    QStringList header;
    for (const QString &column : HistoryExport::columns())
        header << field(column);
    return header.join(QLatin1Char(','));
}

// The header and the rows, put in pieces of about 64 KiB; false where put
// refused one (it then says why), the rows could not be read, or it stopped.
bool writeRows(const std::function<bool(const QByteArray &)> &put, const HistoryExport::Rows &rows,
               QString *problem, const HistoryExport::Watch &watch)
{
    constexpr qsizetype piece = 64 * 1024;
    constexpr qint64 rowsBetweenLooks = 4096;
    QByteArray bytes = (headerLine() + QStringLiteral("\r\n")).toUtf8();
    bytes.reserve(piece + 1024);
    LineFormat format;
    qint64 done = 0;
    bool refused = false;
    bool stopped = false;
    const bool read = rows([&](const HistoryDatabase::Row &row) {
        format.append(bytes, row);
        bytes.append("\r\n");
        if (bytes.size() >= piece) {
            refused = !put(bytes);
            bytes.clear();
        }
        if (++done % rowsBetweenLooks == 0 && !refused) {
            if (watch.progressed)
                watch.progressed(done);
            stopped = watch.stopped && watch.stopped();
        }
        return !refused && !stopped;
    });
    if (refused)
        return false;
    if (stopped) {
        *problem = HistoryExport::tr("the export was stopped");
        return false;
    }
    if (!read) {
        *problem = HistoryExport::tr("the history cannot be read");
        return false;
    }
    if (!put(bytes))
        return false;
    if (watch.progressed)
        watch.progressed(done);
    return true;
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
    PipeWriter(int pipe, const std::function<bool()> &stopped)
        : pipe(pipe)
        , stopped(stopped)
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
            if (stopped && stopped()) {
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
    const std::function<bool()> stopped;
    sigset_t before;
};

bool saveToPipe(const QString &target, const HistoryExport::Rows &rows, QString *problem,
                const HistoryExport::Watch &watch)
{
    // Opened without waiting for a reader: a pipe nobody reads is refused at once.
    const int pipe = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (pipe < 0) {
        *problem = errno == ENXIO ? HistoryExport::tr("nobody reads from it") : systemError(errno);
        return false;
    }
    bool written;
    {
        PipeWriter writer(pipe, watch.stopped);
        written = writeRows([&](const QByteArray &bytes) { return writer.put(bytes, problem); },
                            rows, problem, watch);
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
    QByteArray text;
    LineFormat().append(text, row);
    return QString::fromUtf8(text);
}

HistoryExport::Rows HistoryExport::listed(const QList<HistoryDatabase::Row> &rows)
{
    return [rows](const std::function<bool(const HistoryDatabase::Row &)> &take) {
        for (const HistoryDatabase::Row &row : rows)
            if (!take(row))
                break;
        return true;
    };
}

HistoryExport::Rows HistoryExport::of(const HistoryDatabase &file, const QString &source,
                                      qint64 from, qint64 to)
{
    return [&file, source, from, to](const std::function<bool(const HistoryDatabase::Row &)> &take) {
        return file.eachRow(source, from, to, take);
    };
}

bool HistoryExport::write(QIODevice &device, const Rows &rows, QString *problem,
                          const Watch &watch)
{
    problem->clear();
    const bool written = writeRows(
        [&device, problem](const QByteArray &bytes) {
            if (device.write(bytes) == bytes.size())
                return true;
            *problem = device.errorString();
            return false;
        },
        rows, problem, watch);
    return written;
}

bool HistoryExport::save(const QString &target, const QString &history, const Rows &rows,
                         QString *problem, const Watch &watch)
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
            return saveToPipe(target, rows, problem, watch);
#endif
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly) || !write(out, rows, problem, watch) || !out.flush()) {
            if (problem->isEmpty())
                *problem = out.errorString();
            return false;
        }
        return true;
    }
    // Written whole or not at all: a file half written is never left in its place.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || !write(out, rows, problem, watch) || !out.commit()) {
        if (problem->isEmpty())
            *problem = out.errorString();
        return false;
    }
    return true;
}
