/*
 * Checks how a station's status turns into text, JSON and waybar objects, and how requests and
 * replies survive their trip as lines. Most tests build a reading with fixed values, wrap it in a
 * status, adjust the fields they are about, and compare the rendered result with literal text.
 * Format strings are parsed first and then applied to the status; whole output lines go through
 * the request's renderer, which picks the form by mode. The follower test is the exception to
 * independent checks: its line producer remembers what it gave last, so the order of calls there
 * matters.
 */
#include <QtTest>

#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

#include "status/statusformat.h"
#include "status/statusrequest.h"

namespace {
using T = TemperatureUnit;
using W = WindSpeedUnit;
using P = PressureUnit;
using C = ClockFormat;

// A database station's reading with every value, indoors too.
Reading fullReading()
{
    // The measured values are metric (°C, hPa, m/s), and the tests expect conversions to start
    // from these. The direction is a string because it may hold degrees or the name of a compass
    // point.
    Reading reading;
    reading.temperature = -3.4f;
    reading.relativeHumidity = 91;
    reading.dewPoint = -6.5f;
    reading.windChill = -7.7f;
    reading.apparentTemperature = -8.5f;
    reading.absolutePressure = 1013.5f;
    reading.averageWindSpeed = 3.5f;
    reading.gustWindSpeed = 11.2f;
    reading.windDirection = QStringLiteral("250");
    reading.indoorDataAvailable = true;
    reading.indoorTemperature = 21.5f;
    reading.indoorRelativeHumidity = 45;
    // No zone is given, so this is local time. The +01:00 expected in the rows below comes from
    // the zone the test runs in, which has to be an hour ahead of UTC in December.
    reading.timestamp = QDateTime(QDate(2026, 12, 15), QTime(14, 5, 9));
    return reading;
}

// Leaves late, error and alert at their defaults, which the JSON rows expect to come out as false
// and null. The summary is metric like the reading; the format changes only what is rendered.
StationStatus statusOf(const Reading &reading, const ReadingFormat &format = {})
{
    StationStatus status;
    // The ampersand is deliberate: it must stay as it is in plain text and JSON, but become an
    // entity for waybar.
    status.station = QStringLiteral("Garden & Co");
    status.reading = reading;
    status.format = format;
    status.summary.high = HistoryDatabase::Point{0, 2.1};
    status.summary.low = HistoryDatabase::Point{0, -5.0};
    status.summary.pressureChange = -1.2;
    status.forecast = QStringLiteral("Fairly fine, showery later");
    status.toolTip = QStringLiteral("Temperature: -3.4°C\nHumidity: 91%");
    // Counts readings, so that a follower can tell a new reading from the same one rendered again;
    // followerLines() raises it.
    status.readings = 1;
    return status;
}

// A refused format comes back as text instead of an empty optional being dereferenced, so a failed
// comparison prints the parser's own message.
QString render(const QString &text, const StationStatus &status)
{
    QString problem;
    const std::optional<StatusFormat> format = StatusFormat::parse(text, &problem);
    return format ? format->text(status) : QStringLiteral("refused: ") + problem;
}
} // namespace

// The macro specialises a Qt template, so it has to stand outside the anonymous namespace. It lets
// test table columns and QFETCH carry the type.
Q_DECLARE_METATYPE(Reading)
Q_DECLARE_METATYPE(ReadingFormat)

// The placeholders of --print and --waybar, the JSON of --json and waybar's
// classes, from a station's status; the lines a follower is sent.
class StatusFormatTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs a slot with the one of the same name plus "_data": that one fills the table,
    // then the test runs once per row. Renaming one of a pair separates them.
    void placeholders_data();
    void placeholders();
    void notAPlaceholder_data();
    void notAPlaceholder();
    void json_data();
    void json();
    void impossibleHistoryValues();
    void waybarClass_data();
    void waybarClass();
    void waybarTextsAreEscaped();
    void compassForScripts();
    void followerLines();
    void requestsAndReplies();
};

