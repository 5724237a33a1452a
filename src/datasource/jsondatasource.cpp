#include "jsondatasource.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

#include <cmath>
#include <limits>

#include "common/clock.h"
#include "common/webaddress.h"
#include "datasource/livedata.h"
#include "datasource/readinglimits.h"
#include "json/json.h"

namespace {
constexpr int pollIntervalMs = 48000;
constexpr float maxFreshAge = 300.0f;
constexpr qint64 maxUnchangedWithoutAgeMs = 60000;
const QByteArray userAgent = QByteArrayLiteral("tarnwick-desktop v0.2");
// live.json is a few hundred bytes; a reply larger than this is no such document.
constexpr qint64 maxReplyBytes = 1024 * 1024;
const char tooLargeProperty[] = "tarnwickTooLarge";
// How many redirects a request with the client's own login followed to get
// here; as many as Qt follows for the others.
const char redirectsProperty[] = "tarnwickRedirects";
constexpr int maxRedirects = 50;
// An age beyond a year is no age of a live reading.
constexpr double maxKnownAge = 366.0 * 86400.0;
// Two fetches of one document a poll apart give moments this close.
constexpr qint64 sameReadingWithinMs = 5000;

// live.json is UTF-8; a document that is not (an old station's Latin-1) still
// reads, as Latin-1.
QString decoded(const QByteArray &body)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(body);
    return utf8.hasError() ? QString::fromLatin1(body) : text;
}

// Where the reply was sent on to, for messages: the target of its last
// redirect, or the address it ended at.
QUrl redirectTarget(const QNetworkReply *reply)
{
    const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    return target.isEmpty() ? reply->url() : reply->url().resolved(target);
}

bool sameServer(const QUrl &a, const QUrl &b)
{
    return a.scheme() == b.scheme() && a.host() == b.host()
           && a.port(a.scheme() == QLatin1String("https") ? 443 : 80)
                  == b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}
} // namespace

JsonDataSource::JsonDataSource(QString url, QObject *parent)
    : AbstractDataSource(parent)
{
    const WebAddress::Entered entered = WebAddress::entered(url);
    if (entered.problem.isEmpty()) {
        liveDataUrl = entered.url;
        QString path = liveDataUrl.path(QUrl::FullyEncoded);
        if (!path.endsWith(u'/'))
            path.append(u'/');
        liveDataUrl.setPath(path + QStringLiteral("live.json"), QUrl::TolerantMode);
    } else {
        // Asked for as it is: the request's error says what is wrong with it.
        if (!url.endsWith(u'/'))
            url.append(u'/');
        liveDataUrl = QUrl(url + QStringLiteral("live.json"));
    }
    // Qt would send a login beyond ASCII in Latin-1; servers read UTF-8.
    requestUrl = liveDataUrl;
    if (WebAddress::hasNonAsciiLogin(liveDataUrl)) {
        authorization = WebAddress::basicAuthorization(liveDataUrl);
        requestUrl = liveDataUrl.adjusted(QUrl::RemoveUserInfo);
    }

    pollTimer = std::make_unique<QTimer>();
    pollTimer->setInterval(pollIntervalMs);
    connect(pollTimer.get(), &QTimer::timeout, this, &JsonDataSource::liveDataPoll);

    networkManager = std::make_unique<QNetworkAccessManager>();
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
    get(requestUrl, !authorization.isEmpty());
}

void JsonDataSource::get(const QUrl &url, bool withAuthorization, int redirects)
{
    QNetworkRequest request{url};
    request.setRawHeader(QByteArrayLiteral("User-Agent"), userAgent);
    if (withAuthorization) {
        request.setRawHeader(QByteArrayLiteral("Authorization"), authorization);
        // Qt sends a request's own headers on along every redirect: the
        // client follows them itself (followOwnLogin), so that the login goes
        // to this server only, as Qt's own would.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::ManualRedirectPolicy);
    }
    // Redirects are followed as far as Qt's policy finds them no less safe
    // (never from https to http), up to its limit.
    // A server that accepts and never answers would otherwise collect one
    // request per poll; each ends, as an error, when the next one is due.
    request.setTransferTimeout(pollTimer->interval());
    QNetworkReply *reply = networkManager->get(request);
    // Memory stays bounded: the reply buffers twice the limit at most, and is
    // given up as soon as it holds more than the limit. (Qt may stop filling
    // a full buffer a little short of its size, and wait there for ever: the
    // limit lies well inside it.)
    reply->setReadBufferSize(2 * maxReplyBytes);
    connect(reply, &QNetworkReply::readyRead, this, [reply] {
        if (reply->bytesAvailable() > maxReplyBytes) {
            reply->setProperty(tooLargeProperty, true);
            reply->abort();
        }
    });
    reply->setProperty(redirectsProperty, redirects);
    pendingReply = reply;
}

