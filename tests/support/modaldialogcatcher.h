#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class QDialog;

// Answers every modal dialog that opens while it lives, as a user would, and
// remembers each one. Message boxes get their Ok (or are rejected); other
// dialogs go to the handler, or are rejected. Keeps a test from blocking on a
// dialog the code under test runs with exec().
class ModalDialogCatcher : public QObject
{
    Q_OBJECT

public:
    struct Dialog
    {
        QString className;
        QString title;
        QString text;         // a message box's text
        bool mainWindowShown; // whether a main window was visible at that moment
    };
    using Handler = std::function<void(QDialog *)>;

    explicit ModalDialogCatcher(Handler handler = {});

    int count(const char *className) const;

    QList<Dialog> dialogs;

private:
    void answerActiveDialog();

    Handler handler;
    QPointer<QWidget> answered;
    QTimer poll;
};