void StatusFormatTest::placeholders_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<Reading>("reading");
    QTest::addColumn<ReadingFormat>("units");
    QTest::addColumn<QString>("expected");

    const Reading full = fullReading();
    // The default is °C, m/s, hPa and the 12-hour clock, as the rows below expect; the 24-hour
    // clock is therefore tested with the imperial format.
    const ReadingFormat metric;
    const ReadingFormat imperial(T::Fahrenheit, W::MilesPerHour, P::InchesOfMercury, C::TwentyFourHour);
    const ReadingFormat other(T::Celsius, W::KilometresPerHour, P::MillimetresOfMercury, C::TwelveHour);
    // Only the flag is cleared and the indoor numbers stay, so the row using this shows that the
    // flag alone hides them.
    Reading outdoorOnly = full;
    outdoorOnly.indoorDataAvailable = false;
    Reading compass = full;
    compass.windDirection = QStringLiteral("NNW");
    // Each kind of absence once: empty optionals, an empty direction string and an invalid date.
    Reading missing = full;
    missing.temperature.reset();
    missing.relativeHumidity.reset();
    missing.windDirection.clear();
    missing.timestamp = QDateTime();

    // clang-format off
    QTest::newRow("temperature") << "{temperature}" << full << metric << "-3.4°C";
    // -3.4 × 9/5 + 32 = 25.88, shown with one decimal as 25.9.
    QTest::newRow("temperature °F") << "{temperature}" << full << imperial << "25.9°F";
    QTest::newRow("temperature's number") << "{temperature:value}" << full << imperial << "25.9";
    QTest::newRow("humidity") << "{humidity} {humidity:value}" << full << metric << "91% 91";
    QTest::newRow("dew point, apparent, wind chill")
        << "{dew_point} {apparent} {wind_chill}" << full << metric << "-6.5°C -8.5°C -7.7°C";
    // A no-break space joins number and unit, so a bar cannot wrap between them; % and °C follow
    // the number directly.
    QTest::newRow("pressure hPa") << "{pressure}" << full << metric << "1013.5\u00a0hPa";
    // 1013.5 hPa × 0.02953 = 29.93. Inches of mercury get two decimals, where hPa and mmHg get
    // one.
    QTest::newRow("pressure inHg") << "{pressure} {pressure:value}" << full << imperial
                                   << "29.93\u00a0inHg 29.93";
    QTest::newRow("pressure mmHg") << "{pressure}" << full << other << "760.2\u00a0mmHg";
    QTest::newRow("wind m/s") << "{wind} {gust}" << full << metric << "3.5\u00a0m/s 11.2\u00a0m/s";
    // 3.5 m/s × 2.237 = 7.83 and 11.2 m/s × 2.237 = 25.05, rounded to 7.8 and 25.1.
    QTest::newRow("wind mph") << "{wind} {gust:value}" << full << imperial << "7.8\u00a0mph 25.1";
    QTest::newRow("wind km/h") << "{wind}" << full << other << "12.6\u00a0km/h";
    // The 16 points lie 22.5° apart: 250 / 22.5 = 11.1, so the nearest is number 11 counted from
    // north, WSW at 247.5°.
    QTest::newRow("direction in degrees") << "{direction} {direction:value} {compass}" << full
                                          << metric << "250° 250 WSW";
    // The other way round, a named point yields its middle: NNW is number 15, and 15 × 22.5 =
    // 337.5.
    QTest::newRow("direction as a compass point") << "{direction} {compass}" << compass << metric
                                                  << "337.5° NNW";
    QTest::newRow("time, 12-hour clock") << "{time}" << full << metric << "2:05 PM";
    QTest::newRow("time, 24-hour clock") << "{time}" << full << imperial << "14:05";
    // The value of a time is the full ISO 8601 moment with its offset, whichever clock the format
    // asks for.
    QTest::newRow("time's moment") << "{time:value}" << full << imperial
                                   << "2026-12-15T14:05:09+01:00";
    QTest::newRow("high and low") << "{high} / {low:value}" << full << imperial << "35.8°F / 23.0";
    QTest::newRow("tendency") << "{tendency}" << full << metric
                              << "falling slowly, -1.2\u00a0hPa in 3\u00a0h";
    // -1.2 hPa × 0.02953 = -0.035, which two decimals turn into -0.04. A change is only scaled,
    // with no offset added.
    QTest::newRow("tendency's number") << "{tendency:value}" << full << imperial << "-0.04";
    QTest::newRow("indoors") << "{indoor_temperature} {indoor_humidity}" << full << metric
                             << "21.5°C 45%";
    // A missing value shows as a dash to people, but as nothing at all with ":value", so that a
    // script never has to parse the dash.
    QTest::newRow("no indoor values") << "{indoor_temperature} [{indoor_humidity:value}]"
                                      << outdoorOnly << metric << "— []";
    QTest::newRow("forecast") << "{forecast} [{forecast:value}]" << full << metric
                              << "Fairly fine, showery later [Fairly fine, showery later]";
    QTest::newRow("station") << "{station}: {temperature}" << full << metric
                             << "Garden & Co: -3.4°C";
    QTest::newRow("values not sent") << "{temperature} {humidity} {compass} {direction} {time}"
                                     << missing << metric << "— — — — —";
    QTest::newRow("numbers not sent") << "[{temperature:value}][{direction:value}][{time:value}]"
                                      << missing << metric << "[][][]";
    // Doubled braces stand for one literal brace. In "{temperature}}}" the first closing brace
    // ends the placeholder and the other two make one "}"; a lone "{" at the end stays.
    QTest::newRow("braces") << "{{temperature}} {temperature}}} {" << full << metric
                            << "{temperature} -3.4°C} {";
    // A brace not followed by a name is ordinary text, which lets a format write JSON without
    // doubling its braces. Blanks inside the braces also make it text, not an error.
    QTest::newRow("braces around other text") << "{\"t\": {temperature:value}} { temperature } {}"
                                              << full << metric << "{\"t\": -3.4} { temperature } {}";
    QTest::newRow("text around") << "T {temperature}, wind {wind} from {compass}" << full
                                 << metric << "T -3.4°C, wind 3.5\u00a0m/s from WSW";
    // clang-format on
}

