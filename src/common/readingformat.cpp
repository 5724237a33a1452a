#include "readingformat.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace {
// Exact by definition: 1 inHg = 3386.389 Pa, 1 mmHg = 133.322387415 Pa,
// 1 mph = 0.44704 m/s, 1 knot = 1852 m per hour.
constexpr double hectopascalsPerInchOfMercury = 33.86389;
constexpr double hectopascalsPerMillimetreOfMercury = 1.33322387415;
constexpr double metresPerSecondPerMile = 0.44704;
constexpr double metresPerSecondPerKnot = 1852.0 / 3600.0;
// A humidity the source did not give (AbstractLiveData::missingValue).
constexpr int missingPercent = std::numeric_limits<int>::min();

QString translated(const char *text, const char *disambiguation = nullptr)
{
    return QCoreApplication::translate("ReadingFormat", text, disambiguation);
}

// A value with the given decimals in its unit's form, or the missing mark for NaN.
QString measured(double value, int decimals, const char *form)
{
    return std::isnan(value) ? ReadingFormat::missing
                             : translated(form).arg(ReadingFormat::number(value, decimals));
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
    // Fixed point, no grouping; the separator is the language's.
    QString text = QString::number(value, 'f', decimals);
    static const char *const decimalPoint[2]
        = QT_TRANSLATE_NOOP3("ReadingFormat", ".", "the decimal point of readings");
    const QString point = translated(decimalPoint[0], decimalPoint[1]);
    if (point != QLatin1String("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}

double ReadingFormat::inTemperatureUnit(double celsius) const
{
    return temperatureUnit == TemperatureUnit::Fahrenheit ? celsius * 9.0 / 5.0 + 32.0 : celsius;
}

QString ReadingFormat::temperature(double celsius) const
{
    return measured(inTemperatureUnit(celsius), 1,
                    temperatureUnit == TemperatureUnit::Fahrenheit
                        ? QT_TRANSLATE_NOOP("ReadingFormat", "%1°F")
                        : QT_TRANSLATE_NOOP("ReadingFormat", "%1°C"));
}

QString ReadingFormat::temperatureNumber(double celsius, int decimals) const
{
    if (std::isnan(celsius))
        return missing;
    double value = inTemperatureUnit(celsius);
    // Rounded to nothing, a small negative value is no negative number: "0", not "-0".
    const double scale = std::pow(10.0, decimals);
    if (std::round(value * scale) == 0.0)
        value = 0.0;
    return number(value, decimals);
}

QString ReadingFormat::windSpeed(double metresPerSecond) const
{
    switch (windSpeedUnit) {
    case WindSpeedUnit::KilometresPerHour:
        return measured(metresPerSecond * 3.6, 1, QT_TRANSLATE_NOOP("ReadingFormat", "%1 km/h"));
    case WindSpeedUnit::MilesPerHour:
        return measured(metresPerSecond / metresPerSecondPerMile, 1,
                        QT_TRANSLATE_NOOP("ReadingFormat", "%1 mph"));
    case WindSpeedUnit::Knots:
        return measured(metresPerSecond / metresPerSecondPerKnot, 1,
                        QT_TRANSLATE_NOOP("ReadingFormat", "%1 kn"));
    case WindSpeedUnit::MetresPerSecond:
        break;
    }
    return measured(metresPerSecond, 1, QT_TRANSLATE_NOOP("ReadingFormat", "%1 m/s"));
}

QString ReadingFormat::pressure(double hectopascals) const
{
    switch (pressureUnit) {
    case PressureUnit::InchesOfMercury:
        // An inch of mercury is a big unit: a tenth of it is over 3 hPa.
        return measured(hectopascals / hectopascalsPerInchOfMercury, 2,
                        QT_TRANSLATE_NOOP("ReadingFormat", "%1 inHg"));
    case PressureUnit::MillimetresOfMercury:
        return measured(hectopascals / hectopascalsPerMillimetreOfMercury, 1,
                        QT_TRANSLATE_NOOP("ReadingFormat", "%1 mmHg"));
    case PressureUnit::Hectopascals:
        break;
    }
    return measured(hectopascals, 1, QT_TRANSLATE_NOOP("ReadingFormat", "%1 hPa"));
}

QString ReadingFormat::humidity(int percent, bool oneDecimal)
{
    if (percent == missingPercent)
        return missing;
    return translated(QT_TRANSLATE_NOOP("ReadingFormat", "%1%"))
        .arg(oneDecimal ? number(double(percent), 1) : QString::number(percent));
}

QString ReadingFormat::time(const QDateTime &timestamp) const
{
    if (!timestamp.isValid())
        return missing;
    // Written the same in every language ("AM"/"PM" included).
    return timestamp.toString(clockFormat == ClockFormat::TwentyFourHour
                                  ? QStringLiteral("HH:mm")
                                  : QStringLiteral("h:mm AP"));
}
