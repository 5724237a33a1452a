#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

Translations::~Translations()
{
    remove();
}

void Translations::remove()
{
    // Each removal of an installed translator tells every window to apply its
    // texts again; one that is not installed is left as it is. Without an
    // application (one kept to the end of the program) there is nothing to undo.
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::removeTranslator(&client);
    QCoreApplication::removeTranslator(&qt);
    QCoreApplication::removeTranslator(&english);
}

QString Translations::install(const QLocale &locale)
{
    remove();
    for (const QString &name : locale.uiLanguages()) {
        const QLocale language(name);
        // Someone who reads English first gets the texts as written, even
        // where a later language of theirs has a translation.
        if (language.language() == QLocale::English || language.language() == QLocale::C)
            break;
        if (!client.load(language, QStringLiteral("tarnwick"), QStringLiteral("_"),
                         QStringLiteral(TARNWICK_TRANSLATIONS_DIR)))
            continue;
        QCoreApplication::installTranslator(&client);
        // Without the client's own translation Qt's alone would give a window
        // of two languages, so it only comes with it.
        // Qt's own where Qt is installed, or beside the program (a Windows
        // folder that carries its Qt along).
        if (qt.load(language, QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))
            || qt.load(language, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QCoreApplication::applicationDirPath() + QStringLiteral("/translations")))
            QCoreApplication::installTranslator(&qt);
        return client.language();
    }
    // English as written, with its plural forms ("1 minute", "5 minutes").
    if (english.load(QStringLiteral("tarnwick_en"), QStringLiteral(TARNWICK_TRANSLATIONS_DIR)))
        QCoreApplication::installTranslator(&english);
    return QString();
}
