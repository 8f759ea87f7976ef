/*
 * Runs the markers and target time tool window over a QTextEdit: it lists the marker paragraphs,
 * moves the cursor to one when clicked, inserts new ones, and compares the text's reading time
 * with a target duration stored per script path. Refresh rebuilds list and comparison; text edits
 * trigger it 400 ms after they stop, while inserting a marker or changing the target calls it at
 * once. The target is loaded only when the script path changes and saved under the path it was
 * loaded for.
 */
#include "editor/writing/marker_panel.h"

#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

#include "editor/widgets/error_box.h"
#include "editor/writing/reading_time.h"
#include "editor/writing/script_markers.h"

namespace {

constexpr int kRefreshPauseMs = 400;

// "4:10", "1:02:05".
QString Clock(int seconds) {
    seconds = std::max(seconds, 0);
    const QString rest = QString("%1").arg(seconds % 60, 2, 10, QChar('0'));
    // Under an hour minutes are not padded: 250 gives 4:10, while 3725 gives 1:02:05 with
    // two-digit minutes.
    if (seconds < 3600) return QString("%1:%2").arg(seconds / 60).arg(rest);
    return QString("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QChar('0'))
        .arg(rest);
}

}  // namespace

QString TargetComparisonText(int words, std::optional<int> targetSeconds) {
    // Reading time in whole seconds: the words divided by the words-a-minute rate, times 60,
    // rounded.
    const int reading = int(std::lround(words * 60.0 / kReadingWordsPerMinute));
    QString text = MarkerPanel::tr("About %1 to read at %2 words a minute")
                       .arg(Clock(reading))
                       .arg(kReadingWordsPerMinute);
    // A missing or zero target ends the text after the reading time; this check also keeps the
    // division below off zero.
    if (!targetSeconds || *targetSeconds <= 0) return text + ".";
    const int difference = reading - *targetSeconds;
    if (difference == 0) {
        text += MarkerPanel::tr(": on the target of %1.").arg(Clock(*targetSeconds));
    } else {
        text += (difference > 0 ? MarkerPanel::tr(": %1 over the target of %2.")
                                : MarkerPanel::tr(": %1 under the target of %2."))
                    .arg(Clock(std::abs(difference)), Clock(*targetSeconds));
    }
    // The pace that ends on time is words per target minute: 600 words with a 240-second target
    // gives 600 * 60 / 240 = 150.
    if (words > 0) {
        text += MarkerPanel::tr("\n%1 words a minute end on time.")
                    .arg(std::lround(words * 60.0 / *targetSeconds));
    }
    return text;
}

MarkerPanel::MarkerPanel(QTextEdit& text, std::function<QString()> scriptPath,
                         std::function<void()> modified, QWidget* parent)
    : QWidget(parent, Qt::Tool),
      m_text(text),
      m_scriptPath(std::move(scriptPath)),
      m_modified(std::move(modified)),
      m_refresh(new QTimer(this)) {
    setWindowTitle(tr("Markers and target time"));
    list = new QListWidget(this);
    list->setToolTip(
        tr("A paragraph that starts with a slug in brackets, like [A12], is a marker."));
    insert = new QPushButton(tr("Insert marker"), this);
    target = new QTimeEdit(this);
    target->setDisplayFormat("H:mm:ss");
    target->setToolTip(tr("How long the script should take; 0:00:00 for none."));
    comparison = new QLabel(this);
    comparison->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(tr("Target duration:"), target);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list);
    layout->addWidget(insert);
    layout->addLayout(form);
    layout->addWidget(comparison);

    connect(list, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { GoToMarker(list->row(item)); });
    connect(list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { GoToMarker(list->row(item)); });
    connect(insert, &QPushButton::clicked, this, &MarkerPanel::InsertMarkerAtCursor);
    connect(target, &QTimeEdit::timeChanged, this, &MarkerPanel::TargetChanged);
    m_refresh->setSingleShot(true);
    m_refresh->setInterval(kRefreshPauseMs);
    connect(m_refresh, &QTimer::timeout, this, &MarkerPanel::Refresh);
    connect(m_text.document(), &QTextDocument::contentsChanged, m_refresh,
            qOverload<>(&QTimer::start));
    Refresh();
}

void MarkerPanel::Refresh() {
    m_refresh->stop();
    list->clear();
    for (const EditorMarker& marker : MarkersOfDocument(*m_text.document())) {
        auto* item = new QListWidgetItem(MarkerEntryText(marker), list);
        item->setData(Qt::UserRole, marker.paragraph);
    }
    const QString path = m_scriptPath();
    // A new path loads its own target; otherwise the value being edited stays. The blocker keeps
    // setTime from calling TargetChanged, which would save the loaded value back and refresh
    // again.
    if (path != m_targetPath || path.isEmpty()) {
        m_targetPath = path;
        const QSignalBlocker quiet(target);
        target->setTime(QTime(0, 0).addSecs(LoadTargetSeconds(path).value_or(0)));
    }
    target->setEnabled(!path.isEmpty());
    if (path.isEmpty()) target->setToolTip(tr("Save the script to give it a target duration."));
    // Seconds count from 0:00:00, so a target of 0:00:00 gives 0 and means none.
    const int seconds = QTime(0, 0).secsTo(target->time());
    comparison->setText(TargetComparisonText(CountWords(m_text.toPlainText()),
                                             seconds > 0 ? std::optional(seconds) : std::nullopt));
}

void MarkerPanel::InsertMarkerAtCursor() {
    QTextCursor selection;
    InsertMarker(m_text.textCursor(), &selection);
    m_text.setTextCursor(selection);
    m_text.setFocus();
    // m_modified may be empty, so it is called only when set.
    if (m_modified) m_modified();
    Refresh();
}

void MarkerPanel::GoToMarker(int row) {
    if (row < 0) return;
    const int paragraph = list->item(row)->data(Qt::UserRole).toInt();
    const QTextBlock block = m_text.document()->findBlockByNumber(paragraph);
    // The stored paragraph number dates from the last Refresh; if the text shrank since, the block
    // is gone and nothing moves.
    if (!block.isValid()) return;
    QTextCursor cursor(block);
    m_text.setTextCursor(cursor);
    m_text.ensureCursorVisible();
    // The keyboard goes back to the text, in the editor's window, where the cursor now shows.
    m_text.window()->raise();
    m_text.window()->activateWindow();
    m_text.setFocus(Qt::OtherFocusReason);
}

void MarkerPanel::TargetChanged() {
    const int seconds = QTime(0, 0).secsTo(target->time());
    // The save goes under m_targetPath, the path the shown target was loaded for, not a fresh read
    // of the script path.
    Guarded([&] { SaveTargetSeconds(m_targetPath, seconds); });
    Refresh();
}
