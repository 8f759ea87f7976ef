#include <QEvent>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "editor/operator/operator_session.h"
#include "editor/operator/presented_script.h"
#include "editor/operator/reading_words.h"
#include "editor/options/presentation_options_dialog.h"
#include "editor/remote/remote_control.h"
#include "editor/widgets/window_input_block.h"
#include "editor/window/form_dialog.h"
#include "editor/window/help_page.h"
#include "editor/writing/script_markers.h"
#include "platform/connected_screens.h"
#include "platform/desktop.h"
#include "platform/output_screen.h"
#include "platform/presentation_process.h"
#include "platform/startup_phases.h"
#include "script/presentation_options.h"

namespace {

// Start saves through the user's save path but must not count as the user's save: the file
// name and the modified flag are put back however the save and the launch end.
class TKeptFileState {
public:
    explicit TKeptFileState(TFormDialog& form)
        : m_form(form), m_fileName(form.CurrentFileName), m_modified(form.TextModified) {}
    ~TKeptFileState() {
        m_form.CurrentFileName = m_fileName;
        m_form.TextModified = m_modified;
    }
    TKeptFileState(const TKeptFileState&) = delete;
    TKeptFileState& operator=(const TKeptFileState&) = delete;

private:
    TFormDialog& m_form;
    QString m_fileName;
    bool m_modified;
};

// A presentation reads its file within moments of its start; one this old was left by a
// presentation that never got that far.
constexpr std::chrono::minutes kStalePresentedScriptAge{10};

// Whether `window` is on the screen the presentation covers, as the presentation chooses it.
bool OnPresentationScreen(const QWidget& window) {
    const OutputScreen screen =
        ChooseOutputScreen(ConnectedScreens(), LoadPresentationOptions().screenName).screen;
    const QRect covered(screen.x, screen.y, screen.width, screen.height);
    const QScreen* own = window.screen();
    return own == nullptr || covered.isEmpty() || own->geometry().intersects(covered);
}

}  // namespace

void TFormDialog::SetDesktopActions(TDesktopActions actions) {
    m_desktopActions = std::move(actions);
}

// Saves the script to a new private file and presents it in a second process of this program; a
// text the script format cannot store is presented only if the user says so. Start stays
// disabled for the timer's five seconds after a launch; when nothing was launched because the
// save failed, it comes back at once.
void TFormDialog::BtnStartClick() {
    MarkStartupPhase("start-clicked");
    // One presentation at a time: while the one this editor started runs, Start brings it
    // back in front of the editor instead of opening a second one behind it.
    if (m_presentationLaunched) {
        const int64_t running = FindPresentation(OwnExecutablePath(), TempScriptFile);
        if (running != 0) {
            if (m_operator != nullptr) m_operator->ShowBar();
            AskPresentationToFront(running);
            return;
        }
    }
    if (!ConfirmStorableText()) return;
    m_controls.BtnStart->setEnabled(false);
    TempScriptFile.clear();
    try {
        const std::string folder = PresentedScriptFolder();
        RemoveStalePresentedScripts(folder, kStalePresentedScriptAge);
        TempScriptFile = CreatePresentedScript(folder);
        const TKeptFileState kept(*this);
        CurrentFileName = QFile::decodeName(TempScriptFile.c_str());
        if (!DoSaveText())
            throw std::runtime_error(
                tr("There is no file to present the script from.").toStdString());
    } catch (...) {
        if (!TempScriptFile.empty()) std::remove(TempScriptFile.c_str());
        TempScriptFile.clear();
        m_controls.BtnStart->setEnabled(true);
        throw;
    }
    m_controls.TmrEnable->start();
    const std::string program = OwnExecutablePath();
    std::vector<std::string> arguments{TempScriptFile, "/A"};
    // The copy presented has no target of its own: the script's goes with it.
    if (const std::optional<int> target = LoadTargetSeconds(CurrentFileName)) {
        arguments.push_back(kTargetSecondsOption + std::to_string(*target));
    }
    if (!ExecProcess(program, arguments)) {
        std::remove(TempScriptFile.c_str());
        throw std::runtime_error(tr("Could not start the presentation (%1).")
                                     .arg(QString::fromStdString(program))
                                     .toStdString());
    }
    m_presentationLaunched = true;
    StartOperatorSession();
    // Keys typed right after Start are meant for the presentation: until it has taken the
    // keyboard (the editor is no longer the active window) they must not land in the script.
    // Start's pause ends the wait if the keyboard never moves.
    delete m_startInputBlock;
    m_startInputBlock = new WindowInputBlock(this);
}

