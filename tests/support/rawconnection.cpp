/*
 * Connects to a local server through a named pipe on Windows and a Unix stream socket elsewhere.
 * The constructor reports no failure itself, so isOpen() has to be asked before the connection is
 * used. drainedToTheEnd() reads only what is there and returns to the event loop between rounds,
 * which lets a server on the same thread go on writing and close its side.
 */
#include "rawconnection.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#ifdef _WIN32
// The system uses both members until the write completes, so they live on the heap at a fixed
// address, owned by the connection.
struct RawConnection::Pending
{
    OVERLAPPED overlapped{};
    QByteArray bytes;
};

RawConnection::RawConnection(const QString &serverName)
{
    // A bare name such as abc becomes \\.\pipe\abc; one that begins with two backslashes is taken
    // as it is.
    const QString path = serverName.startsWith(QLatin1String("\\\\"))
                             ? serverName
                             : QStringLiteral("\\\\.\\pipe\\") + serverName;
    const HANDLE opened
        = CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_READ | GENERIC_WRITE,
                      0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (opened != INVALID_HANDLE_VALUE)
        pipe = opened;
}

RawConnection::~RawConnection()
{
    if (pending) {
        // The write may still be under way. Cancelling only asks for its end; the wait below makes
        // sure the system has let go of the buffer before it is deleted.
        CancelIoEx(pipe, &pending->overlapped);
        DWORD done = 0;
        GetOverlappedResult(pipe, &pending->overlapped, &done, TRUE);
        delete pending;
    }
    if (pipe)
        CloseHandle(pipe);
}

bool RawConnection::isOpen() const
{
    return pipe != nullptr;
}

bool RawConnection::write(const QByteArray &bytes)
{
    // One write for each connection: pending is freed only in the destructor, so a second call
    // returns false.
    if (!pipe || pending)
        return false;
    pending = new Pending;
    pending->bytes = bytes;
    // True means the write was done or queued, not that the server has read it.
    return WriteFile(pipe, pending->bytes.constData(), DWORD(bytes.size()), nullptr,
                     &pending->overlapped)
           || GetLastError() == ERROR_IO_PENDING;
}

bool RawConnection::drainedToTheEnd(int timeoutMs)
{
    char buffer[65536];
    return QTest::qWaitFor(
        [&] {
            for (;;) {
                DWORD waiting = 0;
                // Peeking neither blocks nor takes anything out. A broken pipe is the end looked
                // for; after another error the next round tries again.
                if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr))
                    return GetLastError() == ERROR_BROKEN_PIPE;
                if (waiting == 0)
                    return false;
                OVERLAPPED reading{};
                DWORD got = 0;
                // Asks for no more than is waiting: of 100000 bytes, 65536 now and the rest on the
                // next turn.
                if (!ReadFile(pipe, buffer, std::min<DWORD>(waiting, sizeof buffer), nullptr,
                              &reading)
                    && GetLastError() != ERROR_IO_PENDING)
                    return GetLastError() == ERROR_BROKEN_PIPE;
                // What the pipe holds is there to read at once.
                if (!GetOverlappedResult(pipe, &reading, &got, TRUE))
                    return GetLastError() == ERROR_BROKEN_PIPE;
            }
        },
        timeoutMs);
}
#else
RawConnection::RawConnection(const QString &serverName)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(serverName);
    // The path must leave room for its closing zero, which the zeroed address provides. A longer
    // name leaves fd at -1, so isOpen() is false.
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return;
    std::memcpy(address.sun_path, name.constData(), name.size());
    fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        // Back to -1, so that the destructor does not close the descriptor a second time.
        fd = -1;
    }
}

RawConnection::~RawConnection()
{
    if (fd >= 0)
        ::close(fd);
}

bool RawConnection::isOpen() const
{
    return fd >= 0;
}

bool RawConnection::write(const QByteArray &bytes)
{
    // A partial write counts as a failure.
    return fd >= 0 && ::write(fd, bytes.constData(), bytes.size()) == ssize_t(bytes.size());
}

bool RawConnection::drainedToTheEnd(int timeoutMs)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    char buffer[65536];
    return QTest::qWaitFor(
        [&] {
            for (;;) {
                const ssize_t got = ::read(fd, buffer, sizeof buffer);
                if (got == 0)
                    return true;
                // Covers both a socket with nothing to read yet, which is non-blocking by now, and
                // a real error; either way the next round reads again until the time is up.
                if (got < 0)
                    return false;
            }
        },
        timeoutMs);
}
#endif