void StatusFormatTest::placeholders()
{
    QFETCH(QString, format);
    QFETCH(Reading, reading);
    QFETCH(ReadingFormat, units);
    QFETCH(QString, expected);
    QCOMPARE(render(format, statusOf(reading, units)), expected);
}

// Unlike the plain text in the last rows above, these look enough like placeholders to be refused.
// The second column is the piece that the message must quote, braces included.
void StatusFormatTest::notAPlaceholder_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("named");
    // The first placeholder is valid, so the message has to name the second one.
    QTest::newRow("unknown name") << "{temperature} {temp}" << "{temp}";
    QTest::newRow("capitals") << "{Temperature}" << "{Temperature}";
    QTest::newRow("unknown modifier") << "{pressure:raw}" << "{pressure:raw}";
    QTest::newRow("empty modifier") << "{pressure:}" << "{pressure:}";
    QTest::newRow("second modifier") << "{temperature:value:x}" << "{temperature:value:x}";
    QTest::newRow("a clock's pattern") << "{time:%H:%M}" << "{time:%H:%M}";
    QTest::newRow("hyphen") << "{dew-point}" << "{dew-point}";
    // The outer pairs are literal braces, which leaves {temperature2} as the piece to refuse.
    QTest::newRow("digit") << "{{{temperature2}}}" << "{temperature2}";
}

void StatusFormatTest::notAPlaceholder()
{
    QFETCH(QString, format);
    QFETCH(QString, named);
    QString problem;
    QVERIFY(!StatusFormat::parse(format, &problem));
    // None of the formats contains {compass}, so finding it shows that the message also lists the
    // names that are allowed.
    QVERIFY2(problem.contains(named) && problem.contains(QStringLiteral("{compass}")),
             qPrintable(problem));
}

