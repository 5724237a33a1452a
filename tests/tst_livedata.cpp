/*
 * Checks LiveData as a plain holder of readings: a fresh record reads zero, null or false, and the
 * value given to a setter comes back unchanged from its getter. A last check asks a newly made
 * TestDataSource whether it is connected and expects yes. The tests share no state, since each one
 * builds its own object on the stack, so their order does not matter.
 */
#include <QtTest>

#include <cmath>
#include <memory>

#include "datasource/livedata.h"
#include "testdatasource.h"

class LiveDataTest : public QObject
{
    Q_OBJECT

private slots:
    void newRecordIsEmpty();
    void settersStoreEachFieldUnchanged();
    void baseSourceAnswersConnected();
};

void LiveDataTest::newRecordIsEmpty()
{
    const LiveData data;
    QCOMPARE(data.getIndoorTemperature(), 0.0f);
    QCOMPARE(data.getIndoorRelativeHumidity(), 0);
    QCOMPARE(data.getTemperature(), 0.0f);
    QCOMPARE(data.getRelativeHumidity(), 0);
    QCOMPARE(data.getDewPoint(), 0.0f);
    QCOMPARE(data.getWindChill(), 0.0f);
    QCOMPARE(data.getApparentTemperature(), 0.0f);
    QCOMPARE(data.getAbsolutePressure(), 0.0f);
    QCOMPARE(data.getAverageWindSpeed(), 0.0f);
    QCOMPARE(data.getGustWindSpeed(), 0.0f);
    QCOMPARE(data.getWindDirection(), QString());
    QVERIFY(data.getTimestamp().isNull());
    QVERIFY(!data.indoorDataAvailable());
    QVERIFY(data.parent() == nullptr);
}

// Distinct values in every field, some out of any sensible range: a getter that
// reads the wrong field, or a setter that clamps, shows here.
void LiveDataTest::settersStoreEachFieldUnchanged()
{
    const QDateTime when(QDate(2026, 1, 2), QTime(3, 4, 5));
    LiveData data;
    data.setIndoorTemperature(21.5f);
    data.setIndoorRelativeHumidity(41);
    data.setTemperature(-3.25f);
    // Relative humidity above 100 must come back as 150, so range checks belong elsewhere.
    data.setRelativeHumidity(150);
    data.setDewPoint(-7.5f);
    data.setWindChill(-9.75f);
    // NaN is not equal to itself, so this field is checked with std::isnan() further down instead
    // of by comparison.
    data.setApparentTemperature(std::nanf(""));
    data.setAbsolutePressure(1013.25f);
    data.setAverageWindSpeed(3.5f);
    data.setGustWindSpeed(12.0f);
    data.setWindDirection(QStringLiteral("NNW"));
    data.setTimestamp(when);

    QCOMPARE(data.getIndoorTemperature(), 21.5f);
    QCOMPARE(data.getIndoorRelativeHumidity(), 41);
    QCOMPARE(data.getTemperature(), -3.25f);
    QCOMPARE(data.getRelativeHumidity(), 150);
    QCOMPARE(data.getDewPoint(), -7.5f);
    QCOMPARE(data.getWindChill(), -9.75f);
    QVERIFY(std::isnan(data.getApparentTemperature()));
    QCOMPARE(data.getAbsolutePressure(), 1013.25f);
    QCOMPARE(data.getAverageWindSpeed(), 3.5f);
    QCOMPARE(data.getGustWindSpeed(), 12.0f);
    QCOMPARE(data.getWindDirection(), QStringLiteral("NNW"));
    QCOMPARE(data.getTimestamp(), when);
    // Without the indoor flag the indoor getters still answer what they hold.
    QVERIFY(!data.indoorDataAvailable());

    // Storing indoor values above did not raise this flag; a source has to set it separately.
    data.setIndoorDataAvailable(true);
    QVERIFY(data.indoorDataAvailable());
}

void LiveDataTest::baseSourceAnswersConnected()
{
    TestDataSource source;
    QVERIFY(source.isConnected());
}

// Nothing here needs a window, so this main creates a QCoreApplication and runs without a display.
QTEST_GUILESS_MAIN(LiveDataTest)
#include "tst_livedata.moc"
