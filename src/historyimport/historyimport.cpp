/*
 * Turns CSV text into rows of a station's history, and the outcome into sentences for the user.
 * fromFile opens the CSV and the history and hands both to run, which reads the header once into a
 * list of columns with their units, then lets history.import pull rows one at a time through a
 * callback. A pull reads records until one makes a row: its time is parsed, its values are
 * converted to the station's units and checked against the limits. A line that fails is noted in
 * the outcome and reading goes on, while a bad header, a reader that stops short or a cancel ends
 * the import.
 */
#include "historyimport.h"

#include <QAtomicInteger>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>
#include <cstdio>
#include <optional>

#include "common/readingformat.h"
#include "datasource/readinglimits.h"
#include "history/historyreading.h"
#include "history/historysql.h"
#include "historyimport/csvreader.h"

namespace {
// What a column holds, and so which units it may be given in.
enum class Kind { Temperature, Percent, Pressure, Speed, Degrees, Count };

struct KnownColumn
{
    // Must be in lower case: headerOf lowers the file's name before it compares the two.
    const char *name;
    Kind kind;
    // The count of readings has -1 too; rowOf deals with it by its kind before it looks at the
    // field.
    int field; // the value's index in HistoryReading's fields; -1 for the wind's direction
};

// The export's columns, by the names its header gives them.
const KnownColumn knownColumns[] = {
    {"temperature", Kind::Temperature, HistoryDatabase::Temperature},
    {"humidity", Kind::Percent, HistoryDatabase::Humidity},
    {"dew point", Kind::Temperature, HistoryDatabase::DewPoint},
    {"apparent temperature", Kind::Temperature, HistoryDatabase::ApparentTemperature},
    {"wind chill", Kind::Temperature, HistoryDatabase::WindChill},
    {"pressure", Kind::Pressure, HistoryDatabase::Pressure},
    {"average wind", Kind::Speed, HistoryDatabase::WindSpeed},
    {"gust", Kind::Speed, HistoryDatabase::Gust},
    {"wind direction", Kind::Degrees, -1},
    {"indoor temperature", Kind::Temperature, HistoryDatabase::IndoorTemperature},
    {"indoor humidity", Kind::Percent, HistoryDatabase::IndoorHumidity},
    {"readings in the hour", Kind::Count, -1},
};

// A column of the file: where it stands, what it holds, and its unit as a
// format that converts it to the station's.
struct Column
{
    // Position in the record, kept because the time's column is not in the list and the others may
    // stand in any order.
    qsizetype index = 0;
    // Already passed through shown(), so messages can quote it as it is.
    QString header;
    Kind kind = Kind::Temperature;
    int field = -1;
    // Differs from the default format in the unit of the column's own kind at most, so it must be
    // used with quantityOf that same kind.
    ReadingFormat unit;
};

// The format whose unit is the one named, for a column of that kind; none
// where the unit is not one of the kind's.
std::optional<ReadingFormat> unitNamed(Kind kind, const QString &unit)
{
    // The names are read as UTF-8 because the degree sign takes more than one byte there. An empty
    // unit matches no name, so a temperature, pressure or speed without a unit is refused rather
    // than taken as metric.
    const auto is = [&unit](std::initializer_list<const char *> names) {
        for (const char *name : names)
            if (unit.compare(QString::fromUtf8(name), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // The default format stands for the station's own units (°C, hPa, m/s), and also serves the
    // kinds that have nothing to convert.
    const ReadingFormat metric;
    switch (kind) {
    case Kind::Temperature:
        if (is({"°C", "C"}))
            return metric;
        if (is({"°F", "F"}))
            return ReadingFormat(TemperatureUnit::Fahrenheit, WindSpeedUnit::MetresPerSecond,
                                 PressureUnit::Hectopascals, ClockFormat::TwentyFourHour);
        return std::nullopt;
    case Kind::Pressure:
        if (is({"hPa", "mbar", "mb"}))
            return metric;
        for (const auto &unitOf :
             {std::pair{"inHg", PressureUnit::InchesOfMercury},
              std::pair{"mmHg", PressureUnit::MillimetresOfMercury}})
            if (is({unitOf.first}))
                return ReadingFormat(TemperatureUnit::Celsius, WindSpeedUnit::MetresPerSecond,
                                     unitOf.second, ClockFormat::TwentyFourHour);
        return std::nullopt;
    case Kind::Speed:
        if (is({"m/s"}))
            return metric;
        // Knots go by three spellings; the other quantities in the format stay metric, as the
        // column never uses them.
        for (const auto &unitOf : {std::pair{"km/h", WindSpeedUnit::KilometresPerHour},
                                  std::pair{"mph", WindSpeedUnit::MilesPerHour},
                                  std::pair{"kn", WindSpeedUnit::Knots},
                                  std::pair{"knots", WindSpeedUnit::Knots},
                                  std::pair{"kt", WindSpeedUnit::Knots}})
            if (is({unitOf.first}))
                return ReadingFormat(TemperatureUnit::Celsius, unitOf.second,
                                     PressureUnit::Hectopascals, ClockFormat::TwentyFourHour);
        return std::nullopt;
    case Kind::Percent:
        return is({"%"}) ? std::optional(metric) : std::nullopt;
    case Kind::Degrees:
        return is({"°", "deg", "degrees"}) ? std::optional(metric) : std::nullopt;
    case Kind::Count:
        // A count has no unit, so here it is a unit in brackets that gets the column refused.
        return unit.isEmpty() ? std::optional(metric) : std::nullopt;
    }
    return std::nullopt;
}

// Percent, degrees and counts fall to Temperature. That changes nothing in them, because unitNamed
// gives those kinds the default format alone, in which a temperature is already in Celsius.
ReadingFormat::Quantity quantityOf(Kind kind)
{
    return kind == Kind::Pressure ? ReadingFormat::Quantity::Pressure
           : kind == Kind::Speed  ? ReadingFormat::Quantity::WindSpeed
                                  : ReadingFormat::Quantity::Temperature;
}

// The file's columns as its header names them: the time's, and the values'.
struct Header
{
    // The number of fields in the header, which rowOf demands of each line after it.
    qsizetype size = 0;
    // Stays -1 until the column is found; headerOf returns no header in that state, so rowOf can
    // index with it unchecked.
    qsizetype time = -1;
    QList<Column> columns;
};

// A field of the file as a message quotes it: without control characters
// (a binary file's NUL would end the message), and cut short where long.
QString shown(const QString &text)
{
    // Counted in QChars, before the ellipsis: a text of 50 is shown as its first 40 and the
    // ellipsis.
    constexpr qsizetype longest = 40;
    QString said;
    for (const QChar c : text)
        said += c.category() == QChar::Other_Control ? QChar(QChar::ReplacementCharacter) : c;
    return said.size() > longest ? said.left(longest) + QChar(0x2026) : said;
}

// Gives either a header whose columns are all known, or none with problem set. One column that is
// repeated, unknown or in an unknown unit refuses the whole file, since it would affect every
// line.
std::optional<Header> headerOf(const QStringList &fields, QString *problem)
{
    // Splits at the first opening bracket: "Dew point (°C)" gives "Dew point" and "°C". The name
    // is matched lazily so that the spaces before the bracket stay out of it.
    static const QRegularExpression withUnit(QStringLiteral("^(.*?)\\s*\\((.*)\\)$"));
    // A spreadsheet set to a comma for decimals writes semicolons between fields.
    if (fields.size() == 1 && fields.front().contains(QLatin1Char(';'))
        && fields.front().section(QLatin1Char(';'), 0, 0).trimmed().compare(
               QLatin1String("time"), Qt::CaseInsensitive)
               == 0) {
        *problem = HistoryImport::tr("its fields are separated by semicolons: the history takes "
                                     "commas between them and points in numbers, as its export "
                                     "writes them");
        return std::nullopt;
    }
    Header header;
    header.size = fields.size();
    // Names without their units, in lower case: "Temperature (°C)" and "temperature (°F)" count as
    // the same column, as both would write to one field.
    QStringList seen;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString text = fields[i].trimmed();
        const QRegularExpressionMatch match = withUnit.match(text);
        const QString name = (match.hasMatch() ? match.captured(1) : text).toLower();
        const QString unit = match.hasMatch() ? match.captured(2).trimmed() : QString();
        if (seen.contains(name)) {
            *problem = HistoryImport::tr("the column \"%1\" comes twice").arg(shown(text));
            return std::nullopt;
        }
        seen << name;
        // A time with something in brackets is not taken here. It goes on to the known columns,
        // where there is no "time", and is refused.
        if (name == QLatin1String("time") && unit.isEmpty()) {
            header.time = i;
            continue;
        }
        const KnownColumn *known = nullptr;
        for (const KnownColumn &each : knownColumns)
            if (name == QLatin1String(each.name))
                known = &each;
        // An empty name, as a comma at the end of the header leaves, ends here as well.
        if (!known) {
            *problem = HistoryImport::tr("the column \"%1\" is not one the history keeps").arg(shown(text));
            return std::nullopt;
        }
        const std::optional<ReadingFormat> format = unitNamed(known->kind, unit);
        if (!format) {
            *problem = unit.isEmpty()
                           ? HistoryImport::tr("the column \"%1\" names no unit").arg(shown(text))
                           : HistoryImport::tr("the unit of the column \"%1\" is not one the "
                                               "client knows")
                                 .arg(shown(text));
            return std::nullopt;
        }
        header.columns << Column{i, shown(text), known->kind, known->field, *format};
    }
    // The time is the one column that must be there; a header with nothing else passes.
    if (header.time < 0) {
        *problem = HistoryImport::tr("its first line is not the header of a history export: "
                                     "it has no \"time\" column");
        return std::nullopt;
    }
    return header;
}

// A time as ISO 8601 writes it, with its offset from UTC or, without one,
// in local time; seconds since the epoch, or none with the reason. A local
// time the clocks showed twice (as they went back) is the earlier of the
// two, and ambiguous is then set.
std::optional<qint64> timeOf(const QString &text, QString *reason, bool *ambiguous)
{
    // Groups 1 to 6 are the date and time, 7 is the Z, 8 to 10 the offset's sign, hours and
    // minutes. Seconds may be left out, and a fraction of a second is matched but not captured, so
    // it is dropped.
    static const QRegularExpression shape(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})[T ](\\d{2}):(\\d{2})(?::(\\d{2})(?:[.,]\\d+)?)?"
                       "(?:([Zz])|([+-])(\\d{2})(?::?(\\d{2}))?)?$"));
    const QRegularExpressionMatch match = shape.match(text.trimmed());
    // A group that took no part gives an empty view, which toInt makes 0: "15:00" gets 0 seconds
    // and "+02" gets 0 minutes.
    const auto number = [&match](int group) { return match.capturedView(group).toInt(); };
    const QDate date = match.hasMatch() ? QDate(number(1), number(2), number(3)) : QDate();
    const QTime time = match.hasMatch() ? QTime(number(4), number(5), number(6)) : QTime();
    // Text of the wrong shape left both invalid above, so it shares this message with a date or
    // time out of range, such as 30 February or 24:00.
    if (!date.isValid() || !time.isValid()) {
        *reason = HistoryImport::tr("the time \"%1\" is not a date and time such as "
                                    "2026-08-10T15:00:00+02:00")
                      .arg(shown(text));
        return std::nullopt;
    }
    if (match.hasCaptured(7))
        return QDateTime(date, time, QTimeZone(0)).toSecsSinceEpoch();
    if (match.hasCaptured(8)) {
        // The sign applies to hours and minutes together: "-03:30" is -(10800 + 1800) = -12600
        // seconds.
        const int offset
            = (match.capturedView(8) == u"-" ? -1 : 1) * (number(9) * 3600 + number(10) * 60);
        // An offset no zone has (+15:00, +05:75) makes no time: the line is
        // bad, not as old as 1970.
        const QDateTime given(date, time, QTimeZone(offset));
        // The minutes need a check of their own: +05:75 adds up to 22500 seconds, which is the
        // valid offset +06:15.
        if (number(10) > 59 || !given.isValid()) {
            *reason = HistoryImport::tr("the offset from UTC in \"%1\" is not one a place has")
                          .arg(shown(text));
            return std::nullopt;
        }
        return given.toSecsSinceEpoch();
    }
    const QDateTime local(date, time);
    // A time the clocks skipped may come back as invalid or moved to one they did show, so the
    // result is also compared with what was asked for.
    if (!local.isValid() || local.time() != time || local.date() != date) {
        *reason = HistoryImport::tr("the time %1 does not exist here: the clocks went forward "
                                    "over it")
                      .arg(shown(text));
        return std::nullopt;
    }
    // If the moment an hour before or after shows the same date and time, the clocks went back
    // over it. Where 02:30 comes twice, local may be either of the two, so both directions are
    // tried and the earlier moment is returned.
    for (const qint64 hour : {-3600, 3600}) {
        const QDateTime other = local.addSecs(hour);
        if (other.date() == date && other.time() == time) {
            *ambiguous = true;
            return std::min(local, other).toSecsSinceEpoch();
        }
    }
    return local.toSecsSinceEpoch();
}

