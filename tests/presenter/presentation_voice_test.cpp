// The real program in presentation mode on a private display, following a voice: speech made
// with espeak-ng at test time and fed from a WAV file as a microphone would feed it, watched
// through the control channel.
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "speech/script_words.h"
#include "speech/speech_engine_factory.h"
#include "tests/support/channel_client.h"
#include "tests/support/child_process.h"
#include "tests/support/screen_picture.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// Generous bounds for a loaded machine; they only tell a fault from a slow run.
constexpr std::chrono::milliseconds kPatience(60000);

// Five paragraphs; the reader reads the first three.
const std::vector<std::string> kParagraphs = {
    "Good evening and welcome to the harbour report.",
    "The fishing fleet returned early this morning after storms battered the northern coast.",
    "Repairs to the old breakwater will begin on Thursday, the council said.",
    "Meanwhile the ferry timetable changes next week for the winter season.",
    "That is all from the harbour tonight, goodnight.",
};
constexpr std::size_t kRead = 3;

QCoreApplication& Application() {
    static int argumentCount = 1;
    static char name[] = "presentation_voice_test";
    static char* arguments[] = {name, nullptr};
    static QCoreApplication application(argumentCount, arguments);
    return application;
}

// A script as the editor saves it, white on grey at speed key '2'.
fs::path WriteScript(const fs::path& folder, const std::vector<std::string>& paragraphs) {
    const fs::path path = folder / "voice script.tpt";
    std::ofstream file(path, std::ios::binary);
    for (const char* setting : {"8421504", "16777215", "46", "2", "0", "0", "0", "40", "0"}) {
        file << setting << "\r\n";
    }
    file << "[@$000000FF  !]";
    for (const std::string& paragraph : paragraphs) file << paragraph << "\r\n";
    file << "[!SECTIONEND@]\r\n";
    return path;
}

