#pragma once

#include <QString>

// A settings file saved as UTF-16 (Windows' Notepad calls it "Unicode") would
// read as nothing and then be written over with what QSettings made of it:
// before the file is opened it is turned into UTF-8, the only form QSettings
// reads, with every line kept. Other files are left as they are.
//
// Returns false only when a UTF-16 file could not be rewritten; problem then
// says why.
bool convertUtf16IniToUtf8(const QString &path, QString *problem);
