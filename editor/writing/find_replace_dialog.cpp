/*
 * Builds a non-modal find and replace window over one QTextEdit and hands its buttons to the
 * search helpers, reading match case and whole words from the check boxes on every search. Finding
 * moves the edit's cursor and selection to the match, so the text's selection is the state
 * FindNext, FindPrevious and ReplaceNext share. TextReplaced is emitted only when a replacement
 * changed the text.
 */
#include "editor/writing/find_replace_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

FindReplaceDialog::FindReplaceDialog(QTextEdit* edit, QWidget* parent)
    : QDialog(parent), m_edit(edit) {
    setModal(false);
    FindEdit = new QLineEdit(this);
    ReplaceEdit = new QLineEdit(this);
    ChkMatchCase = new QCheckBox(tr("Match case"), this);
    ChkWholeWords = new QCheckBox(tr("Whole words"), this);
    BtnFindNext = new QPushButton(tr("Find next"), this);
    BtnFindPrevious = new QPushButton(tr("Find previous"), this);
    BtnReplace = new QPushButton(tr("Replace"), this);
    BtnReplaceAll = new QPushButton(tr("Replace all"), this);
    auto* close = new QPushButton(tr("Close"), this);
    Status = new QLabel(this);
    m_replaceLabel = new QLabel(tr("Replace with:"), this);
    // As default button, Find next answers Enter in either field.
    BtnFindNext->setDefault(true);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(tr("Find:"), this), 0, 0);
    fields->addWidget(FindEdit, 0, 1);
    fields->addWidget(m_replaceLabel, 1, 0);
    fields->addWidget(ReplaceEdit, 1, 1);
    auto* options = new QHBoxLayout;
    options->addWidget(ChkMatchCase);
    options->addWidget(ChkWholeWords);
    options->addStretch();
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {BtnFindNext, BtnFindPrevious, BtnReplace, BtnReplaceAll, close}) {
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(options);
    left->addWidget(Status);
    left->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    connect(BtnFindNext, &QPushButton::clicked, this, &FindReplaceDialog::FindNext);
    connect(BtnFindPrevious, &QPushButton::clicked, this, &FindReplaceDialog::FindPrevious);
    connect(BtnReplace, &QPushButton::clicked, this, &FindReplaceDialog::ReplaceNext);
    connect(BtnReplaceAll, &QPushButton::clicked, this, &FindReplaceDialog::ReplaceAllMatches);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

void FindReplaceDialog::ShowFind() {
    ShowWithReplace(false);
}

void FindReplaceDialog::ShowReplace() {
    ShowWithReplace(true);
}

void FindReplaceDialog::ShowWithReplace(bool replace) {
    setWindowTitle(replace ? tr("Replace") : tr("Find"));
    // One window serves both modes; only these four widgets differ, so switching modes rebuilds
    // nothing.
    for (QWidget* widget :
         {static_cast<QWidget*>(m_replaceLabel), static_cast<QWidget*>(ReplaceEdit),
          static_cast<QWidget*>(BtnReplace), static_cast<QWidget*>(BtnReplaceAll)}) {
        widget->setVisible(replace);
    }
    const QString selected = m_edit->textCursor().selectedText();
    // A selection over several paragraphs holds a paragraph separator and is no one-line term;
    // such a selection, or none, leaves the previous term in place.
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator)) {
        FindEdit->setText(selected);
    }
    Status->clear();
    show();
    raise();
    activateWindow();
    FindEdit->setFocus();
    // Selecting the term lets the user type a new one straight over it.
    FindEdit->selectAll();
}

SearchOptions FindReplaceDialog::Options() const {
    return {ChkMatchCase->isChecked(), ChkWholeWords->isChecked()};
}

bool FindReplaceDialog::Find(bool backward) {
    const QTextCursor match =
        FindMatch(*m_edit->document(), FindEdit->text(), m_edit->textCursor(), Options(), backward);
    if (match.isNull()) {
        Status->setText(tr("\"%1\" was not found.").arg(FindEdit->text()));
        return false;
    }
    Status->clear();
    m_edit->setTextCursor(match);
    m_edit->ensureCursorVisible();
    return true;
}

void FindReplaceDialog::FindNext() {
    Find(false);
}

void FindReplaceDialog::FindPrevious() {
    Find(true);
}

void FindReplaceDialog::ReplaceNext() {
    QTextCursor cursor = m_edit->textCursor();
    // Only a selection that already is a match is replaced, so the first Replace after typing a
    // term merely finds it and the next replaces it.
    if (IsMatch(cursor, FindEdit->text(), Options())) {
        ReplaceSelection(cursor, ReplaceEdit->text());
        m_edit->setTextCursor(cursor);
        emit TextReplaced();
    }
    // Finding runs whether or not anything was replaced, moving to the next match.
    Find(false);
}

void FindReplaceDialog::ReplaceAllMatches() {
    const int count =
        ReplaceAll(*m_edit->document(), FindEdit->text(), ReplaceEdit->text(), Options());
    // A count of zero shows "0 replaced." and emits nothing, so the form's TextModified stays as
    // it was.
    Status->setText(count == 1 ? tr("1 replaced.") : tr("%1 replaced.").arg(count));
    if (count > 0) emit TextReplaced();
}
