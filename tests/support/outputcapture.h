#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>

#include <cstdio>

// While it lives, every message of Qt's debug output (qDebug and the rest),
// from any thread, goes to lines() instead of the test log.
class DebugCapture
{
public:
    DebugCapture();
    ~DebugCapture();
    DebugCapture(const DebugCapture &) = delete;
    DebugCapture &operator=(const DebugCapture &) = delete;

    // The lines so far.
    QStringList lines() const;
    void clear();
    // The lines so far that start with prefix.
    QStringList startingWith(const QString &prefix) const;

private:
    friend void captureMessage(QtMsgType, const QMessageLogContext &, const QString &);
    mutable QMutex lock;
    QStringList captured;
};

// While it lives, what the process writes to standard error goes to a file;
// text() reads what has been written so far.
class StderrCapture
{
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture &) = delete;
    StderrCapture &operator=(const StderrCapture &) = delete;

    QString text() const;

private:
    std::FILE *file = nullptr;
    int savedStderr = -1;
};
