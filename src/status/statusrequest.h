#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "status/stationstatus.h"
#include "status/statusformat.h"

// A command's question to the running client, over its single-instance
// socket, and the lines that answer it. Each is one line of JSON: the
// question {"status": {...}}, the answers {"print": text} (a line for
// standard output), {"none": why} (no reading to print) or {"refused": why}
// (a question it cannot answer, such as a station it does not know).
struct StatusRequest
{
    enum class Mode { Text, Json, Waybar };

    Mode mode = Mode::Text;
    // The user's FORMAT; none: the tool tip (Text) or the temperature (Waybar).
    std::optional<QString> format;
    // A line at once, then one on every new reading and every change of state.
    bool follow = false;
    // The station's name; empty: the first.
    QString station;

    QByteArray line() const;
    // None for a line that is no such question.
    static std::optional<StatusRequest> from(const QByteArray &line);

    // What the question prints of status, with its format parsed.
    static QString render(Mode mode, const std::optional<StatusFormat> &format,
                          const StationStatus &status);
};

struct StatusReply
{
    enum class Kind { Print, None, Refused };

    Kind kind = Kind::Print;
    QString text;

    QByteArray line() const;
    static std::optional<StatusReply> from(const QByteArray &line);
};

// The lines a follower is sent: one for each new reading, and one whenever
// what it prints changes (late data, an error, their end, the history's
// answer). Kept apart for each follower.
class StatusLines
{
public:
    StatusLines(const StatusRequest &request, const std::optional<StatusFormat> &format)
        : request(request)
        , format(format)
    {}

    // The line to send for status, or none where it says nothing new.
    std::optional<QString> next(const StationStatus &status);

private:
    StatusRequest request;
    std::optional<StatusFormat> format;
    std::optional<QString> sent;
    quint64 readingsSent = 0;
};
