/*
 * Defines the client's logging categories and a message handler that passes their lines on under
 * the category "default", for which Qt's standard pattern prints no category name. Other lines go
 * through unchanged.
 */
#include "logging.h"

Q_LOGGING_CATEGORY(lcWindow, "tarnwick.window")
Q_LOGGING_CATEGORY(lcSettings, "tarnwick.settings")
Q_LOGGING_CATEGORY(lcDatabase, "tarnwick.database")
Q_LOGGING_CATEGORY(lcReadings, "tarnwick.readings")
Q_LOGGING_CATEGORY(lcDatabasePoll, "tarnwick.database.poll")
Q_LOGGING_CATEGORY(lcTiming, "tarnwick.timing", QtWarningMsg)

namespace {
QtMessageHandler formatter = nullptr;

void writePlainClientLine(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && qstrncmp(context.category, "tarnwick.", 9) == 0) {
        const QMessageLogContext plain(context.file, context.line, context.function, "default");
        formatter(type, plain, message);
    } else {
        formatter(type, context, message);
    }
}
} // namespace

// Call this once: a second call would get writePlainClientLine back as formatter, which would then
// call itself without end.
void installPlainClientOutput()
{
    if (qEnvironmentVariableIsSet("QT_MESSAGE_PATTERN"))
        return;
    // Qt hands back its own handler, which formats and writes the lines.
    formatter = qInstallMessageHandler(writePlainClientLine);
}
