#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>

// While it lives, every message of Qt's debug output (qDebug and the rest)
// goes to lines instead of the test log.
class DebugCapture
{
public:
    DebugCapture();
    ~DebugCapture();
    DebugCapture(const DebugCapture &) = delete;
    DebugCapture &operator=(const DebugCapture &) = delete;

    QStringList lines;
    // The lines that start with prefix.
    QStringList startingWith(const QString &prefix) const;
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
