/*
 * Checks parseJson() and toJson() against tables of inputs and expected results, including
 * malformed text and values that cannot be written. For reading, describe() turns the resulting
 * QVariant tree into text that names each part's type, so a row can state a whole result as one
 * string. Decimal numbers get a separate comparison with Qt's own conversion, and nesting is tried
 * on both sides of maxJsonDepth. Writing is compared byte for byte, blanks included.
 */
#include <QtTest>

#include <cmath>
#include <cstring>

#include "json/json.h"

namespace {
// The value with the exact type of every part: u:1 (unsigned), i:-7 (signed),
// d:12.5 (double), s:"x", b:true, null, [ ... ] and { key: ... }.
QString describe(const QVariant &value)
{
    // Switches on the stored type rather than on what the value could convert to, so an unsigned 1
    // and a signed 1 give different texts, u:1 and i:1.
    switch (value.userType()) {
    case QMetaType::UnknownType:
        return QStringLiteral("null");
    case QMetaType::ULongLong:
        return QStringLiteral("u:%1").arg(value.toULongLong());
    case QMetaType::LongLong:
        return QStringLiteral("i:%1").arg(value.toLongLong());
    case QMetaType::Double:
        return QStringLiteral("d:%1").arg(value.toDouble());
    case QMetaType::Bool:
        return QStringLiteral("b:%1").arg(value.toBool() ? "true" : "false");
    case QMetaType::QString: {
        QString text;
        // Characters outside printable ASCII become their UTF-16 code unit in four hex digits, so
        // é shows as <00e9> and a surrogate pair as two groups. Quotes and backslashes inside the
        // text are not escaped.
        for (QChar c : value.toString())
            text += c.unicode() < 0x20 || c.unicode() > 0x7e
                        ? QStringLiteral("<%1>").arg(c.unicode(), 4, 16, QLatin1Char('0'))
                        : QString(c);
        return QStringLiteral("s:\"%1\"").arg(text);
    }
    case QMetaType::QVariantList: {
        QStringList parts;
        for (const QVariant &element : value.toList())
            parts << describe(element);
        return QStringLiteral("[%1]").arg(parts.join(QStringLiteral(", ")));
    }
    case QMetaType::QVariantMap: {
        QStringList parts;
        const QVariantMap map = value.toMap();
        // QVariantMap iterates in key order, which makes the text independent of the order in
        // which members were read.
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            parts << it.key() + QStringLiteral(": ") + describe(it.value());
        return QStringLiteral("{%1}").arg(parts.join(QStringLiteral(", ")));
    }
    // An unexpected type shows its name, such as <int>, so the mismatch is readable in the test's
    // output.
    default:
        return QStringLiteral("<%1>").arg(QLatin1String(value.metaType().name()));
    }
}

QString nested(int depth)
{
    // A depth of 2 gives [[]]: the innermost list is empty and counts as a level.
    return QString(depth, u'[') + QString(depth, u']');
}
} // namespace

// Qt Test calls the slots by name: a slot ending in _data fills the table for the slot without
// that ending, which then runs once per row.
class JsonTest : public QObject
{
    Q_OBJECT

private slots:
    void reader_data();
    void reader();
    void nullAndEmptyText();
    void decimalsConvertAsQtDoes_data();
    void decimalsConvertAsQtDoes();
    void depthBound_data();
    void depthBound();
    void writer_data();
    void writer();
    void writerRefuses();
};

