#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class PresentationLink;
struct PresentationState;
class ReadingAnchor;
class QTextDocument;

// LiveEdits
// Takes the script's edits to the running presentation: once typing has paused for a moment
// (kTypingPause), or at once on SendNow(), the text is written as a presented script and the
// presentation is asked to load it, anchored on the words being read (see ReadingAnchor). An edit
// that could not go out, or that the presentation refused, stays pending: the next edit or
// SendNow() sends it again, nothing is lost.
class LiveEdits : public QObject {
    Q_OBJECT

public:
    // The pause in typing after which the edits go out.
    static constexpr int kTypingPauseMs = 700;

    // Writes the text as it stands to a new presented script and returns its path; throws with
    // a message for the user when it cannot.
    using ScriptWriter = std::function<std::string()>;

    LiveEdits(QTextDocument* document, ScriptWriter writer, PresentationLink& link,
              ReadingAnchor& anchor, QObject* parent);

    // The text or the script's settings changed.
    void Edited();
    // Sends the pending edits now (the bar's Send); with none pending, sends the text all the
    // same, e.g. to try again after the presentation refused it.
    void SendNow();
    bool HasPending() const { return m_pending; }

signals:
    // How the last sending went, for the operator: "Sending...", "Sent." once the presentation
    // shows the edits, or "Not sent: <why>".
    void Notice(const QString& text);

private:
    void Refused(const QString& command, const QString& error);
    void StateReceived(const PresentationState& state);

    ScriptWriter m_writer;
    PresentationLink& m_link;
    ReadingAnchor& m_anchor;
    QTimer m_typingPause;
    bool m_pending = false;
    int64_t m_revision = 0;  // the presentation's script revision, as last reported
    std::optional<int64_t> m_awaitedRevision;
};
