#include "noticeschedule.h"

#include <initializer_list>
#include <utility>

bool NoticeSchedule::errorNoticeDue()
{
    if (inSpell)
        return false;
    inSpell = true;
    return true;
}

void NoticeSchedule::faultTold()
{
    told = true;
}

bool NoticeSchedule::readingArrived()
{
    inSpell = false;
    return std::exchange(told, false);
}

bool NoticeSchedule::lateDataNoticeDue(unsigned since, unsigned now)
{
    if (now <= since)
        return false;
    // Beyond an hour a notice is due every 60 minutes: a whole hour boundary
    // between the two counts, or one of the first ones.
    if (now >= 60 && now / 60 > since / 60)
        return true;
    for (unsigned minutes : {1u, 5u, 15u, 30u})
        if (since < minutes && minutes <= now)
            return true;
    return false;
}