void StatusFormatTest::json_data()
{
    QTest::addColumn<ReadingFormat>("units");
    QTest::addColumn<bool>("withReading");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("metric") << ReadingFormat() << true
        << R"({"apparent":-8.5,"compass":"WSW","dew_point":-6.5,"direction":250,"error":null,)"
           R"("forecast":"Fairly fine, showery later","gust":11.2,"high":2.1,"humidity":91,"indoor_humidity":45,"indoor_temperature":21.5,)"
           R"("late":false,"low":-5,"pressure":1013.5,"station":"Garden & Co","temperature":-3.4,)"
           R"("tendency":-1.2,"time":"2026-12-15T14:05:09+01:00","units":{"direction":"°",)"
           R"("humidity":"%","pressure":"hPa","temperature":"°C","tendency":"hPa in 3 h",)"
           R"("wind":"m/s"},"wind":3.5,"wind_chill":-7.7})";
    // Without a reading its values are null, but high, low and tendency come from the summary and
    // remain, converted: 2.1°C is 35.8°F. The units are listed even for null values.
    QTest::newRow("imperial, no reading") << ReadingFormat(T::Fahrenheit, W::Knots, P::InchesOfMercury, C::TwelveHour) << false
        << R"({"apparent":null,"compass":null,"dew_point":null,"direction":null,"error":null,)"
           R"("forecast":null,"gust":null,"high":35.8,"humidity":null,"indoor_humidity":null,)"
           R"("indoor_temperature":null,"late":false,"low":23,"pressure":null,)"
           R"("station":"Garden & Co","temperature":null,"tendency":-0.04,"time":null,)"
           R"("units":{"direction":"°","humidity":"%","pressure":"inHg","temperature":"°F",)"
           R"("tendency":"inHg in 3 h","wind":"kn"},"wind":null,"wind_chill":null})";
    // clang-format on
}

void StatusFormatTest::json()
{
    QFETCH(ReadingFormat, units);
    QFETCH(bool, withReading);
    QFETCH(QString, expected);
    StationStatus status = statusOf(fullReading(), units);
    // The forecast is a field of the status, not of the reading, so it has to be emptied
    // separately.
    if (!withReading) {
        status.reading.reset();
        status.forecast = QString();
    }
    const QString line = StatusRequest::render(StatusRequest::Mode::Json, std::nullopt, status);
    QVERIFY(!line.contains(u'\n'));
    // Comparing parsed objects leaves out the order of keys and the spelling of numbers, so 23 and
    // 23.0 count as equal.
    QCOMPARE(QJsonDocument::fromJson(line.toUtf8()).object(),
             QJsonDocument::fromJson(expected.toUtf8()).object());
}

// A history file may hold what no station measures (written by hand, or
// damaged): such a day's high and low, and a reading's pressure of 5000 hPa,
// are missing in the text and null in the JSON, never 300 digits.
void StatusFormatTest::impossibleHistoryValues()
{
    Reading reading = fullReading();
    reading.absolutePressure = 5000.0f;
    StationStatus status = statusOf(reading);
    status.summary.high = HistoryDatabase::Point{0, 1e300};
    // -250°C lies above absolute zero, so the accepted range has to be narrower than what physics
    // allows.
    status.summary.low = HistoryDatabase::Point{0, -250.0};
    status.summary.pressureChange = 1e300;
    QCOMPARE(render(QStringLiteral("{high} {low} {tendency} {pressure} [{high:value}]"), status),
             QStringLiteral("— — — — []"));
    const QJsonObject json = QJsonDocument::fromJson(
        StatusRequest::render(StatusRequest::Mode::Json, std::nullopt, status).toUtf8()).object();
    // A key that is absent reads as undefined, for which isNull() is false; each key must
    // therefore be present and hold null.
    for (const char *key : {"high", "low", "tendency", "pressure"})
        QVERIFY2(json.value(QLatin1String(key)).isNull(), key);
}

