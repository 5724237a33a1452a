#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// A small, lenient JSON reader and a writer, over Qt's variant types.
//
// The reader turns objects into QVariantMap, arrays into QVariantList, strings
// into QString, numbers into double (with a "."), qlonglong (leading "-") or
// qulonglong, true/false into bool and null into an invalid QVariant. Commas are
// optional and may repeat, text after the first value is ignored, unknown escapes
// are dropped and numbers that do not convert read as 0. ok tells whether the
// first value was read completely; on failure the result is an invalid value, or
// an empty list or map when the top-level value is an array or object.
QVariant parseJson(const QString &text, bool &ok);

// Writes value as UTF-8 JSON text; ok false (and a null result) when some part
// of it has no JSON form.
QByteArray toJson(const QVariant &value, bool &ok);

// Deeper documents are refused rather than read by ever deeper recursion.
constexpr int maxJsonDepth = 512;
