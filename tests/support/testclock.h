#pragma once

#include <QDateTime>

#include "common/clock.h"

// The client's clocks, held by the test: they stand still until moved, from
// the real time at the start (or the moment given).
class TestClock
{
public:
    explicit TestClock(const QDateTime &start = QDateTime::currentDateTime())
        : ms(start.toMSecsSinceEpoch())
    {
        Clock::setForTests([this] { return ms; });
    }
    ~TestClock() { Clock::setForTests({}); }
    TestClock(const TestClock &) = delete;
    TestClock &operator=(const TestClock &) = delete;

    void advance(qint64 milliseconds) { ms += milliseconds; }
    QDateTime now() const { return QDateTime::fromMSecsSinceEpoch(ms); }

private:
    qint64 ms;
};
