#include "inifileencoding.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

bool convertUtf16IniToUtf8(const QString &path, QString *problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true; // QSettings says what it makes of a file it cannot read
    const QByteArray bom = file.peek(2);
    const bool littleEndian = bom == QByteArrayLiteral("\xff\xfe");
    if (!littleEndian && bom != QByteArrayLiteral("\xfe\xff"))
        return true;
    // The mark itself is dropped: UTF-8 needs none.
    QStringDecoder decode(littleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    const QString text = decode(file.readAll());
    file.close();

    QSaveFile converted(path);
    if (!converted.open(QIODevice::WriteOnly) || converted.write(text.toUtf8()) < 0
        || !converted.commit()) {
        *problem = converted.errorString();
        return false;
    }
    return true;
}
