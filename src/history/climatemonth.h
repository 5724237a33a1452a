#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "history/historydatabase.h"

// A month's climate table: for each day (from its day start to the next, in
// local time, 23 or 25 hours where the clocks change), the outdoor
// temperature's low, high and mean, the mean humidity, the highest gust, the
// pressure's mean and low, and how many of the day's hours the history holds
// readings of. The client records only while it runs: a day it saw for three
// hours is partial, and its values those hours', never the day's.
struct ClimateDay
{
    QDate date;
    int hours = 24;       // the day's length
    int hoursCovered = 0; // hours with readings
    double low = qQNaN();
    double high = qQNaN();
    double mean = qQNaN();
    double humidity = qQNaN();
    double gust = qQNaN();
    double pressureMean = qQNaN();
    double pressureLow = qQNaN();

    bool partial() const { return hoursCovered < hours; }
};

namespace ClimateMonth {
// The hours of each day of a month with readings, day by day, each day's
// from its start; what the table is made of.
using Hours = QList<QList<HistoryDatabase::Stretch>>;
// The values the table shows.
const QList<HistoryDatabase::Value> &values();
// A month's hours as the history holds them; commits, where given, gets the
// count of writes they hold, all read as of one moment.
Hours hoursOf(const HistoryDatabase &history, const QString &source, int year, int month,
              int dayStartHour, bool *ok = nullptr, qint64 *commits = nullptr);
// When each day of the month starts, and the next month (seconds since the
// epoch): a day the clocks skipped has none of its own.
QList<qint64> dayStarts(int year, int month, int dayStartHour);
// Every day of the month from its hours, in order; a day without readings
// has none. whole, where given, gets the month as one: its hours, every
// hour's mean counting alike, as in a day; its date is the month's first.
QList<ClimateDay> summedUp(int year, int month, const QList<qint64> &starts, const Hours &hours,
                           ClimateDay *whole = nullptr);
// The same from the history.
QList<ClimateDay> of(const HistoryDatabase &history, const QString &source, int year, int month,
                     int dayStartHour, bool *ok = nullptr, ClimateDay *whole = nullptr);
} // namespace ClimateMonth
