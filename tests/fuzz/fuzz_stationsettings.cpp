// Feeds arbitrary bytes to the client's settings as its INI file, and reads
// the stations as the client does: the file is the settings store of the
// working directory at the start, made a UTF-8 file where it was UTF-16 and
// read again for each input.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

#include "fuzzsupport.h"
#include "settings/inifileencoding.h"
#include "settings/settings.h"

namespace {
void write(const QString &path, const QByteArray &bytes)
{
    static qint64 written = 0;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("the settings file cannot be written: %s", qPrintable(file.errorString()));
    file.close();
    QString problem;
    convertUtf16IniToUtf8(path, &problem);
    // QSettings reads the file again only where its size or time changed:
    // each input a second later than the last.
    if (!file.open(QIODevice::Append)
        || !file.setFileTime(QDateTime::fromSecsSinceEpoch(1'700'000'000 + ++written),
                             QFileDevice::FileModificationTime))
        qFatal("the settings file's time cannot be set: %s", qPrintable(file.errorString()));
}

// The settings of an INI file in a folder of its own, which is the working
// directory only while they are made: the replay reads its corpus from paths
// that may lie on the drive of the working directory (Windows).
Settings &settingsOfTheWorkingDirectory()
{
    static QTemporaryDir folder;
    static Settings &settings = []() -> Settings & {
        FuzzSupport::application();
        const QString before = QDir::currentPath();
        if (!folder.isValid() || !QDir::setCurrent(folder.path()))
            qFatal("no folder for the settings file");
        write(QStringLiteral("tarnwick-desktop.ini"), QByteArray());
        Settings &made = Settings::getInstance();
        QDir::setCurrent(before);
        return made;
    }();
    return settings;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    Settings &settings = settingsOfTheWorkingDirectory();
    write(settings.fileName(), FuzzSupport::bytes(data, size));
    settings.sync();
    const QList<StationSettings> stations = settings.everyStation();
    QSet<QString> ids;
    for (const StationSettings &station : stations) {
        station.name();
        station.readingsSource();
        settings.urlProblem(station);
        settings.alertState(station);
        // A further station's id names its keyring entry and its alert
        // state's group: its own, never empty, and no group's path.
        if (station.isFirst() != (&station == &stations.front()) || ids.contains(station.id)
            || station.id.contains(u'/') || station.id.contains(u'\\'))
            qFatal("a station's id is \"%s\"", qPrintable(station.id));
        ids.insert(station.id);
        if (!station.isFirst() && (station.port < 1 || station.port > 65535))
            qFatal("a station's port is %d", station.port);
    }
    settings.url();
    settings.readingFormat();
    settings.alertRules();
    settings.dayStartHour();
    return 0;
}
