#pragma once

#include <QString>
#include <optional>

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
    // Tells, once per load, that a loaded file is not UTF-8 (NotUtf8Notice()).
    virtual void TellNotUtf8(const QString& fileName) = 0;
};

inline constexpr const char* kSaveQuestion = "Text is not saved, do you want to save it now?";
inline constexpr const char* kEndMarkerQuestion =
    "The text contains \"[!SECTIONEND@]\", which the script format cannot store; the text after "
    "it will be lost when the file is loaded again. Save anyway?";
inline constexpr const char* kScriptFilter = "Text (*.tpt)";
inline constexpr const char* kPlainTextFilter = "Plain text (*.txt)";
inline constexpr const char* kMarkdownFilter = "Markdown (*.md)";
inline constexpr const char* kScriptSuffix = "tpt";

// "<file name> is not UTF-8 text; characters that cannot be read are shown as � and will be
// saved that way"
QString NotUtf8Notice(const QString& fileName);

// TDialogPrompts
// The prompts as Qt's warning box and file dialogs, modal to `parent`.
class TDialogPrompts : public TUserPrompts {
public:
    explicit TDialogPrompts(QWidget* parent) : m_parent(parent) {}

    TSaveAnswer AskSaveText() override;
    std::optional<QString> ChooseScriptToOpen() override;
    std::optional<QString> ChooseScriptToSave() override;
    bool AskSaveDespiteEndMarker() override;
    void TellNotUtf8(const QString& fileName) override;

private:
    QWidget* m_parent;
    // The name last chosen in the open dialog, offered there again; Save as starts empty.
    QString m_lastOpenedName;
};
