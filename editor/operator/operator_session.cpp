#include "editor/operator/operator_session.h"

#include <QGuiApplication>

#include <QDir>
#include <QShortcut>
#include <QTextEdit>
#include <exception>

#include "control/runtime_folder.h"
#include "editor/operator/live_edits.h"
#include "editor/operator/operator_bar.h"
#include "editor/operator/operator_bar_place.h"
#include "editor/operator/operator_keys.h"
#include "editor/operator/reading_anchor.h"
#include "editor/operator/reading_line_highlight.h"

namespace {

constexpr int kSearchIntervalMs = 200;
// A presentation just launched may not show up as a process for a moment; until then its
// absence means nothing.
constexpr qint64 kLaunchGraceMs = 5000;
// A huge script takes a while to lay out; a presentation that has not announced itself by
// then never will (e.g. one that cannot open its window and waits for nothing).
constexpr qint64 kGiveUpMs = 120000;

}  // namespace

OperatorSession::OperatorSession(Wiring wiring, QObject* parent)
    : QObject(parent),
      m_wiring(std::move(wiring)),
      m_link(new PresentationLink(this)),
      m_anchor(std::make_unique<ReadingAnchor>(m_wiring.text->document())),
      m_highlight(std::make_unique<ReadingLineHighlight>(m_wiring.text)) {
    // Edits from the moment of Start count: the presentation shows the text as it was then.
    m_edits =
        new LiveEdits(m_wiring.text->document(), m_wiring.writeScript, *m_link, *m_anchor, this);
    connect(m_link, &PresentationLink::StateChanged, this, &OperatorSession::StateReceived);
    connect(m_link, &PresentationLink::Ended, this, &OperatorSession::End);
    m_search.setInterval(kSearchIntervalMs);
    connect(&m_search, &QTimer::timeout, this, &OperatorSession::LookForPresentation);
    m_searching.start();
    m_search.start();
    QTimer::singleShot(0, this, &OperatorSession::LookForPresentation);
}

OperatorSession::~OperatorSession() {
    for (const QPointer<QShortcut>& key : m_keys) delete key.data();
    delete m_bar.data();
}

void OperatorSession::LookForPresentation() {
    if (!m_search.isActive()) return;
    std::optional<PresentationAnnouncement> announcement;
    try {
        announcement =
            FindPresentationAnnouncement(ControlRuntimeFolder(), QDir::cleanPath(m_wiring.script));
    } catch (const std::exception&) {
        // No private runtime folder: no channel, the presentation runs as before.
    }
    if (announcement) {
        m_search.stop();
        Connect(*announcement);
        return;
    }
    const bool gone = m_searching.elapsed() > kLaunchGraceMs && m_wiring.presentationRuns &&
                      !m_wiring.presentationRuns();
    if (gone || m_searching.elapsed() > kGiveUpMs) End();
}

void OperatorSession::Connect(const PresentationAnnouncement& announcement) {
    m_bar = new OperatorBar(m_wiring.window);
    m_placement = new OperatorBarPlacement(*m_bar, *m_wiring.window);
    connect(m_bar, &OperatorBar::Command, this,
            [this](const QString& name, const QJsonObject& arguments) {
                const QString failure = m_link->SendCommand(name, arguments);
                if (!failure.isEmpty()) m_bar->ShowNotice(failure);
            });
    connect(m_bar, &OperatorBar::SendRequested, m_edits, &LiveEdits::SendNow);
    connect(m_edits, &LiveEdits::Notice, m_bar, &OperatorBar::ShowNotice);
    connect(m_link, &PresentationLink::CommandFailed, m_bar,
            [this](const QString& command, const QString& error) {
                if (command != "loadScript") m_bar->ShowNotice(error);
            });
    for (QShortcut* key : InstallOperatorKeys(*m_wiring.window, *m_bar)) m_keys.emplace_back(key);
    m_link->Open(announcement);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            &OperatorSession::ShowBarWhereItHidesNothing);
    ShowBarWhereItHidesNothing(QGuiApplication::applicationState());
}

void OperatorSession::ShowBar() {
    if (m_bar == nullptr) return;
    ShowBarWhereItHidesNothing(QGuiApplication::applicationState());
    if (m_bar->isVisible()) m_bar->raise();
}

// On the presentation's own screen the bar stands aside while the picture is in front (the
// presentation holds the keyboard), and comes back when the user switches to the editor.
void OperatorSession::ShowBarWhereItHidesNothing(Qt::ApplicationState editorState) {
    if (m_bar == nullptr) return;
    const bool shared = m_wiring.barOnPresentationScreen && m_wiring.barOnPresentationScreen();
    if (shared && editorState != Qt::ApplicationActive) {
        m_bar->hide();
    } else if (!m_bar->isVisible()) {
        m_placement->Show();
    }
}

void OperatorSession::SettingsEdited() {
    m_edits->Edited();
}

void OperatorSession::StateReceived(const PresentationState& state) {
    const bool first = !m_stateSeen;
    m_stateSeen = true;
    m_anchor->Follow(state);
    m_highlight->Show(m_anchor->Cursor());
    if (m_bar != nullptr) m_bar->ShowState(state);
    // Edits made between Start and the connection go out as soon as they can.
    if (first && m_edits->HasPending()) m_edits->SendNow();
}

void OperatorSession::End() {
    if (m_ended) return;
    m_ended = true;
    m_search.stop();
    m_highlight->Clear();
    for (const QPointer<QShortcut>& key : m_keys) delete key.data();
    m_keys.clear();
    if (m_bar != nullptr) m_bar->hide();
    emit Finished();
}
