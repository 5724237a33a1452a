#pragma once

// Which notices reach the user, so that a client whose source stays down over
// a weekend does not pile up thousands of them: one error notice a spell (a
// spell lasts until a reading arrives, whatever the errors say meanwhile),
// the late-data notice at growing intervals. What stands stays visible
// elsewhere (the tray's tool tip, the status bar): only the notices are spared.
class NoticeSchedule
{
public:
    // Whether an error notice is shown now: only the first of a spell. It
    // is taken as shown when the answer is yes.
    bool errorNoticeDue();
    // A notice of a fault or of late data went out: the spell's end is news.
    void faultTold();
    // A reading came: the spell is over. True where a notice of it went out.
    bool readingArrived();
    // Whether the late-data notice is due on the way from since to now whole
    // minutes without readings: it is after 1, 5, 15, 30 and 60, then once
    // an hour; a count that jumped past several (a machine woken from sleep,
    // an outage) gives one notice.
    static bool lateDataNoticeDue(unsigned since, unsigned now);

private:
    bool inSpell = false;
    bool told = false;
};