void JsonTest::reader_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("value");

    // clang-format off
    QTest::newRow("object with list") << R"({"a":1,"b":[true,false,null]})" << true << "{a: u:1, b: [b:true, b:false, null]}";
    QTest::newRow("members in key order") << R"({"b":1,"a":2})" << true << "{a: u:2, b: u:1}";
    QTest::newRow("null member is present") << R"({"a":null})" << true << "{a: null}";
    // Commas separate elements no more strictly than blanks do: missing, doubled and trailing ones
    // are all accepted, and none adds a null element.
    QTest::newRow("lenient commas") << "[1 2,,3,]" << true << "[u:1, u:2, u:3]";
    QTest::newRow("only a comma") << "[,]" << true << "[]";
    QTest::newRow("leading commas in object") << R"({,,"a":1,})" << true << "{a: u:1}";
    QTest::newRow("members without comma") << R"({"a":1 "b":2})" << true << "{a: u:1, b: u:2}";
    // The last value wins when a name repeats.
    QTest::newRow("repeated name") << R"({"a":1,"a":2})" << true << "{a: u:2}";
    // Reading stops after the first complete value, so what follows does not make it fail.
    QTest::newRow("trailing words") << "{} trailing words" << true << "{}";
    QTest::newRow("bare number") << "42" << true << "u:42";
    QTest::newRow("bare string") << R"(  "x" )" << true << "s:\"x\"";
    QTest::newRow("blanks") << " \t\r\n[ 1 ]" << true << "[u:1]";
    QTest::newRow("12.50") << "12.50" << true << "d:12.5";
    QTest::newRow("-7") << "-7" << true << "i:-7";
    QTest::newRow("7") << "7" << true << "u:7";
    // Without a decimal point the run is read as an integer, so the sign of zero is lost; the
    // minus still selects the signed type.
    QTest::newRow("-0") << "-0" << true << "i:0";
    // A run that does not convert is no value, never a 0.
    QTest::newRow("1e5") << "1e5" << true << "null";
    QTest::newRow("1E5") << "1E5" << true << "null";
    QTest::newRow("-2e3") << "-2e3" << true << "null";
    QTest::newRow("1.5.2") << "1.5.2" << true << "null";
    QTest::newRow("list of unconverted") << "[-2e1, 3]" << true << "[null, u:3]";
    // An exponent converts only when the run also has a decimal point, unlike 1e5 above.
    QTest::newRow("2.5e3") << "2.5e3" << true << "d:2500";
    QTest::newRow("stray sign") << "1-2" << true << "null";
    // One more than the largest unsigned 64-bit value: the result is null, not a wrapped number or
    // a double.
    QTest::newRow("beyond 64 bits") << "18446744073709551616" << true << "null";
    QTest::newRow("largest unsigned") << "18446744073709551615" << true << "u:18446744073709551615";
    // A value may not start with a point or a plus sign. This is a failure of the text, unlike the
    // unconverted runs above, which succeed with null.
    QTest::newRow(".5") << ".5" << false << "null";
    QTest::newRow("+1") << "+1" << false << "null";
    QTest::newRow("True") << "True" << false << "null";
    QTest::newRow("unicode escape") << R"("a\u00e9b")" << true << "s:\"a<00e9>b\"";
    QTest::newRow("surrogate pair") << R"("\ud83c\udf21")" << true << "s:\"<d83c><df21>\"";
    QTest::newRow("unknown escape dropped") << R"("a\qb")" << true << "s:\"ab\"";
    QTest::newRow("simple escapes") << R"("\"\\\/\b\f\n\r\t")" << true << "s:\"\"\\/<0008><000c><000a><000d><0009>\"";
    QTest::newRow("bad hex digits") << R"("\uzzzz")" << true << "s:\"<0000>\"";
    QTest::newRow("short \\u escape") << R"("\u12")" << false << "null";
    // The escape takes the next four characters whatever they are, here 1, 2, the quote and the
    // bracket. They are not valid hex, so they yield <0000>; the comma then belongs to the string,
    // and the next quote closes it.
    QTest::newRow("\\u takes the quote") << R"(["\u12"],"])" << true << "[s:\"<0000>,\"]";
    QTest::newRow("control characters kept") << "\"a\tb\"" << true << "s:\"a<0009>b\"";
    QTest::newRow("unterminated string") << R"("abc)" << false << "null";
    QTest::newRow("backslash at the end") << R"("abc\)" << false << "null";
    // A failed container comes back empty but keeps its type: the elements 1 and 2 already read
    // are dropped.
    QTest::newRow("unterminated list") << "[1,2" << false << "[]";
    QTest::newRow("object without colon") << R"({"a" 1})" << false << "{}";
    QTest::newRow("failure inside nesting") << R"([{"a":[1,}])" << false << "[]";
    QTest::newRow("colon in list") << "[1:2]" << false << "[]";
    QTest::newRow("number as name") << "{1:2}" << false << "{}";
    // The first character of a name is skipped as its opening quote without being checked. Here
    // that is the bracket, so the real quote closes an empty name.
    QTest::newRow("any first character as quote") << R"({[":1})" << true << "{: u:1}";
    QTest::newRow("nul") << "nul" << false << "null";
    QTest::newRow("nullx") << "nullx" << true << "null";
    QTest::newRow("false needs five characters") << "fals" << false << "null";
    QTest::newRow("false in a list") << "[false]" << true << "[b:false]";
    QTest::newRow("closing brace first") << "}" << false << "null";
    QTest::newRow("non-ASCII first") << "é" << false << "null";
    QTest::newRow("blank text") << "   " << false << "null";
    // clang-format on
}