// Whether a station can measure value (in the station's units), by the rule
// the live sources keep.
bool possible(Kind kind, double value)
{
    switch (kind) {
    case Kind::Temperature:
        return ReadingLimits::possibleTemperature(value);
    case Kind::Percent:
        return ReadingLimits::possibleHumidity(value);
    case Kind::Pressure:
        return ReadingLimits::possiblePressure(value);
    case Kind::Speed:
        return ReadingLimits::possibleWindSpeed(value);
    case Kind::Degrees:
        return ReadingLimits::possibleWindDirection(value);
    // rowOf checks a count itself and does not ask here.
    case Kind::Count:
        break;
    }
    return true;
}

// A line's values as a row, or none with the reason; now is the clock's time.
std::optional<HistoryDatabase::Row> rowOf(const Header &header, const QStringList &fields,
                                          qint64 now, QString *reason, bool *ambiguous)
{
    // Checked first, because the columns' indexes are used below without a bounds check. A line
    // with too few or too many fields is refused whole, as its values could belong to other
    // columns.
    if (fields.size() != header.size) {
        *reason = HistoryImport::tr("it has %1 fields where the header has %2")
                      .arg(fields.size())
                      .arg(header.size);
        return std::nullopt;
    }
    HistoryDatabase::Row row;
    // Fills in reason where it fails. It may set ambiguous for a line that is refused further
    // down, so run counts the flag only when a row comes back.
    const std::optional<qint64> time = timeOf(fields[header.time], reason, ambiguous);
    if (!time)
        return std::nullopt;
    // As for a live reading: a station clock that runs fast is kept, no more.
    if (!HistoryReading::timeCanBeTrue(QDateTime::fromSecsSinceEpoch(*time),
                                       QDateTime::fromSecsSinceEpoch(now))) {
        *reason = HistoryImport::tr("the time \"%1\" cannot be a reading's: it is more than a "
                                    "day ahead of now, or not after 1900")
                      .arg(shown(fields[header.time]));
        return std::nullopt;
    }
    row.values.time = *time;
    for (const Column &column : header.columns) {
        // An empty field is a value that was not measured: it is left as the new row has it and
        // makes no error.
        const QString text = fields[column.index].trimmed();
        if (text.isEmpty())
            continue;
        bool ok = false;
        // Has to come before the code for measured values: a count's field is -1, which below
        // means the wind's direction.
        if (column.kind == Kind::Count) {
            row.hourOf = text.toInt(&ok);
            // Both texts go into the message in one arg call, so a "%2" in the file's header is
            // not mistaken for a place to fill.
            if (!ok || row.hourOf <= 0) {
                *reason = HistoryImport::tr("%1 is \"%2\", not a whole number above 0")
                              .arg(column.header, shown(text));
                return std::nullopt;
            }
            continue;
        }
        const double given = text.toDouble(&ok);
        if (!ok || !std::isfinite(given)) {
            *reason = HistoryImport::tr("%1 is \"%2\", not a number")
                          .arg(column.header, shown(text));
            return std::nullopt;
        }
        // Converted before the check, since the limits are in the station's units: 68 °F is tested
        // and stored as 20 °C.
        const double value = column.unit.toMetric(quantityOf(column.kind), given);
        if (!possible(column.kind, value)) {
            *reason = HistoryImport::tr("%1 is %2, which it cannot be")
                          .arg(column.header, shown(text));
            return std::nullopt;
        }
        // With counts dealt with above, the wind's direction is the one column left with a
        // negative field.
        if (column.field < 0)
            row.values.windDirection = value;
        else
            *HistorySql::field(row.values, column.field) = value;
    }
    return row;
}

