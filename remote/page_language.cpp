/*
 * Picks the remote page's language from a browser's Accept-Language header and translates the
 * page's fixed English texts with the program's Qt translations. Choose ranks the header's entries
 * and asks Speaks about each one; Speaks and Say both go through Translator, which loads a
 * language's file once and keeps it in m_translators. TextsJson runs every entry of kPageTexts
 * through Say. English is never loaded, so every lookup for it falls back to the source text.
 */
#include "remote/page_language.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTranslator>

#include <algorithm>
#include <vector>

namespace {

// This must match the context given to every QT_TRANSLATE_NOOP for the page, or translate() finds
// nothing.
constexpr char kContext[] = "RemotePage";
// The resource directory that Translator loads each language's file from.
constexpr char kTranslations[] = ":/i18n";

// What the page shows, kept here so that the program's translation holds it.
constexpr const char* kPageTexts[] = {
    QT_TRANSLATE_NOOP("RemotePage", "Lumacue Pro remote"),
    QT_TRANSLATE_NOOP("RemotePage", "Not connected"),
    QT_TRANSLATE_NOOP("RemotePage", "No presentation"),
    QT_TRANSLATE_NOOP("RemotePage", "Paused"),
    QT_TRANSLATE_NOOP("RemotePage", "Running"),
    QT_TRANSLATE_NOOP("RemotePage", "Voice follow unavailable"),
    QT_TRANSLATE_NOOP("RemotePage", "Pair this device"),
    QT_TRANSLATE_NOOP("RemotePage", "Passcode shown in the editor's Remote window"),
    QT_TRANSLATE_NOOP("RemotePage", "Pair"),
    QT_TRANSLATE_NOOP("RemotePage", "Steering"),
    QT_TRANSLATE_NOOP("RemotePage", "Live view"),
    QT_TRANSLATE_NOOP("RemotePage", "Elapsed"),
    QT_TRANSLATE_NOOP("RemotePage", "Left"),
    QT_TRANSLATE_NOOP("RemotePage", "Speed"),
    QT_TRANSLATE_NOOP("RemotePage", "Words at the reading line"),
    QT_TRANSLATE_NOOP("RemotePage", "Marker"),
    QT_TRANSLATE_NOOP("RemotePage", "none"),
    QT_TRANSLATE_NOOP("RemotePage", "Slower"),
    QT_TRANSLATE_NOOP("RemotePage", "Faster"),
    QT_TRANSLATE_NOOP("RemotePage", "Play"),
    QT_TRANSLATE_NOOP("RemotePage", "Pause"),
    QT_TRANSLATE_NOOP("RemotePage", "Back"),
    QT_TRANSLATE_NOOP("RemotePage", "Back half a screen"),
    QT_TRANSLATE_NOOP("RemotePage", "On"),
    QT_TRANSLATE_NOOP("RemotePage", "On half a screen"),
    QT_TRANSLATE_NOOP("RemotePage", "Blank"),
    QT_TRANSLATE_NOOP("RemotePage", "Blank the screen"),
    QT_TRANSLATE_NOOP("RemotePage", "Show"),
    QT_TRANSLATE_NOOP("RemotePage", "Show the text again"),
    QT_TRANSLATE_NOOP("RemotePage", "◀ Marker"),
    QT_TRANSLATE_NOOP("RemotePage", "Previous marker"),
    QT_TRANSLATE_NOOP("RemotePage", "Marker ▶"),
    QT_TRANSLATE_NOOP("RemotePage", "Next marker"),
    QT_TRANSLATE_NOOP("RemotePage", "Go to a marker"),
    QT_TRANSLATE_NOOP("RemotePage", "Go to a marker…"),
    QT_TRANSLATE_NOOP("RemotePage", "To start"),
    QT_TRANSLATE_NOOP("RemotePage", "To the start"),
    QT_TRANSLATE_NOOP("RemotePage", "Go back to the start of the script?"),
    QT_TRANSLATE_NOOP("RemotePage", "Yes, to the start"),
    QT_TRANSLATE_NOOP("RemotePage", "Cancel"),
    QT_TRANSLATE_NOOP("RemotePage", "%1 px/s"),
    QT_TRANSLATE_NOOP("RemotePage", "%1 wpm"),
    QT_TRANSLATE_NOOP("RemotePage", "Not connected: nothing was sent."),
    QT_TRANSLATE_NOOP("RemotePage",
                      "This device is no longer paired: enter the passcode the editor shows now."),
    QT_TRANSLATE_NOOP("RemotePage", "Not connected: the editor did not answer."),
    QT_TRANSLATE_NOOP("RemotePage", "Pairing failed."),
};

// "de-DE" -> "de"; nothing for "*" and anything that is no language tag.
QString PrimaryLanguage(const QByteArray& tag) {
    // The letters before the first hyphen must be the whole primary tag: "de-DE" and "zh-Hant-TW"
    // give "de" and "zh", while "deu1", "*" and "x" do not match. The pattern is compiled once
    // because it is static.
    static const QRegularExpression language(QStringLiteral("^([A-Za-z]{2,3})(-[A-Za-z0-9-]*)?$"));
    const QRegularExpressionMatch match = language.match(QString::fromLatin1(tag.trimmed()));
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

}  // namespace

QStringList PageTextSources() {
    QStringList sources;
    for (const char* text : kPageTexts) sources << QString::fromUtf8(text);
    return sources;
}

PageLanguages::PageLanguages() = default;
PageLanguages::~PageLanguages() = default;

QString PageLanguages::Choose(const QByteArray& acceptLanguage) {
    struct Wish {
        QString language;
        double weight;
    };
    std::vector<Wish> wishes;
    // A header is the client's to write: a few dozen entries are plenty.
    for (const QByteArray& item : acceptLanguage.split(',').mid(0, 32)) {
        // Each entry splits into its tag and its parameters: "de;q=0.9" gives the tag "de" and the
        // weight 0.9, and without q the weight stays 1.
        const QList<QByteArray> parts = item.split(';');
        double weight = 1;
        for (const QByteArray& parameter : parts.mid(1)) {
            const QByteArray trimmed = parameter.trimmed();
            if (trimmed.startsWith("q=")) weight = trimmed.mid(2).toDouble();
        }
        const QString language = PrimaryLanguage(parts.value(0));
        // Entries weighted 0 or less are left out, since they decline the language, and so are "*"
        // and malformed tags.
        if (!language.isEmpty() && weight > 0) wishes.push_back({language, weight});
    }
    // The highest weight comes first, and the sort is stable, so equal weights keep the header's
    // order. For "fr, en;q=0.5" the order is fr (1), then en (0.5): if no fr translation loads,
    // the loop goes on to en.
    std::stable_sort(wishes.begin(), wishes.end(),
                     [](const Wish& a, const Wish& b) { return a.weight > b.weight; });
    for (const Wish& wish : wishes) {
        if (Speaks(wish.language)) return wish.language;
    }
    // When nothing the browser asked for is spoken, the page keeps its English sources.
    return QStringLiteral("en");
}

bool PageLanguages::Speaks(const QString& language) {
    // Asking may load a translation and add it to the cache.
    return language == u"en" || Translator(language) != nullptr;
}

const QTranslator* PageLanguages::Translator(const QString& language) {
    static const QRegularExpression code(QStringLiteral("^[a-z]{2,3}$"));
    // Anything but a lower-case two- or three-letter code is refused before any load is tried, and
    // English has no file to load.
    if (!code.match(language).hasMatch() || language == u"en") return nullptr;
    const auto known = m_translators.constFind(language);
    // A translator loaded before is returned from the cache. A failed load is not cached, so it is
    // tried again on the next request.
    if (known != m_translators.constEnd()) return known->get();
    auto translator = std::make_shared<QTranslator>();
    // Only what loads is kept: a client naming language after language grows nothing here.
    if (!translator->load(QStringLiteral("lumacue_") + language,
                          QString::fromLatin1(kTranslations))) {
        return nullptr;
    }
    m_translators.insert(language, translator);
    // The pointer stays valid as long as the hash holds the shared_ptr, and no code here removes
    // an entry.
    return translator.get();
}

QString PageLanguages::Say(const QString& language, const char* source) {
    if (const QTranslator* translator = Translator(language)) {
        const QString translated = translator->translate(kContext, source);
        // An empty translation means the file lacks this text, so the English source is shown
        // instead.
        if (!translated.isEmpty()) return translated;
    }
    return QString::fromUtf8(source);
}

QByteArray PageLanguages::TextsJson(const QString& language) {
    QJsonObject texts;
    for (const char* source : kPageTexts)
        texts.insert(QString::fromUtf8(source), Say(language, source));
    // The result is a single compact line, which ServePage escapes and places into index.html.
    return QJsonDocument(texts).toJson(QJsonDocument::Compact);
}
