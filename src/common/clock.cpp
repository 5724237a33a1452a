#include "clock.h"

#include <QElapsedTimer>

#ifdef Q_OS_LINUX
#include <time.h>
#endif

namespace {
std::function<qint64()> &testClock()
{
    static std::function<qint64()> clock;
    return clock;
}
} // namespace

namespace Clock {
QDateTime wall()
{
    if (const auto &test = testClock())
        return QDateTime::fromMSecsSinceEpoch(test());
    return QDateTime::currentDateTime();
}

qint64 elapsedMs()
{
    if (const auto &test = testClock())
        return test();
#ifdef Q_OS_LINUX
    // The monotonic clock stops while the machine is suspended; the boot
    // time clock does not, and a late reading is late however it passed.
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) == 0)
        return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
#endif
    static QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

void setForTests(std::function<qint64()> msecsSinceEpoch)
{
    testClock() = std::move(msecsSinceEpoch);
}
} // namespace Clock
