/*
 * Reads JSON text into QVariants and writes QVariants as JSON. parseJson() descends recursively:
 * the readers share one position, each leaving it just behind what it took, and readValue() picks
 * the reader by peeking at the next token. Failure travels in the ok flag, since an invalid
 * QVariant is also how null is read; once it is false, the enclosing readers drop what they
 * gathered. toJson() recurses through joined(), where a null QByteArray marks a part that could
 * not be written.
 */
#include "json.h"

#include <QStringView>

#include <charconv>
#include <cmath>
#include <optional>

namespace {

// For strings and numbers the kind tells only what starts here; readString() and readNumber() take
// the whole. TOKEN_NONE stands for the end of the text as well as for characters that start no
// token.
enum TokenKind {
    TOKEN_NONE = 0,
    TOKEN_OBJECT_BEGIN,
    TOKEN_OBJECT_END,
    TOKEN_ARRAY_BEGIN,
    TOKEN_ARRAY_END,
    TOKEN_COLON,
    TOKEN_COMMA,
    TOKEN_STRING,
    TOKEN_NUMBER,
    TOKEN_TRUE,
    TOKEN_FALSE,
    TOKEN_NULL,
};

bool isWhitespace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool isNumberChar(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || c == u'e'
           || c == u'E';
}

void skipWhitespace(const QString &text, int &pos)
{
    while (pos < text.size() && isWhitespace(text.at(pos)))
        ++pos;
}

// Moves pos behind the token, but for strings and numbers only behind their first character, so
// readValue() peeks at these and leaves them to their readers. With TOKEN_NONE pos stays at the
// end or on the character not understood.
TokenKind takeToken(const QString &text, int &pos)
{
    skipWhitespace(text, pos);
    if (pos == text.size())
        return TOKEN_NONE;

    const QChar c = text.at(pos++);
    switch (c.unicode()) {
    case u'{':
        return TOKEN_OBJECT_BEGIN;
    case u'}':
        return TOKEN_OBJECT_END;
    case u'[':
        return TOKEN_ARRAY_BEGIN;
    case u']':
        return TOKEN_ARRAY_END;
    case u':':
        return TOKEN_COLON;
    case u',':
        return TOKEN_COMMA;
    case u'"':
        return TOKEN_STRING;
    case u'-':
    case u'0':
    case u'1':
    case u'2':
    case u'3':
    case u'4':
    case u'5':
    case u'6':
    case u'7':
    case u'8':
    case u'9':
        return TOKEN_NUMBER;
    default:
        break;
    }

    --pos;
    const int rem = text.size() - pos;
    if (rem <= 3)
        return TOKEN_NONE;
    const QStringView rest = QStringView(text).mid(pos);
    if (rest.startsWith(u"true")) {
        pos += 4;
        return TOKEN_TRUE;
    }
    if (rem != 4 && rest.startsWith(u"false")) {
        pos += 5;
        return TOKEN_FALSE;
    }
    if (rest.startsWith(u"null")) {
        pos += 4;
        return TOKEN_NULL;
    }
    return TOKEN_NONE;
}

TokenKind peekToken(const QString &text, int pos)
{
    return takeToken(text, pos);
}

// The index of the last number character of the run that starts at pos.
int numberEnd(const QString &text, int pos)
{
    // The character at pos counts without a check, as readValue() has seen that a number starts
    // there. For "12," from 0 the result is 1.
    int last = pos;
    while (last + 1 < text.size() && isNumberChar(text.at(last + 1)))
        ++last;
    return last;
}

// Declared ahead because objects and arrays read their values through it, and it reads them.
QVariant readValue(const QString &text, int &pos, bool &ok, int depth);

QVariant readString(const QString &text, int &pos, bool &ok)
{
    skipWhitespace(text, pos);
    ++pos; // the opening quote, taken as such whatever it is

    QString result;
    const int size = text.size();
    while (true) {
        if (pos >= size) {
            ok = false; // unterminated
            return QVariant();
        }
        // Copy plain runs in one piece; most strings have no escapes at all.
        int runEnd = pos;
        while (runEnd < size && text.at(runEnd) != u'"' && text.at(runEnd) != u'\\')
            ++runEnd;
        result.append(QStringView(text).mid(pos, runEnd - pos));
        pos = runEnd;
        if (pos == size)
            continue;

        const QChar c = text.at(pos++);
        if (c == u'"')
            return result;

        // A backslash: an escape.
        if (pos == size) {
            ok = false;
            return QVariant();
        }
        switch (text.at(pos++).unicode()) {
        case u'"':
            result.append(u'"');
            break;
        case u'\\':
            result.append(u'\\');
            break;
        case u'/':
            result.append(u'/');
            break;
        case u'b':
            result.append(u'\b');
            break;
        case u'f':
            result.append(u'\f');
            break;
        case u'n':
            result.append(u'\n');
            break;
        case u'r':
            result.append(u'\r');
            break;
        case u't':
            result.append(u'\t');
            break;
        case u'u':
            if (size - pos < 4) {
                ok = false;
                return QVariant();
            }
            // Bad digits give U+0000; each escape is one UTF-16 code unit.
            result.append(QChar(char16_t(QStringView(text).mid(pos, 4).toInt(nullptr, 16))));
            // A character beyond U+FFFF comes as two such escapes, whose surrogates end up side by
            // side and form the pair.
            pos += 4;
            break;
        default:
            // Unknown escapes are dropped with their backslash.
            break;
        }
    }
}

// QStringView::toDouble, but several times faster for the short runs of
// ordinary documents; long runs and values out of range take Qt's own way
// (beyond a double's range, an infinity). Nothing where the run is no number.
std::optional<double> runToDouble(QStringView run)
{
    char ascii[64];
    if (run.size() < qsizetype(sizeof ascii)) {
        for (qsizetype i = 0; i < run.size(); ++i)
            ascii[i] = char(run[i].unicode()); // number characters are all ASCII
        const char *end = ascii + run.size();
        double value = 0;
        // std::from_chars stops at the first character it cannot use, so 1.2.3 converts to 1.2
        // with stop at the second dot; comparing stop with end rejects it.
        const auto [stop, error] = std::from_chars(ascii, end, value);
        if (error == std::errc() && stop == end)
            return value;
        if (error != std::errc::result_out_of_range)
            return std::nullopt;
    }
    bool converted = false;
    const double value = run.toDouble(&converted);
    return converted || std::isinf(value) ? std::optional(value) : std::nullopt;
}

// Never touches ok: a number that does not convert becomes null, and the document around it is
// still read.
QVariant readNumber(const QString &text, int &pos)
{
    skipWhitespace(text, pos);
    const int last = numberEnd(text, pos);
    const QStringView run = QStringView(text).mid(pos, last - pos + 1);
    pos = last + 1;

    // A run that does not convert (an exponent without a ".", a stray sign,
    // beyond 64 bits) is null: a value the document does not give, never a 0
    // that would read as a real one.
    if (run.contains(u'.')) {
        const std::optional<double> number = runToDouble(run);
        return number ? QVariant(*number) : QVariant();
    }
    bool converted = false;
    // Unsigned unless negative, so that integers up to 18446744073709551615 fit: 12 gives a
    // ULongLong, -5 a LongLong.
    const QVariant value = run.startsWith(u'-') ? QVariant(run.toLongLong(&converted))
                                                : QVariant(run.toULongLong(&converted));
    return converted ? value : QVariant();
}

// Called with pos before the opening brace, which readValue() has only peeked at. A name given
// twice keeps its last value, as insert() replaces.
QVariant readObject(const QString &text, int &pos, bool &ok, int depth)
{
    QVariantMap map;
    takeToken(text, pos);
    while (true) {
        switch (peekToken(text, pos)) {
        case TOKEN_NONE:
            ok = false;
            return QVariantMap();
        // Commas are skipped wherever a member could start, so doubled, trailing or absent ones do
        // not fail.
        case TOKEN_COMMA:
            takeToken(text, pos);
            continue;
        case TOKEN_OBJECT_END:
            takeToken(text, pos);
            return map;
        default:
            break;
        }

        const QString name = readString(text, pos, ok).toString();
        if (!ok)
            return QVariantMap();
        if (takeToken(text, pos) != TOKEN_COLON) {
            ok = false;
            return QVariantMap();
        }
        const QVariant value = readValue(text, pos, ok, depth);
        if (!ok)
            return QVariantMap();
        map.insert(name, value);
    }
}

// Works as readObject() does, without names. A null element stays in the list as an invalid
// QVariant, so the others keep their positions.
QVariant readArray(const QString &text, int &pos, bool &ok, int depth)
{
    QVariantList list;
    takeToken(text, pos);
    while (true) {
        switch (peekToken(text, pos)) {
        case TOKEN_NONE:
            ok = false;
            return QVariantList();
        case TOKEN_COMMA:
            takeToken(text, pos);
            continue;
        case TOKEN_ARRAY_END:
            takeToken(text, pos);
            return list;
        default:
            break;
        }

        const QVariant element = readValue(text, pos, ok, depth);
        if (!ok)
            return QVariantList();
        list.append(element);
    }
}

// depth counts the objects and arrays that enclose the value.
QVariant readValue(const QString &text, int &pos, bool &ok, int depth)
{
    switch (peekToken(text, pos)) {
    case TOKEN_OBJECT_BEGIN:
        // Bounds the recursion, and so the stack used, for deeply nested text. With a limit of N,
        // N nested levels are read and one more fails the document.
        if (depth == maxJsonDepth)
            break;
        return readObject(text, pos, ok, depth + 1);
    case TOKEN_ARRAY_BEGIN:
        if (depth == maxJsonDepth)
            break;
        return readArray(text, pos, ok, depth + 1);
    case TOKEN_STRING:
        return readString(text, pos, ok);
    case TOKEN_NUMBER:
        return readNumber(text, pos);
    case TOKEN_TRUE:
        takeToken(text, pos);
        return true;
    case TOKEN_FALSE:
        takeToken(text, pos);
        return false;
    case TOKEN_NULL:
        takeToken(text, pos);
        return QVariant();
    case TOKEN_NONE:
    case TOKEN_OBJECT_END:
    case TOKEN_ARRAY_END:
    case TOKEN_COLON:
    case TOKEN_COMMA:
        break;
    }
    ok = false;
    return QVariant();
}

QByteArray quoteJsonString(const QString &text)
{
    QString quoted = text;
    // The backslash must go first: the later steps insert backslashes of their own, which would
    // otherwise be doubled.
    quoted.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'"', QStringLiteral("\\\""))
        .replace(u'\b', QStringLiteral("\\b"))
        .replace(u'\f', QStringLiteral("\\f"))
        .replace(u'\n', QStringLiteral("\\n"))
        .replace(u'\r', QStringLiteral("\\r"))
        .replace(u'\t', QStringLiteral("\\t"));
    return '"' + quoted.toUtf8() + '"';
}

