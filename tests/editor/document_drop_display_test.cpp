// A document dragged from another window with the mouse onto the editor's text, on a real X
// display: the drop goes through the X server's drag-and-drop protocol as a file manager's
// would, and the document comes in.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QUrl>

#include "tests/documents/document_fixtures.h"
#include "tests/editor/editor_test_support.h"

namespace {

constexpr int kPatienceMs = 60'000;

// A window that drags one file when the mouse is pressed on it, as a file manager does.
class FileDragSource : public QWidget {
public:
    explicit FileDragSource(QString path) : m_path(std::move(path)) {
        setWindowTitle("Files");
        setFixedSize(120, 90);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(m_path)});
        QDrag drag(this);
        drag.setMimeData(data);
        drag.exec(Qt::CopyAction);
    }

private:
    QString m_path;
};

QString Coordinates(const QPoint& point) {
    return QString::number(point.x()) + ' ' + QString::number(point.y());
}

TEST(DocumentDrop, DocumentDraggedOntoTheTextIsImported) {
    TemporaryFolder folder;
    TErrorRecorder errors;
    const QString path = FilePathIn(folder, "talk.docx");
    WriteFileBytes(path.toStdString(),
                   DocxOf("<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>Dropped</w:t></w:r></w:p>"
                          "<w:p><w:r><w:t>from a file manager</w:t></w:r></w:p>")
                       .toStdString());
    TEditorHarness editor;
    editor.text().Clear();
    FileDragSource source(path);
    const QRect screen = source.screen()->geometry();
    source.move(screen.right() - 200, screen.bottom() - 150);
    source.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&source));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor.form()));
    QWidget* text = editor.form().Controls().MmoText->viewport();
    const QPoint from = source.mapToGlobal(source.rect().center());
    const QPoint to = text->mapToGlobal(text->rect().center());

    // The user's hand: press on the file, carry it over the text, pause, let go.
    QProcess hand;
    hand.start("sh", {"-c", "xdotool mousemove " + Coordinates(from) +
                                " sleep 0.3 mousedown 1 sleep 0.3 mousemove " +
                                Coordinates(from - QPoint(30, 30)) + " sleep 0.3 mousemove " +
                                Coordinates(to) + " sleep 0.3 mousemove " +
                                Coordinates(to + QPoint(10, 10)) + " sleep 0.5 mouseup 1"});
    ASSERT_TRUE(hand.waitForStarted());

    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return editor.text().Text() == "Dropped\nfrom a file manager" &&
                   !editor.form().ImportingDocument();
        },
        kPatienceMs))
        << editor.text().Text().toStdString();
    hand.waitForFinished(kPatienceMs);
    const std::vector<TIntFontParams> characters = CharacterAttributes(editor.text());
    ASSERT_FALSE(characters.empty());
    EXPECT_TRUE(characters.front().bold);
    EXPECT_FALSE(characters.back().bold);
    EXPECT_TRUE(editor.form().TextModified);
    EXPECT_THAT(errors.messages, testing::IsEmpty());
}

}  // namespace
