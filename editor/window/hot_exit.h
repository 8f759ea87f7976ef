#pragma once

#include <QDateTime>
#include <QObject>
#include <future>
#include <memory>
#include <optional>

#include "editor/recovery/recovery_folder.h"

class QTimer;
class KeepingNote;
class RecoveryBar;
class TFormDialog;
class TerminationRequests;

// HotExit
// Closing the editor asks nothing and loses nothing. While the window's text counts as modified
// (TextModified), its unsaved work is kept in a recovery file of its own: a few seconds after a
// change (so a crash or a power loss costs at most those seconds), when the window is closed,
// when the session ends and when the application quits. Once the text is saved or no longer
// modified, the file goes. At start, work that an editor which ended left behind is offered in
// a bar above the text: Restore puts it back exactly, Discard deletes it. A child of the window.
class HotExit : public QObject {
public:
    // Autosave waits this long after the first change it has not kept yet.
    static constexpr int kAutosaveDelayMs = 2000;

    HotExit(TFormDialog& form, const QString& folder);
    ~HotExit() override;

    // Keeps the window's work now if the text counts as modified, removes the own file if not.
    // Returns once the file is written.
    void KeepNow();
    // The same, but a long text is written while the window goes on; the next keeping waits
    // for it.
    void KeepInBackground();
    // The bar's two answers; both then offer the next work left behind, if there is more.
    void Restore();
    void Discard();

    // SIGTERM and SIGHUP keep the work and end the event loop, with exit code 0.
    void QuitOnTerminationRequest();

    RecoveryBar& Bar() { return *m_bar; }
    KeepingNote& Note() { return *m_note; }
    const RecoveryFolder& Folder() const { return m_folder; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Writing { Now, InBackground };
    void Keep(Writing writing);
    void Write(const UnsavedWork& work);
    void ShowKeeping(bool kept, const QString& reason);
    void FinishWriting();
    void NoteChange();
    void ConnectChangeSignals();
    void OfferNext();

    TFormDialog& m_form;
    RecoveryFolder m_folder;
    QTimer* m_autosave;
    RecoveryBar* m_bar;
    KeepingNote* m_note;
    bool m_keepFailing = false;  // the note said so, and keeping has not worked since
    // When the work the file should hold was last changed: the time the bar will name.
    QDateTime m_changedAt;
    std::optional<LeftWork> m_offered;
    bool m_toldKeepFailed = false;
    std::future<void> m_writing;
    std::unique_ptr<TerminationRequests> m_terminationRequests;
};

// EnableHotExit()
// Gives an editor process's window its hot exit, kept in DefaultRecoveryFolder(), and lets
// SIGTERM and SIGHUP end it cleanly. A presentation process's window never gets one: it neither
// writes nor offers recovery files.
void EnableHotExit(TFormDialog& form);
