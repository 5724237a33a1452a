/*
 * Turns each request into one QtKeychain job and passes the job's outcome to the caller's callback
 * as a plain Result. Starting returns before the store has answered; the answer comes through the
 * finished signal, so context has to live for as long as it is wanted.
 */
#include "keyringmodule.h"

#include <qt6keychain/keychain.h>

void KeyringModule::start(Operation operation, const QString &service, const QString &key,
                          const QString &secret, QObject *context, Done done)
{
    QKeychain::Job *job = nullptr;
    switch (operation) {
    case Read:
        job = new QKeychain::ReadPasswordJob(service);
        break;
    case Write: {
        auto *write = new QKeychain::WritePasswordJob(service);
        write->setTextData(secret);
        job = write;
        break;
    }
    case Remove:
        job = new QKeychain::DeletePasswordJob(service);
        break;
    }
    job->setKey(key);
    job->setInsecureFallback(false);
    // The job deletes itself once finished; an answer that comes after context
    // is gone reaches nobody.
    job->setAutoDelete(true);
    // The cast to ReadPasswordJob holds because Read is the only operation that makes one above; a
    // changed case there must be matched here.
    QObject::connect(job, &QKeychain::Job::finished, context, [job, operation, done] {
        Result result;
        result.ok = job->error() == QKeychain::NoError;
        result.notFound = job->error() == QKeychain::EntryNotFound;
        if (!result.ok)
            result.error = job->errorString();
        else if (operation == Read)
            result.secret = static_cast<QKeychain::ReadPasswordJob *>(job)->textData();
        done(result);
    });
    job->start();
}
