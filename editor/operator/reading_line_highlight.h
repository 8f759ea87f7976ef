#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTextCursor>
#include <optional>

class QTextEdit;

// ReadingLineHighlight
// Marks in the editor's text the line the talent is reading: a calm background from the reading
// anchor to the end of the editor's line that holds it, scrolled into view when it leaves the
// text's visible part. The mark is an extra selection of the text control: part of the layout
// only, never of the characters' formats, so the script's runs and everything saved stay as they
// are. The user's cursor and selection never move, and while the user works in the text (types,
// moves the cursor or scrolls) the view stays where the user has it for a while.
class ReadingLineHighlight : public QObject {
public:
    // How long the view stays put after the user's last work in the text.
    static constexpr int kUserPauseMs = 5000;

    explicit ReadingLineHighlight(QTextEdit* edit, int userPauseMs = kUserPauseMs);

    // Marks the line from `anchor` on; none removes the mark.
    void Show(const std::optional<QTextCursor>& anchor);
    void Clear() { Show(std::nullopt); }

    // The marked characters, empty when there is no mark.
    QTextCursor Marked() const;

private:
    void KeepInView(const QTextCursor& anchor);

    void UserWorked();

    QTextEdit* m_edit;
    int m_userPauseMs;
    QElapsedTimer m_sinceUserWork;
};
