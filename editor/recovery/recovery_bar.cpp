#include "editor/recovery/recovery_bar.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include "editor/widgets/viewport_margins.h"

namespace {

// A pale yellow note, whatever background the editor gives the text.
QPalette NotePalette() {
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, QColor(255, 243, 196));
    palette.setColor(QPalette::WindowText, Qt::black);
    return palette;
}

}  // namespace

QString RecoveryMessage(const QDateTime& kept, const QString& fileName) {
    const QString name = fileName.isEmpty() ? QCoreApplication::translate("RecoveryBar", "untitled")
                                            : QFileInfo(fileName).fileName();
    const QString time = QLocale().toString(kept.toLocalTime(), QLocale::ShortFormat);
    return QCoreApplication::translate("RecoveryBar", "Unsaved text from %1 (%2) was kept")
        .arg(time, name);
}

RecoveryBar::RecoveryBar(QAbstractScrollArea* text)
    : QFrame(text),
      m_text(text),
      m_message(new QLabel(this)),
      m_restore(new QPushButton(QCoreApplication::translate("RecoveryBar", "&Restore"), this)),
      m_discard(new QPushButton(QCoreApplication::translate("RecoveryBar", "&Discard"), this)) {
    setObjectName("RecoveryBar");
    setFrameShape(QFrame::StyledPanel);
    setPalette(NotePalette());
    setAutoFillBackground(true);
    // The buttons answer Alt+R and Alt+D; Tab does not stop on them on its way through the
    // window's controls.
    m_restore->setFocusPolicy(Qt::ClickFocus);
    m_discard->setFocusPolicy(Qt::ClickFocus);
    m_restore->setAutoDefault(false);
    m_discard->setAutoDefault(false);
    // A long file name or a longer language wraps the message rather than cutting it.
    m_message->setWordWrap(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 4, 2);
    layout->addWidget(m_message, 1);
    layout->addWidget(m_restore);
    layout->addWidget(m_discard);
    hide();
    m_text->viewport()->installEventFilter(this);
}

void RecoveryBar::Offer(const QDateTime& kept, const QString& fileName) {
    m_message->setText(RecoveryMessage(kept, fileName));
    m_message->setToolTip(fileName);
    m_offered = true;
    Place();
    show();
}

void RecoveryBar::Withdraw() {
    m_offered = false;
    hide();
    ViewportMargins::SetTop(m_text, 0);
}

QString RecoveryBar::Message() const {
    return m_message->text();
}

// Over the text's columns only: the scroll bar beside it stays whole. The text gives up as
// many rows as the note needs at that width, its message wrapped.
void RecoveryBar::Place() {
    const QRect text = m_text->viewport()->geometry();
    const int height = hasHeightForWidth() ? heightForWidth(text.width()) : sizeHint().height();
    setGeometry(text.left(), m_text->contentsRect().top(), text.width(), height);
    if (m_offered) ViewportMargins::SetTop(m_text, height);
}

bool RecoveryBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) Place();
    return QFrame::eventFilter(watched, event);
}