// An empty line is a record of one empty field. A line of commas alone has more fields, so it is
// not blank and goes to rowOf.
bool blank(const QStringList &fields)
{
    return fields.size() == 1 && fields.front().trimmed().isEmpty();
}
} // namespace

HistoryImport::Outcome HistoryImport::run(QIODevice &device, HistoryDatabase &history,
                                          const QString &source, qint64 now,
                                          const std::atomic<bool> *stop,
                                          const std::function<void(qint64)> &progress)
{
    Outcome outcome;
    // UTF-16 (Windows' Notepad calls it "Unicode") starts with its mark.
    const QByteArray mark = device.peek(2);
    // The two byte orders of the mark. peek leaves the bytes in the device, so the reader still
    // starts at the beginning.
    if (mark == QByteArrayLiteral("\xff\xfe") || mark == QByteArrayLiteral("\xfe\xff")) {
        outcome.problem = tr("it is saved as UTF-16: the history takes UTF-8 (save it as UTF-8)");
        return outcome;
    }
    // The reader and the one record are shared by the header and the rows; each call of next
    // replaces what the record held, so it must be used up before the next call.
    CsvReader reader(device);
    CsvReader::Record record;
    // Skips blank lines above the header. A record with a problem ends the loop too, so that it is
    // reported and not passed over as blank.
    do {
        if (!reader.next(&record)) {
            outcome.problem = tr("the file is empty");
            return outcome;
        }
    } while (record.problem.isEmpty() && blank(record.fields));
    if (!record.problem.isEmpty()) {
        outcome.problem = tr("its first line cannot be read: %1").arg(record.problem);
        return outcome;
    }
    const std::optional<Header> header = headerOf(record.fields, &outcome.problem);
    if (!header)
        return outcome;

    // The list stops at badLinesKept while the count goes on, so a file of bad lines cannot fill
    // the memory: 250 of them leave 100 reasons and a count of 250.
    const auto bad = [&outcome](qint64 line, const QString &reason) {
        if (outcome.badLines.size() < badLinesKept)
            outcome.badLines << BadLine{line, reason};
        ++outcome.badCount;
    };
    qint64 records = 0;
    // Set when the user stops it, or at a line the reader cannot get past:
    // the import then takes nothing of the file.
    std::atomic<bool> halted{false};
    // Called by history.import for one row after another. No row means the end of the file or a
    // halt, and only halted tells the two apart, so it must be set before returning in the second
    // case.
    const auto next = [&]() -> std::optional<HistoryDatabase::Row> {
        // Asked between bad lines too: a file of them is stopped as soon.
        while (!(stop && *stop) && reader.next(&record)) {
            // Asked before the record's own problem is looked at: such a line cannot be skipped
            // like a bad one, as the rest of the file is out of reach.
            if (reader.stoppedShort()) {
                outcome.problem
                    = tr("line %1 cannot be read: %2").arg(record.line).arg(record.problem);
                halted = true;
                return std::nullopt;
            }
            // Counts records of any sort, bad and blank ones included, and reports at every
            // 1024th, so progress moves on through stretches that give no rows.
            if (progress && ++records % 1024 == 0)
                progress(reader.position());
            if (!record.problem.isEmpty()) {
                bad(record.line, record.problem);
                continue;
            }
            if (blank(record.fields))
                continue;
            // New for each line, so that nothing of a refused line carries over to the next.
            QString reason;
            bool ambiguous = false;
            if (std::optional<HistoryDatabase::Row> row
                = rowOf(*header, record.fields, now, &reason, &ambiguous)) {
                // Adds 1 or 0.
                outcome.ambiguousTimes += ambiguous;
                return row;
            }
            bad(record.line, reason);
        }
        // The loop ends alike on a stop and at the end of the file; without this a cancelled
        // import would look complete and be kept.
        if (stop && *stop)
            halted = true;
        return std::nullopt;
    };
    QString problem;
    if (!history.import(source, now, next, &outcome.count, &problem, &halted)) {
        // A problem set by next, with the line's number, says more than the history's own and is
        // kept.
        if (outcome.problem.isEmpty())
            outcome.problem = stop && *stop ? tr("it was cancelled")
                                            : tr("the history cannot be written: %1").arg(problem);
        return outcome;
    }
    // Reports the last position, as the file seldom ends on a 1024th record.
    if (progress)
        progress(reader.position());
    // Set here alone, once the history has taken the rows, so each earlier return leaves it false.
    outcome.imported = true;
    return outcome;
}

