#pragma once

// A duplicate of a socket that another thread waits on: shutting the duplicate
// down ends that wait (the connection is the same), and, being our own handle,
// it cannot name another file or socket once the original is closed.
//
// Not thread-safe: its owner guards it.
class AbortSocket
{
public:
    AbortSocket() = default;
    ~AbortSocket();
    AbortSocket(const AbortSocket &) = delete;
    AbortSocket &operator=(const AbortSocket &) = delete;

    // Lets go of the duplicate held, and keeps one of socket (none for -1).
    void follow(int socket);
    // Shuts the connection down in both directions; the duplicate stays held.
    void shutDown();
    void release();

private:
#ifdef _WIN32
    // A SOCKET, which is wider than the int the connection's library gives.
    unsigned long long handle = ~0ULL;
#else
    int handle = -1;
#endif
};