std::string TFormDialog::PresentedScriptFolder() const {
    return TempScriptFolder.empty() ? LocalDataFolder() : TempScriptFolder;
}

std::string TFormDialog::WritePresentedScript() {
    if (const QString reason = UnstorableTextReason(); !reason.isEmpty()) {
        throw std::runtime_error(reason.toStdString());
    }
    const std::string path = CreatePresentedScript(PresentedScriptFolder());
    try {
        const TKeptFileState kept(*this);
        CurrentFileName = QFile::decodeName(path.c_str());
        DoSaveText();
    } catch (...) {
        std::remove(path.c_str());
        throw;
    }
    return path;
}

// The session of an earlier presentation has ended or is replaced: one bar, for the latest.
void TFormDialog::StartOperatorSession() {
    delete m_operator;
    const std::string program = OwnExecutablePath();
    const std::string script = TempScriptFile;
    m_operator = new OperatorSession(
        {.window = this,
         .text = m_controls.MmoText,
         .script = QFile::decodeName(script.c_str()),
         .writeScript = [this] { return WritePresentedScript(); },
         .presentationRuns = [program, script] { return FindPresentation(program, script) != 0; },
         .barOnPresentationScreen = [this] { return OnPresentationScreen(*this); }},
        this);
    connect(m_operator, &OperatorSession::Finished, this, [this] {
        m_operator->deleteLater();
        m_operator = nullptr;
        m_remote->Follow(nullptr);
    });
    m_remote->Follow(&m_operator->Link());
}

// Phones steer the presentation this editor started, through the same link as the operator
// bar; the options switch the server on and off.
void TFormDialog::InstallRemoteControl() {
    m_remote = new RemoteControl(*this, [this](const PresentationState& state) {
        return ReadingWords(*m_controls.MmoText->document(), state);
    });
    QMenu* menu = AddPresentationOptionsAccess(*this, *m_controls.BtnStart, ConnectedScreens,
                                               [this] { m_remote->ApplyOptions(); });
    menu->addAction(RemoteControl::tr("Remote control..."), m_remote,
                    [this] { m_remote->ShowPanel(); });
}

// Only the editor serves phones: a presentation of its own (/A) has no Start to follow.
void TFormDialog::EnableRemoteControl() {
    QTimer::singleShot(0, m_remote, &RemoteControl::Enable);
}

// The keyboard moving ends the wait either way: away, the presentation has it; back, the user
// has chosen the editor again.
void TFormDialog::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) EndStartInputBlock();
}

void TFormDialog::EndStartInputBlock() {
    delete m_startInputBlock;
    m_startInputBlock = nullptr;
}

// Each argument reaches the program as it stands: no shell and no quoting, so a path with blanks
// or quotes arrives whole.
bool TFormDialog::ExecProcess(const std::string& program,
                              const std::vector<std::string>& arguments) {
    return m_desktopActions.launch(program, arguments);
}

void TFormDialog::TmrEnableTimer() {
    m_controls.TmrEnable->stop();
    EndStartInputBlock();
    m_controls.BtnStart->setEnabled(true);
}

void TFormDialog::Label14Click() {
    ProvideHelpPage();
    const std::string address = HelpPageAddress();
    if (!m_desktopActions.openAddress(address)) {
        throw std::runtime_error(
            tr("Could not open %1.").arg(QString::fromStdString(address)).toStdString());
    }
}
