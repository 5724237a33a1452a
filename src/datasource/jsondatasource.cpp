#include "jsondatasource.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <limits>

#include "datasource/livedata.h"
#include "json/json.h"

namespace {
constexpr int pollIntervalMs = 48000;
constexpr float maxFreshAge = 300.0f;
const QByteArray userAgent = QByteArrayLiteral("tarnwick-desktop v0.2");
// live.json is a few hundred bytes; a reply larger than this is no such document.
constexpr qint64 maxReplyBytes = 1024 * 1024;
const char tooLargeProperty[] = "tarnwickTooLarge";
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
    QNetworkReply *reply = networkManager->get(request);
    // Memory stays bounded: the reply buffers one byte past the limit at most,
    // and is given up as soon as it holds that byte.
    reply->setReadBufferSize(maxReplyBytes + 1);
    connect(reply, &QNetworkReply::readyRead, this, [reply] {
        if (reply->bytesAvailable() > maxReplyBytes) {
            reply->setProperty(tooLargeProperty, true);
            reply->abort();
        }
    });
    pendingReply = reply;
}

void JsonDataSource::dataReady(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply->property(tooLargeProperty).toBool()) {
        emit networkError(tr("The reply from the server is too large"));
        return;
    }
    if (reply->error() == QNetworkReply::OperationCanceledError) {
        // Given up by the transfer timeout or by the next poll: nothing came in time.
        emit networkError(tr("No answer from the server within %1 s").arg(pollIntervalMs / 1000));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        emit networkError(reply->errorString());
        return;
    }

    QByteArray body = reply->readAll();
    const int zero = body.indexOf('\0');
    if (zero >= 0)
        body.truncate(zero);
    // An empty body is a document too (one that does not parse), unlike the
    // null text of "nothing received yet".
    const QString received = body.isEmpty() ? QStringLiteral("") : QString::fromLatin1(body);

    // A document that does not parse (an error page, a cut reply) is no
    // reading: the last good one stays.
    bool ok = false;
    const QVariant document = parseJson(received, ok);
    if (!ok || document.typeId() != QMetaType::QVariantMap) {
        emit networkError(tr("JSON parsing failed"));
        return;
    }
    liveDataJson = received;
    if (isDataFresh())
        emit liveDataRefreshed();
}

QVariantMap JsonDataSource::parsedDocument()
{
    bool ok = false;
    const QVariantMap document = parseJson(liveDataJson, ok).toMap();
    if (!ok)
        emit networkError(tr("JSON parsing failed"));
    return document;
}

bool JsonDataSource::isDataFresh()
{
    return !(parsedDocument().value(QStringLiteral("age")).toFloat() > maxFreshAge);
}

AbstractLiveData *JsonDataSource::getLiveData()
{
    const QVariantMap document = parsedDocument();
    // A member the document does not hold (or holds as null) is a value the
    // station did not give: NaN, or the missing humidity, never a zero.
    const auto given = [&document](const char *name) {
        const QVariant value = document.value(QLatin1String(name));
        return !value.isNull();
    };
    const auto number = [&](const char *name) {
        return given(name) ? document.value(QLatin1String(name)).toFloat()
                           : std::numeric_limits<float>::quiet_NaN();
    };
    const auto member = [&document](const char *name) {
        return document.value(QLatin1String(name));
    };

    auto *data = new LiveData;
    data->setWindDirection(member("wind_direction").toString());
    data->setAverageWindSpeed(number("average_wind_speed"));
    data->setTemperature(number("temperature"));
    data->setDewPoint(number("dew_point"));
    data->setWindChill(number("wind_chill"));
    data->setGustWindSpeed(number("gust_wind_speed"));
    data->setRelativeHumidity(given("relative_humidity") ? member("relative_humidity").toInt()
                                                         : AbstractLiveData::missingValue);
    data->setTimestamp(
        QDateTime::fromString(member("time_stamp").toString(), QStringLiteral("HH:mm:ss")));
    data->setApparentTemperature(number("apparent_temperature"));
    data->setAbsolutePressure(number("absolute_pressure"));
    data->setIndoorDataAvailable(false);
    return data;
}
