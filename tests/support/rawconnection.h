#pragma once

#include <QByteArray>
#include <QString>

// A connection to a local server (a socket's path, or a pipe's full name on
// Windows) made with the system's own calls, outside Qt's event loop: nothing
// reads from it unless the test asks, as a caller that hangs would behave.
class RawConnection
{
public:
    explicit RawConnection(const QString &serverName);
    ~RawConnection();
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    bool isOpen() const;
    bool write(const QByteArray &bytes);
    // Reads what comes until the other side has closed; false where it
    // has not within timeoutMs.
    bool drainedToTheEnd(int timeoutMs);

private:
#ifdef _WIN32
    // Overlapped: the server may run on the test's own thread, which a write
    // that waits for it to read would block for ever.
    void *pipe = nullptr;
    struct Pending;
    Pending *pending = nullptr;
#else
    int fd = -1;
#endif
};
