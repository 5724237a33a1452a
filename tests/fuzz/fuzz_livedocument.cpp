// Feeds arbitrary bytes to the web source as the body of a live.json reply,
// twice (a document fetched again), and takes the record the station would
// take after each: every value it holds is one a station can measure.

#include <QByteArray>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "datasource/abstractlivedata.h"
#include "datasource/jsondatasource.h"
#include "datasource/readinglimits.h"
#include "fuzzsupport.h"
#include "jsondatasourcetester.h"

namespace {
void checkPossible(const Reading &reading)
{
    using namespace ReadingLimits;
    const auto possible = [](const std::optional<float> &value, bool (*check)(double)) {
        return !value || check(*value);
    };
    if (!possible(reading.temperature, possibleTemperature)
        || !possible(reading.dewPoint, possibleTemperature)
        || !possible(reading.windChill, possibleTemperature)
        || !possible(reading.apparentTemperature, possibleTemperature)
        || !possible(reading.absolutePressure, possiblePressure)
        || !possible(reading.averageWindSpeed, possibleWindSpeed)
        || !possible(reading.gustWindSpeed, possibleWindSpeed)
        || (reading.relativeHumidity && !possibleHumidity(*reading.relativeHumidity)))
        qFatal("a record with a value no station measures");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    FuzzSupport::application();
    const QByteArray body = FuzzSupport::bytes(data, size);
    // No server answers at this address; no event loop runs to ask it.
    JsonDataSource source(QStringLiteral("http://192.0.2.1/data/"), nullptr);
    JsonDataSourceTester tester(source);
    tester.pollTimer()->stop();
    for (int fetch = 0; fetch < 2; ++fetch) {
        tester.receive(body);
        const std::unique_ptr<AbstractLiveData> record(source.getLiveData());
        checkPossible(record->reading());
    }
    return 0;
}
