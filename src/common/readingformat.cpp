#include "readingformat.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {
// Exact by definition: 1 inHg = 3386.389 Pa, 1 mmHg = 133.322387415 Pa,
// 1 mph = 0.44704 m/s, 1 knot = 1852 m per hour.
constexpr double hectopascalsPerInchOfMercury = 33.86389;
constexpr double hectopascalsPerMillimetreOfMercury = 1.33322387415;
constexpr double metresPerSecondPerMile = 0.44704;
// The decimals matter: in whole numbers 1852 / 3600 would be 0. As written it is about 0.514, so
// 10 m/s is about 19.4 kn.
constexpr double metresPerSecondPerKnot = 1852.0 / 3600.0;
// A humidity the source did not give (AbstractLiveData::missingValue).
constexpr int missingPercent = std::numeric_limits<int>::min();

QString translated(const char *text, const char *disambiguation = nullptr)
{
    // The context must stay the one in the QT_TRANSLATE_NOOP marks below, or the lookup finds
    // nothing and returns the English text.
    return QCoreApplication::translate("ReadingFormat", text, disambiguation);
}

// A unit's form in the language, a space after the number kept from breaking.
QString unitForm(const char *form)
{
    // Runs on the translated form while "%1" still stands in it, so a language that puts a space
    // before "°" gets an unbreakable one too.
    return translated(form).replace(QLatin1String("%1 "), QStringLiteral("%1\u00a0"));
}

// A value with the given decimals in its unit's form, or the missing mark for NaN.
QString measured(double value, int decimals, const char *form)
{
    const QString number = ReadingFormat::number(value, decimals);
    return number == ReadingFormat::missing ? number : unitForm(form).arg(number);
}
} // namespace

const QString ReadingFormat::missing = QStringLiteral("—");

ReadingFormat::ReadingFormat(TemperatureUnit temperatureUnit, WindSpeedUnit windSpeedUnit,
                             PressureUnit pressureUnit, ClockFormat clockFormat)
    : temperatureUnit(temperatureUnit)
    , windSpeedUnit(windSpeedUnit)
    , pressureUnit(pressureUnit)
    , clockFormat(clockFormat)
{}

