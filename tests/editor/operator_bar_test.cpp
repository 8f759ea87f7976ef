/*
 * Tests the operator bar and its session against an in-process fake presentation. Each fixture
 * test clicks Start, waits until the session is connected and holds a first state, then drives the
 * bar's buttons, the Ctrl+Alt keys or the editor's text. It then checks the commands the fake
 * records or what the bar's labels and the text's mark show. SetPresentationState is the sync
 * point: it pushes a state and waits until the editor's link reports the same elapsedSeconds, so
 * every check after it sees that state. Text edits go out as loadScript commands, whose path and
 * paragraph anchor are read back from the recorded commands.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QMetaEnum>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <functional>

#include <unistd.h>

#include "control/presentation_link.h"
#include "editor/operator/live_edits.h"
#include "editor/operator/operator_bar.h"
#include "editor/operator/operator_keys.h"
#include "editor/operator/operator_session.h"
#include "editor/operator/presented_script.h"
#include "editor/operator/reading_line_highlight.h"
#include "editor/window/form_shortcuts.h"
#include "script/script_file.h"
#include "tests/editor/editor_test_support.h"
#include "tests/editor/fake_presentation.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// An editor that has started a presentation, connected to it through the operator bar.
class OperatorBarTest : public ::testing::Test {
protected:
    // Each launch is answered by the fake presentation announcing itself with the launch's first
    // argument and this process's pid. Without this hook no session ever connects, as the test
    // that sets onLaunch to nullptr shows.
    OperatorBarTest() {
        m_editor.onLaunch = [this](const TLaunchRequest& launch) {
            m_presentation.Announce(QString::fromStdString(launch.arguments.at(0)), ::getpid());
        };
    }

    // The two waits run in order: first the connection, then a first state. Later tests read
    // Link().State() and the bar's labels, and both assume a state has arrived.
    void StartPresenting() {
        m_editor.form().Controls().BtnStart->click();
        ASSERT_TRUE(WaitUntil([&] { return Session() != nullptr && Session()->IsConnected(); }));
        ASSERT_TRUE(WaitUntil([&] { return Session()->Link().State().has_value(); }));
        // As after Start's pause: the editor takes keys again.
        m_editor.form().TmrEnableTimer();
    }

    // Null before Start and again once the presentation has ended, so callers must know a session
    // exists.
    OperatorSession* Session() { return m_editor.form().Operator(); }
    // Dereferences the session's bar with no check, so it is only valid while Session() is
    // non-null.
    OperatorBar& Bar() { return *Session()->Bar(); }
    QTextEdit& Text() { return *m_editor.form().Controls().MmoText; }

    // Sets the presentation's state and waits until the editor has it.
    // The elapsed time, unless the test sets it, tells this state from the ones before.
    void SetPresentationState(QJsonObject fields) {
        // The serial starts at 1000, so the first state without its own time gets 1001 and the
        // next 1002. A test that sets elapsedSeconds itself must pick a value the editor does not
        // already hold, or the wait below passes at once on the old state.
        if (!fields.contains("elapsedSeconds")) fields.insert("elapsedSeconds", ++m_stateSerial);
        // Read back as a double so that a test's own value and the inserted int compare alike with
        // the link's elapsedSeconds.
        const double serial = fields.value("elapsedSeconds").toDouble();
        m_presentation.SetState(fields);
        ASSERT_TRUE(WaitUntil([&] {
            return Session()->Link().State() && Session()->Link().State()->elapsedSeconds == serial;
        }));
    }

    // Clears through the harness before setting the text, then builds paragraphs 0 to count-1 as
    // "Line i of the script". Each paragraph is one block, so findBlockByNumber(i) is line i.
    void SetParagraphs(int count) {
        QStringList lines;
        for (int i = 0; i < count; ++i) lines << QString("Line %1 of the script").arg(i);
        m_editor.text().Clear();
        Text().setPlainText(lines.join('\n'));
    }

    // The block's start plus the offset. For example, with lines of 21 characters plus a
    // separator, PositionOf(2, 1) is 22 + 22 + 1 = 45. The offset is not checked against the
    // block's length.
    int PositionOf(int paragraph, int offset) {
        return Text().document()->findBlockByNumber(paragraph).position() + offset;
    }

    // Walks the recorded commands from the newest back, so it finds the most recent loadScript. It
    // returns nullptr when none was sent.
    const QJsonObject* LastLoadScript() {
        for (auto it = m_presentation.commands.rbegin(); it != m_presentation.commands.rend();
             ++it) {
            if (it->value("command") == "loadScript") return &*it;
        }
        return nullptr;
    }

    // Tests compare this count before and after an edit rather than the command count, because
    // other commands can be recorded in between.
    size_t LoadScriptCount() const {
        return std::count_if(
            m_presentation.commands.begin(), m_presentation.commands.end(),
            [](const QJsonObject& command) { return command.value("command") == "loadScript"; });
    }

    TPrivateRuntimeFolder m_runtime;
    TemporaryFolder m_folder;
    TErrorRecorder m_errors;
    TFakePresentation m_presentation;
    // Uses m_folder's path, so m_folder must be declared above this member. Members are built in
    // declaration order. The trailing slash matches the folder that IsPresentedScript is checked
    // against.
    TEditorHarness m_editor{
        {.presentScriptPath = std::nullopt, .tempScriptFolder = m_folder.path() + "/"}};
    int m_stateSerial = 1000;
};

// The cases show whole seconds truncated, not rounded: 59.9 gives 0:59. Minutes are not folded
// into hours, so 3725 gives 62:05. No value and a negative value both give --:--.
TEST(RunningTimeTest, ShowsMinutesAndSeconds) {
    struct Case {
        std::optional<double> seconds;
        const char* expected;
    } cases[] = {{0.0, "0:00"},   {59.9, "0:59"},          {83.4, "1:23"},
                 {3725, "62:05"}, {std::nullopt, "--:--"}, {-4, "--:--"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(RunningTime(c.seconds), c.expected);
    }
}

// The bar is a window of its own, so Start must leave the editor's size and the text's geometry as
// they were. clientsTaken shows the presentation was connected to once.
TEST_F(OperatorBarTest, AppearsAfterStartBesideTheUnchangedWindow) {
    const QRect textPlace = Text().geometry();
    const QSize windowSize = m_editor.form().size();
    StartPresenting();
    EXPECT_TRUE(Bar().isVisible());
    EXPECT_TRUE(Bar().isWindow());
    EXPECT_EQ(Text().geometry(), textPlace);
    EXPECT_EQ(m_editor.form().size(), windowSize);
    EXPECT_EQ(m_presentation.clientsTaken, 1);
    EXPECT_THAT(m_errors.messages, IsEmpty());
}

// With one screen the presentation covers the editor's screen: the bar must not cover the words
// being read while the picture is in front, and comes back when the user switches to the editor.
TEST_F(OperatorBarTest, StandsAsideWhileThePictureIsInFrontOfItsScreen) {
    StartPresenting();
    // Emitting the application's state change directly stands in for the user switching windows,
    // with no window manager involved.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(Bar().isVisible());
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(Bar().isVisible());
}

// Each button names the command that does what its caption says in the present state.
TEST_F(OperatorBarTest, ButtonsSendTheirCommands) {
    // Each case sets the state first, because several buttons choose their command from it. A
    // pause button sends resume while paused, and the direction button sends the opposite of the
    // current direction: 1 gives -1.
    StartPresenting();
    struct Case {
        const char* name;
        QJsonObject state;
        QPushButton* (OperatorBar::*button)() const;
        QJsonObject expected;
    } cases[] = {
        {"pause while playing",
         {{"paused", false}},
         &OperatorBar::PauseButton,
         {{"command", "pause"}}},
        {"play while paused",
         {{"paused", true}},
         &OperatorBar::PauseButton,
         {{"command", "resume"}}},
        {"slower", {}, &OperatorBar::SlowerButton, {{"command", "slower"}}},
        {"faster", {}, &OperatorBar::FasterButton, {{"command", "faster"}}},
        {"reverse",
         {{"direction", 1}},
         &OperatorBar::DirectionButton,
         {{"command", "direction"}, {"direction", -1}}},
        {"forward",
         {{"direction", -1}},
         &OperatorBar::DirectionButton,
         {{"command", "direction"}, {"direction", 1}}},
        {"blank", {{"blank", false}}, &OperatorBar::BlankButton, {{"command", "blank"}}},
        {"show", {{"blank", true}}, &OperatorBar::BlankButton, {{"command", "unblank"}}},
        {"back", {}, &OperatorBar::BackButton, {{"command", "pageBack"}}},
        {"on", {}, &OperatorBar::OnButton, {{"command", "pageOn"}}},
        {"previous marker",
         {{"markers", QJsonArray{"A1"}}},
         &OperatorBar::PreviousMarkerButton,
         {{"command", "previousMarker"}}},
        {"next marker",
         {{"markers", QJsonArray{"A1"}}},
         &OperatorBar::NextMarkerButton,
         {{"command", "nextMarker"}}},
        {"voice on",
         {{"voice", QJsonObject{{"on", false}}}},
         &OperatorBar::VoiceButton,
         {{"command", "voiceFollow"}, {"on", true}}},
        {"voice off",
         {{"voice", QJsonObject{{"on", true}, {"status", "following"}}}},
         &OperatorBar::VoiceButton,
         {{"command", "voiceFollow"}, {"on", false}}},
    };
    // Waiting for exactly one more command shows that each click sends one command and no more.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPresentationState(c.state);
        const size_t before = m_presentation.commands.size();
        (Bar().*c.button)()->click();
        ASSERT_TRUE(WaitUntil([&] { return m_presentation.commands.size() == before + 1; }));
        EXPECT_EQ(m_presentation.commands.back(), c.expected);
    }
}

// End stands apart from the other buttons and asks first: a slip, or a double click, keeps the
// show going.
TEST_F(OperatorBarTest, EndAsksBeforeItEnds) {
    StartPresenting();
    OperatorBar& bar = Bar();
    // Maps each widget into the bar's coordinates, so places of widgets in different layouts
    // compare in one frame.
    const auto place = [&](const QWidget* widget) {
        return QRect(widget->mapTo(&bar, QPoint()), widget->size());
    };
    // End must sit more than 12 pixels below the Send button's bottom edge.
    EXPECT_GT(place(bar.EndButton()).top(), place(bar.SendButton()).bottom() + 12);
    EXPECT_FALSE(bar.EndNowButton()->isVisible());

    const size_t before = m_presentation.commands.size();
    // Taken before the click because End hides once clicked, and KeepPresenting must then cover
    // this very point.
    const QPoint endCentre = place(bar.EndButton()).center();
    bar.EndButton()->click();
    EXPECT_FALSE(bar.EndButton()->isVisible());
    ASSERT_TRUE(bar.EndNowButton()->isVisible());
    ASSERT_TRUE(bar.KeepPresentingButton()->isVisible());
    // A second click where End was keeps presenting.
    EXPECT_TRUE(place(bar.KeepPresentingButton()).contains(endCentre));
    EXPECT_FALSE(place(bar.EndNowButton()).contains(endCentre));
    bar.KeepPresentingButton()->click();
    EXPECT_TRUE(bar.EndButton()->isVisible());
    EXPECT_FALSE(bar.EndNowButton()->isVisible());
    // No end went out before the command sent after the question.
    const auto received = [&](const char* command) {
        return std::count_if(m_presentation.commands.begin() + static_cast<std::ptrdiff_t>(before),
                             m_presentation.commands.end(), [&](const QJsonObject& sent) {
                                 return sent.value("command").toString() == command;
                             });
    };
    // Commands reach the fake in order. Waiting until this later command has arrived leaves no
    // time in which an end could still be on its way, so the zero count below means something.
    bar.SlowerButton()->click();
    ASSERT_TRUE(WaitUntil([&] { return received("slower") == 1; }));
    EXPECT_EQ(received("end"), 0);

    // No wait between the clicks: EndNow is already visible once End's click returns.
    bar.EndButton()->click();
    bar.EndNowButton()->click();
    ASSERT_TRUE(WaitUntil([&] { return received("end") == 1; }));
    EXPECT_EQ(m_presentation.commands.back(), QJsonObject({{"command", "end"}}));
}

// The bar shows the marker being read and goes to any marker of the script from its list.
TEST_F(OperatorBarTest, ShowsTheMarkersAndGoesToAnyOfThem) {
    StartPresenting();
    OperatorBar& bar = Bar();
    SetPresentationState({{"markers", QJsonArray{"A1", "B2", "C3"}}, {"marker", "B2"}});
    EXPECT_EQ(bar.MarkerLabel()->text(), "Marker: B2");
    // Four entries for three markers: index 0 is the list's own caption and the markers follow it,
    // so C3 is at index 3.
    ASSERT_EQ(bar.MarkerList()->count(), 4);
    EXPECT_EQ(bar.MarkerList()->itemText(3), "C3");
    for (QWidget* control : std::initializer_list<QWidget*>{
             bar.PreviousMarkerButton(), bar.NextMarkerButton(), bar.MarkerList()}) {
        EXPECT_TRUE(control->isEnabled());
    }

    struct Case {
        Qt::Key key;
        const char* slug;
    } cases[] = {{Qt::Key_Down, "A1"}, {Qt::Key_End, "C3"}};
    // From the caption at index 0, Down moves to index 1, which is A1, and End moves to the last
    // item, which is C3. Each choice sends goToMarker with that slug.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slug);
        const size_t before = m_presentation.commands.size();
        QTest::keyClick(bar.MarkerList(), c.key);
        ASSERT_TRUE(WaitUntil([&] { return m_presentation.commands.size() == before + 1; }));
        EXPECT_EQ(m_presentation.commands.back(),
                  QJsonObject({{"command", "goToMarker"}, {"slug", c.slug}}));
        // The list names itself again, ready for the next jump.
        EXPECT_EQ(bar.MarkerList()->currentIndex(), 0);
    }

    // A null marker and an empty marker list give different texts. Only the empty list disables
    // the marker buttons and the list.
    SetPresentationState({{"marker", QJsonValue()}});
    EXPECT_EQ(bar.MarkerLabel()->text(), "Marker: none yet");
    SetPresentationState({{"markers", QJsonArray{}}});
    EXPECT_EQ(bar.MarkerLabel()->text(), "No markers");
    for (QWidget* control : std::initializer_list<QWidget*>{
             bar.PreviousMarkerButton(), bar.NextMarkerButton(), bar.MarkerList()}) {
        EXPECT_FALSE(control->isEnabled());
    }
}

// The speed figures are rounded to whole numbers, 123.4 to 123 and 151.6 to 152, while times are
// truncated as RunningTime does: 20.4 seconds behind shows 0:20. A null words-per-minute shows
// "--". A negative secondsBehind reads as ahead: -75 gives 1:15 ahead, and -1.2 gives on time.
TEST_F(OperatorBarTest, LabelsFollowTheState) {
    StartPresenting();
    struct Case {
        QJsonObject state;
        const char* speed;
        const char* time;
        const char* pause;
        const char* blank;
    } cases[] = {
        {{{"speed", 123.4},
          {"wordsPerMinute", 151.6},
          {"remainingSeconds", 3725},
          {"paused", false},
          {"blank", false}},
         "123 px/s · 152 wpm",
         "Remaining 62:05",
         "Pause",
         "Blank"},
        {{{"speed", 40},
          {"wordsPerMinute", QJsonValue()},
          {"remainingSeconds", QJsonValue()},
          {"paused", true},
          {"blank", true}},
         "40 px/s · -- wpm",
         "Remaining --:--",
         "Play",
         "Show"},
        // With a reading pace the bar leads with it; fitted to a target, it says how it stands.
        {{{"speed", 21.6},
          {"wordsPerMinute", 167.8},
          {"pace", 168},
          {"remainingSeconds", 100},
          {"secondsBehind", 20.4},
          {"paused", false},
          {"blank", false}},
         "Pace 168 wpm · 22 px/s",
         "Remaining 1:40 · 0:20 behind",
         "Pause",
         "Blank"},
        {{{"speed", 30}, {"wordsPerMinute", 200}, {"pace", QJsonValue()}, {"secondsBehind", -1.2}},
         "30 px/s · 200 wpm",
         "· on time",
         "Pause",
         "Blank"},
        {{{"speed", 30}, {"wordsPerMinute", 200}, {"secondsBehind", -75}},
         "30 px/s · 200 wpm",
         "· 1:15 ahead",
         "Pause",
         "Blank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        SetPresentationState(c.state);
        EXPECT_EQ(Bar().SpeedLabel()->text(), QString::fromUtf8(c.speed));
        // A substring check, because the time label joins several parts with " · " and each case
        // names only the one it is about.
        EXPECT_THAT(Bar().TimeLabel()->text().toStdString(), HasSubstr(c.time));
        EXPECT_EQ(Bar().PauseButton()->text(), c.pause);
        EXPECT_EQ(Bar().BlankButton()->text(), c.blank);
    }
    // Sets elapsedSeconds itself, so the value is both what the label shows and the serial that
    // SetPresentationState waits for.
    SetPresentationState({{"elapsedSeconds", 83}});
    EXPECT_THAT(Bar().TimeLabel()->text().toStdString(), StartsWith("Elapsed 1:23"));
    // Not fitted to a target: nothing about being on time.
    SetPresentationState({{"elapsedSeconds", 84}, {"secondsBehind", QJsonValue()}});
    // Counts the separators in the time label. With secondsBehind null, this case expects exactly
    // one.
    EXPECT_EQ(Bar().TimeLabel()->text().count(QStringLiteral(" · ")), 1);
}

// The button reads Voice while voice follow is off and Voice off while it is on. The status, lost
// place, words not understood and the problem text all go into the one label.
TEST_F(OperatorBarTest, TheVoiceLineSaysHowVoiceFollowFares) {
    StartPresenting();
    struct Case {
        QJsonObject voice;
        const char* text;
        const char* button;
    } cases[] = {
        {{{"on", false}, {"status", "listening"}}, "Voice follow off", "Voice"},
        {{{"on", true}, {"word", QJsonValue()}, {"status", "listening"}}, "listening", "Voice off"},
        {{{"on", true}, {"word", 12}, {"status", "following"}}, "following", "Voice off"},
        {{{"on", true}, {"word", 12}, {"status", "lost"}}, "listening — lost place", "Voice off"},
        {{{"on", true},
          {"status", "following"},
          {"unpronounceable", QJsonArray{"Nkosazana", "Qx7"}}},
         "following · not understood: Nkosazana, Qx7",
         "Voice off"},
        {{{"on", true},
          {"status", "unavailable"},
          {"problem", "There is no microphone: no sound input device was found."}},
         "Voice follow unavailable: There is no microphone: no sound input device was found.",
         "Voice off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetPresentationState({{"voice", c.voice}});
        EXPECT_EQ(Bar().VoiceLabel()->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(Bar().VoiceButton()->text(), c.button);
    }
}

// The line being read is marked and scrolled into view; the user's cursor stays where it is.
TEST_F(OperatorBarTest, HighlightFollowsTheReadingLine) {
    // The user's own selection, offsets 1 to 4 of paragraph 2, and a view at the top are set
    // before Start. This makes the checks below show that following the reading line moves neither
    // of them.
    SetParagraphs(200);
    QTextCursor own(Text().document());
    own.setPosition(PositionOf(2, 1));
    own.setPosition(PositionOf(2, 4), QTextCursor::KeepAnchor);
    Text().setTextCursor(own);
    Text().verticalScrollBar()->setValue(0);
    StartPresenting();

    // A long jump forward, a jump back, and the last paragraph.
    for (int paragraph : {150, 30, 199}) {
        SCOPED_TRACE(paragraph);
        SetPresentationState({{"paragraph", paragraph}, {"paragraphOffset", 5}});
        const QTextCursor marked = Session()->Highlight().Marked();
        EXPECT_EQ(marked.selectionStart(), PositionOf(paragraph, 5));
        const QTextBlock block = Text().document()->findBlockByNumber(paragraph);
        // The mark runs to the end of the block's text. length() counts the block separator, so
        // the minus one leaves it out.
        EXPECT_EQ(marked.selectionEnd(), block.position() + block.length() - 1);
        EXPECT_TRUE(Text().viewport()->rect().contains(Text().cursorRect(marked).center()));
        EXPECT_EQ(Text().textCursor().selectionStart(), PositionOf(2, 1));
        EXPECT_EQ(Text().textCursor().selectionEnd(), PositionOf(2, 4));
    }
    // A state with no paragraph clears the mark.
    SetPresentationState({{"paragraph", QJsonValue()}, {"paragraphOffset", QJsonValue()}});
    EXPECT_FALSE(Session()->Highlight().Marked().hasSelection());
}

// While the user works elsewhere in the text, the view stays there; the mark moves on.
TEST_F(OperatorBarTest, TheViewStaysWhereTheUserWorks) {
    SetParagraphs(200);
    StartPresenting();
    SetPresentationState({{"paragraph", 150}, {"paragraphOffset", 0}});
    const int followed = Text().verticalScrollBar()->value();
    // A positive value shows the view really scrolled to follow paragraph 150, so the later
    // comparison means something.
    ASSERT_GT(followed, 0);

    Text().moveCursor(QTextCursor::Start);
    Text().ensureCursorVisible();
    // Eleven characters typed at the start, so the cursor ends at position 11. The view now sits
    // where the user works, and that differs from the followed place.
    m_editor.Type("Typo fixed ");
    const int working = Text().verticalScrollBar()->value();
    ASSERT_NE(working, followed);
    SetPresentationState({{"paragraph", 160}, {"paragraphOffset", 0}});
    EXPECT_EQ(Session()->Highlight().Marked().selectionStart(), PositionOf(160, 0));
    // The mark has moved to paragraph 160, yet the scroll value is the user's.
    EXPECT_EQ(Text().verticalScrollBar()->value(), working);
    EXPECT_EQ(Text().textCursor().position(), 11);
}

// The mark is layout only: a save while it shows writes what a save without it writes.
TEST_F(OperatorBarTest, SavingWhileMarkedWritesTheSameBytes) {
    SetParagraphs(40);
    // The first save is made before Start, so no mark can be in it. Its bytes and character
    // attributes are the reference for the save made while marked.
    m_editor.form().CurrentFileName = FilePathIn(m_folder, "before.tpt");
    ASSERT_TRUE(m_editor.form().DoSaveText());
    const std::vector<TIntFontParams> attributes = CharacterAttributes(m_editor.text());
    StartPresenting();
    SetPresentationState({{"paragraph", 20}, {"paragraphOffset", 0}});
    ASSERT_TRUE(Session()->Highlight().Marked().hasSelection());

    m_editor.form().CurrentFileName = FilePathIn(m_folder, "while.tpt");
    ASSERT_TRUE(m_editor.form().DoSaveText());
    EXPECT_EQ(ReadFileBytes(m_folder.File("while.tpt")),
              ReadFileBytes(m_folder.File("before.tpt")));
    // The character attributes are unchanged, so the mark is not written into the text's formats.
    // The end-of-presentation test finds it among the extra selections.
    EXPECT_EQ(CharacterAttributes(m_editor.text()), attributes);
}

// An edit goes out as a presented script with the reading line's place in the edited text: the
// words being read stay where they are.
TEST_F(OperatorBarTest, AnEditSendsTheScriptAnchoredOnTheWordsBeingRead) {
    // The text is named and marked unmodified before Start, so the checks at the end show that
    // sending neither saved nor renamed it.
    SetParagraphs(20);
    m_editor.form().CurrentFileName = FilePathIn(m_folder, "own.tpt");
    m_editor.form().TextModified = false;
    StartPresenting();
    struct Case {
        const char* name;
        std::function<void(QTextCursor&)> edit;
        int paragraph;
        int offset;
    } cases[] = {
        {"a paragraph typed above",
         [&](QTextCursor& c) {
             c.setPosition(PositionOf(0, 0));
             Text().setTextCursor(c);
             m_editor.Type("A new first line");
             QTest::keyClick(&Text(), Qt::Key_Return);
         },
         11, 3},
        {"two paragraphs removed above",
         [&](QTextCursor& c) {
             c.setPosition(PositionOf(1, 0));
             c.setPosition(PositionOf(3, 0), QTextCursor::KeepAnchor);
             Text().setTextCursor(c);
             QTest::keyClick(&Text(), Qt::Key_Delete);
         },
         8, 3},
        {"words typed before the reading line's words",
         [&](QTextCursor& c) {
             c.setPosition(PositionOf(10, 0));
             Text().setTextCursor(c);
             m_editor.Type("Ah, ");
         },
         10, 7},
        {"a paragraph typed below",
         [&](QTextCursor& c) {
             c.setPosition(PositionOf(15, 0));
             Text().setTextCursor(c);
             m_editor.Type("Later");
             QTest::keyClick(&Text(), Qt::Key_Return);
         },
         10, 3},
    };
    // The edits add up from case to case. Each case first re-anchors the reading line at paragraph
    // 10, offset 3, in the text as it now stands. A line added above gives 11, 3. Two removed
    // above give 8, 3. "Ah, " is four characters, giving 10, 7. A line added below leaves 10, 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPresentationState({{"paragraph", 10}, {"paragraphOffset", 3}});
        ASSERT_EQ(Session()->Highlight().Marked().selectionStart(), PositionOf(10, 3));
        const size_t sent = LoadScriptCount();
        QTextCursor cursor(Text().document());
        c.edit(cursor);
        ASSERT_TRUE(WaitUntil([&] { return LoadScriptCount() == sent + 1; }));
        const QJsonObject& command = *LastLoadScript();
        EXPECT_EQ(command.value("paragraph").toInt(-1), c.paragraph);
        EXPECT_EQ(command.value("paragraphOffset").toInt(-1), c.offset);
        const std::string path = command.value("path").toString().toStdString();
        EXPECT_TRUE(IsPresentedScript(path, m_folder.path() + "/"));
        // The paragraph at the expected anchor in the edited text must appear in the sent script,
        // which ties the anchor to the words.
        const std::string words =
            Text().document()->findBlockByNumber(c.paragraph).text().toStdString();
        EXPECT_THAT(ReadScriptFile(path), Contains(HasSubstr(words)));
        EXPECT_TRUE(WaitUntil([&] { return Bar().NoticeLabel()->text() == "Sent."; }));
    }
    // Sending is not the user's save.
    EXPECT_EQ(m_editor.form().CurrentFileName, FilePathIn(m_folder, "own.tpt"));
    // Still modified and still empty on disk: the sent script went to the temporary folder, not to
    // the user's file.
    EXPECT_TRUE(m_editor.form().TextModified);
    EXPECT_EQ(ReadFileBytes(m_folder.File("own.tpt")), "");
}

TEST_F(OperatorBarTest, ARefusedEditShowsAndIsSentAgain) {
    SetParagraphs(5);
    StartPresenting();
    // Makes the fake refuse every loadScript with this message until the message is cleared.
    m_presentation.loadScriptError = "The script cannot be read.";
    Text().moveCursor(QTextCursor::End);
    m_editor.Type(" and more");
    ASSERT_TRUE(WaitUntil([&] { return Bar().NoticeLabel()->text().startsWith("Not sent"); }));
    EXPECT_EQ(Bar().NoticeLabel()->text(), "Not sent: The script cannot be read.");
    // One attempt so far: the refusal did not make the bar send the script again on its own.
    EXPECT_EQ(LoadScriptCount(), 1u);

    m_presentation.loadScriptError.clear();
    // Send resends the current text once the refusal is lifted, and the file holds the earlier
    // edit.
    Bar().SendButton()->click();
    ASSERT_TRUE(WaitUntil([&] { return Bar().NoticeLabel()->text() == "Sent."; }));
    ASSERT_EQ(LoadScriptCount(), 2u);
    EXPECT_THAT(ReadScriptFile(LastLoadScript()->value("path").toString().toStdString()),
                Contains(HasSubstr("and more")));
}

// An edit that Start would ask about is not sent: no one is there to answer, and the
// presentation would show it wrongly ("Costs ] and"). The bar says why, the edit stays in the
// text, and once mended the text goes out.
TEST_F(OperatorBarTest, AnEditStartWouldAskAboutIsNotSent) {
    SetParagraphs(5);
    StartPresenting();
    struct Case {
        const char* typed;
        const char* reason;
    } cases[] = {
        {" Costs [@$ABCDEFGHIJKL] and", "\"[@$\""},
        {" The end [!SECTIONEND@] here", "\"[!SECTIONEND@]\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // In one piece, as a paste: typed, its first characters could go out on their own.
        QTextCursor end(Text().document());
        end.movePosition(QTextCursor::End);
        Text().setTextCursor(end);
        Text().textCursor().insertText(QString::fromUtf8(c.typed));
        ASSERT_TRUE(WaitUntil([&] { return Bar().NoticeLabel()->text().startsWith("Not sent:"); }))
            << Bar().NoticeLabel()->text().toStdString();
        EXPECT_THAT(Bar().NoticeLabel()->text().toStdString(), HasSubstr(c.reason));
        // The count is taken after the refusal notice, so Send's click below must leave it
        // unchanged.
        const size_t sent = LoadScriptCount();
        Bar().SendButton()->click();
        EXPECT_THAT(Bar().NoticeLabel()->text().toStdString(), StartsWith("Not sent:"));
        EXPECT_EQ(LoadScriptCount(), sent);
        EXPECT_THAT(Text().toPlainText().toStdString(), HasSubstr(c.typed));

        QTextCursor mend(Text().document());
        mend.movePosition(QTextCursor::End);
        // The length is counted in QString units, the same units as cursor positions. Removing
        // exactly the inserted text mends the script and lets it go out again.
        mend.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor,
                          static_cast<int>(QString::fromUtf8(c.typed).size()));
        mend.removeSelectedText();
        ASSERT_TRUE(WaitUntil([&] { return Bar().NoticeLabel()->text() == "Sent."; }));
        EXPECT_EQ(LoadScriptCount(), sent + 1);
    }
}

// The operator keys hold Ctrl and Alt: no key of the text or of the window's commands.
TEST(OperatorKeysTest, TakeNoEditingOrWindowKey) {
    // Collects every binding the platform gives to Qt's standard keys, plus Start's and Redo's
    // keys. An operator key may share none of them.
    QList<QKeySequence> taken = StartKeys() + RedoKeys();
    const QMetaEnum standard = QMetaEnum::fromType<QKeySequence::StandardKey>();
    for (int i = 0; i < standard.keyCount(); ++i) {
        taken += QKeySequence::keyBindings(QKeySequence::StandardKey(standard.value(i)));
    }
    for (const OperatorKey& key : OperatorKeys()) {
        SCOPED_TRACE(key.key.toString().toStdString());
        EXPECT_FALSE(taken.contains(key.key));
        // Only the first key of each sequence is checked, and it must hold exactly Ctrl and Alt.
        EXPECT_EQ(key.key[0].keyboardModifiers(), Qt::ControlModifier | Qt::AltModifier);
    }
}

// Space and B would type into the text without the modifiers. The unchanged plain text afterwards
// shows the Ctrl+Alt keys were taken as commands and not inserted.
TEST_F(OperatorBarTest, KeysInTheTextSteerThePresentationWithoutTyping) {
    SetParagraphs(3);
    StartPresenting();
    m_editor.Activate();
    Text().setFocus();
    const QString text = Text().toPlainText();
    struct Case {
        Qt::Key key;
        const char* command;
    } cases[] = {{Qt::Key_Space, "pause"},     {Qt::Key_Up, "faster"},
                 {Qt::Key_Down, "slower"},     {Qt::Key_PageUp, "pageBack"},
                 {Qt::Key_PageDown, "pageOn"}, {Qt::Key_B, "blank"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        SetPresentationState({{"paused", false}, {"blank", false}});
        const size_t before = m_presentation.commands.size();
        QTest::keyClick(&Text(), c.key, Qt::ControlModifier | Qt::AltModifier);
        ASSERT_TRUE(WaitUntil([&] { return m_presentation.commands.size() == before + 1; }));
        EXPECT_EQ(m_presentation.commands.back().value("command").toString(), c.command);
    }
    EXPECT_EQ(Text().toPlainText(), text);
}

// When the presentation ends the bar, the mark and the keys go; Start starts a new one.
TEST_F(OperatorBarTest, EndOfThePresentationClosesTheBarAndStartWorksAgain) {
    SetParagraphs(10);
    StartPresenting();
    SetPresentationState({{"paragraph", 4}, {"paragraphOffset", 0}});
    ASSERT_FALSE(Text().extraSelections().isEmpty());
    // A QPointer becomes null when the bar is deleted, so the wait below can tell that the bar was
    // destroyed and not just hidden.
    const QPointer<OperatorBar> bar = &Bar();

    m_presentation.End();
    ASSERT_TRUE(WaitUntil([&] { return Session() == nullptr && bar.isNull(); }));
    EXPECT_TRUE(Text().extraSelections().isEmpty());
    m_editor.Activate();
    Text().setFocus();
    const size_t commands = m_presentation.commands.size();
    // Ctrl+Alt+Up sends nothing now, and a plain X types an x again: the operator keys went with
    // the session.
    QTest::keyClick(&Text(), Qt::Key_Up, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(&Text(), Qt::Key_X);
    EXPECT_EQ(m_presentation.commands.size(), commands);
    EXPECT_THAT(Text().toPlainText().toStdString(), HasSubstr("x"));
    EXPECT_TRUE(m_editor.form().Controls().BtnStart->isEnabled());

    // The first fake presentation has ended, so the second Start is answered by a new one.
    // launches counts both starts.
    TFakePresentation next;
    m_editor.onLaunch = [&](const TLaunchRequest& launch) {
        next.Announce(QString::fromStdString(launch.arguments.at(0)), ::getpid());
    };
    m_editor.form().Controls().BtnStart->click();
    EXPECT_EQ(m_editor.launches.size(), 2u);
    ASSERT_TRUE(WaitUntil([&] { return Session() != nullptr && Session()->IsConnected(); }));
    EXPECT_TRUE(WaitUntil([&] { return next.clientsTaken == 1; }));
    EXPECT_THAT(m_errors.messages, IsEmpty());
}

// A presentation that ends before it announced itself leaves nothing behind: no bar, no keys.
TEST_F(OperatorBarTest, APresentationGoneBeforeItsAnnouncementIsGivenUpQuietly) {
    m_editor.onLaunch = nullptr;  // launched, never announced, and no such process runs
    m_editor.form().Controls().BtnStart->click();
    ASSERT_NE(Session(), nullptr);
    // The session gives up on its own and records no error message.
    ASSERT_TRUE(WaitUntil([&] { return Session() == nullptr; }));
    EXPECT_THAT(m_errors.messages, IsEmpty());
    // Called before the second click, as after Start's pause, so that the second Start launches
    // again. The second launch shows the first one left nothing blocking it.
    m_editor.form().TmrEnableTimer();
    m_editor.form().Controls().BtnStart->click();
    EXPECT_EQ(m_editor.launches.size(), 2u);
}

// A second client (e.g. curl) and the editor see each other's commands.
TEST_F(OperatorBarTest, TwoOperatorsSeeEachOthersChanges) {
    StartPresenting();
    PresentationLink other;
    // A separate link with the fake's URL and token. It waits for a state of its own before
    // sending anything.
    other.Open({QUrl(m_presentation.Url()), TFakePresentation::kToken, ::getpid(), {}});
    ASSERT_TRUE(WaitUntil([&] { return other.State().has_value(); }));
    SetPresentationState({{"paused", false}});

    other.SendCommand("pause");
    // A command from the other client reaches the bar through the shared state, and a click on the
    // bar, which sends resume while paused, reaches the other client in turn.
    ASSERT_TRUE(WaitUntil([&] { return Bar().PauseButton()->text() == "Play"; }));
    Bar().PauseButton()->click();
    ASSERT_TRUE(WaitUntil([&] { return other.State() && !other.State()->paused; }));
    EXPECT_EQ(Bar().PauseButton()->text(), "Pause");
}

}  // namespace
