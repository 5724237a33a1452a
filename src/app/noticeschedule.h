#pragma once

#include <QString>

// Which notices reach the user, so that a client whose source stays down over
// a weekend does not pile up thousands of them: an error notice once per spell
// (again only after a reading came in between, or when its text changed), the
// late-data notice at growing intervals. What stands stays visible elsewhere
// (the tray's tool tip, the status bar): only the notices are spared.
class NoticeSchedule
{
public:
    // Whether an error notice with this title and text is shown now; it is
    // taken as shown when the answer is yes.
    bool errorNoticeDue(const QString &title, const QString &text);
    // A reading came: the next error notice is shown whatever it says.
    void readingArrived();
    // Whether the late-data notice is shown after this many whole minutes
    // without readings: after 1, 5, 15, 30 and 60, then once an hour.
    static bool lateDataNoticeDue(unsigned minutes);

private:
    QString lastError;
};
