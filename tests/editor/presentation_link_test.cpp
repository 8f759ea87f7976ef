/*
 * Tests the presentation announcement files, the link to a running presentation and the reading of
 * its state. Announcements are written into the fixture's runtime folder and read back. Each one
 * must pass a field-by-field check. When searched for by script, a file is also refused if its
 * process is gone, is not a copy of this program, differs from the file name, or started at
 * another time. The link tests open a PresentationLink to a TFakePresentation. They wait on its
 * signals for state, commands, refusals and the end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <climits>
#include <string>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "control/presentation_link.h"
#include "control/runtime_file.h"
#include "control/runtime_folder.h"
#include "tests/editor/editor_test_support.h"
#include "tests/editor/fake_presentation.h"

namespace {

using ::testing::ElementsAre;
using ::testing::Optional;

// Script path carried by the default announcement; FindPresentationAnnouncement looks
// announcements up by this exact string.
constexpr char kScript[] = "/data/lumacue-start-Abc123.tpt";
// No process has this id: pids stay far below it.
constexpr int64_t kDeadPid = INT_MAX - 1;

// A second process of this program, as a second presentation is, that waits until it goes.
class TWaitingProcess {
public:
    // The child never returns from the constructor: it loops on pause until it is killed. As a
    // fork it is a live copy of this test program with a real start time. If fork fails, m_pid is
    // -1 and End does nothing.
    TWaitingProcess() : m_pid(::fork()) {
        if (m_pid == 0) {
            for (;;) ::pause();
        }
    }
    ~TWaitingProcess() { End(); }
    TWaitingProcess(const TWaitingProcess&) = delete;
    TWaitingProcess& operator=(const TWaitingProcess&) = delete;

    int64_t pid() const { return m_pid; }
    // Kills and reaps the child, so its id no longer names any process. Without the waitpid a
    // zombie would still exist under that id.
    void End() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        // Negating marks the object as ended, so a second End and the destructor do nothing. The
        // old id can still be recovered: a child 4321 leaves -4321, and -pid() gives 4321 back.
        m_pid = -m_pid;
    }

private:
    pid_t m_pid;
};

// The file's name depends only on the pid, so one process has one announcement file in the folder.
std::string AnnouncementPath(int64_t pid) {
    return ControlRuntimeFolder() + RuntimeFileName(pid);
}

// Start time as a JSON number. A process with no start time, like kDeadPid or an ended child, gets
// 1, so the announcement still has a well-typed field.
double StartTimeOf(int64_t pid) {
    return static_cast<double>(ProcessStartTime(pid).value_or(1));
}

// An announcement that passes every check for this process. The tests start from it and change one
// field at a time.
QJsonObject ValidAnnouncement() {
    return {{"url", "http://127.0.0.1:4567"},
            {"token", TFakePresentation::kToken},
            {"pid", static_cast<double>(::getpid())},
            {"started", StartTimeOf(::getpid())},
            {"script", kScript}};
}

class PresentationLinkTest : public ::testing::Test {
protected:
    TPrivateRuntimeFolder m_runtime;
};

// The started field written as a double must come back equal to ProcessStartTime, so the whole
// number survives the round trip through JSON.
TEST_F(PresentationLinkTest, ReadsAWellFormedAnnouncement) {
    WriteAnnouncement(::getpid(), ValidAnnouncement());
    const auto announcement = ReadPresentationAnnouncement(AnnouncementPath(::getpid()));
    ASSERT_TRUE(announcement.has_value());
    EXPECT_EQ(announcement->url, QUrl("http://127.0.0.1:4567"));
    EXPECT_EQ(announcement->token, QByteArray(TFakePresentation::kToken));
    EXPECT_EQ(announcement->pid, ::getpid());
    EXPECT_EQ(announcement->script, kScript);
    EXPECT_EQ(announcement->started, ProcessStartTime(::getpid()));
}

// A file in the folder may hold anything; what is not a proper announcement is not one.
TEST_F(PresentationLinkTest, RefusesHostileAnnouncements) {
    // Appended to a valid document. Trailing spaces leave the JSON itself valid, so refusing the
    // "huge" case rests on its size alone.
    const std::string huge(20000, ' ');
    struct Case {
        const char* name;
        std::function<QByteArray()> content;
    } cases[] = {
        {"empty", [] { return QByteArray(); }},
        {"not JSON", [] { return QByteArray("{\"url\": "); }},
        {"an array", [] { return QByteArray("[1, 2, 3]"); }},
        {"huge", [&] { return QJsonDocument(ValidAnnouncement()).toJson() + huge.c_str(); }},
        {"binary", [] { return QByteArray("\x00\xff\xfe{", 4); }},
    };
    // Every case overwrites the same file with Truncate, so nothing from an earlier case lingers.
    // Each content must be refused both when read directly and when searched for across the
    // folder.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(QString::fromStdString(AnnouncementPath(::getpid())));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content());
        file.close();
        EXPECT_EQ(ReadPresentationAnnouncement(AnnouncementPath(::getpid())), std::nullopt);
        EXPECT_EQ(FindPresentationAnnouncement(ControlRuntimeFolder(), kScript), std::nullopt);
    }
    struct Field {
        const char* name;
        QJsonValue value;  // Undefined removes the field
    } fields[] = {
        {"url", 4567},
        {"url", "http://10.0.0.1:4567"},
        {"url", "https://127.0.0.1:4567"},
        {"url", "http://127.0.0.1"},
        {"url", "http://user@127.0.0.1:4567"},
        {"url", "http://127.0.0.1:4567/elsewhere"},
        {"url", QJsonValue::Undefined},
        {"token", "abc"},
        {"token", QString(64, 'g')},
        {"token", 12345},
        {"token", QJsonValue::Undefined},
        {"pid", "4242"},
        {"pid", 42.5},
        {"pid", -1},
        {"pid", 1e12},
        {"pid", QJsonValue::Undefined},
        {"started", "81234567"},
        {"started", 0},
        {"started", 2.5},
        {"started", 1e300},
        {"started", QJsonValue::Undefined},
        {"script", QJsonValue::Null},
        {"script", QJsonValue::Undefined},
    };
    // Only the named field differs from a valid announcement, so each refusal is caused by that
    // field. Whole numbers are required (pid 42.5, started 2.5), values out of range are refused
    // (pid -1 or 1e12, started 0 or 1e300), and so are strings where numbers belong.
    for (const Field& f : fields) {
        // The value is wrapped in an object because QJsonDocument serializes only objects and
        // arrays.
        SCOPED_TRACE(std::string(f.name) + " = " +
                     QJsonDocument(QJsonObject{{"v", f.value}}).toJson().toStdString());
        QJsonObject content = ValidAnnouncement();
        if (f.value.isUndefined()) {
            content.remove(f.name);
        } else {
            content.insert(f.name, f.value);
        }
        WriteAnnouncement(::getpid(), content);
        EXPECT_EQ(ReadPresentationAnnouncement(AnnouncementPath(::getpid())), std::nullopt);
    }
}

// Two presentations run at once, each found by its script; a file left by a process that is
// gone, one of a process that is not this program, one that claims another process than its
// name, or one whose process id was given to another process of this program since (an editor
// started after the presentation was killed), is not found.
TEST_F(PresentationLinkTest, FindsThePresentationOfTheScript) {
    // Three live children: one as a second presentation, one ended at once, and one whose id is
    // announced with a wrong start time.
    TWaitingProcess second;
    TWaitingProcess gone;
    TWaitingProcess editorWithReusedId;
    gone.End();
    // fileOf picks the file name and pid the process the content claims; startedOffset shifts the
    // claimed start time. The port is 5000 + fileOf % 1000, so each file has its own url: id 12345
    // gives 5345.
    const auto announce = [](int64_t fileOf, int64_t pid, const char* script,
                             double startedOffset = 0) {
        QJsonObject content = ValidAnnouncement();
        content.insert("pid", static_cast<double>(pid));
        content.insert("started", StartTimeOf(pid) + startedOffset);
        content.insert("script", script);
        content.insert("url", QString("http://127.0.0.1:%1").arg(5000 + fileOf % 1000));
        WriteAnnouncement(fileOf, content);
    };
    announce(::getpid(), ::getpid(), "/data/first.tpt");
    announce(second.pid(), second.pid(), "/data/second.tpt");
    // The ended child stores its id negated, so -gone.pid() is the id it had.
    announce(-gone.pid(), -gone.pid(), "/data/gone.tpt");
    announce(kDeadPid, kDeadPid, "/data/dead.tpt");
    // The parent process exists, but it is not a copy of this test program.
    announce(::getppid(), ::getppid(), "/data/other-program.tpt");
    // Named for one id but claiming this process, so the file name and the content disagree.
    announce(kDeadPid - 1, ::getpid(), "/data/misnamed.tpt");
    // One second off the real start time, as a process that later got the same id would show.
    announce(editorWithReusedId.pid(), editorWithReusedId.pid(), "/data/reused.tpt", -1);

    const std::string folder = ControlRuntimeFolder();
    const auto first = FindPresentationAnnouncement(folder, "/data/first.tpt");
    const auto found = FindPresentationAnnouncement(folder, "/data/second.tpt");
    ASSERT_TRUE(first && found);
    EXPECT_EQ(first->pid, ::getpid());
    EXPECT_EQ(found->pid, second.pid());
    // The port proves that the url came from the second child's file, not from another one.
    EXPECT_EQ(found->url.port(), 5000 + second.pid() % 1000);
    // "/data/never.tpt" has no file at all; each of the others has one that must be refused.
    for (const char* script : {"/data/gone.tpt", "/data/dead.tpt", "/data/other-program.tpt",
                               "/data/misnamed.tpt", "/data/reused.tpt", "/data/never.tpt"}) {
        SCOPED_TRACE(script);
        EXPECT_EQ(FindPresentationAnnouncement(folder, script), std::nullopt);
    }
}

// The announcement is found the way the editor finds it, then opened. The fake's first state
// (speed 60, paragraph 0) arrives without a request. SendCommand returns an empty string on
// success. The fake receives the arguments merged with a "command" key. A null remainingSeconds
// reads as no value. At least two StateChanged signals come: the first state and the update.
TEST_F(PresentationLinkTest, ConnectsWithTheTokenReceivesStateAndSendsCommands) {
    TFakePresentation presentation;
    presentation.Announce(kScript, ::getpid());
    const auto announcement = FindPresentationAnnouncement(ControlRuntimeFolder(), kScript);
    ASSERT_TRUE(announcement.has_value());
    PresentationLink link;
    QSignalSpy states(&link, &PresentationLink::StateChanged);
    link.Open(*announcement);
    ASSERT_TRUE(WaitUntil([&] { return link.State().has_value(); }));
    EXPECT_EQ(presentation.clientsTaken, 1);
    EXPECT_EQ(link.State()->speed, 60);
    EXPECT_EQ(link.State()->paragraph, std::optional<int64_t>(0));

    EXPECT_EQ(link.SendCommand("speed", {{"pxPerSecond", 240}}), QString());
    ASSERT_TRUE(WaitUntil([&] { return presentation.commands.size() == 1; }));
    EXPECT_EQ(presentation.commands[0], (QJsonObject{{"command", "speed"}, {"pxPerSecond", 240}}));

    presentation.SetState({{"speed", 240}, {"paused", true}, {"remainingSeconds", QJsonValue()}});
    ASSERT_TRUE(WaitUntil([&] { return link.State()->speed == 240; }));
    EXPECT_TRUE(link.State()->paused);
    EXPECT_EQ(link.State()->remainingSeconds, std::nullopt);
    EXPECT_GE(states.count(), 2);
}

// A token of 64 'f' is not the fake's token. The fake refuses the client, the link ends without a
// state, and a later SendCommand returns an error text instead of an empty string.
TEST_F(PresentationLinkTest, AWrongTokenEndsTheLinkAndReceivesNothing) {
    TFakePresentation presentation;
    PresentationLink link;
    QSignalSpy ended(&link, &PresentationLink::Ended);
    link.Open({QUrl(presentation.Url()), QByteArray(64, 'f'), ::getpid(), kScript});
    ASSERT_TRUE(WaitUntil([&] { return ended.count() > 0; }));
    EXPECT_EQ(presentation.clientsRefused, 1);
    EXPECT_FALSE(link.State().has_value());
    EXPECT_FALSE(link.SendCommand("pause").isEmpty());
}

// loadScriptError makes the fake refuse loadScript. CommandFailed carries the command name, then
// the fake's message. After the fake ends, Ended is emitted exactly once, even after further
// events are processed, and SendCommand reports the link is not connected.
TEST_F(PresentationLinkTest, ReportsRefusedCommandsAndTheEndOnce) {
    TFakePresentation presentation;
    presentation.loadScriptError = "The script cannot be read.";
    PresentationLink link;
    QSignalSpy ended(&link, &PresentationLink::Ended);
    QSignalSpy refused(&link, &PresentationLink::CommandFailed);
    link.Open({QUrl(presentation.Url()), TFakePresentation::kToken, ::getpid(), kScript});
    ASSERT_TRUE(WaitUntil([&] { return link.IsOpen(); }));
    link.SendCommand("loadScript", {{"path", "/nowhere.tpt"}});
    ASSERT_TRUE(WaitUntil([&] { return refused.count() == 1; }));
    EXPECT_EQ(refused[0][0].toString(), "loadScript");
    EXPECT_EQ(refused[0][1].toString(), "The script cannot be read.");

    presentation.End();
    ASSERT_TRUE(WaitUntil([&] { return ended.count() > 0; }));
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(link.SendCommand("pause"), "The presentation is not connected.");
    QCoreApplication::processEvents();
    EXPECT_EQ(ended.count(), 1);
}

// The fake is destroyed at the end of its scope, so nothing listens at its url any more. Opening
// must still end in Ended rather than wait forever.
TEST_F(PresentationLinkTest, ANoLongerListeningPresentationEndsTheLink) {
    QUrl url;
    {
        TFakePresentation gone;
        url = QUrl(gone.Url());
    }
    PresentationLink link;
    QSignalSpy ended(&link, &PresentationLink::Ended);
    link.Open({url, TFakePresentation::kToken, ::getpid(), kScript});
    ASSERT_TRUE(WaitUntil([&] { return ended.count() > 0; }));
}

// A field of another type than expected keeps its default instead of turning into a number.
TEST(PresentationStateTest, KeepsDefaultsForFieldsOfTheWrongType) {
    // Each field has the wrong type except direction, wordsPerMinute, scriptRevision and the
    // string markers. The expected results: speed "fast" stays 0 and paused 1 stays false, since a
    // number is not a bool. The paragraph 4 is dropped because its offset "7" is a string. The
    // markers keep only "A1" and "B2", and marker 5 reads as none.
    const PresentationState state = ParsePresentationState({{"type", "state"},
                                                            {"speed", "fast"},
                                                            {"paused", 1},
                                                            {"paragraph", 4},
                                                            {"paragraphOffset", "7"},
                                                            {"remainingSeconds", QJsonValue()},
                                                            {"direction", -1},
                                                            {"wordsPerMinute", 151.5},
                                                            {"scriptRevision", 3},
                                                            {"markers", QJsonArray{"A1", 7, "B2"}},
                                                            {"marker", 5}});
    EXPECT_EQ(state.speed, 0);
    EXPECT_FALSE(state.paused);
    EXPECT_EQ(state.paragraph, std::nullopt);  // no offset: no place
    EXPECT_EQ(state.paragraphOffset, std::nullopt);
    EXPECT_EQ(state.remainingSeconds, std::nullopt);
    EXPECT_EQ(state.direction, -1);
    EXPECT_THAT(state.wordsPerMinute, Optional(151.5));
    EXPECT_EQ(state.scriptRevision, 3);
    EXPECT_THAT(state.markers, ElementsAre("A1", "B2"));
    EXPECT_EQ(state.marker, std::nullopt);
    EXPECT_THAT(ParsePresentationState({{"marker", "B2"}}).marker, Optional(std::string("B2")));
}

// The script's markers and the current one, for the phone page and the bar.
TEST(PresentationStateTest, CarriesTheMarkers) {
    // Marker names that are not strings are dropped, and a 200-character name is cut to its first
    // 64 characters; the current marker is kept as given.
    const PresentationState state =
        ParsePresentationState({{"type", "state"},
                                {"markers", QJsonArray{"Intro", 7, "Weather", QString(200, 'x')}},
                                {"marker", "Weather"}});
    EXPECT_THAT(state.markers, ElementsAre("Intro", "Weather", std::string(64, 'x')));
    EXPECT_THAT(state.marker, Optional(std::string("Weather")));
    EXPECT_EQ(ParsePresentationState({{"marker", 3}}).marker, std::nullopt);
}

}  // namespace
