#pragma once

#include <QFrame>
#include <QTimer>

class QAbstractScrollArea;
class QLabel;
class QPushButton;

// KeepingNote
// The note below the text that says when autosave cannot keep the unsaved text (a full disk, a
// folder that went read-only) and, once it can again, that it does:
//   "The unsaved text cannot be kept in ~/.local/share/...: No space left on device. ..." [Hide]
//   "The unsaved text is kept again."
// Like the recovery bar it lies inside the text control's frame, over a strip the text gives
// up while it shows, and blocks nothing; the second note goes by itself after a while.
class KeepingNote : public QFrame {
public:
    static constexpr int kRecoveredShownMs = 8000;

    explicit KeepingNote(QAbstractScrollArea* text);

    void ShowFailure(const QString& folder, const QString& reason);
    void ShowRecovered();
    void Withdraw();

    QString Message() const;
    bool ShowsFailure() const { return isVisible() && m_failure; }
    QPushButton* HideButton() const { return m_hide; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show(const QString& message, const QColor& color);
    void Place();

    QAbstractScrollArea* m_text;
    QLabel* m_message;
    QPushButton* m_hide;
    QTimer m_recoveredTimer;
    bool m_failure = false;
};
