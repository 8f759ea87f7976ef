#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "editor/text/text_import.h"
#include "editor/widgets/user_prompts.h"
#include "editor/window/desktop_actions.h"
#include "editor/window/form_controls.h"
#include "editor/window/presentation_start.h"
#include "platform/file_version.h"
#include "script/lookup_tables.h"
#include "script/script_settings.h"
#include "script/string_list.h"

class QKeyEvent;
class QMargins;
class QShowEvent;
class OperatorSession;
class RemoteControl;
class TFileChangeWatch;
class WritingAids;
class WindowInputBlock;
class DocumentImport;
class QAction;
struct PrintLook;

// The editor window, the program's only window. Handlers are named after the control and the
// event they serve; each reports its own errors (see Guarded()).
class TFormDialog : public QWidget {
    Q_OBJECT

public:
    explicit TFormDialog(QWidget* parent = nullptr);
    ~TFormDialog() override;

    // Presentation mode: once the window has been shown, the script file `scriptPath` is read
    // and handed to `start`. Call before the window is first shown.
    void PresentOnShow(std::string scriptPath, PresentationStart start);
    // Whether the window stands for a presentation's start (PresentOnShow was called).
    bool PresentsOnShow() const { return m_presentScriptPath.has_value(); }

    // Startup and hand-over to the presentation.
    void FormShow();
    void TmrAnimateTimer();

    // Settings controls <-> ScriptSettings, rich text <-> run records.
    void GetVars();
    void SetVars();
    StringList FillVars();
    void AddFormatStrings(StringList& list);
    void StringListToText(StringList& list);

    // Formatting toolbar and colour preview.
    void UpdateEditFont();
    void UpdateToolbar();
    void MmoTextKeyPress();
    void MmoTextKeyUp();
    void MmoTextEdited();
    void ColorChanged();
    // A settings control changed by the user.
    void SettingsEdited();
    // After the text was replaced (Load, New): the format the next typed character gets.
    void ResetTypingFormat();
    // The font colour the settings list shows, white while it shows none.
    TColor FontColorChosen() const;

    // File commands.
    bool CheckSave();
    bool ConfirmStorableText();
    // Why the text cannot be stored as it stands (what ConfirmStorableText() asks about), for a
    // message that follows "Not sent: "; empty when it can.
    QString UnstorableTextReason() const;
    bool DoSaveText();
    void BtnNewClick();
    void BtnLoadClick();
    void BtnSaveClick();
    void BtnSaveAsClick();
    // Loads a script, or imports a plain text, Markdown file or document (chosen by its name);
    // nothing happens when no such file exists or it is a folder.
    void LoadFromFile(const QString& fileName);
    // Replaces the text by a .txt or .md file's text as a new, unsaved script; the settings stay.
    void ImportText(const QString& fileName);
    // The same for a word processor's document, read while the window goes on painting (see
    // DocumentImport); a document that cannot be read is reported and changes nothing.
    void ImportDocument(const QString& fileName);
    bool ImportingDocument() const;
    void ShowImportedRuns(const std::vector<ImportedRun>& runs);
    // A file dropped on the window loads as if chosen in Load's dialog.
    void FileDropped(const QString& fileName);

    // Print and export (Save as's context menu, Ctrl+P): in the look CurrentPrintLook() gives.
    void PrintScriptText();
    void ExportPdf();
    void ExportPlainText();
    void ExportMarkdown();
    PrintLook CurrentPrintLook() const;

    // Ctrl+Shift+V in the text: the clipboard's plain text in the toolbar's format.
    void MmoTextPastePlain();

    // Starting a presentation and the web link.
    void BtnStartClick();
    bool ExecProcess(const std::string& program, const std::vector<std::string>& arguments);
    void TmrEnableTimer();
    void Label14Click();
    // The text as it stands, written to a new presented script for the running presentation;
    // like Start's save, it does not count as the user's save. Returns the file's path; throws
    // with UnstorableTextReason() for a text that Start would ask about.
    std::string WritePresentedScript();
    // The operator bar's session with the presentation this editor started; none while no
    // presentation of this editor is found.
    OperatorSession* Operator() const { return m_operator; }
    // Remote control from a phone: its server, pairing and Remote window. It serves once
    // enabled, which only the editor does.
    RemoteControl& Remote() const { return *m_remote; }
    void EnableRemoteControl();

    // The file Save writes to (empty: none yet) and whether typing happened since.
    QString CurrentFileName;
    bool TextModified = false;
    // The folder where each Start writes the script it presents to a new private file (see
    // presented_script.h); empty: the user's data folder. TempScriptFile is the last such file.
    std::string TempScriptFolder;
    std::string TempScriptFile;
    // The presentation settings of the script in the window, as the controls last gave them.
    TScriptSettings ScriptSettings;
    // What the text control shows behind the text for the chosen back colour.
    TColor EditorBackColor = 0x505050;

    // The version of CurrentFileName the editor last loaded or saved, and taking one back (a
    // restored text): a later Save asks before it replaces another program's version.
    std::optional<FileVersion> OwnFileVersion() const;
    void RememberOwnFileVersion(std::optional<FileVersion> version);

    // Replace the question box and file dialogs, or the desktop, e.g. by scripted ones in tests.
    void SetUserPrompts(std::unique_ptr<TUserPrompts> prompts);
    void SetDesktopActions(TDesktopActions actions);

    // Find and replace, word count, dropped files.
    WritingAids& Aids() { return *m_aids; }

    // The window's controls, for the handlers and for tests that click and read them.
    const FormControls& Controls() const { return m_controls; }

protected:
    void showEvent(QShowEvent* event) override;
    // Enter that no focused control took presses the default button, Start.
    void keyPressEvent(QKeyEvent* event) override;
    // The keyboard moving to or from the window ends the wait for the presentation it started.
    void changeEvent(QEvent* event) override;

private:
    TUserPrompts& UserPrompts();
    void SaveAsChosenName();
    void SaveOwnFile();
    void LeaveFileOnDisk();
    void ScriptFileChanged(const QString& fileName);
    void Reload(const QString& fileName);
    void InstallPaste();
    void InstallExport();
    // Opens the window as large as the design or the screen allows, with its whole frame on
    // the screen (see WindowPlaceOn()).
    void PlaceOnScreen(const QMargins& frame);
    void FitFrameToScreen();
    void EndStartInputBlock();
    std::string PresentedScriptFolder() const;
    void StartOperatorSession();
    void InstallRemoteControl();

    FormControls m_controls;
    std::optional<std::string> m_presentScriptPath;
    PresentationStart m_startPresentation;
    std::unique_ptr<TUserPrompts> m_userPrompts;
    TDesktopActions m_desktopActions;
    bool m_shown = false;
    WritingAids* m_aids = nullptr;
    // The version of CurrentFileName the editor last loaded or saved, and the watch on it.
    TFileChangeWatch* m_fileWatch = nullptr;
    // Set while a presentation starts: the window then takes no input.
    WindowInputBlock* m_startupInputBlock = nullptr;
    // Set from a click on Start until the presentation has the keyboard: no input either.
    WindowInputBlock* m_startInputBlock = nullptr;
    bool m_presentationLaunched = false;  // Start has launched a presentation
    OperatorSession* m_operator = nullptr;
    RemoteControl* m_remote = nullptr;
    DocumentImport* m_documentImport = nullptr;
    QAction* m_inkFriendly = nullptr;  // print on white, colours darkened; else as on stage
};
