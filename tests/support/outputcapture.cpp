/*
 * Two independent captures that last as long as their objects: one takes Qt's messages through a
 * message handler, the other turns the process's standard error into a temporary file. The handler
 * is a plain function, so it finds its DebugCapture through activeCapture, which holds one capture
 * at a time.
 */
#include "outputcapture.h"

#include <QByteArray>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
// Guards activeCapture against a message of another thread while a capture ends.
QMutex activeLock;
DebugCapture *activeCapture = nullptr;
} // namespace

void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    // Held through the append, so the destructor, which takes the same lock, cannot finish while a
    // message is being stored. The order is activeLock first, then the capture's lock.
    QMutexLocker active(&activeLock);
    if (!activeCapture)
        return;
    QMutexLocker lock(&activeCapture->lock);
    activeCapture->captured.append(message);
}

DebugCapture::DebugCapture()
{
    QMutexLocker active(&activeLock);
    activeCapture = this;
    qInstallMessageHandler(captureMessage);
}

DebugCapture::~DebugCapture()
{
    QMutexLocker active(&activeLock);
    qInstallMessageHandler(nullptr);
    activeCapture = nullptr;
}

QStringList DebugCapture::lines() const
{
    QMutexLocker locker(&lock);
    return captured;
}

void DebugCapture::clear()
{
    QMutexLocker locker(&lock);
    captured.clear();
}

QStringList DebugCapture::startingWith(const QString &prefix) const
{
    QStringList matching;
    // lines() takes the lock itself and returns a copy; holding the lock here as well would
    // deadlock, as QMutex is not recursive.
    for (const QString &line : lines())
        if (line.startsWith(prefix))
            matching << line;
    return matching;
}

StderrCapture::StderrCapture()
{
    // Text still buffered belongs to the old destination and must leave before the switch.
    std::fflush(stderr);
    file = std::tmpfile();
#ifdef _WIN32
    savedStderr = _dup(_fileno(stderr));
    _dup2(_fileno(file), _fileno(stderr));
#else
    // Close-on-exec, so that no program started meanwhile (a database server
    // started by a test) holds the test's real output open after it ends.
    fcntl(fileno(file), F_SETFD, FD_CLOEXEC);
    savedStderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    // dup2 does not pass on close-on-exec, so programs started meanwhile that inherit standard
    // error write to the file too.
    dup2(fileno(file), STDERR_FILENO);
#endif
}

StderrCapture::~StderrCapture()
{
    std::fflush(stderr);
#ifdef _WIN32
    _dup2(savedStderr, _fileno(stderr));
    _close(savedStderr);
#else
    dup2(savedStderr, STDERR_FILENO);
    close(savedStderr);
#endif
    std::fclose(file);
}

QString StderrCapture::text() const
{
    std::fflush(stderr);
    QByteArray contents;
    // stderr and file share one file offset. Rewinding to read therefore moves the place where
    // stderr writes next, and the seek to the end below is what makes later output append instead
    // of overwriting.
    const long end = std::ftell(file);
    std::rewind(file);
    contents.resize(end);
    const size_t read = std::fread(contents.data(), 1, size_t(end), file);
    contents.resize(qsizetype(read));
    std::fseek(file, 0, SEEK_END);
    return QString::fromLocal8Bit(contents);
}
