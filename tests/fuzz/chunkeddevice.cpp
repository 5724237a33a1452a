/*
 * Hands out a byte array from a position that moves forward with each readData call: 10 bytes with
 * a chunk of 4 come as 4, 4 and 2 to a caller asking for more, then -1.
 */
#include "chunkeddevice.h"

#include <algorithm>
#include <cstring>

ChunkedDevice::ChunkedDevice(const QByteArray &data, qint64 chunk)
    : bytes(data)
    , chunk(chunk)
{}

qint64 ChunkedDevice::bytesAvailable() const
{
    return bytes.size() - at + QIODevice::bytesAvailable();
}

qint64 ChunkedDevice::readData(char *data, qint64 maxSize)
{
    if (at == bytes.size())
        return -1;
    const qint64 given = std::min({maxSize, chunk, bytes.size() - at});
    std::memcpy(data, bytes.constData() + at, size_t(given));
    at += given;
    return given;
}
