#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QMessageBox;

class QWidget;

// The user's answer to the unsaved-changes question; closing the box or Esc is Cancel.
enum class TSaveAnswer { Yes, No, Cancel };

// TUserPrompts
// The modal questions the file commands ask the user. The window asks through this interface so
// that tests can answer in place of a person.
class TUserPrompts {
public:
    virtual ~TUserPrompts() = default;

    // "Text is not saved, do you want to save it now?" with Yes, No and Cancel.
    virtual TSaveAnswer AskSaveText() = 0;
    // A script to load, or a plain text or Markdown file to import; the dialog offers the name
    // last chosen in it. nullopt when cancelled.
    virtual std::optional<QString> ChooseScriptToOpen() = 0;
    // A name to save the script as; the dialog opens without a name. nullopt when cancelled.
    virtual std::optional<QString> ChooseScriptToSave() = 0;
    // kEndMarkerQuestion with Yes and No; true for Yes.
    virtual bool AskSaveDespiteEndMarker() = 0;
    // kRunHeaderQuestion with Yes and No; true for Yes.
    virtual bool AskSaveDespiteRunHeader() = 0;
    // Tells, once per load, that a loaded file is not UTF-8 (NotUtf8Notice()).
    virtual void TellNotUtf8(const QString& fileName) = 0;
    // ChangedSinceLoadQuestion() with Overwrite and Cancel; true for Overwrite.
    virtual bool AskOverwriteChangedFile(const QString& fileName) = 0;
    // Shows ChangedOnDiskNotice() without waiting for an answer, in place of one shown before;
    // `reload` runs when the user chooses Reload there.
    virtual void ShowChangedOnDisk(const QString& fileName, std::function<void()> reload) = 0;
    // Takes that notice away: the file was saved, loaded again or left.
    virtual void HideChangedOnDisk() = 0;
    // A name to export the script to, in the format `filter` names ("PDF (*.pdf)"), with
    // `suffix` added to a name typed without one. nullopt when cancelled.
    virtual std::optional<QString> ChooseExportFile(const QString& filter,
                                                    const QString& suffix) = 0;
};

// The question and the script filter keep their established words in every language; the
// other texts are translated.
inline constexpr const char* kSaveQuestion = "Text is not saved, do you want to save it now?";
inline constexpr const char* kEndMarkerQuestion = QT_TRANSLATE_NOOP(
    "UserPrompts",
    "The text contains \"[!SECTIONEND@]\", which the script format cannot store; the text after "
    "it will be lost when the file is loaded again. Save anyway?");
// The presentation takes every "[@$" for the start of a run header and leaves out the 15
// characters from there on: "Costs [@$ABCDEFGHIJKL] and" shows as "Costs ] and".
inline constexpr const char* kRunHeaderQuestion = QT_TRANSLATE_NOOP(
    "UserPrompts",
    "The text contains \"[@$\", which the presentation reads as the start of a colour mark; it "
    "will not show these three characters and the twelve after them. Save anyway?");
inline constexpr const char* kScriptFilter = "Text (*.tpt)";
inline constexpr const char* kPlainTextFilter =
    QT_TRANSLATE_NOOP("UserPrompts", "Plain text (*.txt)");
inline constexpr const char* kMarkdownFilter =
    QT_TRANSLATE_NOOP("UserPrompts", "Markdown (*.md *.markdown)");
inline constexpr const char* kDocumentsFilter =
    QT_TRANSLATE_NOOP("UserPrompts", "Documents (*.docx *.odt *.rtf *.pdf *.pptx *.odp)");
inline constexpr const char* kAllFilesFilter = QT_TRANSLATE_NOOP("UserPrompts", "All files (*)");
inline constexpr const char* kScriptSuffix = "tpt";

// "<file name> is not UTF-8 text; it was read as Windows-1252 and will be saved as UTF-8"
QString NotUtf8Notice(const QString& fileName);
// "<file name> was changed by another program since you loaded it."
QString ChangedSinceLoadQuestion(const QString& fileName);
// "<file name> was changed by another program. Reload it to see that version; until then the
// editor keeps your text as it is."
QString ChangedOnDiskNotice(const QString& fileName);

// TDialogPrompts
// The prompts as Qt's warning box and file dialogs, modal to `parent`.
class TDialogPrompts : public TUserPrompts {
public:
    explicit TDialogPrompts(QWidget* parent) : m_parent(parent) {}

    TSaveAnswer AskSaveText() override;
    std::optional<QString> ChooseScriptToOpen() override;
    std::optional<QString> ChooseScriptToSave() override;
    bool AskSaveDespiteEndMarker() override;
    bool AskSaveDespiteRunHeader() override;
    void TellNotUtf8(const QString& fileName) override;
    bool AskOverwriteChangedFile(const QString& fileName) override;
    void ShowChangedOnDisk(const QString& fileName, std::function<void()> reload) override;
    void HideChangedOnDisk() override;
    std::optional<QString> ChooseExportFile(const QString& filter, const QString& suffix) override;

private:
    QWidget* m_parent;
    QPointer<QMessageBox> m_changedOnDisk;
    // The name last chosen in the open dialog, offered there again; Save as starts empty.
    QString m_lastOpenedName;
};
