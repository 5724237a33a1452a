// Feeds arbitrary bytes to the JSON reader (and what it reads to the writer),
// both the way the web data source turns a body into text (one character per
// byte) and as UTF-8. Built as a libFuzzer target, or with replaycorpus.cpp as a
// plain program that replays a corpus.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstddef>
#include <cstdint>

#include "json/json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    const QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    bool ok = false;
    const QVariant value = parseJson(QString::fromLatin1(bytes), ok);
    bool written = false;
    toJson(value, written);
    parseJson(QString::fromUtf8(bytes), ok);
    return 0;
}
