#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/text/rich_text_control.h"
#include "editor/widgets/user_prompts.h"
#include "editor/window/form_dialog.h"
#include "tests/support/temporary_folder.h"

// Tests that use these link qt_application_environment.cpp, which makes the QApplication.

// TScriptedPrompts
// Answers the window's questions from queues the test fills, and counts what was asked. An
// unexpected question fails the test and is answered Cancel.
class TScriptedPrompts : public TUserPrompts {
public:
    std::deque<TSaveAnswer> saveAnswers;
    std::deque<std::optional<QString>> openChoices;
    std::deque<std::optional<QString>> saveChoices;
    std::deque<bool> endMarkerAnswers;
    std::deque<bool> runHeaderAnswers;
    std::deque<bool> overwriteAnswers;
    int questionsAsked = 0;
    int endMarkerQuestionsAsked = 0;
    int runHeaderQuestionsAsked = 0;
    std::vector<QString> overwriteQuestions;  // the file names asked about
    std::vector<QString> notUtf8Notices;      // the file names told of
    int openDialogsShown = 0;
    int saveDialogsShown = 0;
    // The changed-on-disk notice: the file names it was shown for, whether it is shown now, and
    // its Reload, for the test to choose.
    std::vector<QString> changedOnDiskNotices;
    bool changedOnDiskShown = false;
    std::function<void()> reload;
    // The names the export dialog gives, and the filters it was shown with.
    std::deque<std::optional<QString>> exportChoices;
    std::vector<QString> exportFilters;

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
};

// TErrorRecorder
// Collects the messages that would have gone to the error box while it lives.
class TErrorRecorder {
public:
    TErrorRecorder();
    ~TErrorRecorder();
    TErrorRecorder(const TErrorRecorder&) = delete;
    TErrorRecorder& operator=(const TErrorRecorder&) = delete;

    std::vector<std::string> messages;
};

// A launch the window asked the desktop for.
struct TLaunchRequest {
    std::string program;
    std::vector<std::string> arguments;
};

// TEditorHarness
// A shown editor window whose questions come from `prompts` and whose launches and opened
// addresses are recorded instead of happening.
class TEditorHarness {
public:
    struct Options {
        // With a script path, the window is a presentation's: it presents that file once shown.
        std::optional<std::string> presentScriptPath;
        // The folder (ending in "/") where Start writes its scripts; empty: the data folder, as
        // for the user.
        std::string tempScriptFolder;
    };
    explicit TEditorHarness(Options options = {});

    TFormDialog& form() { return *m_form; }
    TRichTextControl& text() { return *m_form->Controls().RichText; }
    // Key presses into the text control, as the user types them.
    void Type(const QString& keys);
    // Makes the window the active one, as the user's click on its frame would, so that keys
    // go through the window's focus and shortcuts. Fails the test when it does not happen.
    void Activate();

    TScriptedPrompts* prompts = nullptr;
    std::vector<TLaunchRequest> launches;
    int presentationsStarted = 0;
    bool launchSucceeds = true;
    // Runs inside the launch, while the window is still in Start.
    std::function<void(const TLaunchRequest&)> onLaunch;
    std::vector<std::string> openedAddresses;
    bool openSucceeds = true;

private:
    std::unique_ptr<TFormDialog> m_form;
};

// The attributes of every character of the control's text, in order.
std::vector<TIntFontParams> CharacterAttributes(const TRichTextControl& control);

// The path of `name` in a test's temporary folder, as the window's file commands take it.
inline QString FilePathIn(const TemporaryFolder& folder, const QString& name) {
    return QString::fromStdString(folder.File(name.toStdString()));
}

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
