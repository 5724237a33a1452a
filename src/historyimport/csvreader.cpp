#include "csvreader.h"

#include <QIODevice>

CsvReader::CsvReader(QIODevice &device)
    : device(device)
    , buffer(longestLine + 1, Qt::Uninitialized)
{}

qint64 CsvReader::position() const
{
    return device.pos();
}

bool CsvReader::stoppedShort() const
{
    return overlong;
}

bool CsvReader::readLine(QString *line, QString *problem)
{
    char *const data = buffer.data();
    // Past an overlong line nothing more is read: its rest may never end
    // (a device such as /dev/zero), and whatever follows is no line of it.
    if (overlong)
        return false;
    const qint64 read = device.readLine(data, buffer.size());
    if (read <= 0)
        return false;
    ++lines;
    QByteArrayView bytes(data, read);
    if (!bytes.endsWith('\n') && !device.atEnd()) {
        overlong = true;
        *problem = tr("the line is longer than %1 bytes, and the file is not read past it")
                       .arg(longestLine);
        line->clear();
        return true;
    }
    if (bytes.endsWith('\n'))
        bytes.chop(bytes.endsWith("\r\n") ? 2 : 1);
    if (lines == 1 && bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    *line = QString::fromUtf8(bytes);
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
