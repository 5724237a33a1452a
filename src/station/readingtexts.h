#pragma once

#include <QString>

struct Reading;
class ReadingFormat;

// A reading as the window's labels give it: each value with its unit, "—"
// for one the source did not give, and the inside values beside the outside
// ones where the station has them ("12.3°C (21.0°C inside)").
struct ReadingTexts
{
    QString relativeHumidity;
    QString temperature;
    QString apparentTemperature;
    QString windChill;
    QString dewPoint;
    QString absolutePressure;
    QString averageWindSpeed;
    QString gustWindSpeed;
    QString windDirection;
    QString timestamp;

    static ReadingTexts of(const Reading &data, const ReadingFormat &format);
};
