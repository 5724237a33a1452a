/*
 * Starts the client's program as a child process, with its folder, its environment and any output
 * file set beforehand, since they take effect only at the start. What it prints gathers in out and
 * err through collect(), which finish() and lines() call, so earlier text is kept from one call to
 * the next. The waits after the start run the event loop.
 */
#include "commandprocess.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

CommandProcess::CommandProcess(const QTemporaryDir &dir, const QStringList &arguments,
                               const QString &output)
{
    // With a file set, nothing of standard output reaches out, and lines() stays empty.
    if (!output.isEmpty())
        process.setStandardOutputFile(output);
    process.setWorkingDirectory(dir.filePath(QStringLiteral("cwd")));
    process.setProcessEnvironment(environmentFor(dir));
    process.start(QStringLiteral(CLIENT_BINARY), arguments);
    process.waitForStarted(5000);
}

CommandProcess::CommandProcess(const QTemporaryDir &dir, const QStringList &arguments,
                               const QProcessEnvironment &environment)
{
    process.setWorkingDirectory(dir.filePath(QStringLiteral("cwd")));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(CLIENT_BINARY), arguments);
    process.waitForStarted(5000);
}

QProcessEnvironment CommandProcess::environmentFor(const QTemporaryDir &dir)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return environment;
}

CommandProcess::~CommandProcess()
{
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
}

int CommandProcess::finish(int ms)
{
    // A crash gives -1 just as a time-out does; a program still running is left running until the
    // destructor.
    if (!QTest::qWaitFor([this] { return process.state() == QProcess::NotRunning; }, ms)
        || process.exitStatus() != QProcess::NormalExit)
        return -1;
    collect();
    return process.exitCode();
}

QStringList CommandProcess::lines()
{
    collect();
    // Splitting all of out afresh mends a line or a UTF-8 character that came in two reads. Blank
    // lines are dropped, and a last line without its newline counts.
    return QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
}

bool CommandProcess::waitForLineWith(const QString &text, int ms)
{
    // Text that came before the call counts too, as each round searches everything printed so far.
    return QTest::qWaitFor(
        [&] {
            const QStringList all = lines();
            return std::any_of(all.begin(), all.end(),
                               [&](const QString &line) { return line.contains(text); });
        },
        ms);
}

void CommandProcess::collect()
{
    out += process.readAllStandardOutput();
    err += process.readAllStandardError();
}