void JsonDataSource::reportError(const QString &message)
{
    emit networkError(message);
}

QString JsonDataSource::qtMessage(const QNetworkReply *reply) const
{
    // Qt's words may name the address as it was asked for, login included:
    // the address is replaced as a whole by its shown form.
    return WebAddress::withShownAddresses(
        reply->errorString(), {liveDataUrl, requestUrl, reply->url(), redirectTarget(reply)},
        tr("The request to %1 failed (error %2)")
            .arg(WebAddress::shown(reply->url()))
            .arg(int(reply->error())));
}

QString JsonDataSource::unreachable(const QNetworkReply *reply) const
{
    const QUrl url = reply->url();
    const QString host = url.host(QUrl::FullyDecoded);
    // An IPv6 address in brackets, as in a URL, so that the port stands apart.
    const QString at = QStringLiteral("%1:%2").arg(
        host.contains(u':') ? u'[' + host + u']' : host,
        QString::number(url.port(url.scheme() == QLatin1String("https") ? 443 : 80)));
    switch (reply->error()) {
    case QNetworkReply::ConnectionRefusedError:
        return tr("The web interface at %1 refused the connection").arg(at);
    case QNetworkReply::HostNotFoundError:
        return tr("The web interface's host %1 was not found").arg(host);
    case QNetworkReply::RemoteHostClosedError:
        return tr("The web interface at %1 closed the connection").arg(at);
    default:
        return tr("The web interface at %1 cannot be reached").arg(at);
    }
}

bool JsonDataSource::followOwnLogin(const QNetworkReply *reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QUrl to = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (!reply->request().hasRawHeader(QByteArrayLiteral("Authorization"))
        || reply->error() != QNetworkReply::NoError || status < 300 || status >= 400
        || to.isEmpty())
        return false;
    const QUrl target = reply->url().resolved(to);
    if (sameServer(target, requestUrl)) {
        const int redirects = reply->property(redirectsProperty).toInt();
        if (redirects >= maxRedirects)
            reportError(tr("The server redirects again and again (a redirect loop?); the last "
                           "redirect was to %1")
                            .arg(WebAddress::shown(reply->url())));
        else
            get(target, true, redirects + 1);
        return true;
    }
    // Another server gets no login; never from https to http.
    if (requestUrl.scheme() == QLatin1String("https") && target.scheme() == QLatin1String("http"))
        reportError(tr("The server redirects to %1, which is less secure: not followed")
                        .arg(WebAddress::shown(target)));
    else
        get(target, false);
    return true;
}

void JsonDataSource::dataReady(QNetworkReply *reply)
{
    reply->deleteLater();
    // The address it was sent on to, for the messages, without user and password.
    const QString target = WebAddress::shown(redirectTarget(reply));
    const bool redirected
        = reply->url().adjusted(QUrl::RemoveUserInfo) != liveDataUrl.adjusted(QUrl::RemoveUserInfo);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->property(tooLargeProperty).toBool()) {
        reportError(tr("The reply from the server is too large"));
        return;
    }
    if (followOwnLogin(reply))
        return;
    switch (reply->error()) {
    case QNetworkReply::NoError:
        break;
    case QNetworkReply::OperationCanceledError:
        // Given up by the transfer timeout or by the next poll: nothing came in time.
        if (redirected)
            reportError(tr("Redirected to %1: no answer within %2 s")
                            .arg(target)
                            .arg(pollIntervalMs / 1000));
        else
            reportError(tr("No answer from the server within %1 s").arg(pollIntervalMs / 1000));
        return;
    case QNetworkReply::TooManyRedirectsError:
        reportError(tr("The server redirects again and again (a redirect loop?); the last "
                       "redirect was to %1")
                        .arg(target));
        return;
    case QNetworkReply::InsecureRedirectError:
        reportError(
            tr("The server redirects to %1, which is less secure: not followed").arg(target));
        return;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TimeoutError:
        // Qt's words do not say what refused or closed: the web interface, at its host.
        reportError(redirected ? tr("Redirected to %1: %2").arg(target, unreachable(reply))
                               : unreachable(reply));
        return;
    default:
        if (redirected)
            reportError(tr("Redirected to %1: %2").arg(target, qtMessage(reply)));
        else if (status >= 300 && status < 400)
            // A redirect to no target, or to one Qt cannot make a request of.
            reportError(tr("The server answered with a redirect (HTTP %1) that cannot be "
                           "followed: %2")
                            .arg(status)
                            .arg(qtMessage(reply)));
        else
            reportError(qtMessage(reply));
        return;
    }
    if (status >= 300 && status < 400) {
        // A redirect of a kind that Qt does not follow.
        reportError(tr("The server answered with a redirect (HTTP %1) that cannot be "
                       "followed: %2")
                        .arg(status)
                        .arg(target));
        return;
    }

    takeDocument(reply->readAll());
}

