/*
 * Sets up the editor's writing aids on the form: shortcuts for find, replace and markers, a word
 * count shown in tooltips and delayed while typing, file drops on the window and its text, spell
 * checking whose dictionary opens after the window shows, and a text menu that adds spelling and
 * marker entries. The find window and the marker panel are made on first use and kept; both, like
 * spelling corrections, report edits by setting the form's TextModified.
 */
#include "editor/window/writing_aids.h"
#include "documents/document_reader.h"

#include <QCoreApplication>
#include <QLayout>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <memory>

#include "editor/text/rich_text_control.h"
#include "editor/widgets/error_box.h"
#include "editor/window/file_drop.h"
#include "editor/window/form_dialog.h"
#include "editor/window/form_shortcuts.h"
#include "editor/window/side_window.h"
#include "editor/writing/find_replace_dialog.h"
#include "editor/writing/marker_panel.h"
#include "editor/writing/reading_time.h"
#include "editor/writing/spelling.h"
#include "platform/desktop.h"

namespace {

constexpr int kWordCountPauseMs = 400;

QKeySequence InsertMarkerKey() {
    return QKeySequence(Qt::CTRL | Qt::Key_M);
}

QKeySequence MarkersKey() {
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M);
}

}  // namespace

WritingAids::WritingAids(TFormDialog& form)
    : QObject(&form),
      m_form(form),
      // Correcting a word from the menu is an edit like typing.
      m_spelling(new Spelling(
          form.Controls().MmoText, [&form] { form.TextModified = true; }, this)),
      m_wordCountTimer(new QTimer(this)) {
    AddShortcut(form, KeysFor(QKeySequence::Find, "Ctrl+F"), [this] { ShowFind(); });
    AddShortcut(form, KeysFor(QKeySequence::Replace, "Ctrl+H"), [this] { ShowReplace(); });
    AddShortcut(form, {InsertMarkerKey()}, [this] { InsertMarker(); });
    AddShortcut(form, {MarkersKey()}, [this] { ShowMarkers(); });

    m_wordCountTimer->setSingleShot(true);
    m_wordCountTimer->setInterval(kWordCountPauseMs);
    connect(m_wordCountTimer, &QTimer::timeout, this, &WritingAids::UpdateWordCount);
    // Each change restarts the single-shot timer, so a burst of typing gives one count 400 ms
    // after its last key.
    connect(form.Controls().MmoText->document(), &QTextDocument::contentsChanged, m_wordCountTimer,
            qOverload<>(&QTimer::start));
    // Counting once here fills the tooltips before any edit.
    UpdateWordCount();

    auto* drop = new FileDrop(
        QStringList{"tpt", "txt", "md", "markdown"} + DocumentSuffixes(),
        [&form](const QString& path) { Guarded([&] { form.FileDropped(path); }); }, this);
    drop->Watch(&form);
    // Drops on the text land on its viewport rather than on the form, so both are watched.
    drop->Watch(form.Controls().MmoText->viewport());

    m_spelling->SetPersonalWordsPath(
        QString::fromStdString(LocalDataFolder() + "lumacue-pro/words.txt"));
    // Opening a dictionary takes a moment; the window shows first.
    QTimer::singleShot(0, this, [this] {
        // The zero-delay timer runs once the event loop is back, after construction; a window that
        // presents on show never opens a dictionary.
        if (!m_form.PresentsOnShow()) OpenDictionary();
    });
    form.Controls().MmoText->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(form.Controls().MmoText, &QWidget::customContextMenuRequested, this,
            &WritingAids::ShowTextMenu);
}

void WritingAids::OpenDictionary() {
    if (!m_spelling->Decided()) {
        m_spelling->FindAndUseDictionary(DictionaryFolders(), QLocale::system().name());
    }
}

void WritingAids::ShowTextMenu(const QPoint& place) {
    // createStandardContextMenu hands over a menu without a parent; the unique_ptr deletes it once
    // exec returns.
    const std::unique_ptr<QMenu> menu(m_form.Controls().MmoText->createStandardContextMenu(place));
    m_spelling->AddMenuEntries(*menu, m_form.Controls().MmoText->cursorForPosition(place));
    menu->addSeparator();
    menu->addAction(ShortcutTip(QCoreApplication::translate("WritingAids", "Insert marker"),
                                {InsertMarkerKey()}),
                    this, [this] { InsertMarker(); });
    menu->addAction(
        ShortcutTip(QCoreApplication::translate("WritingAids", "Markers and target time"),
                    {MarkersKey()}),
        this, [this] { ShowMarkers(); });
    menu->exec(m_form.Controls().MmoText->viewport()->mapToGlobal(place));
}

FindReplaceDialog& WritingAids::FindReplace() {
    if (m_findReplace == nullptr) {
        // The dialog is a child of the form and the pointer stays set, so later calls reuse the
        // same window with its terms and options.
        m_findReplace = new FindReplaceDialog(m_form.Controls().MmoText, &m_form);
        // A replacement is an edit like typing: the text now differs from its file.
        connect(m_findReplace, &FindReplaceDialog::TextReplaced, this,
                [this] { m_form.TextModified = true; });
    }
    return *m_findReplace;
}

MarkerPanel& WritingAids::Markers() {
    if (m_markers == nullptr) {
        // The path is read through a lambda so the panel sees the form's current file name on each
        // refresh, even after it changes.
        m_markers = new MarkerPanel(
            *m_form.Controls().MmoText, [this] { return m_form.CurrentFileName; },
            [this] { m_form.TextModified = true; }, &m_form);
    }
    return *m_markers;
}

void WritingAids::ShowMarkers() {
    Markers().Refresh();
    // Placement happens only while the panel is hidden, so a panel the user moved or resized keeps
    // its place; Refresh ran first so the width fits the current entries.
    if (!Markers().isVisible()) {
        const QMargins margins = Markers().layout()->contentsMargins();
        PlaceBeside(Markers(), m_form,
                    ListWidthForEntries(*Markers().list) + margins.left() + margins.right());
    }
    Markers().show();
    Markers().raise();
}

void WritingAids::InsertMarker() {
    Markers().InsertMarkerAtCursor();
}

void WritingAids::ShowFind() {
    FindReplace().ShowFind();
}

void WritingAids::ShowReplace() {
    FindReplace().ShowReplace();
}

void WritingAids::UpdateWordCount() {
    // Stopping the timer lets a direct call cancel the pending delayed one, so WordCountPending
    // turns false.
    m_wordCountTimer->stop();
    const QString tip = WordCountTip(CountWords(m_form.Controls().RichText->Text()));
    m_form.Controls().MmoText->setToolTip(tip);
    // Start's tooltip keeps its shortcut line and adds the count below it.
    m_form.Controls().BtnStart->setToolTip(
        ShortcutTip(QCoreApplication::translate("TFormDialog", "Start the presentation"),
                    StartKeys()) +
        "\n" + tip);
}

bool WritingAids::WordCountPending() const {
    return m_wordCountTimer->isActive();
}
