/*
 * Turns a station's status into text, a JSON object or the object waybar reads. parse() cuts a
 * format once into pieces, literal text or placeholder numbers, and text() fills them from
 * whatever status it is given; json() needs no format, and waybar() takes one or falls back on the
 * temperature. The values of the placeholders come from valueOf(), which gives each as shown, as
 * plain text and as a number together, so the outputs agree on what is missing.
 */
#include "statusformat.h"

#include <QJsonValue>
#include <QRegularExpression>

#include <cmath>

#include "datasource/readinglimits.h"
#include "history/pressuretendency.h"
#include "history/winddirection.h"

namespace {
using Quantity = ReadingFormat::Quantity;

// These numbers index names[] and are what a parsed piece holds. A new one goes before
// PlaceholderCount, with its name at the same place in names[] and its own case in valueOf().
enum Placeholder {
    Temperature,
    Humidity,
    DewPoint,
    Apparent,
    WindChill,
    Pressure,
    Wind,
    Gust,
    Direction,
    Compass,
    Time,
    High,
    Low,
    Tendency,
    IndoorTemperature,
    IndoorHumidity,
    StationName,
    Forecast,
    PlaceholderCount
};

// In the order of the enum. They are both the words a format may use and the keys of the JSON
// object, so a changed name breaks users' formats and scripts alike.
const char *const names[PlaceholderCount] = {
    "temperature", "humidity", "dew_point", "apparent",  "wind_chill", "pressure",
    "wind",        "gust",     "direction", "compass",   "time",       "high",
    "low",         "tendency", "indoor_temperature", "indoor_humidity", "station", "forecast"};

// One value three ways: with its unit as the window shows it, as the bare
// number scripts read (a decimal point whatever the language), and as a
// JSON number. Nothing where the station did not send it.
struct Value
{
    // False means the value is missing, whatever the other fields hold. Texts and times are
    // present without a number.
    bool present = false;
    QString shown;
    QString plain;
    std::optional<double> number;
};

// A number as the window writes it (the same rounding), with a decimal
// point and never "-0".
QString plainNumber(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    // At one decimal -0.04 becomes "-0.0", which reads back as zero and loses its sign; "-0.1"
    // keeps it.
    if (text.startsWith(QLatin1Char('-')) && text.toDouble() == 0.0)
        text.remove(0, 1);
    return text;
}

// Whether a station can measure the value: what a history file holds may
// be anything (written by hand, or damaged), and what cannot be is missing.
bool possible(Quantity quantity, double metric)
{
    switch (quantity) {
    case Quantity::Temperature:
        return ReadingLimits::possibleTemperature(metric);
    case Quantity::WindSpeed:
        return ReadingLimits::possibleWindSpeed(metric);
    case Quantity::Pressure:
        return ReadingLimits::possiblePressure(metric);
    }
    // Reached by a quantity without a case above, which then counts as missing.
    return false;
}

// Checks nothing itself: callers refuse impossible values first. The number is read back from the
// rounded text, so that both carry the same digits: at one decimal 21.46 gives "21.5" and 21.5.
Value measuredValue(double metric, Quantity quantity, const ReadingFormat &format)
{
    Value value;
    value.present = true;
    const double inUnit = format.inUnit(quantity, metric);
    value.plain = plainNumber(inUnit, format.decimals(quantity));
    value.number = value.plain.toDouble();
    value.shown = format.withUnit(quantity, inUnit);
    return value;
}

// The limits are tested on the metric value, before it is converted to the unit of the settings.
Value measured(std::optional<double> metric, Quantity quantity, const ReadingFormat &format)
{
    if (!metric || !possible(quantity, *metric))
        return {};
    return measuredValue(*metric, quantity, format);
}

// A change of a quantity (the pressure's in three hours), bounded as every
// number the window shows.
Value change(std::optional<double> metric, Quantity quantity, const ReadingFormat &format)
{
    // isfinite() is needed for NaN, which the comparison would let through: fabs(NaN) >=
    // largestShown is false.
    if (!metric || !std::isfinite(*metric) || std::fabs(*metric) >= ReadingFormat::largestShown)
        return {};
    return measuredValue(*metric, quantity, format);
}

// Widens to double and keeps an absent value absent. A float's 21.3 becomes 21.299999..., which
// the rounding in measuredValue() hides again.
template<typename T>
std::optional<double> metric(const std::optional<T> &value)
{
    return value ? std::optional<double>(double(*value)) : std::nullopt;
}

Value percent(std::optional<int> humidity)
{
    if (!humidity || !ReadingLimits::possibleHumidity(*humidity))
        return {};
    Value value;
    value.present = true;
    value.number = *humidity;
    value.plain = QString::number(*humidity);
    value.shown = ReadingFormat::humidity(*humidity);
    return value;
}

// An empty text counts as missing. The number stays unset, which is how json() tells texts from
// measurements.
Value text(const QString &shown)
{
    Value value;
    value.present = !shown.isEmpty();
    value.shown = value.plain = shown;
    return value;
}

// The moment of the reading with its offset from UTC; none for a web
// interface's time of day without the document's age.
QString isoTime(const Reading &reading)
{
    if (reading.timeOfDayOnly && !reading.knownTime.isValid())
        return QString();
    const QDateTime time = reading.readingTime();
    if (!time.isValid())
        return QString();
    // Qt writes an offset only for a time that carries one; a plain local time would end after the
    // seconds. With the offset fixed it reads like 14:30:00+02:00.
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate);
}

