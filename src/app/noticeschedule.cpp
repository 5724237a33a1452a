/*
 * Lets an error notice through when it differs from the last one let through, and a late-data
 * notice by its minute count alone.
 */
#include "noticeschedule.h"

bool NoticeSchedule::errorNoticeDue(const QString &title, const QString &text)
{
    const QString notice = title + QLatin1Char('\n') + text;
    if (notice == lastError)
        return false;
    lastError = notice;
    return true;
}

void NoticeSchedule::readingArrived()
{
    lastError.clear();
}

bool NoticeSchedule::lateDataNoticeDue(unsigned minutes)
{
    switch (minutes) {
    case 1:
    case 5:
    case 15:
    case 30:
    case 60:
        return true;
    default:
        // The first test keeps out 0, whose remainder is also 0.
        return minutes > 60 && minutes % 60 == 0;
    }
}
