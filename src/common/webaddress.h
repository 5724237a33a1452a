#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QUrl>

// A web interface's address as the user types it and as the client shows it.
// A typed address is read as browsers and curl read it: the last "@" before
// the host ends the user name and password (which may hold "@" and ":"
// themselves, so that an e-mail address is a user name), and a "%" that
// starts no valid escape is a "%". What the client shows or logs of an
// address never holds the user name or the password, in any encoding.
class WebAddress
{
    Q_DECLARE_TR_FUNCTIONS(WebAddress)

public:
    struct Entered
    {
        QUrl url;        // valid, http or https, with a host; or empty
        QString problem; // why not, for the user; empty where the address is good
    };

    // An address as typed (or as an older client stored it).
    static Entered entered(const QString &text);

    // The address as it is shown: scheme, host, port, path and query.
    static QString shown(const QUrl &url);
    // A text that may not even be an address: shown where it reads as one,
    // otherwise everything before its last "@" cut off.
    static QString shown(const QString &text);

    // A message of Qt's that may name one of these addresses, with each such
    // name replaced by the address as it is shown. Where a user name or
    // password would still stand in it, the fallback instead.
    static QString withShownAddresses(const QString &message, const QList<QUrl> &urls,
                                      const QString &fallback);

    // Whether the user name or password has a letter beyond ASCII, which
    // Qt's Basic authentication would send in Latin-1.
    static bool hasNonAsciiLogin(const QUrl &url);
    // The "Authorization" header's value for Basic authentication, the user
    // name and password in UTF-8 (RFC 7617).
    static QByteArray basicAuthorization(const QUrl &url);
};