// The rows fix the precedence: alert, error, late, frost, normal. The last three keep -5°C and add
// one flag at a time, so each new class has to win over those before it.
void StatusFormatTest::waybarClass_data()
{
    QTest::addColumn<std::optional<float>>("temperature");
    QTest::addColumn<bool>("late");
    QTest::addColumn<bool>("error");
    QTest::addColumn<bool>("alert");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("mild") << std::optional(0.1f) << false << false << false << "normal";
    QTest::newRow("freezing, as the tray's picture") << std::optional(0.0f) << false << false << false << "frost";
    QTest::newRow("below zero") << std::optional(-0.1f) << false << false << false << "frost";
    QTest::newRow("no temperature") << std::optional<float>() << false << false << false << "normal";
    QTest::newRow("not a number, shown as none") << std::optional(std::numeric_limits<float>::quiet_NaN()) << false << false << false << "normal";
    // Minus infinity would pass a plain "not above zero" test and count as frost, which NaN would
    // not; this row needs a check that the value is finite.
    QTest::newRow("minus infinity, shown as none") << std::optional(-std::numeric_limits<float>::infinity()) << false << false << false << "normal";
    QTest::newRow("late over frost") << std::optional(-5.0f) << true << false << false << "late";
    QTest::newRow("error over late") << std::optional(-5.0f) << true << true << false << "error";
    QTest::newRow("alert over everything") << std::optional(-5.0f) << true << true << true << "alert";
    // clang-format on
}

void StatusFormatTest::waybarClass()
{
    QFETCH(std::optional<float>, temperature);
    QFETCH(bool, late);
    QFETCH(bool, error);
    QFETCH(bool, alert);
    QFETCH(QString, expected);
    Reading reading = fullReading();
    reading.temperature = temperature;
    StationStatus status = statusOf(reading);
    status.late = late;
    status.error = error ? QStringLiteral("Connection refused") : QString();
    status.alert = alert;
    const QJsonObject object = QJsonDocument::fromJson(
        StatusRequest::render(StatusRequest::Mode::Waybar, std::nullopt, status).toUtf8()).object();
    // Both fields carry the same word: waybar uses "class" for styling and "alt" for choosing an
    // icon.
    QCOMPARE(object.value(QStringLiteral("class")).toString(), expected);
    QCOMPARE(object.value(QStringLiteral("alt")).toString(), expected);
}

// Waybar reads its texts as Pango markup, where a bare "&" or "<" would break the label. The
// newline in the tool tip must stay a line break.
void StatusFormatTest::waybarTextsAreEscaped()
{
    StationStatus status = statusOf(fullReading());
    status.toolTip = QStringLiteral("Garden & Co <b>\nTemperature: -3.4°C");
    QString problem;
    const QJsonObject object = StatusFormat::waybar(status, StatusFormat::parse(QStringLiteral("{station} {temperature}"), &problem));
    QCOMPARE(object.value(QStringLiteral("text")).toString(), QStringLiteral("Garden &amp; Co -3.4°C"));
    QCOMPARE(object.value(QStringLiteral("tooltip")).toString(),
             QStringLiteral("Garden &amp; Co &lt;b&gt;\nTemperature: -3.4°C"));
    // Without a format, the temperature.
    QCOMPARE(StatusFormat::waybar(status, std::nullopt).value(QStringLiteral("text")).toString(),
             QStringLiteral("-3.4°C"));
}

