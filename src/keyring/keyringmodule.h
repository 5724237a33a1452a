#pragma once

#include <QObject>

#include "settings/keyringaccess.h"

// The keyring module's entry: QtKeychain's jobs behind the credential store,
// with its plain-text fallback always off.
class KeyringModule : public QObject, public KeyringAccess
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KeyringAccess_iid FILE "keyringmodule.json")
    Q_INTERFACES(KeyringAccess)

public:
    void start(Operation operation, const QString &service, const QString &key,
               const QString &secret, QObject *context, Done done) override;
};
