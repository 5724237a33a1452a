/*
 * Writes questions and replies as JSON lines and reads them back, and renders a station's status
 * into the text a reply carries. Each line() has a from() that undoes it, both going through the
 * same word tables, so the two ends agree on spelling. A follower's StatusLines calls the same
 * render() as a single answer, then compares the result with what it last returned.
 */
#include "statusrequest.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <iterator>

namespace {
const QString statusKey = QStringLiteral("status");
// Indexed by the value of Mode, so the order must match the enum's; replyKinds follows Kind
// likewise.
const char *const modes[] = {"text", "json", "waybar"};
const char *const replyKinds[] = {"print", "none", "refused"};

QByteArray jsonLine(const QJsonObject &object)
{
    // Compact JSON escapes line breaks inside strings, so the one added here is the only one and
    // ends the message.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<QJsonObject> objectOf(const QByteArray &line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line.trimmed(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}
} // namespace

QByteArray StatusRequest::line() const
{
    QJsonObject question{{QStringLiteral("mode"), QString::fromLatin1(modes[int(mode)])},
                         {QStringLiteral("follow"), follow},
                         {QStringLiteral("station"), station}};
    if (format)
        question.insert(QStringLiteral("format"), *format);
    return jsonLine({{statusKey, question}});
}

std::optional<StatusRequest> StatusRequest::from(const QByteArray &line)
{
    const std::optional<QJsonObject> object = objectOf(line);
    if (!object || !object->value(statusKey).isObject())
        return std::nullopt;
    const QJsonObject question = object->value(statusKey).toObject();
    StatusRequest request;
    const QString mode = question.value(QStringLiteral("mode")).toString();
    const auto known = std::find_if(std::begin(modes), std::end(modes),
                                    [&](const char *each) { return mode == QLatin1String(each); });
    // A missing mode reads as an empty string, which matches no word, so the question is rejected
    // rather than taken as Text.
    if (known == std::end(modes))
        return std::nullopt;
    // The position is the enum's value: "json" is at 1, which is Mode::Json.
    request.mode = Mode(known - std::begin(modes));
    // An empty format stays distinct from none: only a missing or non-string one leaves the
    // default output.
    if (const QJsonValue format = question.value(QStringLiteral("format")); format.isString())
        request.format = format.toString();
    request.follow = question.value(QStringLiteral("follow")).toBool();
    request.station = question.value(QStringLiteral("station")).toString();
    return request;
}

QString StatusRequest::render(Mode mode, const std::optional<StatusFormat> &format,
                              const StationStatus &status)
{
    switch (mode) {
    case Mode::Json:
        return QString::fromUtf8(
            QJsonDocument(StatusFormat::json(status)).toJson(QJsonDocument::Compact));
    case Mode::Waybar:
        return QString::fromUtf8(
            QJsonDocument(StatusFormat::waybar(status, format)).toJson(QJsonDocument::Compact));
    case Mode::Text:
        break;
    }
    return format ? format->text(status) : status.toolTip;
}

QByteArray StatusReply::line() const
{
    return jsonLine({{QString::fromLatin1(replyKinds[int(kind)]), text}});
}

std::optional<StatusReply> StatusReply::from(const QByteArray &line)
{
    const std::optional<QJsonObject> object = objectOf(line);
    // With exactly one key, a reply can't claim two kinds.
    if (!object || object->size() != 1)
        return std::nullopt;
    for (int kind = 0; kind < 3; ++kind) {
        const QJsonValue text = object->value(QString::fromLatin1(replyKinds[kind]));
        if (text.isString())
            return StatusReply{Kind(kind), text.toString()};
    }
    return std::nullopt;
}

std::optional<QString> StatusLines::next(const StationStatus &status)
{
    const QString line = StatusRequest::render(request.mode, format, status);
    // An unchanged text still goes out when readings differs, so two equal readings give two
    // lines.
    if (sent && *sent == line && status.readings == readingsSent)
        return std::nullopt;
    sent = line;
    readingsSent = status.readings;
    return line;
}