// The first paragraphs said by espeak-ng, then silence: 16 kHz mono as a microphone gives it.
fs::path WriteSpeech(const TemporaryFolder& folder, const std::string& silenceSeconds) {
    std::string text;
    for (std::size_t i = 0; i < kRead; ++i) text += kParagraphs[i] + " ";
    const std::string said = folder.File("said.wav");
    const std::string speech = folder.File("speech.wav");
    int exitCode = -1;
    RunCommand({"espeak-ng", "-v", "en-us", "-s", "170", "-w", said, text}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    RunCommand(
        {"sox", said, "-r", "16000", "-c", "1", "-b", "16", speech, "pad", "0.5", silenceSeconds},
        &exitCode);
    EXPECT_EQ(exitCode, 0);
    return speech;
}

// What the state says of voice follow.
QJsonObject VoiceState(const ChannelClient& channel) {
    return channel.State().value("voice").toObject();
}

struct RunningPresentation {
    TemporaryFolder home;
    std::string runtimeFolder = home.File("runtime");
    fs::path script;
    std::unique_ptr<ChildProcess> process;
    std::string runtimeFile;

    explicit RunningPresentation(const std::string& audioFile,
                                 const std::vector<std::string>& paragraphs = kParagraphs)
        : script(WriteScript(home.path(), paragraphs)) {
        Application();
        ::mkdir(runtimeFolder.c_str(), 0700);
        process = std::make_unique<ChildProcess>(std::getenv("LUMACUE_EXECUTABLE"),
                                                 std::vector<std::string>{script.string(), "/A"},
                                                 Environment(audioFile));
        runtimeFile =
            runtimeFolder + "/lumacue/presentation-" + std::to_string(process->Pid()) + ".json";
    }
    // The microphone when `audioFile` is empty.
    std::map<std::string, std::string> Environment(const std::string& audioFile) const {
        std::map<std::string, std::string> environment = {{"HOME", home.path()},
                                                          {"XDG_RUNTIME_DIR", runtimeFolder},
                                                          {"XDG_CONFIG_HOME", home.File("config")},
                                                          {"XDG_DATA_HOME", home.File("data")},
                                                          {"XDG_CACHE_HOME", home.File("cache")}};
        if (!audioFile.empty()) environment["LUMACUE_AUDIO_FILE"] = audioFile;
        return environment;
    }
    bool Announced() const {
        return WaitUntil([&] { return fs::exists(runtimeFile); }, kPatience);
    }
};

// A PulseAudio server of the test's own, in the presentation's runtime folder, whose one input
// is fed through a named pipe (which the server makes) as 16 kHz mono: a microphone the test speaks
// into and can take away (kill -9) and bring back.
class SoundServer {
public:
    SoundServer(const RunningPresentation& presentation)
        : m_home(presentation.home.path()),
          m_runtime(presentation.runtimeFolder),
          m_pipe(presentation.home.File("microphone.fifo")) {}

    // Starts the server and waits until it answers; false with `why` when none can start here.
    bool Start(std::string& why) {
        ::unlink(m_pipe.c_str());  // the server makes it, and a killed one leaves it behind
        const std::map<std::string, std::string> environment = {{"HOME", m_home},
                                                                {"XDG_RUNTIME_DIR", m_runtime}};
        std::string program = RunCommand({"sh", "-c", "command -v pulseaudio"});
        program.erase(program.find_last_not_of('\n') + 1);
        if (program.empty()) {
            why = "no PulseAudio server can start here: the package pulseaudio is not installed";
            return false;
        }
        m_server = std::make_unique<ChildProcess>(
            program,
            std::vector<std::string>{
                "--daemonize=no", "-n", "--exit-idle-time=-1", "--use-pid-file=no",
                "--log-target=stderr", "--log-level=error", "-L",
                "module-native-protocol-unix auth-anonymous=1", "-L",
                "module-pipe-source source_name=stage_microphone file=" + m_pipe +
                    " format=s16le rate=16000 channels=1"},
            environment);
        const bool answers = WaitUntil(
            [&] {
                if (!m_server->IsRunning()) return true;
                int exitCode = -1;
                RunCommand(
                    {"env", "HOME=" + m_home, "XDG_RUNTIME_DIR=" + m_runtime, "pactl", "info"},
                    &exitCode);
                return exitCode == 0;
            },
            kPatience);
        if (!answers || !m_server->IsRunning()) {
            why = "the PulseAudio server does not start here";
            return false;
        }
        return true;
    }
    // Whether a program records from the server.
    bool Recorded() const {
        int exitCode = -1;
        const std::string outputs =
            RunCommand({"env", "HOME=" + m_home, "XDG_RUNTIME_DIR=" + m_runtime, "pactl", "list",
                        "short", "source-outputs"},
                       &exitCode);
        return exitCode == 0 && !outputs.empty();
    }
    void Kill() {
        if (m_server) m_server->Signal(SIGKILL);
        if (m_server) m_server->WaitForExit(kPatience);
    }
    const std::string& Pipe() const { return m_pipe; }

private:
    std::string m_home;
    std::string m_runtime;
    std::string m_pipe;
    std::unique_ptr<ChildProcess> m_server;
};

// Speaks into the sound server's pipe as a microphone does: 100 ms of sound every 100 ms,
// silence when there is nothing to say, and on again whenever the server is back.
class Speaker {
public:
    explicit Speaker(std::string pipe) : m_pipe(std::move(pipe)), m_thread([this] { Run(); }) {}
    ~Speaker() {
        m_stop = true;
        m_thread.join();
    }
    void Say(const std::vector<int16_t>& samples) {
        std::lock_guard lock(m_mutex);
        m_queue.insert(m_queue.end(), samples.begin(), samples.end());
    }
    bool Silent() {
        std::lock_guard lock(m_mutex);
        return m_queue.empty();
    }

private:
    void Run() {
        constexpr std::size_t kChunk = 1600;
        int pipe = -1;
        auto next = std::chrono::steady_clock::now();
        while (!m_stop) {
            next += std::chrono::milliseconds(100);
            std::this_thread::sleep_until(next);
            if (pipe < 0) pipe = ::open(m_pipe.c_str(), O_WRONLY | O_NONBLOCK);
            if (pipe < 0) continue;  // no server reads it now
            std::vector<int16_t> chunk(kChunk, 0);
            {
                std::lock_guard lock(m_mutex);
                const std::size_t taken = std::min(kChunk, m_queue.size());
                std::copy(m_queue.begin(), m_queue.begin() + std::ptrdiff_t(taken), chunk.begin());
                m_queue.erase(m_queue.begin(), m_queue.begin() + std::ptrdiff_t(taken));
            }
            if (::write(pipe, chunk.data(), chunk.size() * 2) < 0 && errno != EAGAIN) {
                ::close(pipe);
                pipe = -1;
            }
        }
        if (pipe >= 0) ::close(pipe);
    }

    std::string m_pipe;
    std::mutex m_mutex;
    std::vector<int16_t> m_queue;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// `text` said by espeak-ng, as 16 kHz mono samples.
std::vector<int16_t> Spoken(const TemporaryFolder& folder, const std::string& text) {
    const std::string said = folder.File("said.wav");
    const std::string raw = folder.File("said.raw");
    int exitCode = -1;
    RunCommand({"espeak-ng", "-v", "en-us", "-s", "170", "-w", said, text}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    RunCommand({"sox", said, "-r", "16000", "-c", "1", "-b", "16", "-e", "signed-integer", "-t",
                "raw", raw},
               &exitCode);
    EXPECT_EQ(exitCode, 0);
    std::ifstream file(raw, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// The screen once it has stopped changing: two screenshots in a row alike.
ScreenPicture StillScreen(const std::string& folder) {
    ScreenPicture last;
    EXPECT_TRUE(WaitUntil(
        [&] {
            ScreenPicture shot = TakeScreenPicture(folder);
            const bool same = shot.Read() && shot.SamePixels(last);
            last = std::move(shot);
            return same;
        },
        kPatience));
    return last;
}

// Whether the rows from `top` to `bottom` are alike, pixel for pixel, in both pictures.
bool SameRows(const ScreenPicture& one, const ScreenPicture& other, int top, int bottom) {
    const std::size_t rowBytes = std::size_t(ScreenPicture::kScreenWidth) * 3;
    top = std::max(top, 0);
    bottom = std::min(bottom, ScreenPicture::kScreenHeight - 1);
    if (!one.Read() || !other.Read() || top > bottom) return false;
    return std::equal(one.rgb.begin() + std::ptrdiff_t(top * rowBytes),
                      one.rgb.begin() + std::ptrdiff_t((bottom + 1) * rowBytes),
                      other.rgb.begin() + std::ptrdiff_t(top * rowBytes));
}

int64_t LastWordOfParagraph(std::size_t paragraph,
                            const std::vector<std::string>& paragraphs = kParagraphs) {
    std::string text;
    for (std::size_t i = 0; i <= paragraph; ++i) text += paragraphs[i] + "\n";
    return SpokenWordsOf(text).back().scriptWord;
}

TEST(PresentationVoice, TheTextFollowsTheVoiceAndHoldsInSilence) {
    if (!MakeSpeechEngine()) {
        GTEST_SKIP() << "This build has no speech recogniser (MakeSpeechEngine gives none).";
    }
    TemporaryFolder sounds;
    RunningPresentation presentation(WriteSpeech(sounds, "6").string());
    ASSERT_TRUE(presentation.Announced());
    const ChannelClient channel(presentation.runtimeFile, kPatience);
    // Voice follow holds the text where it is until the reader is heard.
    ASSERT_TRUE(channel.Command(R"({"command":"toStart"})").json.value("position").isDouble());
    const QJsonObject on = channel.Command(R"({"command":"voiceFollow","on":true})").json;
    ASSERT_TRUE(on.value("voice").toObject().value("on").toBool());

    // The tracked word and the line at the reading line go on with the reading, never back.
    const int64_t lastRead = LastWordOfParagraph(kRead - 1);
    double lastWord = -1;
    double lastPosition = on.value("position").toDouble();
    int moves = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const QJsonObject state = channel.State();
            const QJsonObject voice = state.value("voice").toObject();
            EXPECT_NE(voice.value("status").toString(), "unavailable")
                << voice.value("problem").toString().toStdString();
            const double word = voice.value("word").toDouble(-1);
            const double position = state.value("position").toDouble();
            EXPECT_GE(word, lastWord);
            EXPECT_GE(position, lastPosition);
            moves += position > lastPosition ? 1 : 0;
            lastWord = word;
            lastPosition = position;
            return word >= lastRead - 1 && voice.value("status") == "following";
        },
        kPatience));
    EXPECT_GE(moves, 3) << "the text glides with the reading";

    // The last word read comes to the reading line, and there the text stays while the reader
    // is silent.
    ASSERT_TRUE(WaitUntil(
        [&] { return VoiceState(channel).value("word").toDouble(-1) == double(lastRead); },
        kPatience));
    ASSERT_TRUE(WaitUntil(
        [&] {
            const QJsonObject before = channel.State();
            return channel.WaitFrames(before, 20) &&
                   channel.State().value("position") == before.value("position");
        },
        kPatience));
    const QJsonObject settled = channel.State();
    EXPECT_EQ(settled.value("paragraph").toDouble(-1), double(kRead - 1));
    ASSERT_TRUE(channel.WaitFrames(settled, 90));
    const QJsonObject silent = channel.State();
    EXPECT_EQ(silent.value("position").toDouble(), settled.value("position").toDouble());
    EXPECT_EQ(silent.value("line").toDouble(), settled.value("line").toDouble());
    EXPECT_EQ(silent.value("voice").toObject().value("word").toDouble(), double(lastRead));

    // The picture shows the last word's line at the reading line: the rows about the reading
    // line are those of the same presentation sent there by hand. That line is the last of the
    // paragraph read (the next screen line is not of it).
    const ScreenPicture followed = StillScreen(sounds.path());
    ASSERT_TRUE(channel.Command(R"({"command":"pause"})").json.value("paused").toBool());
    ASSERT_FALSE(channel.Command(R"({"command":"voiceFollow","on":false})")
                     .json.value("voice")
                     .toObject()
                     .value("on")
                     .toBool());
    const double position = silent.value("position").toDouble();
    const int lineHeight = int(silent.value("lineHeight").toDouble());
    const int readingLine = int(silent.value("readingLine").toDouble());
    const auto goTo = [&](double to) {
        return channel
            .Command(QJsonDocument(QJsonObject{{"command", "goTo"}, {"position", to}})
                         .toJson(QJsonDocument::Compact))
            .json;
    };
    EXPECT_NE(goTo(position + lineHeight).value("paragraph").toDouble(-1), double(kRead - 1));
    ASSERT_TRUE(channel.Command(R"({"command":"toStart"})").json.value("position").isDouble());
    const ScreenPicture atStart = StillScreen(sounds.path());
    EXPECT_FALSE(SameRows(followed, atStart, readingLine - lineHeight, readingLine + lineHeight));
    ASSERT_EQ(goTo(position).value("position").toDouble(), position);
    const ScreenPicture sent = StillScreen(sounds.path());
    EXPECT_TRUE(SameRows(followed, sent, readingLine - lineHeight, readingLine + lineHeight))
        << "the picture at the end is not that of the last word's line at the reading line";

    int exitCode = -1;
    RunCommand({"xdotool", "key", "Escape"}, &exitCode);
    EXPECT_EQ(presentation.process->WaitForExit(kPatience), std::optional<int>(0));
}

// Without a recogniser, with a sound file that is no sound, or with a script in a language it
// does not know, voice follow says why and the presentation goes on by hand.
TEST(PresentationVoice, WhenItCannotFollowItSaysWhyAndTheTextScrollsByHand) {
    TemporaryFolder sounds;
    const std::string notSound = sounds.File("notes.wav");
    std::ofstream(notSound) << "these are notes, not sound";
    struct Case {
        const char* name;
        std::vector<std::string> paragraphs;
        std::string problem;  // with a recogniser
    } cases[] = {
        {"a sound file that is no sound", kParagraphs,
         "The sound file " + notSound + " cannot be used: it is no WAV file."},
        {"a German script",
         {"Guten Abend und herzlich willkommen zum Bericht aus dem Hafen.",
          "Die Fischereiflotte kehrte heute Morgen fr\u00fch zur\u00fcck, nachdem St\u00fcrme "
          "die n\u00f6rdliche K\u00fcste getroffen hatten.",
          "Die Reparatur der alten Mole beginnt am Donnerstag, sagte der Rat."},
         "This script does not look like English; voice follow understands English only."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunningPresentation presentation(notSound, c.paragraphs);
        ASSERT_TRUE(presentation.Announced());
        const ChannelClient channel(presentation.runtimeFile, kPatience);
        const QJsonObject on = channel.Command(R"({"command":"voiceFollow","on":true})").json;
        ASSERT_TRUE(on.value("voice").toObject().value("on").toBool());
        ASSERT_TRUE(WaitUntil([&] { return VoiceState(channel).value("status") == "unavailable"; },
                              kPatience));
        const std::string problem = VoiceState(channel).value("problem").toString().toStdString();
        if (MakeSpeechEngine()) {
            EXPECT_EQ(problem, c.problem);
        } else {
            EXPECT_EQ(problem, "Voice follow needs a speech recogniser, and none is installed.");
        }
        const double position = channel.State().value("position").toDouble();
        EXPECT_TRUE(
            WaitUntil([&] { return channel.State().value("position").toDouble() > position + 20; },
                      kPatience));

        int exitCode = -1;
        RunCommand({"xdotool", "key", "Escape"}, &exitCode);
        EXPECT_EQ(presentation.process->WaitForExit(kPatience), std::optional<int>(0));
    }
}

// The sound server goes while the reader talks (kill -9): the text holds where it is, paused,
// the operator's side says why and keys move it at once; when the server is back voice follow
// opens the microphone by itself and follows again.
TEST(PresentationVoice, WhenTheSoundServerGoesTheTextHoldsAndVoiceComesBackWithIt) {
    if (!MakeSpeechEngine()) {
        GTEST_SKIP() << "This build has no speech recogniser (MakeSpeechEngine gives none).";
    }
    ::signal(SIGPIPE, SIG_IGN);
    TemporaryFolder sounds;
    std::vector<std::string> paragraphs = kParagraphs;  // twice, for room to read on
    paragraphs.insert(paragraphs.end(), kParagraphs.begin(), kParagraphs.end());
    RunningPresentation presentation("", paragraphs);
    SoundServer server(presentation);
    std::string why;
    if (!server.Start(why)) GTEST_SKIP() << why;
    Speaker speaker(server.Pipe());
    ASSERT_TRUE(presentation.Announced());
    const ChannelClient channel(presentation.runtimeFile, kPatience);
    ASSERT_TRUE(channel.Command(R"({"command":"toStart"})").json.value("position").isDouble());
    ASSERT_TRUE(channel.Command(R"({"command":"voiceFollow","on":true})")
                    .json.value("voice")
                    .toObject()
                    .value("on")
                    .toBool());
    ASSERT_TRUE(WaitUntil([&] { return server.Recorded(); }, kPatience));
    speaker.Say(Spoken(sounds, kParagraphs[0] + " " + kParagraphs[1]));
    ASSERT_TRUE(WaitUntil(
        [&] {
            const QJsonObject voice = VoiceState(channel);
            return voice.value("status") == "following" &&
                   voice.value("word").toDouble(-1) >= double(LastWordOfParagraph(0));
        },
        kPatience))
        << QJsonDocument(VoiceState(channel)).toJson().toStdString();

    server.Kill();
    ASSERT_TRUE(
        WaitUntil([&] { return VoiceState(channel).value("status") == "unavailable"; }, kPatience));
    const QJsonObject lost = channel.State();
    EXPECT_TRUE(lost.value("paused").toBool());
    EXPECT_TRUE(lost.value("voice").toObject().value("on").toBool());
    EXPECT_NE(lost.value("voice").toObject().value("problem").toString().indexOf("again"), -1);
    ASSERT_TRUE(channel.WaitFrames(lost, 90));
    EXPECT_EQ(channel.State().value("position").toDouble(), lost.value("position").toDouble())
        << "the text ran on without the reader";
    ASSERT_TRUE(channel.Command(R"({"command":"pageOn"})").json.value("position").isDouble());
    ASSERT_TRUE(WaitUntil(
        [&] {
            return channel.State().value("position").toDouble() > lost.value("position").toDouble();
        },
        kPatience))
        << "a key does not move the text at once";
    ASSERT_TRUE(WaitUntil(
        [&] {
            const QJsonObject before = channel.State();
            return channel.WaitFrames(before, 10) &&
                   channel.State().value("position") == before.value("position");
        },
        kPatience));

    ASSERT_TRUE(server.Start(why)) << why;
    const auto back = std::chrono::steady_clock::now();
    ASSERT_TRUE(
        WaitUntil([&] { return VoiceState(channel).value("status") != "unavailable"; }, kPatience));
    const double reopened =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - back).count();
    std::cout << "the microphone recorded again " << reopened << " s after the server was back\n";
    EXPECT_LE(reopened, 3.0) << "voice follow tries the microphone again every 2 seconds";
    const QJsonObject returned = channel.State();
    EXPECT_FALSE(returned.value("paused").toBool()) << "the pause voice made ends with it";
    EXPECT_EQ(returned.value("voice").toObject().value("problem"), QJsonValue());

    // Read on from the paragraph the text was left at: voice follows it.
    const auto paragraph = std::size_t(returned.value("paragraph").toDouble());
    ASSERT_TRUE(WaitUntil([&] { return server.Recorded(); }, kPatience));
    ASSERT_LT(paragraph + 1, paragraphs.size());
    speaker.Say(Spoken(sounds, paragraphs[paragraph] + " " + paragraphs[paragraph + 1]));
    ASSERT_TRUE(WaitUntil(
        [&] {
            const QJsonObject voice = VoiceState(channel);
            return voice.value("status") == "following" &&
                   voice.value("word").toDouble(-1) >
                       double(LastWordOfParagraph(paragraph, paragraphs));
        },
        kPatience))
        << "voice does not follow after the microphone is back";

    int exitCode = -1;
    RunCommand({"xdotool", "key", "Escape"}, &exitCode);
    EXPECT_EQ(presentation.process->WaitForExit(kPatience), std::optional<int>(0));
    server.Kill();
}

std::size_t ThreadsOf(const ChildProcess& process) {
    std::size_t count = 0;
    const fs::path tasks = "/proc/" + std::to_string(process.Pid()) + "/task";
    std::error_code error;
    for (fs::directory_iterator entry(tasks, error), end; !error && entry != end;
         entry.increment(error)) {
        ++count;
    }
    return count;
}

// Voice follow switched on and off 200 times, 30 ms apart, by the control channel: one recogniser
// is set up at a time, a switched-off one is given up, and the threads are back to their level
// within 2 s of the last switch.
TEST(PresentationVoice, AStormOfSwitchesLeavesNoThreadsBehind) {
    if (!MakeSpeechEngine()) {
        GTEST_SKIP() << "This build has no speech recogniser (MakeSpeechEngine gives none).";
    }
    ::signal(SIGPIPE, SIG_IGN);
    RunningPresentation presentation("");
    SoundServer server(presentation);
    std::string why;
    if (!server.Start(why)) GTEST_SKIP() << why;
    Speaker speaker(server.Pipe());
    ASSERT_TRUE(presentation.Announced());
    const ChannelClient channel(presentation.runtimeFile, kPatience);
    ASSERT_TRUE(channel.WaitFrames(channel.State(), 10));
    const std::size_t before = ThreadsOf(*presentation.process);

    for (int toggle = 0; toggle < 200; ++toggle) {
        const QByteArray body = toggle % 2 == 0 ? R"({"command":"voiceFollow","on":true})"
                                                : R"({"command":"voiceFollow","on":false})";
        channel.Command(body);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    const auto lastToggle = std::chrono::steady_clock::now();
    ASSERT_FALSE(VoiceState(channel).value("on").toBool());
    EXPECT_TRUE(WaitUntil([&] { return ThreadsOf(*presentation.process) <= before; }, kPatience))
        << ThreadsOf(*presentation.process) << " threads, " << before << " before";
    const double settled =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - lastToggle).count();
    std::cout << "threads back to " << before << " in " << settled << " s\n";
    EXPECT_LE(settled, 2.0);

    int exitCode = -1;
    RunCommand({"xdotool", "key", "Escape"}, &exitCode);
    EXPECT_EQ(presentation.process->WaitForExit(kPatience), std::optional<int>(0));
    server.Kill();
}

}  // namespace
