// Feeds an arbitrary line to the running client as a command's question over
// its socket, and to a command as the client's answer: a question that reads
// is answered for a station with every value and for one with none, once and
// as a follower, and both go out and back as lines.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "fuzzsupport.h"
#include "status/statusrequest.h"

namespace {
void answer(const StatusRequest &request, const StationStatus &status)
{
    QString problem;
    const std::optional<StatusFormat> format
        = request.format ? StatusFormat::parse(*request.format, &problem) : std::nullopt;
    if (request.format && !format)
        return;
    StatusRequest::render(request.mode, format, status);
    // A follower is sent a line at once, and none more while nothing changes.
    StatusLines lines(request, format);
    if (!lines.next(status) || lines.next(status))
        qFatal("a follower's lines for one state are not one line");
}

// Whether a text goes out as JSON and comes back the same: not a lone half
// of a surrogate pair, which UTF-8 cannot carry.
bool carried(const QString &text)
{
    return QStringView(text).isValidUtf16();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    static const StationStatus statuses[]
        = {FuzzSupport::fullStatus(ReadingFormat()), FuzzSupport::emptyStatus()};
    const QByteArray line = FuzzSupport::bytes(data, size);
    if (const std::optional<StatusRequest> request = StatusRequest::from(line)) {
        for (const StationStatus &status : statuses)
            answer(*request, status);
        const std::optional<StatusRequest> again = StatusRequest::from(request->line());
        if (!again || again->mode != request->mode || again->follow != request->follow
            || again->format.has_value() != request->format.has_value()
            || (carried(request->station) && again->station != request->station)
            || (request->format && carried(*request->format) && *again->format != *request->format))
            qFatal("a question does not come back as it went: %s", request->line().constData());
    }
    if (const std::optional<StatusReply> reply = StatusReply::from(line)) {
        const std::optional<StatusReply> again = StatusReply::from(reply->line());
        if (!again || again->kind != reply->kind
            || (carried(reply->text) && again->text != reply->text))
            qFatal("an answer does not come back as it went: %s", reply->line().constData());
    }
    return 0;
}
