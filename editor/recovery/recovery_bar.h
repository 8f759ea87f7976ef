#pragma once

#include <QDateTime>
#include <QFrame>

class QAbstractScrollArea;
class QLabel;
class QPushButton;

// RecoveryBar
// The note above the text that offers unsaved work an earlier editor left:
//   "Unsaved text from 17/12/2026 09:12 (talk.tpt) was kept"  [Restore] [Discard]
// It lies inside the text control's frame, over a strip the text gives up while the note shows,
// so every control of the window keeps its place and no line of the text is hidden. It does not
// block the window: the user may go on working and answer later, or never.
class RecoveryBar : public QFrame {
public:
    explicit RecoveryBar(QAbstractScrollArea* text);

    // Shows the note for work kept at `kept` (local time is shown) for the file `fileName`.
    void Offer(const QDateTime& kept, const QString& fileName);
    // Hides the note and gives the strip back to the text.
    void Withdraw();

    QString Message() const;
    QPushButton* RestoreButton() const { return m_restore; }
    QPushButton* DiscardButton() const { return m_discard; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();

    QAbstractScrollArea* m_text;
    QLabel* m_message;
    QPushButton* m_restore;
    QPushButton* m_discard;
    bool m_offered = false;
};

// RecoveryMessage()
// "Unsaved text from <time> (<file name or "untitled">) was kept", the file named without its
// folder.
QString RecoveryMessage(const QDateTime& kept, const QString& fileName);
