#pragma once

#include <QLocale>
#include <QTranslator>

// The client's translation and Qt's own for one language, installed in the
// application for as long as this object lives.
class Translations
{
public:
    Translations() = default;
    ~Translations();
    Translations(const Translations &) = delete;
    Translations &operator=(const Translations &) = delete;

    // Installs the translations for the first of the locale's languages that
    // the client has one for, in place of any installed before, and answers
    // that language ("de", "fr"); none but English's plural forms, and an
    // empty answer, where English comes first, as the texts are written in
    // English. Qt's own translation
    // (buttons, standard dialogs) follows the client's, where it is installed.
    QString install(const QLocale &locale = QLocale::system());

private:
    void remove();

    QTranslator client;
    QTranslator qt;
    // English's plural forms alone.
    QTranslator english;
};