QString ReadingFormat::number(double value, int decimals)
{
    // No reading comes near a million in any unit: a value beyond (from a
    // damaged or hand-made file) is shown as missing, never as hundreds of
    // digits that would stretch a window.
    if (!std::isfinite(value) || std::fabs(value) >= largestShown)
        return missing;
    // Fixed point, no grouping; the separator is the language's.
    QString text = QString::number(value, 'f', decimals);
    static const char *const decimalPoint[2]
        = QT_TRANSLATE_NOOP3("ReadingFormat", ".", "the decimal point of readings");
    const QString point = translated(decimalPoint[0], decimalPoint[1]);
    if (point != QLatin1String("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}

QLocale ReadingFormat::numberLocale()
{
    // Writes a sample number to learn the separator: "0,5" selects German, which here stands for
    // every language with a decimal comma.
    QLocale locale = number(0.5, 1).contains(QLatin1Char(','))
                         ? QLocale(QLocale::German, QLocale::Germany)
                         : QLocale::c();
    // Without this the German locale would write 1013.2 as "1.013,2", unlike number().
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

// NaN comes out of every branch as NaN, which measured() relies on to show the missing mark.
double ReadingFormat::inUnit(Quantity quantity, double metric) const
{
    switch (quantity) {
    case Quantity::Temperature:
        return temperatureUnit == TemperatureUnit::Fahrenheit ? metric * 9.0 / 5.0 + 32.0 : metric;
    case Quantity::WindSpeed:
        switch (windSpeedUnit) {
        case WindSpeedUnit::KilometresPerHour:
            return metric * 3.6;
        case WindSpeedUnit::MilesPerHour:
            return metric / metresPerSecondPerMile;
        case WindSpeedUnit::Knots:
            return metric / metresPerSecondPerKnot;
        case WindSpeedUnit::MetresPerSecond:
            break;
        }
        return metric;
    case Quantity::Pressure:
        switch (pressureUnit) {
        case PressureUnit::InchesOfMercury:
            return metric / hectopascalsPerInchOfMercury;
        case PressureUnit::MillimetresOfMercury:
            return metric / hectopascalsPerMillimetreOfMercury;
        case PressureUnit::Hectopascals:
            break;
        }
        return metric;
    }
    return metric;
}

double ReadingFormat::toMetric(Quantity quantity, double inUnitValue) const
{
    // Every conversion is linear: undone by the value it gives 0 and 1.
    const double zero = inUnit(quantity, 0.0);
    // In Fahrenheit 0 gives 32 and 1 gives 33.8, so 50 becomes (50 - 32) / 1.8 = 10 °C.
    return (inUnitValue - zero) / (inUnit(quantity, 1.0) - zero);
}

int ReadingFormat::decimals(Quantity quantity) const
{
    // An inch of mercury is a big unit: a tenth of it is over 3 hPa.
    return quantity == Quantity::Pressure && pressureUnit == PressureUnit::InchesOfMercury ? 2 : 1;
}

// Returns the English source text, which is also the translation key; unitForm() must translate it
// before it is shown.
const char *ReadingFormat::form(Quantity quantity) const
{
    switch (quantity) {
    case Quantity::Temperature:
        return temperatureUnit == TemperatureUnit::Fahrenheit
                   ? QT_TRANSLATE_NOOP("ReadingFormat", "%1°F")
                   : QT_TRANSLATE_NOOP("ReadingFormat", "%1°C");
    case Quantity::WindSpeed:
        switch (windSpeedUnit) {
        case WindSpeedUnit::KilometresPerHour:
            return QT_TRANSLATE_NOOP("ReadingFormat", "%1 km/h");
        case WindSpeedUnit::MilesPerHour:
            return QT_TRANSLATE_NOOP("ReadingFormat", "%1 mph");
        case WindSpeedUnit::Knots:
            return QT_TRANSLATE_NOOP("ReadingFormat", "%1 kn");
        case WindSpeedUnit::MetresPerSecond:
            break;
        }
        return QT_TRANSLATE_NOOP("ReadingFormat", "%1 m/s");
    case Quantity::Pressure:
        switch (pressureUnit) {
        case PressureUnit::InchesOfMercury:
            return QT_TRANSLATE_NOOP("ReadingFormat", "%1 inHg");
        case PressureUnit::MillimetresOfMercury:
            return QT_TRANSLATE_NOOP("ReadingFormat", "%1 mmHg");
        case PressureUnit::Hectopascals:
            break;
        }
        return QT_TRANSLATE_NOOP("ReadingFormat", "%1 hPa");
    }
    return "%1";
}

// Does not convert: a metric value must go through inUnit() first.
QString ReadingFormat::withUnit(Quantity quantity, double inUnitValue) const
{
    return measured(inUnitValue, decimals(quantity), form(quantity));
}

QString ReadingFormat::unitSymbol(Quantity quantity) const
{
    // An empty argument leaves only the unit; trimmed() also removes the non-breaking space that
    // unitForm() put before it.
    return unitForm(form(quantity)).arg(QString()).trimmed();
}

QString ReadingFormat::unitSuffix(Quantity quantity) const
{
    return unitForm(form(quantity)).arg(QString());
}

// Only the space itself is matched, between a digit and a unit. No letter may follow a unit
// spelled in letters, so "3 h" is joined but "3 hours" is left alone.
QString ReadingFormat::keptTogether(QString text)
{
    // A number and its unit, or a duration's ("3 h"), never on two lines.
    static const QRegularExpression space(
        QStringLiteral("(?<=\\d) (?=°|%|(?:hPa|inHg|mmHg|m/s|km/h|mph|kn|h|min)(?!\\p{L}))"));
    return text.replace(space, QStringLiteral("\u00a0"));
}

QString ReadingFormat::change(Quantity quantity, double metricDifference) const
{
    if (std::isnan(metricDifference))
        return missing;
    // Subtracting the converted zero removes Fahrenheit's offset of 32: a rise of 1.2 °C is 34.16
    // - 32 = 2.16, shown as "+2.2°F".
    double value = inUnit(quantity, metricDifference) - inUnit(quantity, 0.0);
    const double scale = std::pow(10.0, decimals(quantity));
    // A change that rounds to nothing at the shown decimals loses its sign: -0.04 °C scales to
    // -0.4, rounds to zero and reads as 0.0, not -0.0.
    if (std::round(value * scale) == 0.0)
        value = 0.0;
    const QString text = withUnit(quantity, value);
    // Only the plus is added here; number() already writes the minus, and zero gets no sign.
    return value > 0 ? QLatin1Char('+') + text : text;
}

QString ReadingFormat::temperature(double celsius) const
{
    return withUnit(Quantity::Temperature, inUnit(Quantity::Temperature, celsius));
}

QString ReadingFormat::temperatureNumber(double celsius, int decimals) const
{
    if (std::isnan(celsius))
        return missing;
    // Converted before the test for zero, which must see the shown unit: -18 °C is -0.4 °F and
    // reads "0" without decimals.
    double value = inUnit(Quantity::Temperature, celsius);
    // Rounded to nothing, a small negative value is no negative number: "0", not "-0".
    const double scale = std::pow(10.0, decimals);
    if (std::round(value * scale) == 0.0)
        value = 0.0;
    return number(value, decimals);
}

QString ReadingFormat::windSpeed(double metresPerSecond) const
{
    return withUnit(Quantity::WindSpeed, inUnit(Quantity::WindSpeed, metresPerSecond));
}

QString ReadingFormat::pressure(double hectopascals) const
{
    return withUnit(Quantity::Pressure, inUnit(Quantity::Pressure, hectopascals));
}

QString ReadingFormat::humidity(int percent)
{
    // An int has no NaN, so the lowest int marks a missing humidity and must be caught before it
    // is printed as a number.
    if (percent == missingPercent)
        return missing;
    return unitForm(QT_TRANSLATE_NOOP("ReadingFormat", "%1%")).arg(QString::number(percent));
}

QString ReadingFormat::time(const QDateTime &timestamp) const
{
    // An invalid time would otherwise give an empty text. A valid one of 13:05 reads "13:05" or
    // "1:05 PM", in the time zone the timestamp carries.
    if (!timestamp.isValid())
        return missing;
    // Written the same in every language ("AM"/"PM" included).
    return timestamp.toString(clockFormat == ClockFormat::TwentyFourHour
                                  ? QStringLiteral("HH:mm")
                                  : QStringLiteral("h:mm AP"));
}
