/*
 * Sends the operator's edits to the running presentation. Each document change restarts a
 * single-shot pause timer, and when it fires SendNow writes the script through the writer and
 * sends loadScript with the path and, when the anchor gives one, the reading place. A successful
 * send clears m_pending and waits for the presentation to report a script revision above the last
 * one seen. A CommandFailed for loadScript sets pending again.
 */
#include "editor/operator/live_edits.h"

#include <QFile>
#include <QJsonObject>
#include <QTextDocument>
#include <cstdio>
#include <exception>

#include "control/presentation_link.h"
#include "editor/operator/reading_anchor.h"

LiveEdits::LiveEdits(QTextDocument* document, ScriptWriter writer, PresentationLink& link,
                     ReadingAnchor& anchor, QObject* parent)
    : QObject(parent), m_writer(std::move(writer)), m_link(link), m_anchor(anchor) {
    m_typingPause.setSingleShot(true);
    m_typingPause.setInterval(kTypingPauseMs);
    connect(&m_typingPause, &QTimer::timeout, this, &LiveEdits::SendNow);
    connect(document, &QTextDocument::contentsChanged, this, &LiveEdits::Edited);
    connect(&link, &PresentationLink::CommandFailed, this, &LiveEdits::Refused);
    connect(&link, &PresentationLink::StateChanged, this, &LiveEdits::StateReceived);
}

void LiveEdits::Edited() {
    m_pending = true;
    m_anchor.TextEdited();
    // The timer is restarted on every change, so a send happens only after kTypingPauseMs with no
    // further edit.
    m_typingPause.start();
}

void LiveEdits::SendNow() {
    m_typingPause.stop();
    // Pending is set first, so every early return below leaves the edits pending, even when none
    // were pending before the call.
    m_pending = true;
    if (!m_link.IsOpen()) {
        emit Notice(tr("Not sent: the presentation is not connected."));
        return;
    }
    std::string path;
    try {
        path = m_writer();
    } catch (const std::exception& error) {
        emit Notice(tr("Not sent: %1").arg(QString::fromStdString(error.what())));
        return;
    }
    QJsonObject arguments{{"path", QFile::decodeName(path.c_str())}};
    if (const std::optional<TextPlace> place = m_anchor.Place()) {
        arguments.insert("paragraph", place->paragraph);
        arguments.insert("paragraphOffset", place->offset);
    }
    const QString failure = m_link.SendCommand("loadScript", arguments);
    if (!failure.isEmpty()) {
        // The script just written is deleted when the command could not go out.
        std::remove(path.c_str());
        emit Notice(tr("Not sent: %1").arg(failure));
        return;
    }
    m_pending = false;
    m_anchor.Sent();
    // If the last reported revision was 4, the code waits for 5. Any state reporting 5 or more
    // then shows "Sent.".
    m_awaitedRevision = m_revision + 1;
    emit Notice(tr("Sending..."));
}

void LiveEdits::StateReceived(const PresentationState& state) {
    m_revision = state.scriptRevision;
    // Every state updates m_revision, but a lower revision leaves the wait in place.
    if (!m_awaitedRevision || state.scriptRevision < *m_awaitedRevision) return;
    m_awaitedRevision.reset();
    emit Notice(tr("Sent."));
}

// The presentation goes on with the text it had; the edits wait for the next sending.
void LiveEdits::Refused(const QString& command, const QString& error) {
    if (command != "loadScript") return;
    m_awaitedRevision.reset();
    m_pending = true;
    m_anchor.TextEdited();
    emit Notice(tr("Not sent: %1").arg(error));
}
