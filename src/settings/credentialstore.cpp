#include "credentialstore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <memory>
#include <utility>

#include "common/logging.h"
#include "common/moduleloader.h"

namespace {
// Long enough for a keyring that answers (tens of milliseconds), short enough
// that a hung one is noticed rather than freezing the window.
constexpr int keychainTimeoutMs = 3000;
const ModuleDescriptor<KeyringAccess> keyringModule{
    "tarnwick-keyring", "CredentialStore",
    QT_TRANSLATE_NOOP("CredentialStore", "%1 is not the client's keyring module"),
    QT_TRANSLATE_NOOP("CredentialStore", "the keyring module could not be loaded (%1); "
                                         "install tarnwick-desktop again, with libqt6keychain1")};
} // namespace

CredentialStore::CredentialStore(const QString &service)
    : service(service)
{}

KeyringAccess *CredentialStore::keyring(QString *problem)
{
    QString loadProblem;
    auto *access = ModuleLoader::instanceOf(keyringModule, &loadProblem);
    if (!access) {
        qCWarning(lcSettings).noquote() << "The keyring module could not be loaded:" << loadProblem;
        if (problem)
            *problem = keyringModule.installHintText(loadProblem);
    }
    return access;
}

std::optional<QString> CredentialStore::read(const QString &key, bool *answered) const
{
    std::optional<QString> secret;
    run(KeyringAccess::Read, key, QString(), false, &secret, answered);
    return secret;
}

void CredentialStore::ask(const QString &key, QObject *context, int withinMs, Answer done) const
{
    // Whichever comes first answers: the store, or the end of the wait.
    auto answer = std::make_shared<Answer>(std::move(done));
    QTimer::singleShot(withinMs, context, [answer] {
        if (const Answer take = std::exchange(*answer, Answer()))
            take(std::nullopt, false);
    });
    auto start = [answer, key, context, service = service] {
        KeyringAccess *access = keyring(nullptr);
        if (!access) {
            // A store the client cannot reach answers that it has nothing.
            if (const Answer take = std::exchange(*answer, Answer()))
                take(std::nullopt, true);
            return;
        }
        access->start(KeyringAccess::Read, service, key, QString(), context,
                      [answer](const KeyringAccess::Result &result) {
                          if (const Answer take = std::exchange(*answer, Answer()))
                              take(result.ok ? std::optional<QString>(result.secret) : std::nullopt,
                                   true);
                      });
    };
    // The first question loads the module: not before the window is up.
    if (ModuleLoader::isLoaded(keyringModule.moduleName()))
        start();
    else
        ModuleLoader::runSoon(context, start);
}

bool CredentialStore::write(const QString &key, const QString &secret)
{
    if (secret.isEmpty())
        return run(KeyringAccess::Remove, key, QString(), true);
    return run(KeyringAccess::Write, key, secret, false);
}

QString CredentialStore::errorString() const
{
    return lastError;
}

bool CredentialStore::run(KeyringAccess::Operation operation, const QString &key,
                          const QString &secret, bool missingIsOk, std::optional<QString> *found,
                          bool *answered) const
{
    KeyringAccess *access = keyring(&lastError);
    if (!access) {
        if (answered)
            *answered = true;
        return false;
    }
    // The answer is taken through the loop: when the wait below gives up first,
    // a late answer reaches nobody.
    QEventLoop loop;
    bool finished = false;
    bool ok = false;
    access->start(operation, service, key, secret, &loop, [&](const KeyringAccess::Result &result) {
        finished = true;
        ok = result.ok || (missingIsOk && result.notFound);
        lastError = ok ? QString() : result.error;
        if (result.ok && found)
            *found = result.secret;
        loop.quit();
    });
    QTimer::singleShot(keychainTimeoutMs, &loop, &QEventLoop::quit);
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished)
        lastError = QStringLiteral("the credential store did not answer in time");
    if (answered)
        *answered = finished;
    return ok;
}
