#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QListWidget;
class QPushButton;
class QTextEdit;
class QTimeEdit;
class QTimer;

// TargetComparisonText()
// The script's reading time at the reading pace against its target duration, and the pace that
// would end on time:
//   TargetComparisonText(625, 300) ==
//   "About 4:10 to read at 150 words a minute: 0:50 under the target of 5:00.
//    125 words a minute end on time."
//   TargetComparisonText(625, nullopt) == "About 4:10 to read at 150 words a minute."
QString TargetComparisonText(int words, std::optional<int> targetSeconds);

// MarkerPanel
// A small window of its own beside the editor, so the designed window stays as it is: the
// script's markers (choosing one puts the editor's cursor on it), a button that inserts a
// marker, and the script's target duration, kept in the user's settings by the script's file.
class MarkerPanel : public QWidget {
    Q_OBJECT

public:
    // `scriptPath` gives the file the script is saved as (empty: not saved yet); `modified` is
    // told when the panel changed the text.
    MarkerPanel(QTextEdit& text, std::function<QString()> scriptPath,
                std::function<void()> modified, QWidget* parent);

    // Reads the markers, the target and the reading time again.
    void Refresh();
    // Inserts a marker at the start of the paragraph of the text's cursor (InsertMarker).
    void InsertMarkerAtCursor();

    QListWidget* list = nullptr;
    QPushButton* insert = nullptr;
    QTimeEdit* target = nullptr;
    QLabel* comparison = nullptr;

private:
    void GoToMarker(int row);
    void TargetChanged();

    QTextEdit& m_text;
    std::function<QString()> m_scriptPath;
    std::function<void()> m_modified;
    QString m_targetPath;  // the script whose target `target` shows
    QTimer* m_refresh;
};
