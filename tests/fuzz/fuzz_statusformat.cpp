// Feeds arbitrary text (UTF-8) to the status commands' FORMAT, and prints
// what it parses to for a station with every value, in metric and other
// units, and for one with none, as the text and as waybar's object.

#include <QString>

#include <cstddef>
#include <cstdint>

#include "fuzzsupport.h"
#include "status/statusformat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    static const StationStatus statuses[]
        = {FuzzSupport::fullStatus(ReadingFormat()),
           FuzzSupport::fullStatus(
               ReadingFormat(TemperatureUnit::Fahrenheit, WindSpeedUnit::MilesPerHour,
                             PressureUnit::InchesOfMercury, ClockFormat::TwelveHour)),
           FuzzSupport::emptyStatus()};
    const QString text = QString::fromUtf8(FuzzSupport::bytes(data, size));
    QString problem;
    const std::optional<StatusFormat> format = StatusFormat::parse(text, &problem);
    if (format.has_value() == !problem.isEmpty())
        qFatal("parsed %d with the problem \"%s\"", format.has_value(), qPrintable(problem));
    if (!format)
        return 0;
    for (const StationStatus &status : statuses) {
        const QString printed = format->text(status);
        // Without braces a FORMAT is all text, printed as it stands.
        if (!text.contains(u'{') && !text.contains(u'}') && printed != text)
            qFatal("\"%s\" printed as \"%s\"", qPrintable(text), qPrintable(printed));
        StatusFormat::waybar(status, format);
    }
    return 0;
}
