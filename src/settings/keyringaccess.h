#pragma once

#include <QString>
#include <QtPlugin>

#include <functional>

class QObject;

// What the keyring module offers the credential store: one operation on the
// platform's store at a time, answered once, never by a plain-text fallback.
class KeyringAccess
{
public:
    enum Operation { Read, Write, Remove };
    struct Result
    {
        bool ok = false;
        bool notFound = false; // the store answered that there is no such entry
        QString secret;        // what Read found
        QString error;         // the store's words where it failed
    };
    using Done = std::function<void(const Result &)>;

    virtual ~KeyringAccess() = default;

    // Starts operation on the entry key of service; done runs on context's
    // thread once the store answered, and never once context is gone.
    virtual void start(Operation operation, const QString &service, const QString &key,
                       const QString &secret, QObject *context, Done done)
        = 0;
};

#define KeyringAccess_iid "example.velmora.tarnwick.KeyringAccess/1"
Q_DECLARE_INTERFACE(KeyringAccess, KeyringAccess_iid)
