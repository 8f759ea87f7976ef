/*
 * Test doubles for what the editor window asks of the user and of the desktop, plus raw file
 * helpers. Each TScriptedPrompts question pops the front of a queue the test filled beforehand and
 * counts or records the ask; an empty queue fails the test and returns the refusing answer
 * (Cancel, nullopt or false). TEditorHarness gives the window these prompts and recording desktop
 * actions before showing it, and keeps a raw pointer to the prompts the window then owns.
 * TErrorRecorder diverts error reports into a vector for as long as it lives.
 */
#include "tests/editor/editor_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTextEdit>
#include <fstream>
#include <sstream>

#include "editor/text/rich_text_control.h"
#include "editor/widgets/error_box.h"

TSaveAnswer TScriptedPrompts::AskSaveText() {
    // The count rises before the queue is checked, so an unexpected question still shows in
    // questionsAsked as well as failing the test.
    ++questionsAsked;
    if (saveAnswers.empty()) {
        ADD_FAILURE() << "the unsaved-changes question was not expected";
        return TSaveAnswer::Cancel;
    }
    const TSaveAnswer answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

std::optional<QString> TScriptedPrompts::ChooseScriptToOpen() {
    ++openDialogsShown;
    if (openChoices.empty()) {
        ADD_FAILURE() << "the open dialog was not expected";
        return std::nullopt;
    }
    // A queued nullopt is handed back as the dialog's result, which is how a test cancels the
    // dialog; only an empty queue is a failure.
    const std::optional<QString> choice = openChoices.front();
    openChoices.pop_front();
    return choice;
}

std::optional<QString> TScriptedPrompts::ChooseScriptToSave() {
    ++saveDialogsShown;
    if (saveChoices.empty()) {
        ADD_FAILURE() << "the save dialog was not expected";
        return std::nullopt;
    }
    const std::optional<QString> choice = saveChoices.front();
    saveChoices.pop_front();
    return choice;
}

bool TScriptedPrompts::AskSaveDespiteEndMarker() {
    ++endMarkerQuestionsAsked;
    if (endMarkerAnswers.empty()) {
        ADD_FAILURE() << "the end-marker question was not expected";
        return false;
    }
    const bool answer = endMarkerAnswers.front();
    endMarkerAnswers.pop_front();
    return answer;
}

// Kept apart from the end-marker question, in queue and in count, so a test can check which of the
// two questions a save asked.
bool TScriptedPrompts::AskSaveDespiteRunHeader() {
    ++runHeaderQuestionsAsked;
    if (runHeaderAnswers.empty()) {
        ADD_FAILURE() << "the run-header question was not expected";
        return false;
    }
    const bool answer = runHeaderAnswers.front();
    runHeaderAnswers.pop_front();
    return answer;
}

void TScriptedPrompts::TellNotUtf8(const QString& fileName) {
    // Only recorded: a notice asks nothing, so it never fails a test.
    notUtf8Notices.push_back(fileName);
}

bool TScriptedPrompts::AskOverwriteChangedFile(const QString& fileName) {
    // The name is recorded before the queue is checked, so overwriteQuestions also lists questions
    // the test did not expect.
    overwriteQuestions.push_back(fileName);
    if (overwriteAnswers.empty()) {
        ADD_FAILURE() << "the changed-file question was not expected";
        return false;
    }
    const bool answer = overwriteAnswers.front();
    overwriteAnswers.pop_front();
    return answer;
}

void TScriptedPrompts::ShowChangedOnDisk(const QString& fileName, std::function<void()> onReload) {
    changedOnDiskNotices.push_back(fileName);
    changedOnDiskShown = true;
    // Each notice replaces the previous Reload; HideChangedOnDisk clears only the flag, so the
    // names and the last Reload stay for the test.
    reload = std::move(onReload);
}

void TScriptedPrompts::HideChangedOnDisk() {
    changedOnDiskShown = false;
}

std::optional<QString> TScriptedPrompts::ChooseExportFile(const QString& filter, const QString&) {
    exportFilters.push_back(filter);
    if (exportChoices.empty()) {
        ADD_FAILURE() << "the export dialog was not expected";
        return std::nullopt;
    }
    const std::optional<QString> choice = exportChoices.front();
    exportChoices.pop_front();
    return choice;
}

TEditorHarness::TEditorHarness(Options options) {
    m_form = std::make_unique<TFormDialog>();
    m_form->TempScriptFolder = std::move(options.tempScriptFolder);
    if (options.presentScriptPath) {
        m_form->PresentOnShow(
            *options.presentScriptPath,
            [this](const TScriptSettings&, StringList) { ++presentationsStarted; });
    }
    auto scripted = std::make_unique<TScriptedPrompts>();
    // The pointer is taken before ownership moves into the window; it stays valid while m_form
    // lives.
    prompts = scripted.get();
    m_form->SetUserPrompts(std::move(scripted));
    TDesktopActions actions;
    actions.launch = [this](const std::string& program, const std::vector<std::string>& arguments) {
        launches.push_back({program, arguments});
        // launchSucceeds, openSucceeds and onLaunch are read at each call, so a test may set them
        // after the harness is built; onLaunch sees the request already stored in launches.
        if (onLaunch) onLaunch(launches.back());
        return launchSucceeds;
    };
    actions.openAddress = [this](const std::string& address) {
        openedAddresses.push_back(address);
        return openSucceeds;
    };
    m_form->SetDesktopActions(std::move(actions));
    m_form->show();
    // Lets the events of showing the window run before the test acts.
    QApplication::processEvents();
}

void TEditorHarness::Type(const QString& keys) {
    QTest::keyClicks(m_form->Controls().MmoText, keys);
}

void TEditorHarness::Activate() {
    m_form->activateWindow();
    // Generous: a window manager on a loaded machine may take seconds.
    EXPECT_TRUE(QTest::qWaitForWindowActive(m_form.get(), 60000));
}

TErrorRecorder::TErrorRecorder() {
    // The destructor sets an empty reporter, so the lambda holding this is not called after the
    // recorder is gone.
    SetErrorReporter([this](const std::string& message) { messages.push_back(message); });
}

TErrorRecorder::~TErrorRecorder() {
    SetErrorReporter({});
}

std::vector<TIntFontParams> CharacterAttributes(const TRichTextControl& control) {
    std::vector<TIntFontParams> attributes;
    for (int position = 0; position < control.TextLength(); ++position) {
        attributes.push_back(control.CharAttributes(position));
    }
    return attributes;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    // A file that cannot be opened gives an empty string.
    bytes << file.rdbuf();
    return bytes.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    // Binary mode keeps the bytes as given; a path that cannot be opened writes nothing and
    // reports nothing.
    std::ofstream file(path, std::ios::binary);
    file << bytes;
}
