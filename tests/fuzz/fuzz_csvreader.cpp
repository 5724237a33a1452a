// Feeds arbitrary bytes to the CSV reader, record after record to the end,
// through a device that gives them a few at a time (the first byte says how
// many, 1 to 256; the rest is the file).

#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "chunkeddevice.h"
#include "fuzzsupport.h"
#include "historyimport/csvreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 4 << 20)
        return 0;
    const QByteArray file = FuzzSupport::bytes(data + 1, size - 1);
    ChunkedDevice device(file, qint64(data[0]) + 1);
    device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    CsvReader reader(device);
    CsvReader::Record record;
    qint64 line = 0;
    while (reader.next(&record)) {
        // Each record starts on a line after the last one's, and a file has no
        // more lines than line ends and one.
        if (record.line <= line || record.line > file.size() + 1)
            qFatal("record at line %lld after line %lld", record.line, line);
        line = record.line;
        if (reader.position() > file.size())
            qFatal("read %lld bytes of %lld", reader.position(), qint64(file.size()));
    }
    // At the end every byte was taken, unless an overlong line stopped it.
    if (!reader.stoppedShort() && reader.position() != file.size())
        qFatal("ended at %lld of %lld bytes", reader.position(), qint64(file.size()));
    return 0;
}
