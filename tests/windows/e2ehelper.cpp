// e2ehelper store-password PASSWORD | close-window TITLE
// What the Windows client's end-to-end test does as a user would, from the
// Windows side: stores the first station's database password as the settings
// dialog does (in the credential store of the settings that a client started
// in this folder uses: Windows' Credential Manager for the registry's), or
// closes a window as its close button does.
#include <QCoreApplication>

#include <cstdio>

#include <windows.h>

#include "settings/settings.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("tarnwick-desktop"));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments[1] == QLatin1String("store-password")) {
        // A password that cannot be stored stays in this process alone: the
        // test's client then cannot connect.
        Settings::getInstance().setDatabasePassword(arguments[2]);
        return 0;
    }
    if (arguments.size() == 3 && arguments[1] == QLatin1String("close-window")) {
        const HWND window
            = FindWindowW(nullptr, reinterpret_cast<const wchar_t *>(arguments[2].utf16()));
        return window && PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: e2ehelper store-password PASSWORD | close-window TITLE\n");
    return 2;
}
