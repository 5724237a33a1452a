#pragma once

#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "history/historydatabase.h"

// What the history file's statements share: its value columns, how a value
// is bound and read, how SQLite's errors are judged, and the SQL that sums
// readings up into hours. Used by HistoryDatabase, and for the hour a time
// falls in by the charts' columns too.
namespace HistorySql {

// The readings' values, as columns, in the order of HistoryReading's fields.
inline const char *const valueColumns[]
    = {"temperature", "humidity",   "dew_point", "apparent_temperature", "wind_chill",
       "pressure",    "wind_speed", "gust",      "indoor_temperature",   "indoor_humidity"};

// The times of rows an import stored lately (up to importedMarkedSecs before
// its now): a reading of the station's of such a time takes the row's place.
inline const QString importedRecently = QStringLiteral("imported_recently");
constexpr qint64 importedMarkedSecs = 86400;

HistoryDatabase::Fault faultOf(const QSqlError &error);
double *field(HistoryReading &reading, int index);
// A missing value is stored as NULL, never as a number.
QVariant bound(double value);
double read(const QVariant &value);
QString columnList(const QString &pattern);
// Whether a column is one of the values'.
bool known(const char *column);
void setOk(bool *ok, bool value);
// An hour's summary, merged with one more made of late readings.
QString mergedSummaryColumns();
// A table of hours' summaries.
QString hoursTable(const QString &name, const QString &extra = QString());
// The summaries of the hours that still have their readings.
QString rawHoursTable();
// An index for each highest and lowest that the records look for among the
// hours, so that ten years of them are not read for each.
QStringList recordIndexes();
QString summaryColumns();
// The start of the hour that holds time (seconds since the epoch), also
// before 1970: C++'s and SQLite's % keep the sign of the time.
inline qint64 hourStart(qint64 time)
{
    return time - ((time % 3600) + 3600) % 3600;
}
// The same in SQL, of a column or expression.
QString hourStartOf(const QString &time);
// The readings (those that the condition picks, of table, a table of
// readings' columns) summed up by hour.
QString summarised(const QString &condition, bool withFirst = false,
                   const QString &table = QStringLiteral("readings"));
// Sums up again, in raw_hours, the hours of the readings the condition picks.
QString summariseRawHours(const QString &condition);
// The mean direction of an hour's winds.
QString meanDirection();

} // namespace HistorySql
