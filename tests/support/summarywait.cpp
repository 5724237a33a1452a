/*
 * Calls publish, then runs the event loop until the summarised signal or the timeout.
 */
#include "summarywait.h"

#include <QSignalSpy>

#include "history/historystore.h"

bool publishedAndSummarised(HistoryStore &history, const std::function<void()> &publish, int ms)
{
    QSignalSpy summarised(&history, &HistoryStore::summarised);
    publish();
    return summarised.wait(ms);
}
