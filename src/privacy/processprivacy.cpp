#include "processprivacy.h"

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <sys/stat.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

void keepProcessPrivate()
{
#ifdef Q_OS_UNIX
    // What the user's umask takes away stays taken; group and other go too.
    const mode_t given = ::umask(0);
    ::umask(given | S_IRWXG | S_IRWXO);
    const struct rlimit noCore = {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
#endif
#ifdef Q_OS_LINUX
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
}