// The CSV is opened before the history, so a wrong path makes neither a folder nor a history file.
HistoryImport::Outcome HistoryImport::fromFile(const QString &path, const QString &historyPath,
                                               const QString &source, qint64 now,
                                               const std::atomic<bool> *stop,
                                               const std::function<void(qint64)> &progress)
{
    Outcome outcome;
    QFile file(path);
    const bool standardInput = path == QLatin1String("-");
    // Asked separately to give a plain message; "-" is not looked up as a path.
    if (!standardInput && QFileInfo(path).isDir()) {
        outcome.problem = tr("it is a folder");
        return outcome;
    }
    if (standardInput ? !file.open(stdin, QIODevice::ReadOnly) : !file.open(QIODevice::ReadOnly)) {
        outcome.problem = file.errorString();
        return outcome;
    }
    // Each import a connection of its own, whichever thread it runs on.
    static QAtomicInteger<quint64> imports;
    // Qt keeps database connections by name for the whole process, so the name must not be in use
    // by another import. The counter is atomic because imports may start on several threads.
    HistoryDatabase history(QStringLiteral("history-import-%1").arg(++imports));
    // Makes the history's folder where it is missing. The result is not looked at; whether the
    // history opens is checked next.
    QDir().mkpath(QFileInfo(historyPath).absolutePath());
    QString problem;
    if (history.open(historyPath, true, &problem) != HistoryDatabase::Opened::Ok) {
        outcome.problem = tr("the history at %1 cannot be opened: %2").arg(QDir::toNativeSeparators(historyPath), problem);
        return outcome;
    }
    // file and history are locals that run borrows by reference, so it has to finish before this
    // returns.
    return run(file, history, source, now, stop, progress);
}

