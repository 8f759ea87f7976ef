/*
 * Builds the window with a text box holding the sample text and a 200 ms single-shot timer, and
 * runs FormShow once, on the first show the program itself makes. Both FormShow and the timer's
 * handler run through Guarded.
 */
#include "editor/form_dialog.h"

#include <QShowEvent>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "editor/error_box.h"
#include "editor/sample_text.h"

TFormDialog::TFormDialog(StartupRequest startup, QWidget* parent)
    : QWidget(parent), m_startup(std::move(startup)) {
    setWindowTitle("Lumacue Pro");
    resize(906, 725);

    MmoText = new QTextEdit(this);
    MmoText->setPlainText(QString::fromUtf8(kSampleText));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MmoText);

    TmrAnimate = new QTimer(this);
    TmrAnimate->setInterval(200);
    TmrAnimate->setSingleShot(true);
    connect(TmrAnimate, &QTimer::timeout, this, [this] { Guarded([this] { TmrAnimateTimer(); }); });
}

void TFormDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window; together with m_shown they keep FormShow to a single run.
    if (m_shown || event->spontaneous()) return;
    m_shown = true;
    Guarded([this] { FormShow(); });
}

TFormDialog::~TFormDialog() = default;

void TFormDialog::ColorChanged() {}
