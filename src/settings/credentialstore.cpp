#include "credentialstore.h"

#include <QEventLoop>
#include <QTimer>

#include <memory>
#include <utility>

#include <qt6keychain/keychain.h>

namespace {
// Long enough for a keyring that answers (tens of milliseconds), short enough
// that a hung one is noticed rather than freezing the window.
constexpr int keychainTimeoutMs = 3000;
} // namespace

CredentialStore::CredentialStore(const QString &service)
    : service(service)
{}

std::optional<QString> CredentialStore::read(const QString &key, bool *answered) const
{
    auto *job = new QKeychain::ReadPasswordJob(service);
    job->setKey(key);
    std::optional<QString> secret;
    run(
        job, false, [&secret, job] { secret = job->textData(); }, answered);
    return secret;
}

void CredentialStore::ask(const QString &key, QObject *context, int withinMs, Answer done) const
{
    auto *job = new QKeychain::ReadPasswordJob(service);
    job->setKey(key);
    job->setInsecureFallback(false);
    job->setAutoDelete(true);
    // Whichever comes first answers: the store, or the end of the wait.
    auto answer = std::make_shared<Answer>(std::move(done));
    QObject::connect(job, &QKeychain::Job::finished, context, [answer, job] {
        if (!*answer)
            return;
        const QKeychain::Error error = job->error();
        const Answer take = std::exchange(*answer, Answer());
        take(error == QKeychain::NoError ? std::optional<QString>(job->textData()) : std::nullopt,
             true);
    });
    QTimer::singleShot(withinMs, context, [answer] {
        if (const Answer take = std::exchange(*answer, Answer()))
            take(std::nullopt, false);
    });
    job->start();
}

bool CredentialStore::write(const QString &key, const QString &secret)
{
    if (secret.isEmpty()) {
        auto *job = new QKeychain::DeletePasswordJob(service);
        job->setKey(key);
        return run(job, true);
    }
    auto *job = new QKeychain::WritePasswordJob(service);
    job->setKey(key);
    job->setTextData(secret);
    return run(job, false);
}

QString CredentialStore::errorString() const
{
    return lastError;
}

bool CredentialStore::run(QKeychain::Job *job, bool missingIsOk,
                          const std::function<void()> &onSuccess, bool *answered) const
{
    job->setInsecureFallback(false);
    // The job deletes itself once finished. When the wait below gives up first,
    // the job lives on and still cleans up after itself if the store ever answers;
    // the connections to the loop end with the loop, so a late answer is ignored.
    job->setAutoDelete(true);

    QEventLoop loop;
    bool finished = false;
    bool ok = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        const QKeychain::Error error = job->error();
        ok = error == QKeychain::NoError || (missingIsOk && error == QKeychain::EntryNotFound);
        lastError = ok ? QString() : job->errorString();
        if (ok && onSuccess)
            onSuccess();
        loop.quit();
    });
    QTimer::singleShot(keychainTimeoutMs, &loop, &QEventLoop::quit);
    job->start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished)
        lastError = QStringLiteral("the credential store did not answer in time");
    if (answered)
        *answered = finished;
    return ok;
}
