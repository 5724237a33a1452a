// A text that no translation has yet: the check must name it.
#include <QCoreApplication>

QString newText()
{
    return QCoreApplication::translate("MainWindow", "A reading nobody has translated yet");
}
