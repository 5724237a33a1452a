#include "readingtexts.h"

#include <QCoreApplication>

#include "common/readingformat.h"
#include "datasource/abstractlivedata.h"
#include "history/winddirection.h"

ReadingTexts ReadingTexts::of(const AbstractLiveData &data, const ReadingFormat &format)
{
    // The window's texts, translated where the window's are.
    const auto inside = [](const QString &outside, const QString &indoor) {
        return QCoreApplication::translate("MainWindow", "%1 (%2 inside)").arg(outside, indoor);
    };
    ReadingTexts texts;
    texts.relativeHumidity = ReadingFormat::humidity(data.getRelativeHumidity());
    texts.temperature = format.temperature(data.getTemperature());
    if (data.indoorDataAvailable()) {
        texts.relativeHumidity = inside(texts.relativeHumidity,
                                        ReadingFormat::humidity(data.getIndoorRelativeHumidity()));
        texts.temperature
            = inside(texts.temperature, format.temperature(data.getIndoorTemperature()));
    }
    texts.dewPoint = format.temperature(data.getDewPoint());
    texts.windChill = format.temperature(data.getWindChill());
    texts.apparentTemperature = format.temperature(data.getApparentTemperature());
    texts.absolutePressure = format.pressure(data.getAbsolutePressure());
    texts.averageWindSpeed = format.windSpeed(data.getAverageWindSpeed());
    texts.gustWindSpeed = format.windSpeed(data.getGustWindSpeed());
    const QString direction = data.getWindDirection();
    texts.windDirection
        = direction.isEmpty() ? ReadingFormat::missing : WindDirection::shown(direction);
    texts.timestamp = format.time(data.getTimestamp());
    return texts;
}
