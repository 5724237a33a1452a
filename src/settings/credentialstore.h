#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "settings/keyringaccess.h"

class QObject;

// Secrets kept in the platform's credential store (Secret Service, Keychain,
// Credential Manager) through QtKeychain, never in a plain-text fallback.
// QtKeychain lives in the keyring module, loaded the first time a secret is
// read or written: a client that needs no password never loads it.
// Each call waits for the store, but never longer than a few seconds, so that
// a locked or absent keyring, or one waiting on an unlock prompt, cannot
// freeze the client.
class CredentialStore
{
public:
    explicit CredentialStore(const QString &service);

    // The secret under key, or nothing when there is no entry or the store
    // could not be reached. answered, when given, is false where the store
    // did not answer in time: the entry may well exist.
    std::optional<QString> read(const QString &key, bool *answered = nullptr) const;
    // The same without waiting: done gets the secret (or nothing) and whether
    // the store answered within withinMs, once, unless context is gone.
    using Answer = std::function<void(std::optional<QString> secret, bool answered)>;
    void ask(const QString &key, QObject *context, int withinMs, Answer done) const;
    // Replaces the secret under key; an empty secret removes the entry. True
    // only when the store confirmed it; errorString() then tells why not.
    bool write(const QString &key, const QString &secret);
    QString errorString() const;

private:
    // The keyring module, loaded if need be; nullptr, with the reason in
    // problem, where it cannot be loaded.
    static KeyringAccess *keyring(QString *problem);
    // Runs the operation and waits for it within the bound; true when it
    // finished without error (or, where missingIsOk, with only "entry not
    // found"). found, when given, gets what a read found.
    bool run(KeyringAccess::Operation operation, const QString &key, const QString &secret,
             bool missingIsOk, std::optional<QString> *found = nullptr,
             bool *answered = nullptr) const;

    QString service;
    mutable QString lastError;
};
