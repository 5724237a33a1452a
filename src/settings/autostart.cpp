/*
 * Switches starting at login on or off by writing or deleting one entry of the current user, and
 * tells whether it is on by looking for that entry. On Windows this goes through QSettings to the
 * registry, elsewhere through a desktop file that QSaveFile replaces as a whole. A failure leaves
 * its reason in a string shared by the static methods, so errorString means something only right
 * after setEnabled returned false.
 */
#include "autostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#include "settings/settings.h"

namespace {
QString lastError;

// A path as one argument of a desktop entry's Exec key, quoted where needed.
QString execArgument(const QString &path)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`=%");
    bool plain = true;
    for (QChar c : path)
        plain &= !reserved.contains(c);
    QString argument = path;
    if (!plain) {
        // The backslash comes first, or the backslashes added for the other characters would be
        // doubled here too. For example a$b becomes a\$b, then a\\$b in the next step, and is
        // quoted last so that the outer quotes stay unescaped.
        for (const char *special : {"\\", "\"", "`", "$"})
            argument.replace(QLatin1String(special), QLatin1Char('\\') + QLatin1String(special));
        // In the file's string value each backslash is escaped once more.
        argument.replace(QLatin1String("\\"), QLatin1String("\\\\"));
        argument = QLatin1Char('"') + argument + QLatin1Char('"');
    }
    // A lone % would start a field code.
    return argument.replace(QLatin1String("%"), QLatin1String("%%"));
}

#ifdef Q_OS_WIN
const QString runKey
    = QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString runValue = QStringLiteral("tarnwick-desktop");
#endif
} // namespace

QString Autostart::entryPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("autostart/" TARNWICK_APP_ID ".desktop"));
}

bool Autostart::isEnabled()
{
#ifdef Q_OS_WIN
    // Presence alone counts: a value that names another path or other arguments still reads as
    // enabled.
    return QSettings(runKey, QSettings::NativeFormat).contains(runValue);
#else
    return QFileInfo::exists(entryPath());
#endif
}

QString Autostart::errorString()
{
    return lastError;
}

bool Autostart::setEnabled(bool enabled)
{
    const QString program = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
#ifdef Q_OS_WIN
    QSettings run(runKey, QSettings::NativeFormat);
    // The quotes keep a program path with spaces together as one argument.
    if (enabled)
        run.setValue(runValue, QStringLiteral("\"%1\" --hidden").arg(program));
    else
        run.remove(runValue);
    // QSettings would otherwise write later, and status could not yet tell whether this change
    // arrived.
    run.sync();
    lastError = run.status() == QSettings::NoError
                    ? QString()
                    : QCoreApplication::translate("Autostart", "the Run key cannot be written");
    return lastError.isEmpty();
#else
    const QString path = entryPath();
    if (!enabled) {
        // An entry that is already gone counts as removed, so switching off twice succeeds.
        if (!QFileInfo::exists(path) || QFile::remove(path))
            return true;
        lastError = QCoreApplication::translate("Autostart", "%1 cannot be removed").arg(path);
        return false;
    }
    // The folder may not exist yet. The result is not looked at, since opening the file below
    // fails when the folder is missing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Until commit the text goes to a temporary file, so a failed write leaves an earlier entry
    // whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        lastError = file.errorString();
        return false;
    }
    QString entry = QStringLiteral("[Desktop Entry]\n"
                                   "Type=Application\n"
                                   "Name=tarnwick\n"
                                   "Comment=Current conditions of your weather station\n"
                                   "Comment[de]=Das aktuelle Wetter Ihrer Wetterstation\n"
                                   "Comment[fr]=Les conditions actuelles de votre station "
                                   "météo\n"
                                   "Exec=%1 --hidden\n"
                                   "Icon=" TARNWICK_APP_ID "\n"
                                   "Terminal=false\n"
                                   // Let the panel with its tray start first.
                                   "X-GNOME-Autostart-Delay=5\n"
                                   "X-KDE-autostart-after=panel\n")
                        .arg(execArgument(program));
    // A client whose settings are an INI file in its folder starts there.
    const QFileInfo store(Settings::getInstance().fileName());
    // Settings looks for its INI file by a relative name, so without Path= a start at login could
    // run in another folder and use the native store instead.
    if (store.suffix() == QLatin1String("ini"))
        entry += QStringLiteral("Path=%1\n").arg(store.absolutePath());
    file.write(entry.toUtf8());
    if (!file.commit()) {
        lastError = file.errorString();
        return false;
    }
    lastError.clear();
    return true;
#endif
}
