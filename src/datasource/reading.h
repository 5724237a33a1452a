#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// One set of current readings as a value, passed from a source to the
// window, the tray, the history and the alerts. Temperatures and dew point
// in degrees Celsius, humidities in whole percent, pressure in hPa, wind
// speeds in m/s; a value the station did not give is empty.
struct Reading
{
    std::optional<float> temperature;
    std::optional<int> relativeHumidity;
    std::optional<float> dewPoint;
    std::optional<float> windChill;
    std::optional<float> apparentTemperature;
    std::optional<float> absolutePressure;
    std::optional<float> averageWindSpeed;
    std::optional<float> gustWindSpeed;
    // Ready-to-show text, empty where the station gives none.
    QString windDirection;
    // Only a database station measures indoors.
    bool indoorDataAvailable = false;
    std::optional<float> indoorTemperature;
    std::optional<int> indoorRelativeHumidity;
    // When the readings were taken, as shown: local time, or a web
    // interface's time of day alone (on 1 January 1900, timeOfDayOnly).
    QDateTime timestamp;
    bool timeOfDayOnly = false;
    // The moment the readings were taken by the client's clock, for what is
    // kept and judged, where the source knows it better than the timestamp
    // (a web interface's document with its age); invalid otherwise.
    QDateTime knownTime;

    // The moment for the history and the alerts: knownTime, or the timestamp.
    QDateTime readingTime() const { return knownTime.isValid() ? knownTime : timestamp; }
};

// Every value alike, the times included.
bool operator==(const Reading &a, const Reading &b);
inline bool operator!=(const Reading &a, const Reading &b)
{
    return !(a == b);
}
