#pragma once

#include <signal.h>

// The frozen keyring of the test fixture (its process stopped, as a keyring
// waiting on an unlock prompt looks) answers while this lives, and is frozen
// again afterwards, as the other tests of the fixture expect it.
class AnsweringKeyring
{
public:
    explicit AnsweringKeyring(int pid)
        : pid(pid)
    {
        kill(pid, SIGCONT);
    }
    ~AnsweringKeyring() { kill(pid, SIGSTOP); }
    AnsweringKeyring(const AnsweringKeyring &) = delete;
    AnsweringKeyring &operator=(const AnsweringKeyring &) = delete;

private:
    const int pid;
};
