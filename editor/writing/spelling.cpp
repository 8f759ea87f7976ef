/*
 * Ties the editor's QTextEdit to a SpellHighlighter and picks its dictionary. FindAndUseDictionary
 * scans the folders and takes the remembered choice, else the locale's. UseDictionary builds a
 * SpellChecker seeded with the personal words file and hands it to the highlighter. The context
 * menu reads the highlighter's current checker to offer suggestions and "Add to dictionary", and
 * it lists the languages. ChooseDictionary writes the choice to the settings; UseDictionary does
 * not. SetPersonalWordsPath must come before a dictionary is opened for the saved words to be
 * loaded.
 */
#include "editor/writing/spelling.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "editor/text/text_search.h"
#include "editor/writing/spell_checker.h"
#include "editor/writing/spell_highlighter.h"
#include "platform/program_settings.h"

namespace {

constexpr const char* kDictionaryKey = "Spelling/Dictionary";
// The remembered choice of no checking at all; an absent key means "the locale's".
constexpr const char* kNoDictionary = "none";
constexpr int kMaxSuggestions = 8;

// The word of the text under `at`, selected; a null cursor when there is none.
QTextCursor WordAt(const QTextCursor& at) {
    const QTextBlock block = at.block();
    const int offset = at.position() - block.position();
    for (const WordSpan& span : WordsToCheck(block.text())) {
        // The end is included, so a cursor right after the last letter still finds the word:
        // offset 5 in "Hello world" gives "Hello".
        if (offset >= span.start && offset <= span.start + span.length) {
            QTextCursor word(block);
            word.setPosition(block.position() + span.start);
            word.setPosition(block.position() + span.start + span.length, QTextCursor::KeepAnchor);
            return word;
        }
    }
    return {};
}

}  // namespace

// The highlighter takes the editor's document as its QObject parent, so the document owns it.
Spelling::Spelling(QTextEdit* edit, std::function<void()> onEdited, QObject* parent)
    : QObject(parent),
      m_edit(edit),
      m_onEdited(std::move(onEdited)),
      m_highlighter(new SpellHighlighter(edit->document())) {}

Spelling::~Spelling() = default;

void Spelling::FindAndUseDictionary(const QStringList& folders, const QString& localeName) {
    m_available = FindDictionaries(folders);
    const QString chosen = ProgramSettings().value(kDictionaryKey).toString();
    // "none" is the user turning checking off; it is honoured before any search for a dictionary.
    if (chosen == kNoDictionary) {
        UseDictionary(std::nullopt);
        return;
    }
    for (const DictionaryInfo& dictionary : m_available) {
        if (dictionary.name == chosen) {
            UseDictionary(dictionary);
            return;
        }
    }
    // A remembered name that is no longer installed falls through to the locale's dictionary.
    UseDictionary(DictionaryForLocale(m_available, localeName));
}

void Spelling::UseDictionary(const std::optional<DictionaryInfo>& dictionary) {
    m_current = dictionary;
    // Set even for nullopt, since choosing no checking is a decision as well.
    m_decided = true;
    std::shared_ptr<SpellChecker> checker;
    if (dictionary) {
        checker = std::make_shared<SpellChecker>(dictionary->affPath, dictionary->dicPath);
        // Words added to Hunspell live only in that object, so each newly opened checker gets the
        // personal words again.
        for (const QString& word : PersonalWords()) checker->AddWord(word);
    }
    // A checker whose files could not be opened is not handed over, so Checker() stays null and
    // the menu offers no suggestions.
    m_highlighter->SetChecker(checker && checker->IsOpen() ? checker : nullptr);
}

void Spelling::ChooseDictionary(const std::optional<DictionaryInfo>& dictionary) {
    // The dictionary's name is stored, or "none" for no checking.
    ProgramSettings().setValue(kDictionaryKey, dictionary ? dictionary->name : kNoDictionary);
    UseDictionary(dictionary);
}

