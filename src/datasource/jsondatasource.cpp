#include "jsondatasource.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "datasource/livedata.h"
#include "json/json.h"

namespace {
constexpr int pollIntervalMs = 48000;
constexpr float maxFreshAge = 300.0f;
const QByteArray userAgent = QByteArrayLiteral("tarnwick-desktop v0.2");
} // namespace

JsonDataSource::JsonDataSource(QString url, QObject *parent)
    : AbstractDataSource(parent)
{
    if (!url.endsWith(u'/'))
        url.append(u'/');
    liveDataUrl = url + QStringLiteral("live.json");

    pollTimer = std::make_unique<QTimer>();
    pollTimer->setInterval(pollIntervalMs);
    connect(pollTimer.get(), &QTimer::timeout, this, &JsonDataSource::liveDataPoll);

    networkManager = std::make_unique<QNetworkAccessManager>(this);
    connect(networkManager.get(), &QNetworkAccessManager::finished, this,
            &JsonDataSource::dataReady);

    liveDataPoll();
    pollTimer->start();
}

JsonDataSource::~JsonDataSource() = default;

void JsonDataSource::liveDataPoll()
{
    // A reply still running now is overdue: a server that drips its answer
    // resets the transfer timeout with every byte, and would otherwise collect
    // one request per poll. It ends here as an error reply like any other.
    if (pendingReply && pendingReply->isRunning())
        pendingReply->abort();

    QNetworkRequest request{QUrl(liveDataUrl)};
    request.setRawHeader(QByteArrayLiteral("User-Agent"), userAgent);
    // A redirect is handled as the reply it is, not followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // A server that accepts and never answers would otherwise collect one
    // request per poll; each ends, as an error, when the next one is due.
    request.setTransferTimeout(pollTimer->interval());
    pendingReply = networkManager->get(request);
}

void JsonDataSource::dataReady(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        emit networkError(reply->errorString());
        return;
    }

    QByteArray body = reply->readAll();
    const int zero = body.indexOf('\0');
    if (zero >= 0)
        body.truncate(zero);
    liveDataJson = QString::fromLatin1(body);
    // An empty body is a document too (one that does not parse), unlike the
    // null text of "nothing received yet".
    if (liveDataJson.isNull())
        liveDataJson = QStringLiteral("");

    if (isDataFresh())
        emit liveDataRefreshed();
}

QVariantMap JsonDataSource::parsedDocument()
{
    bool ok = false;
    const QVariantMap document = parseJson(liveDataJson, ok).toMap();
    if (!ok)
        emit networkError(QStringLiteral("JSON parsing failed"));
    return document;
}

bool JsonDataSource::isDataFresh()
{
    return !(parsedDocument().value(QStringLiteral("age")).toFloat() > maxFreshAge);
}

AbstractLiveData *JsonDataSource::getLiveData()
{
    const QVariantMap document = parsedDocument();
    const auto member = [&document](const char *name) {
        return document.value(QLatin1String(name));
    };

    auto *data = new LiveData;
    data->setWindDirection(member("wind_direction").toString());
    data->setAverageWindSpeed(member("average_wind_speed").toFloat());
    data->setTemperature(member("temperature").toFloat());
    data->setDewPoint(member("dew_point").toFloat());
    data->setWindChill(member("wind_chill").toFloat());
    data->setGustWindSpeed(member("gust_wind_speed").toFloat());
    data->setRelativeHumidity(member("relative_humidity").toInt());
    data->setTimestamp(
        QDateTime::fromString(member("time_stamp").toString(), QStringLiteral("HH:mm:ss")));
    data->setApparentTemperature(member("apparent_temperature").toFloat());
    data->setAbsolutePressure(member("absolute_pressure").toFloat());
    data->setIndoorDataAvailable(false);
    return data;
}
