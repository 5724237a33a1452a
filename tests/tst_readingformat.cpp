/*
 * Checks the texts that ReadingFormat makes of readings, mostly through one table. Each row holds
 * a closure that builds a formatter with one unit chosen and formats one value, next to the text
 * it must give; conversions() only calls and compares. Humidity, the bare temperature number and
 * the default formatter have tests of their own, as they need a different call or no unit choice.
 */
#include <QtTest>

#include <functional>
#include <limits>

#include "common/readingformat.h"
#include "datasource/abstractlivedata.h"

using Write = std::function<QString()>;
// Registers the closure type with Qt's meta-type system, which table columns and QFETCH go
// through.
Q_DECLARE_METATYPE(Write)

namespace {
using T = TemperatureUnit;
using W = WindSpeedUnit;
using P = PressureUnit;
using C = ClockFormat;

// The missing reading for temperature, wind and pressure; humidity uses
// AbstractLiveData::missingValue and time a null QDateTime.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// The enum type of the argument picks the overload, and the other three choices stay fixed, out of
// Celsius, m/s, hPa and 12-hour. in(W::Knots) thus differs from the default formatter in wind
// speed alone.
ReadingFormat in(T unit)
{
    return ReadingFormat(unit, W::MetresPerSecond, P::Hectopascals, C::TwelveHour);
}
ReadingFormat in(W unit)
{
    return ReadingFormat(T::Celsius, unit, P::Hectopascals, C::TwelveHour);
}
ReadingFormat in(P unit)
{
    return ReadingFormat(T::Celsius, W::MetresPerSecond, unit, C::TwelveHour);
}
ReadingFormat in(C clock)
{
    return ReadingFormat(T::Celsius, W::MetresPerSecond, P::Hectopascals, clock);
}

// The closure runs later, in conversions(), when the arguments here are gone, so it captures them
// by value. The three helpers below work the same way.
Write temperature(T unit, double celsius)
{
    return [=] {
        return in(unit).temperature(celsius);
    };
}
Write windSpeed(W unit, double metresPerSecond)
{
    return [=] {
        return in(unit).windSpeed(metresPerSecond);
    };
}
Write pressure(P unit, double hectopascals)
{
    return [=] {
        return in(unit).pressure(hectopascals);
    };
}
Write time(C clock, const QDateTime &timestamp)
{
    return [=] {
        return in(clock).time(timestamp);
    };
}
// The 59 seconds show that times are cut to the minute, not rounded: at(15, 7) must read 3:07 PM,
// not 3:08.
QDateTime at(int hour, int minute)
{
    return QDateTime(QDate(2026, 12, 15), QTime(hour, minute, 59));
}
} // namespace

class ReadingFormatTest : public QObject
{
    Q_OBJECT

private slots:
    void conversions_data();
    void conversions();
    void humidity();
    void temperatureNumber();
    void defaultsAreMetricAndTwelveHour();
};

