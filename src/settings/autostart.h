#pragma once

#include <QString>

// Starting the client when the user logs in, in the tray (--hidden): on Linux
// and other free desktops an XDG autostart entry named after the application
// id, on Windows a value under the current user's Run key. Whether it is on is
// read from the entry itself, never from a stored flag, so that removing the
// entry by hand is seen.
class Autostart
{
public:
    static bool isEnabled();
    // Writes or removes the entry; false, with errorString(), when that failed.
    static bool setEnabled(bool enabled);
    static QString errorString();
    // The XDG autostart entry's path.
    static QString entryPath();
};
