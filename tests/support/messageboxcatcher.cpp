/*
 * Looks for an active modal box every 10 ms; this works while the caller is blocked in exec(),
 * because the box's nested event loop still fires the timer.
 */
#include "messageboxcatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

MessageBoxCatcher::MessageBoxCatcher()
{
    connect(&poll, &QTimer::timeout, this, &MessageBoxCatcher::closeActiveBox);
    poll.start(10);
}

void MessageBoxCatcher::closeActiveBox()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    boxes.append({box->windowTitle(), box->text()});
    if (QAbstractButton *ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->reject();
}
