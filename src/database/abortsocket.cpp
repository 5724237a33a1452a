#include "abortsocket.h"

#ifdef _WIN32
#include <winsock2.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

AbortSocket::~AbortSocket()
{
    release();
}

#ifdef _WIN32

void AbortSocket::follow(int socket)
{
    release();
    if (socket < 0)
        return;
    // A second descriptor of the same connection, for this process.
    WSAPROTOCOL_INFOW info;
    if (WSADuplicateSocketW(static_cast<SOCKET>(socket), GetCurrentProcessId(), &info) != 0)
        return;
    const SOCKET duplicate = WSASocketW(FROM_PROTOCOL_INFO, FROM_PROTOCOL_INFO,
                                        FROM_PROTOCOL_INFO, &info, 0, 0);
    if (duplicate != INVALID_SOCKET)
        handle = duplicate;
}

void AbortSocket::shutDown()
{
    if (handle == INVALID_SOCKET)
        return;
    ::shutdown(static_cast<SOCKET>(handle), SD_BOTH);
    // A wait for the socket (select, WSAPoll) is I/O on the connection that
    // a shutdown does not end here: it is cancelled, and fails at once.
    CancelIoEx(reinterpret_cast<HANDLE>(handle), nullptr);
}

void AbortSocket::release()
{
    if (handle != INVALID_SOCKET)
        ::closesocket(static_cast<SOCKET>(handle));
    handle = INVALID_SOCKET;
}

#else

void AbortSocket::follow(int socket)
{
    release();
    if (socket >= 0)
        handle = ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
}

void AbortSocket::shutDown()
{
    if (handle >= 0)
        ::shutdown(handle, SHUT_RDWR);
}

void AbortSocket::release()
{
    if (handle >= 0)
        ::close(handle);
    handle = -1;
}

#endif
