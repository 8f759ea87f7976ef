#include "editor/window/hot_exit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include "editor/recovery/keeping_note.h"
#include "editor/recovery/recovery_bar.h"
#include "editor/widgets/error_box.h"
#include "editor/window/form_dialog.h"
#include "platform/termination_requests.h"

HotExit::HotExit(TFormDialog& form, const QString& folder)
    : QObject(&form),
      m_form(form),
      m_folder(folder),
      m_autosave(new QTimer(this)),
      m_bar(new RecoveryBar(form.Controls().MmoText)),
      m_note(new KeepingNote(form.Controls().MmoText)),
      m_changedAt(QDateTime::currentDateTimeUtc()) {
    m_autosave->setSingleShot(true);
    m_autosave->setInterval(kAutosaveDelayMs);
    connect(m_autosave, &QTimer::timeout, this, [this] { KeepInBackground(); });
    ConnectChangeSignals();
    m_form.installEventFilter(this);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            [this] { KeepNow(); });
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::commitDataRequest, this, [this] { KeepNow(); });
    }
    connect(m_bar->RestoreButton(), &QPushButton::clicked, this,
            [this] { Guarded([this] { Restore(); }); });
    connect(m_bar->DiscardButton(), &QPushButton::clicked, this,
            [this] { Guarded([this] { Discard(); }); });
    OfferNext();
}

HotExit::~HotExit() {
    FinishWriting();
}

// Every change of the text, its attributes or a setting; whether it counts as a modification
// is the window's to say, and is looked at when the work is kept. Saves change nothing in the
// text, so Save and Save as are looked at after they ran (and Start, which saves a copy).
void HotExit::ConnectChangeSignals() {
    const FormControls& ui = m_form.Controls();
    connect(ui.MmoText->document(), &QTextDocument::contentsChange, this, [this] { NoteChange(); });
    for (QComboBox* list : {ui.CmbBackColor, ui.CmbFontColor, ui.CmbFontSize, ui.CmbSpeed}) {
        connect(list, &QComboBox::currentIndexChanged, this, [this] { NoteChange(); });
    }
    for (QCheckBox* box : {ui.ChkCenter, ui.ChkHorizontal, ui.ChkVertical}) {
        connect(box, &QCheckBox::toggled, this, [this] { NoteChange(); });
    }
    for (QSpinBox* edit : {ui.EdtL, ui.EdtR}) {
        connect(edit, &QSpinBox::valueChanged, this, [this] { NoteChange(); });
    }
    for (QPushButton* button : {ui.BtnSave, ui.BtnSaveAs, ui.BtnStart}) {
        connect(
            button, &QPushButton::clicked, this, [this] { KeepInBackground(); },
            Qt::QueuedConnection);
    }
}

// The first change starts the wait and later ones do not put it off: steady typing is kept
// every few seconds too.
void HotExit::NoteChange() {
    m_changedAt = QDateTime::currentDateTimeUtc();
    if (!m_autosave->isActive()) m_autosave->start();
}

void HotExit::KeepNow() {
    Keep(Writing::Now);
}

void HotExit::KeepInBackground() {
    Keep(Writing::InBackground);
}

// Taking the work down is quick; writing a long script (encoding it, flushing it to disk) is
// not, and autosave must not hold up typing. One write runs at a time, so the folder is only
// ever used by one thread at once.
void HotExit::Keep(Writing writing) {
    m_autosave->stop();
    FinishWriting();
    if (!m_form.TextModified) {
        m_folder.Forget();
        return;
    }
    UnsavedWork work = CaptureUnsavedWork(m_form, m_changedAt);
    if (writing == Writing::Now) {
        Write(work);
        return;
    }
    m_writing = std::async(std::launch::async, [this, work = std::move(work)] { Write(work); });
}

// Runs on the writing thread or the window's; the note is the window's to change.
void HotExit::Write(const UnsavedWork& work) {
    QString reason;
    const bool kept = m_folder.Keep(work, &reason);
    // Said once for a run of failures: autosave tries again after every change.
    if (!kept && !m_toldKeepFailed) {
        qWarning("Could not keep the unsaved text in %s", qPrintable(m_folder.OwnPath()));
    }
    m_toldKeepFailed = !kept;
    QMetaObject::invokeMethod(
        this, [this, kept, reason] { ShowKeeping(kept, reason); }, Qt::QueuedConnection);
}

// Once for a run of failures, and once when keeping works again.
void HotExit::ShowKeeping(bool kept, const QString& reason) {
    if (kept == !m_keepFailing) return;
    m_keepFailing = !kept;
    if (kept) {
        m_note->ShowRecovered();
    } else {
        m_note->ShowFailure(QDir::toNativeSeparators(QFileInfo(m_folder.OwnPath()).path()), reason);
    }
}

void HotExit::FinishWriting() {
    if (m_writing.valid()) m_writing.get();
}

void HotExit::QuitOnTerminationRequest() {
    m_terminationRequests = std::make_unique<TerminationRequests>([this] {
        KeepNow();
        QCoreApplication::exit(0);
    });
}

// Restoring replaces the text as Load does, so text typed meanwhile is asked about first.
void HotExit::Restore() {
    if (!m_offered || !m_form.CheckSave()) return;
    RestoreUnsavedWork(m_form, m_offered->work);
    m_changedAt = m_offered->work.kept;
    // The left file goes only once this editor's own file holds the work.
    KeepNow();
    if (!m_form.TextModified || m_folder.HoldsOwnFile()) RecoveryFolder::Remove(*m_offered);
    OfferNext();
}

void HotExit::Discard() {
    if (m_offered) RecoveryFolder::Remove(*m_offered);
    OfferNext();
}

void HotExit::OfferNext() {
    m_offered = m_folder.TakeLeftWork();
    if (m_offered) {
        m_bar->Offer(m_offered->work.kept, m_offered->work.fileName);
    } else {
        m_bar->Withdraw();
    }
}

// Closing asks no question: the work is kept as it is.
bool HotExit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_form && event->type() == QEvent::Close) KeepNow();
    return QObject::eventFilter(watched, event);
}

void EnableHotExit(TFormDialog& form) {
    auto* hotExit = new HotExit(form, DefaultRecoveryFolder());
    hotExit->QuitOnTerminationRequest();
}
