#pragma once

#ifndef _WIN32
#include <signal.h>
#endif

// The frozen keyring of the test fixture (its process stopped, as a keyring
// waiting on an unlock prompt looks) answers while this lives, and is frozen
// again afterwards, as the other tests of the fixture expect it. Windows'
// credential store always answers.
class AnsweringKeyring
{
public:
    explicit AnsweringKeyring(int pid)
        : pid(pid)
    {
#ifndef _WIN32
        kill(pid, SIGCONT);
#endif
    }
    ~AnsweringKeyring()
    {
#ifndef _WIN32
        kill(pid, SIGSTOP);
#endif
    }
    AnsweringKeyring(const AnsweringKeyring &) = delete;
    AnsweringKeyring &operator=(const AnsweringKeyring &) = delete;

private:
    [[maybe_unused]] const int pid;
};
