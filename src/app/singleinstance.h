#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <memory>

class QLockFile;

// One client per user and settings store. The first start takes a lock file
// and listens on a local socket beside it, both private to the user; a later
// start finds the lock taken and asks the running client, through the socket,
// to show its window. A lock left by a killed client is stale and taken over.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // storeKey: what tells one settings store from another (its file).
    explicit SingleInstance(const QString &storeKey);
    ~SingleInstance() override;

    // True when this is the first client (it holds the lock); it then answers
    // later starts.
    bool claim();
    // Asks the running client to show its window; true when it confirmed.
    bool activateRunning();

signals:
    void activationRequested();

private:
    void answer();

    QString serverName;
    std::unique_ptr<QLockFile> lock;
    QLocalServer server;
};
