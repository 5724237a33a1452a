#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <array>
#include <optional>

#include "history/historydatabase.h"

// The station's records, as weather services give them: for each value kept
// for its extremes (the outdoor temperature's high and low, the highest gust,
// ...), its extreme today, yesterday, this month, this year and of all time,
// with when it came. Days begin at the day start (midnight or 9:00), in local
// time; a month and a year begin with the day start of their first day.
// Where only an hour's summary holds an extreme, its time is that hour's.
class HistoryRecords
{
    Q_DECLARE_TR_FUNCTIONS(HistoryRecords)

public:
    enum Period { Today, Yesterday, ThisMonth, ThisYear, AllTime };
    static constexpr int periods = 5;

    // What a record is kept of.
    struct Kind
    {
        HistoryDatabase::Value value;
        bool highest;
    };
    static const QList<Kind> &kinds();

    struct Record
    {
        double value = 0;
        qint64 time = 0;
        bool toTheHour = false; // from an hourly summary: its hour alone is known
    };

    // Each kind's records, by period; none where no reading had the value.
    QList<std::array<std::optional<Record>, periods>> records;

    // A period's first and last second (both included), as of now.
    static QPair<qint64, qint64> periodOf(Period period, const QDateTime &now, int dayStartHour);
    static HistoryRecords of(const HistoryDatabase &history, const QString &source,
                             const QDateTime &now, int dayStartHour, bool *ok = nullptr);
    // A reading stored since, compared with each record of its periods as of
    // now (of the same day as the records): whether it set one. Taking a
    // reading the records already hold changes nothing.
    bool take(const HistoryReading &reading, const QDateTime &now, int dayStartHour);

    static QString periodName(Period period);
    static QString kindName(int kind);
};
