/*
 * A 10 ms timer, fired by the dialog's own event loop inside exec(), finds the active modal
 * dialog, records it and then answers it.
 */
#include "modaldialogcatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>

ModalDialogCatcher::ModalDialogCatcher(Handler handler)
    : handler(std::move(handler))
{
    connect(&poll, &QTimer::timeout, this, &ModalDialogCatcher::answerActiveDialog);
    poll.start(10);
}

int ModalDialogCatcher::count(const char *className) const
{
    // Compares with the dialog's exact class, so counting "QDialog" leaves out its subclasses that
    // have their own meta-object.
    int n = 0;
    for (const Dialog &dialog : dialogs)
        n += dialog.className == QLatin1String(className);
    return n;
}

void ModalDialogCatcher::answerActiveDialog()
{
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible() || dialog == answered)
        return;
    // Set before the answer, so that a tick arriving while the handler runs an event loop does not
    // answer the dialog twice. The QPointer clears itself when the dialog is deleted.
    answered = dialog;

    bool mainWindowShown = false;
    for (QWidget *widget : QApplication::topLevelWidgets())
        mainWindowShown |= qobject_cast<QMainWindow *>(widget) && widget->isVisible();
    auto *box = qobject_cast<QMessageBox *>(dialog);
    dialogs.append({QString::fromLatin1(dialog->metaObject()->className()), dialog->windowTitle(),
                    box ? box->text() : QString(), mainWindowShown});

    if (box) {
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    } else if (handler) {
        handler(dialog);
    } else {
        dialog->reject();
    }
}
