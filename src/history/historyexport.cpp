#include "historyexport.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>

#include <cmath>

namespace {
// A field as RFC 4180 has it: quoted where it holds a comma, a quote or a
// line end, its quotes doubled.
QString field(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"'))
        && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1String("\""), QLatin1String("\"\""))
           + QLatin1Char('"');
}

// A float reading's digits, no more: 12.34 stays 12.34.
QString number(double value)
{
    return std::isnan(value) ? QString() : QString::number(value, 'g', 7);
}
} // namespace

QStringList HistoryExport::columns()
{
    return {QStringLiteral("time"),
            QStringLiteral("temperature (°C)"),
            QStringLiteral("humidity (%)"),
            QStringLiteral("dew point (°C)"),
            QStringLiteral("apparent temperature (°C)"),
            QStringLiteral("wind chill (°C)"),
            QStringLiteral("pressure (hPa)"),
            QStringLiteral("average wind (m/s)"),
            QStringLiteral("gust (m/s)"),
            QStringLiteral("wind direction (°)"),
            QStringLiteral("indoor temperature (°C)"),
            QStringLiteral("indoor humidity (%)"),
            QStringLiteral("readings in the hour")};
}

QString HistoryExport::line(const HistoryDatabase::Row &row)
{
    const HistoryReading &r = row.values;
    const QDateTime time = QDateTime::fromSecsSinceEpoch(r.time);
    QStringList fields{time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate),
                       number(r.temperature),
                       number(r.humidity),
                       number(r.dewPoint),
                       number(r.apparentTemperature),
                       number(r.windChill),
                       number(r.pressure),
                       number(r.windSpeed),
                       number(r.gust),
                       number(r.windDirection),
                       number(r.indoorTemperature),
                       number(r.indoorHumidity),
                       row.hourOf > 0 ? QString::number(row.hourOf) : QString()};
    for (QString &each : fields)
        each = field(each);
    return fields.join(QLatin1Char(','));
}

bool HistoryExport::write(QIODevice &device, const QList<HistoryDatabase::Row> &rows,
                          QString *problem)
{
    const auto put = [&device](const QString &text) {
        const QByteArray bytes = (text + QStringLiteral("\r\n")).toUtf8();
        return device.write(bytes) == bytes.size();
    };
    QStringList header;
    for (const QString &column : columns())
        header << field(column);
    bool written = put(header.join(QLatin1Char(',')));
    for (const HistoryDatabase::Row &row : rows)
        written = written && put(line(row));
    if (!written && problem)
        *problem = device.errorString();
    return written;
}

bool HistoryExport::save(const QString &target, const QString &history,
                         const QList<HistoryDatabase::Row> &rows, QString *problem)
{
    problem->clear();
    const QFileInfo info(target);
    if (info.exists())
        for (const char *companion : {"", "-wal", "-shm", "-journal"})
            if (info.canonicalFilePath()
                == QFileInfo(history + QLatin1String(companion)).canonicalFilePath()) {
                *problem = tr("it is the history file itself");
                return false;
            }
    // A pipe or a device (/dev/stdout) is written to as it is: a file put
    // in its place would take its name, and no reader would get anything.
    if (info.exists() && !info.isFile() && !info.isDir()) {
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly) || !write(out, rows, problem) || !out.flush()) {
            if (problem->isEmpty())
                *problem = out.errorString();
            return false;
        }
        return true;
    }
    // Written whole or not at all: a file half written is never left in its place.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || !write(out, rows, problem) || !out.commit()) {
        if (problem->isEmpty())
            *problem = out.errorString();
        return false;
    }
    return true;
}
