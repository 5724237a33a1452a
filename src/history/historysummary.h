#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

#include <optional>

#include "common/readingformat.h"
#include "history/historydatabase.h"
#include "history/historyreading.h"

class HistoryStore;

// What the history tells of now: today's high and low of the outdoor
// temperature and its highest gust, each with its time, how the pressure
// changed over three hours, and the temperature over the last hour.
struct HistorySummary
{
    Q_DECLARE_TR_FUNCTIONS(HistorySummary)

public:
    // How near to three hours (or one) ago a reading must be to count.
    static constexpr qint64 nearEnough = 15 * 60;

    std::optional<HistoryDatabase::Point> high;
    std::optional<HistoryDatabase::Point> low;
    std::optional<HistoryDatabase::Point> gust;
    std::optional<double> pressureChange; // hPa in 3 h
    // Whether the history could say if there was a reading 3 h before.
    bool pressureAnswered = false;
    std::optional<double> temperatureChange; // degrees Celsius in 1 h

    // From the stored readings and the one just shown, which may not be
    // stored yet. The day starts at local midnight, or at dayStartHour.
    static HistorySummary of(const HistoryStore &store, const QString &source,
                             const HistoryReading &current, const QDateTime &now, int dayStartHour);
    // The same from the file itself, on the thread that holds its connection.
    static HistorySummary of(const HistoryDatabase &file, const QString &source,
                             const HistoryReading &current, const QDateTime &now, int dayStartHour);
    // The start of now's day: the last local midnight (or dayStartHour
    // o'clock) before it, whatever the clocks did that day.
    static QDateTime dayStart(const QDateTime &now, int dayStartHour);
    // When day's start hour first came; where the clocks skipped it, the
    // moment they jumped (a day they skipped whole starts with the next).
    static QDateTime dayStartOn(const QDate &day, int dayStartHour);

    // "High 12.3°C at 14:05, low -3.3°C at 06:12"; empty without readings today.
    QString extremesText(const ReadingFormat &format) const;
    // "Highest gust 11.3 m/s at 13:40"; empty without one.
    QString gustText(const ReadingFormat &format) const;
    // "Pressure falling slowly, -1.2 hPa in 3 h"; empty with less than 3 hours of readings.
    QString tendencyText(const ReadingFormat &format) const;
    // "Temperature rose 0.8°C in the last hour"; empty without a reading an hour ago.
    QString trendText(const ReadingFormat &format) const;
};

Q_DECLARE_METATYPE(HistorySummary)
