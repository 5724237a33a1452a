#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

class QIODevice;

// Records of CSV (RFC 4180) as a device gives them, one at a time, so that a
// file of any size takes no more memory than its longest record: fields
// split at commas, quoted fields with commas, doubled quotes and line ends
// in them, lines ended by CRLF, LF or CR, the text UTF-8 (a byte order mark
// before the first record left out).
class CsvReader
{
    Q_DECLARE_TR_FUNCTIONS(CsvReader)

public:
    // A physical line longer than this is no line of a CSV file.
    static constexpr qint64 longestLine = 1 << 20;

    struct Record
    {
        QStringList fields;
        qint64 line = 0;   // where it starts, from 1
        QString problem;   // why it cannot be read; its fields are then incomplete
    };

    explicit CsvReader(QIODevice &device);

    // The next record; false at the end of the device.
    bool next(Record *record);
    // How far into the device it has read, in bytes.
    qint64 position() const;
    // Whether it stopped at a line (or a quoted field) longer than longestLine:
    // the device's rest is not read.
    bool stoppedShort() const;

private:
    // The next physical line without its line end; false at the end.
    bool readLine(QString *line, QString *problem);
    // Takes the next chunk from the device; false where it has no more.
    bool fill();

    QIODevice &device;
    // Chunks of the device, from start on not yet taken as lines: read in
    // chunks rather than a line at a time, for QIODevice::readLine(qint64)
    // allocates its whole maximum afresh for each line, and a CR alone ends
    // a line too.
    QByteArray buffer;
    qsizetype start = 0;
    qint64 consumed = 0; // bytes taken as lines
    qint64 lines = 0;
    bool overlong = false; // a line was cut off: nothing more is read
};