// Joins the texts of the elements; a part without JSON form fails the whole.
template<typename Parts, typename PartText>
QByteArray joined(const Parts &parts, bool &ok, const char *open, const char *close,
                  PartText partText)
{
    QByteArray result = open;
    bool first = true;
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        const QByteArray part = partText(it, ok);
        if (part.isNull()) {
            ok = false;
            // Stopping at once matters: toJson() sets ok to true on entry, so the next part would
            // wipe out the failure.
            break;
        }
        if (!first)
            result += ", ";
        result += part;
        first = false;
    }
    return result + close;
}

} // namespace

// A null text counts as no value and succeeds; an empty one fails, as no token starts there.
// Reading ends with the first value, and what follows it is not looked at.
QVariant parseJson(const QString &text, bool &ok)
{
    ok = true;
    if (text.isNull())
        return QVariant();
    int pos = 0;
    return readValue(text, pos, ok, 0);
}

// The order of the tests matters: QVariant can also convert strings, doubles and booleans to an
// integer, so they are told by their exact type before the canConvert() checks. A failure returns
// a null QByteArray, which joined() tests for.
QByteArray toJson(const QVariant &value, bool &ok)
{
    ok = true;
    QByteArray result;
    const int type = value.userType();

    if (!value.isValid()) {
        result = "null";
    } else if (type == QMetaType::QVariantList || type == QMetaType::QStringList) {
        result = joined(value.toList(), ok, "[ ", " ]",
                        [](const auto &it, bool &ok) { return toJson(*it, ok); });
    } else if (type == QMetaType::QVariantMap || type == QMetaType::QVariantHash) {
        const auto member = [](const auto &it, bool &ok) {
            const QByteArray text = toJson(it.value(), ok);
            return text.isNull() ? QByteArray() : quoteJsonString(it.key()) + " : " + text;
        };
        result = type == QMetaType::QVariantMap ? joined(value.toMap(), ok, "{ ", " }", member)
                                                : joined(value.toHash(), ok, "{ ", " }", member);
    } else if (type == QMetaType::QString || type == QMetaType::QByteArray) {
        result = quoteJsonString(value.toString());
    } else if (type == QMetaType::Double) {
        // Twenty significant digits are more than the 17 a double needs to be read back unchanged.
        result = QByteArray::number(value.toDouble(), 'g', 20);
        // 3.0 prints as 3; the added ".0" makes readNumber() return a double again instead of an
        // integer.
        if (!result.contains('.') && !result.contains('e'))
            result += ".0";
    } else if (type == QMetaType::Bool) {
        result = value.toBool() ? "true" : "false";
    } else if (type == QMetaType::ULongLong) {
        // Kept apart from the signed conversion below, which cannot hold values above
        // 9223372036854775807.
        result = QByteArray::number(value.toULongLong());
    } else if (value.canConvert<qlonglong>()) {
        result = QByteArray::number(value.toLongLong());
    } else if (value.canConvert<long>()) {
        result = QByteArray::number(qlonglong(value.value<long>()));
    } else if (value.canConvert<QString>()) {
        result = quoteJsonString(value.toString());
    } else {
        ok = false;
    }

    if (!ok)
        return QByteArray();
    return result;
}
