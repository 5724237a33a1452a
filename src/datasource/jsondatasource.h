#pragma once

#include "datasource/abstractdatasource.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <memory>
#include "common/coreexport.h"

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// Live data from the web interface: fetches live.json at once and then every
// 48 seconds, keeps the last document received, and announces it when its age
// is at most 300 seconds. Records are built from the document on request. The
// URL may carry a user name and password for the server; no message shows them.
class TARNWICK_CORE_EXPORT JsonDataSource : public AbstractDataSource
{
    Q_OBJECT

public:
    // url: the web interface's data section for the station, as in the settings.
    JsonDataSource(QString url, QObject *parent);
    ~JsonDataSource() override;

    AbstractLiveData *getLiveData() override;
    // The document is announced only while its age says it is fresh.
    bool vouchesForEachAnnouncement() const override { return true; }

signals:
    void networkError(QString errorMessage);

private slots:
    void liveDataPoll();
    void dataReady(QNetworkReply *reply);

private:
    // Asks for live.json at url, with the Authorization header the client
    // makes itself, or without.
    // redirects: how many a request with the client's own login followed.
    void get(const QUrl &url, bool withAuthorization, int redirects = 0);
    // A redirect of a request with the client's own login, followed (or
    // refused) here: true where the reply was one.
    bool followOwnLogin(const QNetworkReply *reply);
    // Every error leaves through here. Its text is made of the address as it
    // is shown, never with its user and password.
    void reportError(const QString &message);
    // Qt's words for a failed reply, with the address shown.
    QString qtMessage(const QNetworkReply *reply) const;
    // A server that refused, closed or was not found, named.
    QString unreachable(const QNetworkReply *reply) const;
    bool isDataFresh();
    // A reply's body: the new document where it parses (announced while
    // fresh), an error where not.
    void takeDocument(QByteArray body);
    // When the readings of a document that arrived then were taken.
    void takeReadingTime(const QVariantMap &document, const QDateTime &arrival);
    // The stored document as a map; reports a document that does not parse.
    QVariantMap parsedDocument();

    std::unique_ptr<QTimer> pollTimer;
    // live.json's address, its login included; the address asked for, and
    // the Authorization header where the client makes it itself.
    QUrl liveDataUrl;
    QUrl requestUrl;
    QByteArray authorization;
    QString liveDataJson;
    // The last document's moment of reading (by the client's clock), and its
    // station's time stamp as given.
    QDateTime readingTime;
    QString readingStamp;
    // When the document last changed (Clock::elapsedMs()): a document without
    // its age is fresh only while it changes.
    qint64 documentChangedMs = 0;
    std::unique_ptr<QNetworkAccessManager> networkManager;
    // The request under way, if any: it is given up when the next one is due.
    QPointer<QNetworkReply> pendingReply;

    friend class JsonDataSourceTester;
};
