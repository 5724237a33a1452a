#pragma once

#include <QString>

// Names the test application as the client names itself (the settings file name
// derives from it) and registers the client's icons. Call first in initTestCase().
void initClientApplication();

// Makes the settings store of this test run an INI file in the working directory,
// emptied, and returns its path. Call before anything reaches Settings.
QString useFreshIniStore();
