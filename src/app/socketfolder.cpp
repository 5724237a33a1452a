#include "socketfolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {
QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The session's folder as the XDG base directories want it: the user's own,
// a folder, mode 0700. Followed where it is a link: the user set it.
bool usableRuntimeFolder(const QByteArray &path)
{
    struct stat info;
    return path.startsWith('/') && ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode)
           && info.st_uid == ::geteuid() && (info.st_mode & 0777) == 0700;
}
} // namespace

SocketFolder::SocketFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (usableRuntimeFolder(runtime)) {
        folder = QFile::decodeName(runtime);
        return;
    }
    folder = QDir::tempPath() + QStringLiteral("/tarnwick-desktop-%1").arg(::geteuid());
    own = true;
}

QString SocketFolder::check() const
{
    if (!own)
        return QString();
    const QByteArray path = QFile::encodeName(folder);
    // The folder itself, not what a link in its place points to: another
    // user may have put the link there, to a folder of theirs.
    struct stat info;
    QString reason;
    if (::lstat(path.constData(), &info) != 0) {
        const int error = errno;
        if (error != ENOENT)
            reason = tr("it cannot be looked at (%1)").arg(systemError(error));
    } else if (S_ISLNK(info.st_mode))
        reason = tr("it is a symbolic link");
    else if (!S_ISDIR(info.st_mode))
        reason = tr("it is not a folder");
    else if (info.st_uid != ::geteuid())
        reason = tr("it belongs to another user (uid %1)").arg(info.st_uid);
    else if (info.st_mode & 077)
        reason = tr("other users have access to it (mode %1)")
                     .arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
    if (reason.isEmpty())
        return QString();
    return tr("The folder %1 is not used for the client's socket: %2.").arg(folder, reason);
}

QString SocketFolder::make() const
{
    if (!own)
        return QString();
    const QByteArray path = QFile::encodeName(folder);
    // Made by this user, for this user alone; one that is there already is
    // taken only as check() finds it.
    if (::mkdir(path.constData(), 0700) == 0) {
        // A umask may have taken the owner's bits as well.
        ::chmod(path.constData(), 0700);
    } else if (const int error = errno; error != EEXIST) {
        return tr("The folder %1 is not used for the client's socket: %2.")
            .arg(folder, tr("it cannot be made (%1)").arg(systemError(error)));
    }
    return check();
}
