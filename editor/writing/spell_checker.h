#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class Hunspell;

// SpellChecker
// One Hunspell dictionary (an .aff and a .dic file) and the words added to it while it is open.
// A checker whose files cannot be read knows no word but reports none as misspelled either.
class SpellChecker {
public:
    SpellChecker(const QString& affPath, const QString& dicPath);
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    bool IsOpen() const { return m_hunspell != nullptr; }
    // A word the dictionary cannot even spell in its own character set is taken as correct.
    bool IsCorrect(const QString& word) const;
    QStringList Suggestions(const QString& word) const;
    void AddWord(const QString& word);

private:
    // The word in the dictionary's character set; false when it has no such spelling.
    bool Encode(const QString& word, std::string& encoded) const;
    QString Decode(const std::string& encoded) const;

    std::unique_ptr<Hunspell> m_hunspell;
    bool m_utf8 = true;
};