QStringList Spelling::PersonalWords() const {
    QFile file(m_personalWordsPath);
    // With no path or an unreadable file there are no words. Otherwise the file holds one UTF-8
    // word per line; blank lines are skipped, and trimming also drops a "\r" before "\n".
    if (m_personalWordsPath.isEmpty() || !file.open(QIODevice::ReadOnly)) return {};
    QStringList words;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString word = QString::fromUtf8(line).trimmed();
        if (!word.isEmpty()) words.append(word);
    }
    return words;
}

void Spelling::AddToDictionary(const QString& word) {
    if (SpellChecker* checker = m_highlighter->Checker()) checker->AddWord(word);
    // The underline disappears at once, with no wait for a look-up.
    m_highlighter->MarkCorrect(word);
    if (m_personalWordsPath.isEmpty()) return;
    // The file's folder is created first, so the first added word can be written.
    QDir().mkpath(QFileInfo(m_personalWordsPath).absolutePath());
    QFile file(m_personalWordsPath);
    // A word that cannot be kept still counts as correct until the program ends.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) file.write(word.toUtf8() + '\n');
}

void Spelling::ReplaceWord(QTextCursor word, const QString& replacement) {
    ReplaceSelection(word, replacement);
    m_edit->setTextCursor(word);
    // m_onEdited reports the change made from the menu.
    if (m_onEdited) m_onEdited();
}

void Spelling::AddMenuEntries(QMenu& menu, const QTextCursor& at) {
    // New entries are inserted before the menu's first existing action, so they appear on top in
    // the order added; with an empty menu, a null anchor appends them.
    QAction* first = menu.actions().isEmpty() ? nullptr : menu.actions().constFirst();
    const QTextCursor word = WordAt(at);
    SpellChecker* checker = m_highlighter->Checker();
    // Entries appear only for a word under the cursor that the current checker reports as
    // misspelled.
    if (checker != nullptr && !word.isNull() && !checker->IsCorrect(word.selectedText())) {
        const QString text = word.selectedText();
        QStringList suggestions = checker->Suggestions(text);
        if (suggestions.isEmpty()) {
            QAction* none =
                new QAction(QCoreApplication::translate("Spelling", "No suggestions"), &menu);
            none->setEnabled(false);
            menu.insertAction(first, none);
        }
        // At most kMaxSuggestions entries are shown.
        for (const QString& suggestion : suggestions.mid(0, kMaxSuggestions)) {
            QAction* action = new QAction(suggestion, &menu);
            connect(action, &QAction::triggered, this,
                    [this, word, suggestion] { ReplaceWord(word, suggestion); });
            menu.insertAction(first, action);
        }
        QAction* add =
            new QAction(QCoreApplication::translate("Spelling", "Add to dictionary"), &menu);
        connect(add, &QAction::triggered, this, [this, text] { AddToDictionary(text); });
        menu.insertAction(first, add);
        // A separator goes in only when there are existing entries below the new ones.
        if (first != nullptr) menu.insertSeparator(first);
    }

    QMenu* languages = menu.addMenu(QCoreApplication::translate("Spelling", "Spelling language"));
    // An action group is exclusive by default, so only one language is ticked.
    auto* group = new QActionGroup(languages);
    auto addChoice = [&](const QString& label, const std::optional<DictionaryInfo>& dictionary) {
        QAction* action = languages->addAction(label);
        action->setCheckable(true);
        // The entry equal to m_current is ticked; "No spell checking" is ticked when m_current is
        // nullopt.
        action->setChecked(m_current == dictionary);
        group->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, dictionary] { ChooseDictionary(dictionary); });
    };
    addChoice(QCoreApplication::translate("Spelling", "No spell checking"), std::nullopt);
    for (const DictionaryInfo& dictionary : m_available) {
        addChoice(DictionaryDisplayName(dictionary.name), dictionary);
    }
}
