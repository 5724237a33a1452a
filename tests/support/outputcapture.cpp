#include "outputcapture.h"

#include <QByteArray>

#include <unistd.h>

namespace {
DebugCapture *activeCapture = nullptr;

void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (activeCapture)
        activeCapture->lines.append(message);
}
} // namespace

DebugCapture::DebugCapture()
{
    activeCapture = this;
    qInstallMessageHandler(capture);
}

DebugCapture::~DebugCapture()
{
    qInstallMessageHandler(nullptr);
    activeCapture = nullptr;
}

QStringList DebugCapture::startingWith(const QString &prefix) const
{
    QStringList matching;
    for (const QString &line : lines)
        if (line.startsWith(prefix))
            matching << line;
    return matching;
}

StderrCapture::StderrCapture()
{
    std::fflush(stderr);
    file = std::tmpfile();
    savedStderr = dup(STDERR_FILENO);
    dup2(fileno(file), STDERR_FILENO);
}

StderrCapture::~StderrCapture()
{
    std::fflush(stderr);
    dup2(savedStderr, STDERR_FILENO);
    close(savedStderr);
    std::fclose(file);
}

QString StderrCapture::text() const
{
    std::fflush(stderr);
    QByteArray contents;
    const long end = std::ftell(file);
    std::rewind(file);
    contents.resize(end);
    const size_t read = std::fread(contents.data(), 1, size_t(end), file);
    contents.resize(qsizetype(read));
    std::fseek(file, 0, SEEK_END);
    return QString::fromLocal8Bit(contents);
}