QStringList HistoryImport::summary(const Outcome &outcome)
{
    QStringList lines;
    // Said even when the count is 0, so a successful import always gives a line. After a failed
    // one it is absent, while bad lines met until then are still told. The casts are there because
    // tr takes its %n as an int.
    if (outcome.imported)
        lines << tr("%n row(s) imported.", nullptr, int(outcome.count.stored));
    if (outcome.count.held > 0)
        lines << tr("%n row(s) were in the history already and were left as they were.", nullptr,
                    int(outcome.count.held));
    if (outcome.count.tooOld > 0)
        lines << tr("%n row(s) are older than the ten years the history keeps and were left out.",
                    nullptr, int(outcome.count.tooOld));
    if (outcome.ambiguousTimes > 0)
        lines << tr("%n row(s) have a local time that the clocks showed twice, as they went "
                    "back, and were taken at the earlier of the two.",
                    nullptr, int(outcome.ambiguousTimes));
    if (outcome.badCount > 0)
        lines << tr("%n line(s) could not be read and were left out.", nullptr,
                    int(outcome.badCount));
    return lines;
}

QStringList HistoryImport::badLineTexts(const Outcome &outcome)
{
    QStringList lines;
    for (const BadLine &each : outcome.badLines)
        lines << tr("Line %1: %2.").arg(each.line).arg(each.reason);
    // The rest is the full count less the reasons kept: 250 bad lines give 100 texts and "150
    // more".
    if (outcome.badCount > outcome.badLines.size())
        lines << tr("… and %n more bad line(s).", nullptr,
                    int(outcome.badCount - outcome.badLines.size()));
    return lines;
}
