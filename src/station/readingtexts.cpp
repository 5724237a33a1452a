/*
 * Turns one reading into the texts of the labels, keeping no state between calls. Measured values
 * pass through orMissing(), which puts a marker in place of an absent one, and then through the
 * ReadingFormat call for their kind.
 */
#include "readingtexts.h"

#include <QCoreApplication>

#include "common/readingformat.h"
#include "datasource/abstractlivedata.h"
#include "datasource/reading.h"
#include "history/winddirection.h"

ReadingTexts ReadingTexts::of(const Reading &data, const ReadingFormat &format)
{
    // Takes any type, as the marker depends on it: NaN, or the missing humidity.
    const auto shown = [](auto value) { return AbstractLiveData::orMissing(value); };
    // The window's texts, translated where the window's are.
    const auto inside = [](const QString &outside, const QString &indoor) {
        return QCoreApplication::translate("MainWindow", "%1 (%2 inside)").arg(outside, indoor);
    };
    ReadingTexts texts;
    texts.relativeHumidity = ReadingFormat::humidity(shown(data.relativeHumidity));
    texts.temperature = format.temperature(shown(data.temperature));
    // Wraps the outside texts made above, so it must follow them. An indoor value that is absent
    // still gets its brackets, with the missing text inside.
    if (data.indoorDataAvailable) {
        texts.relativeHumidity = inside(texts.relativeHumidity,
                                        ReadingFormat::humidity(shown(data.indoorRelativeHumidity)));
        texts.temperature
            = inside(texts.temperature, format.temperature(shown(data.indoorTemperature)));
    }
    texts.dewPoint = format.temperature(shown(data.dewPoint));
    texts.windChill = format.temperature(shown(data.windChill));
    texts.apparentTemperature = format.temperature(shown(data.apparentTemperature));
    texts.absolutePressure = format.pressure(shown(data.absolutePressure));
    texts.averageWindSpeed = format.windSpeed(shown(data.averageWindSpeed));
    texts.gustWindSpeed = format.windSpeed(shown(data.gustWindSpeed));
    const QString direction = data.windDirection;
    // The direction is text, so an empty one, not a marker, means that none was given.
    texts.windDirection
        = direction.isEmpty() ? ReadingFormat::missing : WindDirection::shown(direction);
    texts.timestamp = format.time(data.timestamp);
    return texts;
}