void ReadingFormatTest::conversions_data()
{
    QTest::addColumn<Write>("write");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("°C") << temperature(T::Celsius, 12.34) << "12.3°C";
    // A float widened to double is not exactly -3.26, yet must still round to one decimal as -3.3.
    QTest::newRow("°C below zero") << temperature(T::Celsius, double(-3.26f)) << "-3.3°C";
    QTest::newRow("°C missing") << temperature(T::Celsius, notANumber) << "—";
    QTest::newRow("°F freezing") << temperature(T::Fahrenheit, 0) << "32.0°F";
    QTest::newRow("°F boiling") << temperature(T::Fahrenheit, 100) << "212.0°F";
    QTest::newRow("°F body") << temperature(T::Fahrenheit, 37) << "98.6°F";
    QTest::newRow("°F where the scales meet") << temperature(T::Fahrenheit, -40) << "-40.0°F";
    QTest::newRow("°F below zero °F") << temperature(T::Fahrenheit, -20) << "-4.0°F";
    // -3.26 × 1.8 + 32 = 26.132, shown as 26.1.
    QTest::newRow("°F of a float reading") << temperature(T::Fahrenheit, double(-3.26f)) << "26.1°F";
    QTest::newRow("°F missing") << temperature(T::Fahrenheit, notANumber) << "—";

    // Wind and pressure have a no-break space before the unit, temperature has none.
    QTest::newRow("m/s") << windSpeed(W::MetresPerSecond, double(3.4f)) << "3.4\u00a0m/s";
    QTest::newRow("m/s missing") << windSpeed(W::MetresPerSecond, notANumber) << "—";
    QTest::newRow("km/h") << windSpeed(W::KilometresPerHour, 10) << "36.0\u00a0km/h";
    QTest::newRow("km/h of a float reading") << windSpeed(W::KilometresPerHour, double(3.4f)) << "12.2\u00a0km/h";
    QTest::newRow("km/h calm") << windSpeed(W::KilometresPerHour, 0) << "0.0\u00a0km/h";
    QTest::newRow("km/h missing") << windSpeed(W::KilometresPerHour, notANumber) << "—";
    QTest::newRow("mph") << windSpeed(W::MilesPerHour, 10) << "22.4\u00a0mph";
    QTest::newRow("one mph") << windSpeed(W::MilesPerHour, 0.44704) << "1.0\u00a0mph";
    QTest::newRow("mph missing") << windSpeed(W::MilesPerHour, notANumber) << "—";
    // 10 × 3600 / 1852 = 19.438, rounded to 19.4.
    QTest::newRow("knots") << windSpeed(W::Knots, 10) << "19.4\u00a0kn";
    QTest::newRow("one knot") << windSpeed(W::Knots, 1852.0 / 3600.0) << "1.0\u00a0kn";
    QTest::newRow("knots missing") << windSpeed(W::Knots, notANumber) << "—";

    QTest::newRow("hPa") << pressure(P::Hectopascals, double(1013.27f)) << "1013.3\u00a0hPa";
    QTest::newRow("hPa missing") << pressure(P::Hectopascals, notANumber) << "—";
    // Inches of mercury take two decimals where the other pressures take one: 1013.25 / 33.86389 =
    // 29.921.
    QTest::newRow("inHg standard atmosphere") << pressure(P::InchesOfMercury, 1013.25) << "29.92\u00a0inHg";
    QTest::newRow("inHg") << pressure(P::InchesOfMercury, 1000) << "29.53\u00a0inHg";
    QTest::newRow("one inHg") << pressure(P::InchesOfMercury, 33.86389) << "1.00\u00a0inHg";
    QTest::newRow("inHg missing") << pressure(P::InchesOfMercury, notANumber) << "—";
    QTest::newRow("mmHg standard atmosphere") << pressure(P::MillimetresOfMercury, 1013.25) << "760.0\u00a0mmHg";
    QTest::newRow("mmHg") << pressure(P::MillimetresOfMercury, 1000) << "750.1\u00a0mmHg";
    QTest::newRow("mmHg missing") << pressure(P::MillimetresOfMercury, notANumber) << "—";

    QTest::newRow("12-hour afternoon") << time(C::TwelveHour, at(15, 7)) << "3:07 PM";
    // Midnight and noon are both 12 on this clock and differ only in AM and PM.
    QTest::newRow("12-hour midnight") << time(C::TwelveHour, at(0, 0)) << "12:00 AM";
    QTest::newRow("12-hour noon") << time(C::TwelveHour, at(12, 0)) << "12:00 PM";
    QTest::newRow("12-hour missing") << time(C::TwelveHour, QDateTime()) << "—";
    QTest::newRow("24-hour afternoon") << time(C::TwentyFourHour, at(15, 7)) << "15:07";
    QTest::newRow("24-hour midnight") << time(C::TwentyFourHour, at(0, 0)) << "00:00";
    // The 24-hour clock pads the hour to two digits; the 12-hour one does not, as in 3:07 PM.
    QTest::newRow("24-hour morning") << time(C::TwentyFourHour, at(9, 5)) << "09:05";
    QTest::newRow("24-hour missing") << time(C::TwentyFourHour, QDateTime()) << "—";
    // clang-format on
}

void ReadingFormatTest::conversions()
{
    QFETCH(Write, write);
    QFETCH(QString, expected);
    QCOMPARE(write(), expected);
}

void ReadingFormatTest::humidity()
{
    QCOMPARE(ReadingFormat::humidity(80), QStringLiteral("80%"));
    QCOMPARE(ReadingFormat::humidity(0), QStringLiteral("0%"));
    QCOMPARE(ReadingFormat::humidity(AbstractLiveData::missingValue), QStringLiteral("—"));
}

// The number in the tray: rounded, in the unit, never "-0".
void ReadingFormatTest::temperatureNumber()
{
    const ReadingFormat celsius;
    QCOMPARE(celsius.temperatureNumber(-0.4, 0), QStringLiteral("0"));
    QCOMPARE(celsius.temperatureNumber(-0.04, 1), QStringLiteral("0.0"));
    QCOMPARE(celsius.temperatureNumber(-0.6, 0), QStringLiteral("-1"));
    QCOMPARE(celsius.temperatureNumber(23.44, 1), QStringLiteral("23.4"));
    QCOMPARE(celsius.temperatureNumber(notANumber, 0), QStringLiteral("—"));
    // The sign is settled after the conversion: -17.9 °C is -0.22 °F, which rounds to zero and
    // must lose its minus.
    QCOMPARE(in(T::Fahrenheit).temperatureNumber(-17.9, 0), QStringLiteral("0"));
    QCOMPARE(in(T::Fahrenheit).temperatureNumber(100, 0), QStringLiteral("212"));
}

// What a user who never chose sees: the texts the client has always shown.
void ReadingFormatTest::defaultsAreMetricAndTwelveHour()
{
    const ReadingFormat format;
    // Unlike temperatureNumber(), this text keeps the minus of a value that rounds to zero.
    QCOMPARE(format.temperature(-0.04), QStringLiteral("-0.0°C"));
    QCOMPARE(format.windSpeed(9.96), QStringLiteral("10.0\u00a0m/s"));
    QCOMPARE(format.pressure(1013.27), QStringLiteral("1013.3\u00a0hPa"));
    QCOMPARE(format.time(at(15, 7)), QStringLiteral("3:07 PM"));
}

QTEST_APPLESS_MAIN(ReadingFormatTest)
#include "tst_readingformat.moc"