// The name, the forecast and the history's values are answered before the reading is looked at, so
// they can be there while the station has no reading.
Value valueOf(int placeholder, const StationStatus &status)
{
    const ReadingFormat &format = status.format;
    if (placeholder == StationName)
        return text(status.station);
    if (placeholder == Forecast)
        return text(status.forecast);
    const HistorySummary &summary = status.summary;
    switch (placeholder) {
    case High:
        return measured(summary.high ? std::optional(summary.high->value) : std::nullopt,
                        Quantity::Temperature, format);
    case Low:
        return measured(summary.low ? std::optional(summary.low->value) : std::nullopt,
                        Quantity::Temperature, format);
    case Tendency: {
        if (!summary.pressureChange)
            return {};
        Value value = change(summary.pressureChange, Quantity::Pressure, format);
        // Only the shown text becomes the description; plain and number keep the bare change.
        // Where change() refused the value, present stays false and this text is not used.
        value.shown = PressureTendency(*summary.pressureChange).describe(format);
        return value;
    }
    default:
        break;
    }
    if (!status.reading)
        return {};
    const Reading &reading = *status.reading;
    // NaN stands for no usable direction; Direction and Compass both test for it.
    const double degrees = reading.windDirection.isEmpty()
                               ? std::nan("")
                               : WindDirection::degreesOf(reading.windDirection);
    switch (placeholder) {
    case Temperature:
        return measured(metric(reading.temperature), Quantity::Temperature, format);
    case Humidity:
        return percent(reading.relativeHumidity);
    case DewPoint:
        return measured(metric(reading.dewPoint), Quantity::Temperature, format);
    case Apparent:
        return measured(metric(reading.apparentTemperature), Quantity::Temperature, format);
    case WindChill:
        return measured(metric(reading.windChill), Quantity::Temperature, format);
    case Pressure:
        return measured(metric(reading.absolutePressure), Quantity::Pressure, format);
    case Wind:
        return measured(metric(reading.averageWindSpeed), Quantity::WindSpeed, format);
    case Gust:
        return measured(metric(reading.gustWindSpeed), Quantity::WindSpeed, format);
    case Direction: {
        if (std::isnan(degrees))
            return {};
        Value value;
        value.present = true;
        value.plain = plainNumber(degrees, 1);
        // Whole degrees lose their decimal: "90.0" becomes "90", while "22.5" stays.
        if (value.plain.endsWith(QLatin1String(".0")))
            value.plain.chop(2);
        value.number = value.plain.toDouble();
        value.shown = value.plain + QStringLiteral("°");
        return value;
    }
    case Compass: {
        if (std::isnan(degrees))
            return {};
        // Shown in the language's letters; for scripts in the English ones
        // stations use, whatever the language.
        const int point = WindDirection::pointOf(degrees);
        Value value = text(WindDirection::pointName(point));
        value.plain = WindDirection::pointLetters(point);
        return value;
    }
    case Time: {
        // A valid timestamp is enough to show the time, but isoTime() may still give nothing. The
        // value is then present with an empty plain text, and null in JSON.
        if (!reading.timestamp.isValid())
            return {};
        Value value;
        value.present = true;
        value.shown = format.time(reading.timestamp);
        value.plain = isoTime(reading);
        return value;
    }
    case IndoorTemperature:
        return reading.indoorDataAvailable
                   ? measured(metric(reading.indoorTemperature), Quantity::Temperature, format)
                   : Value{};
    case IndoorHumidity:
        return reading.indoorDataAvailable ? percent(reading.indoorRelativeHumidity) : Value{};
    default:
        return {};
    }
}
} // namespace