void JsonDataSource::takeDocument(QByteArray body)
{
    const int zero = body.indexOf('\0');
    if (zero >= 0)
        body.truncate(zero);
    // An empty body is a document too (one that does not parse), unlike the
    // null text of "nothing received yet".
    const QString received = body.isEmpty() ? QStringLiteral("") : decoded(body);

    // A document that does not parse (an error page, a cut reply) is no
    // reading: the last good one stays.
    bool ok = false;
    const QVariant document = parseJson(received, ok);
    if (!ok || document.typeId() != QMetaType::QVariantMap) {
        reportError(tr("JSON parsing failed"));
        return;
    }
    if (received != liveDataJson)
        documentChangedMs = Clock::elapsedMs();
    liveDataJson = received;
    takeReadingTime(document.toMap(), Clock::wall());
    if (isDataFresh())
        emit liveDataRefreshed();
}

void JsonDataSource::takeReadingTime(const QVariantMap &document, const QDateTime &arrival)
{
    // The document's age is how long ago the station took the readings, by
    // the server's own clock; the station's time stamp is a time of day on
    // a clock that may be off or in another zone, so it is only shown.
    bool isNumber = false;
    const double age = document.value(QStringLiteral("age")).toDouble(&isNumber);
    const QString stamp = document.value(QStringLiteral("time_stamp")).toString();
    if (!isNumber || !std::isfinite(age) || std::abs(age) > maxKnownAge) {
        readingTime = QDateTime();
        readingStamp = stamp;
        return;
    }
    const QDateTime taken = arrival.addMSecs(-qint64(std::max(age, 0.0) * 1000.0));
    // The same document fetched again is the same reading, whatever a
    // whole-second age makes of the moment.
    const bool same = readingTime.isValid() && stamp == readingStamp
                      && std::abs(taken.msecsTo(readingTime)) < sameReadingWithinMs;
    if (!same)
        readingTime = QDateTime::fromSecsSinceEpoch(taken.toSecsSinceEpoch());
    readingStamp = stamp;
}

QVariantMap JsonDataSource::parsedDocument()
{
    bool ok = false;
    const QVariantMap document = parseJson(liveDataJson, ok).toMap();
    if (!ok)
        reportError(tr("JSON parsing failed"));
    return document;
}

bool JsonDataSource::isDataFresh()
{
    bool isNumber = false;
    const float age = parsedDocument().value(QStringLiteral("age")).toFloat(&isNumber);
    // Without its age, a server serving a stale file would seem live for
    // ever: the same document for a minute is late.
    if (!isNumber)
        return Clock::elapsedMs() - documentChangedMs < maxUnchangedWithoutAgeMs;
    return !(age > maxFreshAge);
}

AbstractLiveData *JsonDataSource::getLiveData()
{
    using namespace ReadingLimits;
    const QVariantMap document = parsedDocument();
    const auto member = [&document](const char *name) {
        return document.value(QLatin1String(name));
    };
    // A member the document does not hold (or holds as null, or as something
    // that is no number) is a value the station did not give: NaN, or the
    // missing humidity, never a zero.
    const auto number = [&member](const char *name) {
        bool isNumber = false;
        const double value = member(name).toDouble(&isNumber);
        return isNumber ? value : std::numeric_limits<double>::quiet_NaN();
    };

    auto *data = new LiveData;
    data->setWindDirection(member("wind_direction").toString());
    data->setAverageWindSpeed(windSpeed(number("average_wind_speed"), "average_wind_speed"));
    data->setTemperature(temperature(number("temperature"), "temperature"));
    data->setDewPoint(temperature(number("dew_point"), "dew_point"));
    data->setWindChill(temperature(number("wind_chill"), "wind_chill"));
    data->setGustWindSpeed(windSpeed(number("gust_wind_speed"), "gust_wind_speed"));
    data->setRelativeHumidity(humidity(number("relative_humidity"), "relative_humidity"));
    data->setTimestamp(
        QDateTime::fromString(member("time_stamp").toString(), QStringLiteral("HH:mm:ss")));
    data->setTimeOfDayOnly(true);
    data->setApparentTemperature(
        temperature(number("apparent_temperature"), "apparent_temperature"));
    data->setAbsolutePressure(pressure(number("absolute_pressure"), "absolute_pressure"));
    data->setIndoorDataAvailable(false);
    data->setReadingTime(readingTime);
    return data;
}
