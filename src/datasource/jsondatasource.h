#pragma once

#include "datasource/abstractdatasource.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// Live data from the web interface: fetches live.json at once and then every
// 48 seconds, keeps the last document received, and announces it when its age
// is at most 300 seconds. Records are built from the document on request. The
// URL may carry a user name and password for the server; no message shows them.
class JsonDataSource : public AbstractDataSource
{
    Q_OBJECT

public:
    // url: the web interface's data section for the station, as in the settings.
    JsonDataSource(QString url, QObject *parent);
    ~JsonDataSource() override;

    AbstractLiveData *getLiveData() override;

signals:
    void networkError(QString errorMessage);

private slots:
    void liveDataPoll();
    void dataReady(QNetworkReply *reply);

private:
    // Every error leaves through here, without the address's user and password.
    void reportError(const QString &message);
    QString withoutUserInfo(QString text) const;
    bool isDataFresh();
    // The stored document as a map; reports a document that does not parse.
    QVariantMap parsedDocument();

    std::unique_ptr<QTimer> pollTimer;
    QString liveDataUrl;
    // The address's user name and password, which no message may show.
    QString userInfo;
    QString password;
    QString liveDataJson;
    std::unique_ptr<QNetworkAccessManager> networkManager;
    // The request under way, if any: it is given up when the next one is due.
    QPointer<QNetworkReply> pendingReply;

    friend class JsonDataSourceTester;
};
