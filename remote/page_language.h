#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class QTranslator;

// The phone page's texts, in the language of the phone that asks for them, from the program's
// own translations (the texts are marked for translation in the context "RemotePage"). A phone
// whose browser prefers German gets the German page, whatever language the editor speaks.

// PageTextSources()
// Every text the page itself shows, in English: what remote.js and index.html name with t()
// and data-text / data-label.
QStringList PageTextSources();

// PageLanguages
// Chooses and speaks the page's language. Translations are loaded when first asked for, from
// the program's built-in translations (":/i18n/lumacue_<language>.qm"); English needs none.
class PageLanguages {
public:
    PageLanguages();
    ~PageLanguages();

    // Choose()
    // The language for an Accept-Language header: the one the browser prefers most among those
    // the program speaks, English when none.
    //   Choose("de-DE,de;q=0.9,en;q=0.8") == "de", Choose("fr, en;q=0.5") == "en",
    //   Choose("fr") == "en", Choose("") == "en"
    QString Choose(const QByteArray& acceptLanguage);
    // Whether the program speaks `language` ("en" always).
    bool Speaks(const QString& language);

    // The page's text `source` (English, as marked in the sources) in `language`; the English
    // one when it has no translation.
    QString Say(const QString& language, const char* source);
    // Every text of PageTextSources() in `language`, as a JSON object from the English text to
    // the one to show.
    QByteArray TextsJson(const QString& language);

private:
    const QTranslator* Translator(const QString& language);

    QHash<QString, std::shared_ptr<QTranslator>> m_translators;
};
