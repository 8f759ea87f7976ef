/*
 * Wraps one Hunspell object, converting each word into the dictionary's character set before a
 * look-up, a suggestion request or an addition, and converting suggestions back. When the
 * dictionary files are missing the object is never made, and every call then acts as if the word
 * were correct: no underline, no suggestions, nothing added.
 */
#include "editor/writing/spell_checker.h"

#include <QFile>
#include <hunspell.hxx>

namespace {

// Typographic apostrophes are spelled like the typewriter one in most dictionaries.
QString Normalized(const QString& word) {
    QString normalized = word;
    // U+2019, the right single quotation mark, becomes the ASCII apostrophe.
    normalized.replace(QChar(0x2019), u'\'');
    return normalized;
}

}  // namespace

SpellChecker::SpellChecker(const QString& affPath, const QString& dicPath) {
    // Hunspell reports unreadable files only on stderr; ask first.
    if (!QFile::exists(affPath) || !QFile::exists(dicPath)) return;
    m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(affPath).constData(),
                                            QFile::encodeName(dicPath).constData());
    // The encoding name is compared upper-cased and in both spellings; any other encoding is
    // handled as Latin-1.
    const QString encoding = QString::fromStdString(m_hunspell->get_dict_encoding()).toUpper();
    m_utf8 = encoding == "UTF-8" || encoding == "UTF8";
}

SpellChecker::~SpellChecker() = default;

bool SpellChecker::Encode(const QString& word, std::string& encoded) const {
    const QString normalized = Normalized(word);
    if (m_utf8) {
        encoded = normalized.toStdString();
        return true;
    }
    // Other dictionaries are in an 8-bit set; Latin-1 covers the common ones for the words
    // they can hold.
    for (const QChar c : normalized) {
        // A character above U+00FF has no Latin-1 code, so the word has no spelling in this set
        // and IsCorrect takes it as correct.
        if (c.unicode() > 0xFF) return false;
    }
    encoded = normalized.toLatin1().toStdString();
    return true;
}

QString SpellChecker::Decode(const std::string& encoded) const {
    // This mirrors Encode: UTF-8 dictionaries as UTF-8, all others as Latin-1.
    return m_utf8 ? QString::fromStdString(encoded)
                  : QString::fromLatin1(encoded.data(), static_cast<qsizetype>(encoded.size()));
}

bool SpellChecker::IsCorrect(const QString& word) const {
    std::string encoded;
    // With no dictionary, or a word it cannot spell, the answer is correct, so nothing is
    // underlined.
    if (!m_hunspell || !Encode(word, encoded)) return true;
    return m_hunspell->spell(encoded);
}

QStringList SpellChecker::Suggestions(const QString& word) const {
    std::string encoded;
    if (!m_hunspell || !Encode(word, encoded)) return {};
    QStringList suggestions;
    for (const std::string& suggestion : m_hunspell->suggest(encoded)) {
        suggestions.append(Decode(suggestion));
    }
    return suggestions;
}

void SpellChecker::AddWord(const QString& word) {
    std::string encoded;
    // The word is added to this open Hunspell object only; it is gone when the checker is
    // destroyed.
    if (m_hunspell && Encode(word, encoded)) m_hunspell->add(encoded);
}
