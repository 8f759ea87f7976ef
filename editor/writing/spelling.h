#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "editor/writing/spelling_dictionaries.h"

class QMenu;
class QTextCursor;
class QTextEdit;
class SpellHighlighter;

// Spelling
// Spell checking of the editor's text: which dictionary, the underlines, and what the text's
// context menu offers for a misspelled word. The dictionary is the one the user chose last
// (kept in the program's settings), else the one for the user's locale; with none installed
// nothing is underlined and nothing is reported.
class Spelling : public QObject {
public:
    // `onEdited` runs after the menu changed the text (a word replaced by a suggestion).
    Spelling(QTextEdit* edit, std::function<void()> onEdited, QObject* parent);
    ~Spelling() override;

    // Looks for dictionaries in `folders` and uses the chosen one or the locale's.
    void FindAndUseDictionary(const QStringList& folders, const QString& localeName);
    // Uses `dictionary` (nullopt: no checking) without remembering the choice.
    void UseDictionary(const std::optional<DictionaryInfo>& dictionary);
    // Uses `dictionary` and remembers the choice for the next start.
    void ChooseDictionary(const std::optional<DictionaryInfo>& dictionary);
    const std::optional<DictionaryInfo>& Current() const { return m_current; }
    // Whether a dictionary (or none) has been put to use yet.
    bool Decided() const { return m_decided; }
    const std::vector<DictionaryInfo>& Available() const { return m_available; }
    // The file that keeps the words the user added; read when a dictionary is opened.
    void SetPersonalWordsPath(const QString& path) { m_personalWordsPath = path; }
    SpellHighlighter& Highlighter() { return *m_highlighter; }

    // Puts the suggestions for a misspelled word under `at` and "Add to dictionary" at the top
    // of `menu`, and the choice of dictionary below its other entries.
    void AddMenuEntries(QMenu& menu, const QTextCursor& at);

private:
    void ReplaceWord(QTextCursor word, const QString& replacement);
    void AddToDictionary(const QString& word);
    QStringList PersonalWords() const;

    QTextEdit* m_edit;
    std::function<void()> m_onEdited;
    SpellHighlighter* m_highlighter;
    std::vector<DictionaryInfo> m_available;
    std::optional<DictionaryInfo> m_current;
    QString m_personalWordsPath;
    bool m_decided = false;
};