// In the order of the enum: parse() takes a name's position in this list as its placeholder
// number.
QStringList StatusFormat::placeholders()
{
    QStringList list;
    for (const char *name : names)
        list << QString::fromLatin1(name);
    return list;
}

// Stops at the first unknown placeholder, describes it in problem, which must not be null then,
// and returns none. An empty text gives a format without pieces.
std::optional<StatusFormat> StatusFormat::parse(const QString &text, QString *problem)
{
    // A name in braces, with ":value" or anything else after a colon: a
    // mistyped name or modifier ("{dew-point}", "{time:%H:%M}") is refused,
    // not printed as it stands. Braces around other text are text.
    static const QRegularExpression placeholder(
        QStringLiteral("\\{([A-Za-z_][A-Za-z0-9_-]*)(?::([^{}]*))?\\}"));
    const QStringList known = placeholders();
    StatusFormat format;
    QString literal;
    // Stores the text gathered so far as a piece of its own, marked by -1. It has to run before
    // each placeholder is stored and once at the end, or text would move or be lost.
    const auto endLiteral = [&] {
        if (!literal.isEmpty())
            format.pieces.push_back({literal, -1, false});
        literal.clear();
    };
    for (qsizetype i = 0; i < text.size();) {
        const QStringView rest = QStringView(text).mid(i);
        // Doubled braces stand for one and are tested before the placeholder: "{{time}}" gives
        // "{time}". Otherwise the second brace would start a placeholder.
        if (rest.startsWith(u"{{") || rest.startsWith(u"}}")) {
            literal += text.at(i);
            i += 2;
            continue;
        }
        // Anchored at i, so that a placeholder further on is not found early and the text before
        // it skipped. A brace that starts none is copied as text.
        const QRegularExpressionMatch match = placeholder.match(
            text, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (!match.hasMatch()) {
            literal += text.at(i++);
            continue;
        }
        const int index = int(known.indexOf(match.captured(1)));
        // The colon itself is looked for, since the captured modifier is empty for both "{time}"
        // and "{time:}"; the second is refused.
        const bool modified = match.captured(0).contains(u':');
        if (index < 0 || (modified && match.captured(2) != QLatin1String("value"))) {
            *problem = tr("FORMAT names %1, which is no placeholder; the placeholders are: %2.")
                           .arg(match.captured(0),
                                QStringLiteral("{") + known.join(QStringLiteral("}, {"))
                                    + QStringLiteral("}"));
            return std::nullopt;
        }
        endLiteral();
        format.pieces.push_back({QString(), index, modified});
        i += match.capturedLength(0);
    }
    endLiteral();
    return format;
}

// A missing value is an empty string for scripts, and the window's mark for missing where it is
// shown.
QString StatusFormat::value(int placeholder, bool valueOnly, const StationStatus &status)
{
    const Value value = valueOf(placeholder, status);
    if (valueOnly)
        return value.present ? value.plain : QString();
    return value.present ? value.shown : ReadingFormat::missing;
}

QString StatusFormat::text(const StationStatus &status) const
{
    QString result;
    for (const Piece &piece : pieces)
        result += piece.placeholder < 0 ? piece.literal
                                        : value(piece.placeholder, piece.valueOnly, status);
    return result;
}

// Each placeholder gets its key even when its value is missing, which is then null, so scripts can
// count on the keys.
QJsonObject StatusFormat::json(const StationStatus &status)
{
    QJsonObject object;
    for (int placeholder = 0; placeholder < PlaceholderCount; ++placeholder) {
        const Value value = valueOf(placeholder, status);
        QJsonValue json;
        // Numbers come first, then the placeholders that are texts. A new text placeholder must
        // join this condition, or it is null even when present.
        if (value.number)
            json = *value.number;
        else if (placeholder == Time || placeholder == Compass || placeholder == StationName
                 || placeholder == Forecast)
            json = value.plain.isEmpty() ? QJsonValue() : QJsonValue(value.plain);
        object.insert(QString::fromLatin1(names[placeholder]), json);
    }
    const ReadingFormat &format = status.format;
    // The numbers above are already in the units of the settings, so a script needs these symbols
    // to read them.
    object.insert(QStringLiteral("units"),
                  QJsonObject{{QStringLiteral("temperature"),
                               format.unitSymbol(Quantity::Temperature)},
                              {QStringLiteral("humidity"), QStringLiteral("%")},
                              {QStringLiteral("pressure"), format.unitSymbol(Quantity::Pressure)},
                              {QStringLiteral("wind"), format.unitSymbol(Quantity::WindSpeed)},
                              {QStringLiteral("direction"), QStringLiteral("°")},
                              {QStringLiteral("tendency"),
                               format.unitSymbol(Quantity::Pressure) + QStringLiteral(" in 3 h")}});
    object.insert(QStringLiteral("late"), status.late);
    // Null, not empty, means no error: an empty text that is not null is still written as a
    // string.
    object.insert(QStringLiteral("error"),
                  status.error.isNull() ? QJsonValue() : QJsonValue(status.error));
    return object;
}

// One class alone, the first that applies: a station with an alert that is also late gives
// "alert".
QString StatusFormat::waybarClass(const StationStatus &status)
{
    if (status.alert)
        return QStringLiteral("alert");
    if (!status.error.isNull())
        return QStringLiteral("error");
    if (status.late)
        return QStringLiteral("late");
    // Freezing, as the tray's below-zero picture: not above 0 °C.
    // A temperature that is not a number reads as none ("—"), and is none here.
    if (status.reading && status.reading->temperature
        && std::isfinite(*status.reading->temperature) && !(*status.reading->temperature > 0))
        return QStringLiteral("frost");
    // Also for a station without a reading or a temperature. The frost test is on the reading's
    // own value, whatever unit is shown.
    return QStringLiteral("normal");
}

QJsonObject StatusFormat::waybar(const StationStatus &status,
                                 const std::optional<StatusFormat> &format)
{
    // waybar reads its texts as Pango markup: a station called "A & B" must
    // not break it.
    const QString text = format ? format->text(status) : value(Temperature, false, status);
    // Given as both class and alt, so that waybar can choose a style and an icon by it.
    const QString className = waybarClass(status);
    // Escaped after the format is filled in, so markup written in the format itself appears as
    // text too.
    return QJsonObject{{QStringLiteral("text"), text.toHtmlEscaped()},
                       {QStringLiteral("tooltip"), status.toolTip.toHtmlEscaped()},
                       {QStringLiteral("class"), className},
                       {QStringLiteral("alt"), className}};
}
