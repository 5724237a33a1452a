#include "csvreader.h"

#include <QIODevice>

#include <algorithm>

namespace {
// Bytes taken from the device at a time.
constexpr qint64 chunkSize = 64 * 1024;
} // namespace

CsvReader::CsvReader(QIODevice &device)
    : device(device)
{
    buffer.reserve(longestLine + chunkSize);
}

qint64 CsvReader::position() const
{
    return consumed;
}

bool CsvReader::stoppedShort() const
{
    return overlong;
}

bool CsvReader::fill()
{
    // What was taken goes first, so that the buffer never grows past a line
    // and a chunk.
    if (start > 0) {
        buffer.remove(0, start);
        start = 0;
    }
    const qsizetype had = buffer.size();
    buffer.resize(had + chunkSize);
    const qint64 read = device.read(buffer.data() + had, chunkSize);
    buffer.resize(had + std::max<qint64>(read, 0));
    return read > 0;
}

bool CsvReader::readLine(QString *line, QString *problem)
{
    // Past an overlong line nothing more is read: its rest may never end
    // (a device such as /dev/zero), and whatever follows is no line of it.
    if (overlong)
        return false;
    // A line ends at LF, CRLF or a CR alone (as old Macs and some loggers
    // write it); the LF after a CR may come with the next chunk.
    qsizetype scanned = 0; // from start on
    qsizetype end = -1;
    bool exhausted = false;
    for (;;) {
        const char *data = buffer.constData() + start;
        const qsizetype available = buffer.size() - start;
        end = -1;
        for (; scanned < available; ++scanned)
            if (data[scanned] == '\n' || data[scanned] == '\r') {
                end = scanned;
                break;
            }
        const bool mayGoOn = end == available - 1 && data[end] == '\r' && !exhausted;
        if (end >= 0 && !mayGoOn)
            break;
        if (end < 0 && (available > longestLine || exhausted))
            break;
        if (!fill())
            exhausted = true;
    }
    const char *data = buffer.constData() + start;
    const qsizetype available = buffer.size() - start;
    if (end < 0 && !exhausted) {
        overlong = true;
        ++lines;
        *problem = tr("the line is longer than %1 bytes, and the file is not read past it")
                       .arg(longestLine);
        line->clear();
        return true;
    }
    if (end < 0 && available == 0)
        return false;
    ++lines;
    const qsizetype length = end >= 0 ? end : available;
    QByteArrayView bytes(data, length);
    if (lines == 1 && bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    *line = QString::fromUtf8(bytes);
    qsizetype taken = length;
    if (end >= 0)
        taken += data[end] == '\r' && end + 1 < available && data[end + 1] == '\n' ? 2 : 1;
    start += taken;
    consumed += taken;
    return true;
}

bool CsvReader::next(Record *record)
{
    record->fields.clear();
    record->problem.clear();
    QString line;
    if (!readLine(&line, &record->problem))
        return false;
    record->line = lines;
    if (!record->problem.isEmpty())
        return true;
    // Most lines hold no quotes: split as they are.
    if (!line.contains(QLatin1Char('"'))) {
        record->fields = line.split(QLatin1Char(','));
        return true;
    }
    QString field;
    bool quoted = false;
    for (qsizetype i = 0;; ++i) {
        if (i == line.size()) {
            if (!quoted)
                break;
            // A quoted field goes on in the next line, its line end part of it.
            field += QLatin1Char('\n');
            // A quote that is never closed would take the rest of the file
            // into one field.
            if (field.size() > longestLine) {
                overlong = true;
                record->problem = tr("a quoted field is longer than %1 bytes, and the file is "
                                     "not read past it")
                                      .arg(longestLine);
                break;
            }
            if (!readLine(&line, &record->problem)) {
                record->problem = tr("a quoted field is not closed");
                break;
            }
            if (!record->problem.isEmpty())
                break;
            i = -1;
            continue;
        }
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            record->fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    record->fields << field;
    return true;
}