void JsonTest::reader()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, value);

    // Starts as false, so a row expecting success passes only if parseJson() sets the flag.
    bool parsed = false;
    const QVariant result = parseJson(text, parsed);
    QCOMPARE(parsed, ok);
    QCOMPARE(describe(result), value);
}

void JsonTest::nullAndEmptyText()
{
    // One flag serves both calls: the first must turn it true and the second must turn it back to
    // false. The returned value is null both times, so only the flag tells the two cases apart.
    bool ok = false;
    QCOMPARE(describe(parseJson(QString(), ok)), QStringLiteral("null"));
    QVERIFY(ok);
    QCOMPARE(describe(parseJson(QStringLiteral(""), ok)), QStringLiteral("null"));
    QVERIFY(!ok);
}

void JsonTest::decimalsConvertAsQtDoes_data()
{
    QTest::addColumn<QString>("run");
    // Every run contains a decimal point, which keeps it off the integer path. The list covers
    // missing digits, incomplete exponents, stray signs, overflow, underflow and more digits than
    // a double can hold.
    const char *runs[] = {"12.50",
                          "-0.0",
                          "1.",
                          "-.5",
                          "0.1",
                          "2.5e3",
                          "1.5E-3",
                          "1.5e+2",
                          "1.5e",
                          "1.5e+",
                          "1.2.3",
                          "1.5+3",
                          "1-2.5",
                          "1.0e999",
                          "-1.0e999",
                          "1.0e-999",
                          "4.9e-324",
                          "123456789012345678901234567890.5",
                          "0.3000000000000000444089209850062616169452667236328125",
                          "1.00000000000000000000000000000000000000000000000000000000000000001"};
    for (const char *run : runs)
        QTest::newRow(run) << QString::fromLatin1(run);
}

