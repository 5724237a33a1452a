#pragma once

#include <QByteArray>
#include <QIODevice>

// A device that gives its bytes at most a few at a time, as a pipe may, so
// that lines and line ends across the CSV reader's chunks come with short
// inputs, not only with inputs past its 64 KiB chunk.
class ChunkedDevice : public QIODevice
{
public:
    ChunkedDevice(const QByteArray &data, qint64 chunk);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray bytes;
    qint64 chunk;
    qint64 at = 0;
};
