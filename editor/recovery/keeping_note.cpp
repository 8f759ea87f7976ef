/*
 * Shows a coloured note along the bottom of a scroll area's frame. It reports either a failure to
 * keep the unsaved text or, later, that keeping works again, and the second message withdraws
 * itself after kRecoveredShownMs. Showing reserves a bottom viewport margin of the note's height,
 * and Withdraw() gives that margin back. An event filter on the viewport re-places the note on
 * every resize, so it keeps to the text's width.
 */
#include "editor/recovery/keeping_note.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "editor/widgets/viewport_margins.h"

namespace {

const QColor kFailureColor(255, 214, 204);
const QColor kRecoveredColor(214, 240, 204);

}  // namespace

KeepingNote::KeepingNote(QAbstractScrollArea* text)
    : QFrame(text),
      m_text(text),
      m_message(new QLabel(this)),
      m_hide(new QPushButton(QCoreApplication::translate("KeepingNote", "&Hide"), this)) {
    setObjectName("KeepingNote");
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    m_message->setWordWrap(true);
    // Click focus keeps the Hide button off the Tab path, and with auto-default off it never
    // becomes the default button when focused.
    m_hide->setFocusPolicy(Qt::ClickFocus);
    m_hide->setAutoDefault(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 4, 2);
    layout->addWidget(m_message, 1);
    layout->addWidget(m_hide);
    connect(m_hide, &QPushButton::clicked, this, [this] { Withdraw(); });
    m_recoveredTimer.setSingleShot(true);
    m_recoveredTimer.setInterval(kRecoveredShownMs);
    connect(&m_recoveredTimer, &QTimer::timeout, this, [this] { Withdraw(); });
    hide();
    m_text->viewport()->installEventFilter(this);
}

void KeepingNote::ShowFailure(const QString& folder, const QString& reason) {
    m_failure = true;
    // A failure stops any pending timer for the recovered note, so the failure stays until it is
    // hidden or replaced.
    m_recoveredTimer.stop();
    Show(QCoreApplication::translate("KeepingNote",
                                     "The unsaved text cannot be kept in %1: %2. Autosave tries "
                                     "again after every change; save the script to be safe.")
             .arg(folder, reason),
         kFailureColor);
}

void KeepingNote::ShowRecovered() {
    m_failure = false;
    Show(QCoreApplication::translate("KeepingNote", "The unsaved text is kept again."),
         kRecoveredColor);
    m_recoveredTimer.start();
}

void KeepingNote::Show(const QString& message, const QColor& color) {
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
    m_message->setText(message);
    ViewportMargins::SetBottom(m_text, sizeHint().height());
    Place();
    show();
}

void KeepingNote::Withdraw() {
    m_recoveredTimer.stop();
    hide();
    ViewportMargins::SetBottom(m_text, 0);
}

QString KeepingNote::Message() const {
    return m_message->text();
}

// Over the text's columns only, at the bottom of the frame: the scroll bar beside it stays whole.
void KeepingNote::Place() {
    const QRect text = m_text->viewport()->geometry();
    const int height = sizeHint().height();
    // The note's bottom edge sits at contentsRect().bottom()+1. For example, contents ending at y
    // 399 with a 30-pixel note give a top of 370.
    setGeometry(text.left(), m_text->contentsRect().bottom() + 1 - height, text.width(), height);
}

bool KeepingNote::eventFilter(QObject* watched, QEvent* event) {
    // Only resizes of the viewport move the note, and the event is still passed on rather than
    // consumed here.
    if (event->type() == QEvent::Resize) Place();
    return QFrame::eventFilter(watched, event);
}