void StatusFormatTest::compassForScripts()
{
    // A language with letters of its own for the points (French's west is O).
    struct French : QTranslator
    {
        // Returning a null string tells Qt that there is no translation here, so other texts fall
        // back to their source.
        QString translate(const char *context, const char *source, const char *, int) const override
        {
            return qstrcmp(context, "WindDirection") == 0 && qstrcmp(source, "WSW") == 0
                       ? QStringLiteral("OSO")
                       : QString();
        }
    } french;
    // Needs the application object that the main macro at the end creates. Should a comparison
    // fail and return early, the translator's destructor still uninstalls it.
    QCoreApplication::installTranslator(&french);
    Reading reading = fullReading();
    reading.windDirection = QStringLiteral("WSW");
    const StationStatus status = statusOf(reading);
    // Only the plain placeholder is translated. With ":value" and in the JSON the point keeps its
    // English letters, so a script works the same in any language.
    QCOMPARE(render(QStringLiteral("{compass} {compass:value}"), status), QStringLiteral("OSO WSW"));
    QCOMPARE(StatusFormat::json(status).value(QStringLiteral("compass")).toString(),
             QStringLiteral("WSW"));
    QCoreApplication::removeTranslator(&french);
}

// next() returns a line only when there is something new, and each StatusLines object keeps its
// own memory, so the steps build on one another and cannot be reordered.
void StatusFormatTest::followerLines()
{
    QString problem;
    StatusRequest request;
    request.format = QStringLiteral("{temperature}");
    StatusLines lines(request, StatusFormat::parse(*request.format, &problem));
    StationStatus status = statusOf(fullReading());
    QCOMPARE(lines.next(status), std::optional(QStringLiteral("-3.4°C")));
    // The same again says nothing new; a new reading alike is a line of its own.
    QCOMPARE(lines.next(status), std::nullopt);
    ++status.readings;
    QCOMPARE(lines.next(status), std::optional(QStringLiteral("-3.4°C")));
    // A change of state that the format does not show is nothing new to it.
    status.late = true;
    QCOMPARE(lines.next(status), std::nullopt);

    StatusRequest waybar;
    waybar.mode = StatusRequest::Mode::Waybar;
    StatusLines bar(waybar, std::nullopt);
    // A new object has given nothing yet, so its first call yields a line; the status is still
    // late here.
    QVERIFY(bar.next(status));
    status.late = false;
    const std::optional<QString> recovered = bar.next(status);
    // Temperature and reading count are unchanged, but the class goes from late to frost, and
    // waybar's object contains it. The same change was invisible to the bare temperature format
    // above.
    QVERIFY(recovered && recovered->contains(QStringLiteral("\"class\":\"frost\"")));
}

void StatusFormatTest::requestsAndReplies()
{
    StatusRequest request;
    request.mode = StatusRequest::Mode::Waybar;
    request.format = QString(); // an empty FORMAT is one
    request.follow = true;
    // The quotes and the newline must be escaped on the way out: a newline ends a message, so a
    // raw one would cut the request in two.
    request.station = QStringLiteral("Allotment \"north\"\n");
    const QByteArray line = request.line();
    QVERIFY(line.endsWith('\n') && line.count('\n') == 1);
    const std::optional<StatusRequest> back = StatusRequest::from(line);
    QVERIFY(back);
    QCOMPARE(int(back->mode), int(request.mode));
    QCOMPARE(back->format, request.format);
    QCOMPARE(back->follow, true);
    QCOMPARE(back->station, request.station);

    // Another command, a status that is no object, an unknown mode and bytes that are not UTF-8:
    // each must give no request, rather than one filled with defaults.
    for (const QByteArray &garbage : {QByteArray("activate\n"), QByteArray("{\"status\": 3}\n"),
                                      QByteArray("{\"status\": {\"mode\": \"xml\"}}\n"),
                                      QByteArray("\xff\xfe{\n")})
        QVERIFY2(!StatusRequest::from(garbage), garbage.constData());

    // An error text may span lines as well, and has to come back unchanged from the single line
    // that carries it.
    const StatusReply reply{StatusReply::Kind::None, QStringLiteral("Connection refused\nagain")};
    const std::optional<StatusReply> replied = StatusReply::from(reply.line());
    QVERIFY(replied && replied->kind == StatusReply::Kind::None && replied->text == reply.text);
    QVERIFY(!StatusReply::from("{\"print\": 1}\n"));
}

// Creates a QCoreApplication only, so these tests run without a display.
QTEST_GUILESS_MAIN(StatusFormatTest)
#include "tst_statusformat.moc"
