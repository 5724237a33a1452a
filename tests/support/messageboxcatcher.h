#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

// Answers every modal message box that opens while it lives, as a user would
// with its Ok (or default) button, and remembers what each one said. Keeps a
// test from blocking on a box the code under test opens.
class MessageBoxCatcher : public QObject
{
    Q_OBJECT

public:
    struct Box
    {
        QString title;
        QString text;
    };

    MessageBoxCatcher();

    QList<Box> boxes;

private:
    void closeActiveBox();

    QTimer poll;
};
