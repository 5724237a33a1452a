#pragma once

#include <QCoreApplication>
#include <QString>

// The folder of the single-instance socket and its lock file on Linux and
// Unix (Windows' pipes need none): one that no other user can enter, so that
// nobody else can make the socket before the client, nor reach it. That is
// the session's runtime folder (XDG_RUNTIME_DIR) where it is the user's own
// with mode 0700; where there is no such folder (su, cron, ssh without a
// login manager) a folder the client makes for itself in the temporary
// folder, tarnwick-desktop-<uid>, which must then be a real folder of the
// user's that nobody else may use.
class SocketFolder
{
    Q_DECLARE_TR_FUNCTIONS(SocketFolder)

public:
    // The folder for this user in the environment of now.
    SocketFolder();

    QString path() const { return folder; }
    // Empty where the socket may live in the folder, or where the folder is
    // still missing (no client has made it); else what is wrong with it, the
    // folder named.
    QString check() const;
    // As check(), having made the client's own folder where it was missing.
    QString make() const;

private:
    QString folder;
    // The client's own folder, not the session's (which was checked when chosen).
    bool own = false;
};
