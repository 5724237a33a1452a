/*
 * Helpers that the test programs share for setting up a client and for stating what they expect.
 * The application's identity goes in first, then an emptied settings file, then entries in it that
 * point the client at a local server, all before a window reads them. The rest turns records,
 * command output and the machine's time zone or platform into plain values that a test can
 * compare.
 */
#include "testsupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>

#include "app/translations.h"
#include "datasource/abstractlivedata.h"
#include "testhttpserver.h"

#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

void initClientApplication()
{
    // Q_INIT_RESOURCE declares a function where it stands, so this one must stay outside any
    // namespace.
    Q_INIT_RESOURCE(icons);
    QCoreApplication::setOrganizationName(QStringLiteral("velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("tarnwick-desktop"));
    // English as the client writes it, its plural forms included.
    static Translations english;
    english.install(QLocale(QLocale::English));
}

QString lateDataNotice(int minutes)
{
    // 1 gives "over 1 minute", 0 or 5 the plural.
    return QStringLiteral("Live data has not been refreshed in over %1 %2. Check that the "
                          "weather station and its server are running.")
        .arg(minutes)
        .arg(minutes == 1 ? QStringLiteral("minute") : QStringLiteral("minutes"));
}

QString useFreshIniStore()
{
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("tarnwick-desktop.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot create %s", qPrintable(path));
    return path;
}

void useQuietWebInterface(QSettings &store, TestHttpServer &server)
{
    // Only the fallback falls silent; a path given its own response is still answered.
    server.fallback.answer = false;
    store.setValue(QStringLiteral("SingleShot/first_run"), true);
    store.setValue(QStringLiteral("DataSource/type"), 1);
    store.setValue(QStringLiteral("DataSource/url"), server.baseUrl() + QStringLiteral("/quiet/"));
}

QString describeRecord(AbstractLiveData *data, const QString &timeFormat)
{
    // Frees the record on return, so the caller's pointer is dead afterwards.
    const std::unique_ptr<AbstractLiveData> record(data);
    const QDateTime time = record->getTimestamp();
    QString when = QStringLiteral("invalid");
    if (time.isValid())
        when = timeFormat.isEmpty() ? time.time().toString(QStringLiteral("HH:mm:ss"))
                                    : time.toUTC().toString(timeFormat);
    // Each arg() fills the lowest marker left, so the calls must keep the markers' order.
    return QStringLiteral("t=%1 rh=%2 dp=%3 wc=%4 at=%5 p=%6 avg=%7 gust=%8 dir=%9 time=%10 "
                          "indoor=%11 it=%12 irh=%13")
        .arg(record->getTemperature())
        .arg(record->getRelativeHumidity())
        .arg(record->getDewPoint())
        .arg(record->getWindChill())
        .arg(record->getApparentTemperature())
        .arg(record->getAbsolutePressure())
        .arg(record->getAverageWindSpeed())
        .arg(record->getGustWindSpeed())
        .arg(record->getWindDirection())
        .arg(when)
        .arg(record->indoorDataAvailable() ? QStringLiteral("yes") : QStringLiteral("no"))
        .arg(record->getIndoorTemperature())
        .arg(record->getIndoorRelativeHumidity());
}

QStringList xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    // After five seconds, or when the program cannot start, whatever was printed so far counts,
    // possibly nothing.
    process.waitForFinished(5000);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

bool localTimeIsBerlin()
{
#ifdef Q_OS_WIN
    const QDateTime winter(QDate(2026, 1, 15), QTime(12, 0));
    const QDateTime summer(QDate(2026, 7, 15), QTime(12, 0));
    // One date would not do: a zone at +1 h all year passes in January and fails in July.
    return winter.offsetFromUtc() == 3600 && summer.offsetFromUtc() == 7200;
#else
    return qEnvironmentVariable("TZ") == QLatin1String("Europe/Berlin");
#endif
}

bool underWine()
{
#ifdef Q_OS_WIN
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    // Wine's own ntdll exports this function; that of Windows does not.
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}
