#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs the client's program at binary in folder with arguments, as a command
// line would, without a display or a session: its exit status (-1 where it
// did not end normally within 30 s), with what it wrote to standard output
// and standard error. Its standard input is the file input, where one is named.
int runClientCommand(const QString &binary, const QString &folder, const QStringList &arguments,
                     QByteArray *out, QByteArray *err, const QString &input = QString());