// Decimal numbers take QString::toDouble's value, bit for bit (an infinity
// beyond a double's range); none where it fails otherwise.
void JsonTest::decimalsConvertAsQtDoes()
{
    QFETCH(QString, run);
    bool ok = false;
    const QVariant value = parseJson(run, ok);
    // Holds for runs that do not convert as well: they give a null value, not a failed parse.
    QVERIFY(ok);
    bool converts = false;
    const double expected = run.toDouble(&converts);
    if (!converts && !std::isinf(expected)) {
        QVERIFY(value.isNull());
        return;
    }
    QCOMPARE(value.userType(), int(QMetaType::Double));
    const double actual = value.toDouble();
    // Comparing the bytes also tells -0.0 from 0.0, which == would treat as equal. The message
    // prints 17 significant digits, enough to tell any two different doubles apart.
    QVERIFY2(
        std::memcmp(&expected, &actual, sizeof expected) == 0,
        qPrintable(
            QStringLiteral("%1 instead of %2").arg(actual, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

void JsonTest::depthBound_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");

    // The bound is inclusive: exactly maxJsonDepth nested lists still parse, and one more fails.
    QTest::newRow("at the bound") << nested(maxJsonDepth) << true;
    QTest::newRow("one beyond") << nested(maxJsonDepth + 1) << false;
    QTest::newRow("objects beyond") << QString(maxJsonDepth + 1, u'{') << false;
    QTest::newRow("a million levels") << nested(1000000) << false;
}

// Nesting beyond the bound fails cleanly instead of exhausting the stack.
void JsonTest::depthBound()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);

    bool parsed = false;
    const QVariant result = parseJson(text, parsed);
    QCOMPARE(parsed, ok);
    // Even when the depth check fails, the result has the type of the outermost container, as the
    // first character of the text tells.
    QCOMPARE(result.userType(),
             text.startsWith(u'[') ? int(QMetaType::QVariantList) : int(QMetaType::QVariantMap));
}

void JsonTest::writer_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("json");

    // Inserted as b, then a, to show that the output follows key order and not insertion order.
    QVariantMap map;
    map.insert(QStringLiteral("b"), 1.5);
    map.insert(QStringLiteral("a"), QVariantList{true, QVariant()});
    // Holds a single entry because QVariantHash has no defined order, and the expected text is
    // fixed.
    QVariantHash hash;
    hash.insert(QStringLiteral("k"), QStringLiteral("v"));

    // clang-format off
    QTest::newRow("null") << QVariant() << QByteArray("null");
    QTest::newRow("map in key order") << QVariant(map) << QByteArray(R"({ "a" : [ true, null ], "b" : 1.5 })");
    QTest::newRow("hash") << QVariant(hash) << QByteArray(R"({ "k" : "v" })");
    // The blank after the opening bracket and the one before the closing bracket are both written
    // even with nothing between them.
    QTest::newRow("empty list") << QVariant(QVariantList()) << QByteArray("[  ]");
    QTest::newRow("string list") << QVariant(QStringList{"x", "y"}) << QByteArray(R"([ "x", "y" ])");
    QTest::newRow("quoting") << QVariant(QString::fromUtf8("\\\"\b\f\n\r\té")) << QByteArray("\"\\\\\\\"\\b\\f\\n\\r\\t\xc3\xa9\"");
    QTest::newRow("byte array") << QVariant(QByteArray("raw")) << QByteArray(R"("raw")");
    // The added .0 keeps the number a double when it is read back; a bare 3 would be read as
    // unsigned.
    QTest::newRow("whole double") << QVariant(3.0) << QByteArray("3.0");
    // Doubles are written with up to 20 significant digits, which exposes the binary value nearest
    // to 0.1.
    QTest::newRow("double") << QVariant(0.1) << QByteArray("0.10000000000000000555");
    QTest::newRow("large double") << QVariant(1e21) << QByteArray("1e+21");
    QTest::newRow("bool") << QVariant(false) << QByteArray("false");
    QTest::newRow("unsigned") << QVariant(Q_UINT64_C(18446744073709551615)) << QByteArray("18446744073709551615");
    QTest::newRow("signed") << QVariant(Q_INT64_C(-9223372036854775807)) << QByteArray("-9223372036854775807");
    QTest::newRow("int") << QVariant(-7) << QByteArray("-7");
    QTest::newRow("url as text") << QVariant(QUrl(QStringLiteral("http://a.example/"))) << QByteArray(R"("http://a.example/")");
    // clang-format on
}

void JsonTest::writer()
{
    QFETCH(QVariant, value);
    QFETCH(QByteArray, json);

    bool ok = false;
    QCOMPARE(toJson(value, ok), json);
    QVERIFY(ok);
}

// A part without JSON form fails the whole text, however deep it sits.
void JsonTest::writerRefuses()
{
    // Set to true before each call, so that a false left by the previous case cannot satisfy the
    // check.
    bool ok = true;
    const QVariant noForm = QVariant::fromValue(QSize(1, 2));
    QVERIFY(toJson(noForm, ok).isNull());
    QVERIFY(!ok);

    ok = true;
    // The convertible neighbours 1 and 2 do not rescue the list: the result is a null byte array,
    // not partial text.
    QVERIFY(toJson(QVariantList{1, noForm, 2}, ok).isNull());
    QVERIFY(!ok);

    ok = true;
    // The failure has to travel up through two containers, from the list to the map around it.
    QVERIFY(toJson(QVariantMap{{QStringLiteral("a"), QVariantList{noForm}}}, ok).isNull());
    QVERIFY(!ok);
}

// Runs without an application object; the tests here use only values and text and need no event
// loop.
QTEST_APPLESS_MAIN(JsonTest)
#include "tst_json.moc"
