// Presentation cost on the display's screen (1920 x 1080 under scripts/with-display.sh, 4K with
// LUMACUE_SCREEN_SIZE=3840x2160, where the font doubles to 92), measured in one run and printed
// as figures and ratios:
// - layout time, textures and peak memory for generated scripts, and the frame cost against a
//   loop that only clears and swaps;
// - what each drawing choice costs (texture state per tile or once, linear or nearest
//   sampling, depth test);
// - a paced run of the real frame loop for a 10,000-word script at speed key '1', margins 40:
//   frames per second, frame intervals, process CPU time, and the scroll speed over 5 s;
// - the same on a screen full of text at speed keys '1' and '5' ("full"), the costly case on a
//   machine without a GPU; LUMACUE_FULL_REDRAW=1 makes every frame a full redraw to compare;
// - "paced-client": the paced run while a control channel client takes the state events (10 a
//   second) all along, against the same run without one;
// - "paced-voice": the paced run with voice follow on, following the script's first words said
//   by espeak-ng (or the WAV file LUMACUE_AUDIO_FILE names), against the same run with it off;
// - the start-up of a 100,000-word presentation, step by step;
// - "starts": the real program started as a presentation, from exec to its first frame, and
//   from a click on the editor's Start to the first frame (see process_starts.h); the program
//   built beside the bench, or the one LUMACUE_EXECUTABLE names, in turns with the build
//   LUMACUE_BASELINE_EXECUTABLE names, if any, to compare the two under the same load.
// Run on a display, e.g.: scripts/with-display.sh build/bench/presentation_bench
// Parts to run may be named: starts, startup, frames, choices, full, paced (all when none is
// named).
#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWebSocket>

#include "presenter/presentation.h"

#include <GL/freeglut.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/process_starts.h"
#include "editor/window/form_dialog.h"
#include "presenter/core/frame_geometry.h"
#include "presenter/core/reading_position.h"
#include "presenter/core/voice_place.h"
#include "presenter/presenter.h"
#include "script/script_file.h"
#include "script/script_settings.h"

namespace {

using Clock = BenchClock;

// The screen the bench draws on, taken from the display.
int32_t kWidth = 1920;
int32_t kHeight = 1080;

// The font grows with the screen, as a presenter sets it: 46 at 1080 lines, 92 at 4K.
int32_t FontSizeForScreen() {
    return 46 * kHeight / 1080;
}
constexpr int kFrames = 300;
constexpr double kPixelsPerFrame = 750.0 / 60.0;

long PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The presentation that opened the bench's one window: every measurement draws in the same,
// warmed-up OpenGL context, and asks for the keyboard focus as that window does.
const Presentation* s_windowOwner = nullptr;

// A fresh presentation of a generated script of `wordCount` words, drawn in the bench's window
// and not laid out yet.
std::unique_ptr<Presentation> FreshPresentation(int wordCount, int32_t margins = 0) {
    auto presentation = std::make_unique<Presentation>();
    presentation->ScreenWidth = kWidth;
    presentation->ScreenHeight = kHeight;
    presentation->window = s_windowOwner->window;
    presentation->focus = s_windowOwner->focus;
    presentation->PresentationScript = GenerateRunSection(wordCount, 40);
    presentation->ScriptSettings.LeftMargin = margins;
    presentation->ScriptSettings.RightMargin = margins;
    presentation->ScriptSettings.FontSize = FontSizeForScreen();
    return presentation;
}

void LayOut(Presentation& presentation) {
    BuildLineTiles(presentation, presentation.ScriptSettings, presentation.PresentationScript);
}

double MeanClearAndSwapMs() {
    const auto start = Clock::now();
    for (int frame = 0; frame < kFrames; ++frame) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glutSwapBuffers();
        glFinish();
    }
    return MillisecondsSince(start) / kFrames;
}

struct ScrollFigures {
    double meanMs = 0;
    double worstMs = 0;
};

// Frames scrolling at 750 px/s, each drawn whole or, where the driver allows it, moved.
ScrollFigures ScrollFrames(Presentation& presentation, bool moved) {
    ScrollFigures figures;
    // The driver's test at the first moved frame is no part of a frame's cost.
    if (moved && !presentation.frames.shiftWorks) RenderNextFrame(presentation, false);
    const auto start = Clock::now();
    for (int frame = 0; frame < kFrames; ++frame) {
        const auto frameStart = Clock::now();
        presentation.Scroll.ScrollPosition = kHeight + frame * kPixelsPerFrame;
        if (moved) {
            RenderNextFrame(presentation, false);
        } else {
            RenderFrame(presentation);
        }
        glutSwapBuffers();
        glFinish();
        figures.worstMs = std::max(figures.worstMs, MillisecondsSince(frameStart));
    }
    figures.meanMs = MillisecondsSince(start) / kFrames;
    return figures;
}

std::size_t TexturesHeld(const Presentation& presentation) {
    std::size_t count = 0;
    for (const TOpenGLTileBitmap& tiles : presentation.LineTiles) count += tiles.UploadedCount();
    return count;
}

double Measure(int wordCount, bool report = true) {
    const std::unique_ptr<Presentation> presentation = FreshPresentation(wordCount);
    const auto start = Clock::now();
    LayOut(*presentation);
    const double layoutMs = MillisecondsSince(start);
    RenderFrame(*presentation);
    glutSwapBuffers();
    glFinish();
    const double firstFrameMs = MillisecondsSince(start);
    const std::size_t texturesAtStart = TexturesHeld(*presentation);

    const double before = MeanClearAndSwapMs();
    const ScrollFigures scroll = ScrollFrames(*presentation, false);
    const ScrollFigures movedScroll = ScrollFrames(*presentation, true);
    const double after = MeanClearAndSwapMs();
    const double clearAndSwap = (before + after) / 2;

    const std::size_t lines = presentation->LineTiles.size();
    if (!report) {
        FreeLineTiles(*presentation);
        return layoutMs;
    }
    const int32_t lineHeight = presentation->LineHeight;
    const std::size_t tilesPerLine = std::size_t(TileGridOf(kWidth, lineHeight).TileCount());
    std::printf("%6d words: %zu screen lines of %d px\n", wordCount, lines, lineHeight);
    std::printf("  layout %.1f ms, first frame drawn after %.1f ms\n", layoutMs, firstFrameMs);
    std::printf(
        "  textures held: %zu at start, %zu after scrolling (all lines up front: %zu, "
        "%.0f MiB)\n",
        texturesAtStart, TexturesHeld(*presentation), lines * tilesPerLine,
        double(lines * tilesPerLine * kTileBufferBytes) / (1 << 20));
    std::printf("  peak resident memory so far: %.1f MiB\n", PeakResidentKiB() / 1024.0);
    std::printf("  frame drawn whole %.3f ms (worst %.3f) vs clear-and-swap %.3f ms: ratio %.2f\n",
                scroll.meanMs, scroll.worstMs, clearAndSwap, scroll.meanMs / clearAndSwap);
    std::printf("  frame moved %.3f ms (worst %.3f): ratio %.2f (driver %s)\n", movedScroll.meanMs,
                movedScroll.worstMs, movedScroll.meanMs / clearAndSwap,
                presentation->frames.shiftWorks.value_or(false) ? "moves frames"
                                                                : "failed the test: drawn whole");
    FreeLineTiles(*presentation);
    return layoutMs;
}

// --- What each drawing choice costs -------------------------------------------------------

struct DrawChoice {
    const char* name;
    bool stateEveryTile;  // texture parameters set for every tile in every frame
    GLint filter;
    bool depthTest;  // tested against a depth buffer that is cleared every frame
};

void SetTextureState(GLint filter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
}

// The frame as RenderFrame draws it, with the drawing choices of `choice`.
void DrawFrameWith(const Presentation& presentation, const DrawChoice& choice) {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | (choice.depthTest ? GL_DEPTH_BUFFER_BIT : 0));
    if (choice.depthTest) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, kHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_TEXTURE_2D);
    const int32_t lineHeight = presentation.LineHeight;
    const VisibleLines visible =
        VisibleLinesAt(static_cast<int64_t>(presentation.LineTiles.size()), lineHeight, kHeight,
                       presentation.Scroll.ScrollPosition);
    for (int64_t i = visible.last; i >= visible.first; --i) {
        const TOpenGLTileBitmap& tiles = presentation.LineTiles[std::size_t(i)];
        const TileGrid grid = tiles.Grid();
        const float y = float(visible.TopOf(i, lineHeight));
        for (int32_t r = 0; r < grid.Rows; ++r) {
            for (int32_t c = 0; c < grid.Columns; ++c) {
                const uint32_t texture = tiles.Textures()[std::size_t(r * grid.Columns + c)];
                if (texture == 0) continue;
                const TileQuad quad =
                    TileQuadOf(kWidth, lineHeight, c, r, 0, y, TileWidth, TileHeight);
                glBindTexture(GL_TEXTURE_2D, texture);
                if (choice.stateEveryTile) SetTextureState(choice.filter);
                DrawBoundTile(quad);
            }
        }
    }
    glDisable(GL_DEPTH_TEST);
}

void ReportDrawChoices() {
    const std::unique_ptr<Presentation> presentation = FreshPresentation(10000, 40);
    LayOut(*presentation);
    presentation->Scroll.ScrollPosition = 3.0 * kHeight;
    const int64_t lastLine = int64_t(presentation->LineTiles.size()) - 1;
    LoadLineTiles(*presentation, 0, lastLine < 200 ? lastLine : 200);
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    const DrawChoice choices[] = {
        {"texture state every tile, linear, depth test", true, GL_LINEAR, true},
        {"texture state once, linear, depth test", false, GL_LINEAR, true},
        {"texture state once, nearest, depth test", false, GL_NEAREST, true},
        {"texture state once, nearest, no depth test", false, GL_NEAREST, false},
    };
    std::printf("drawing choices, a full screen of a 10,000-word script (depth buffer: %d bits):\n",
                depthBits);
    const double base = (MeanClearAndSwapMs() + MeanClearAndSwapMs()) / 2;
    double first = 0;
    for (const DrawChoice& choice : choices) {
        if (!choice.stateEveryTile) {
            for (const TOpenGLTileBitmap& tiles : presentation->LineTiles) {
                for (const uint32_t texture : tiles.Textures()) {
                    if (texture == 0) continue;
                    glBindTexture(GL_TEXTURE_2D, texture);
                    SetTextureState(choice.filter);
                }
            }
        }
        DrawFrameWith(*presentation, choice);
        glutSwapBuffers();
        glFinish();
        const auto start = Clock::now();
        for (int frame = 0; frame < kFrames; ++frame) {
            DrawFrameWith(*presentation, choice);
            glutSwapBuffers();
            glFinish();
        }
        const double ms = MillisecondsSince(start) / kFrames;
        if (first == 0) first = ms;
        std::printf("  %-46s %.3f ms, %.2f x clear-and-swap, %.2f x the first\n", choice.name, ms,
                    ms / base, ms / first);
    }
    FreeLineTiles(*presentation);
}

// --- The real frame loop, paced as the program runs it ---------------------------------------

struct PacedRun {
    std::vector<double> frameEnds;  // ms since the run began
    std::optional<double> positionAt1s, positionAt6s;
    double time1s = 0, time6s = 0;
    Clock::time_point start;
    Presentation* presentation = nullptr;
};

PacedRun s_run;

// A frame that began at `begun` (ms since the run began, when it read the clock for its
// scroll position) has ended.
void RecordFrame(double begun) {
    s_run.frameEnds.push_back(MillisecondsSince(s_run.start));
    // Timed from the frame's start: a first frame that paints lines for a second would
    // otherwise seem to have scrolled a second less.
    if (!s_run.positionAt1s && begun >= 1000) {
        s_run.positionAt1s = s_run.presentation->Scroll.ScrollPosition;
        s_run.time1s = begun;
    }
    if (!s_run.positionAt6s && begun >= 6000) {
        s_run.positionAt6s = s_run.presentation->Scroll.ScrollPosition;
        s_run.time6s = begun;
    }
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(fraction * double(values.size())))];
}

// The program's frame loop as GLUT's main loop runs it (events, then a frame when one is due),
// driven here so that GLUT stays up for the next run.
void RunFrameLoop(Presentation& presentation, double seconds) {
    while (MillisecondsSince(s_run.start) < seconds * 1000) {
        glutMainLoopEvent();
        if (!FrameDue(presentation.pacing)) continue;
        const double begun = MillisecondsSince(s_run.start);
        DisplayFrame(presentation);
        RecordFrame(begun);
    }
}

// EventClient
// A client of the presentation's control channel on a thread of its own, as the editor's
// operator bar is: it takes the state events, from `from` ms into the run until told to stop.
class EventClient {
public:
    EventClient(std::string url, std::string token, double from) {
        m_thread.reset(QThread::create([this, url, token, from] {
            QThread::msleep(static_cast<unsigned long>(from));
            QWebSocket socket;
            QObject::connect(&socket, &QWebSocket::textMessageReceived,
                             [this](const QString&) { ++m_messages; });
            QNetworkRequest request(
                QUrl(QString::fromStdString(url).replace("http", "ws") + "/api/events"));
            request.setRawHeader("Authorization", "Bearer " + QByteArray::fromStdString(token));
            socket.open(request);
            QEventLoop loop;
            QTimer stopWatch;
            QObject::connect(&stopWatch, &QTimer::timeout, [&] {
                if (m_stop) loop.quit();
            });
            stopWatch.start(50);
            loop.exec();
            socket.close();
        }));
        m_thread->start();
    }
    ~EventClient() {
        m_stop = true;
        m_thread->wait();
    }
    int Messages() const { return m_messages; }

private:
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_messages = 0;
};

// The script's first words said by espeak-ng at 170 words a minute, as a WAV file that voice
// follow reads instead of a microphone; LUMACUE_AUDIO_FILE may name another. Empty when
// espeak-ng or sox is missing.
std::string SpeechOfScript(const Presentation& presentation) {
    if (const char* given = std::getenv("LUMACUE_AUDIO_FILE"); given != nullptr && *given) {
        return given;
    }
    std::string words;
    for (const std::string& line : presentation.lineWork.layout->lines) {
        if (words.size() > 600) break;
        words += line + " ";
    }
    char folder[] = "/tmp/lumacue-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) return {};
    const std::string text = std::string(folder) + "/said.txt";
    const std::string wav = std::string(folder) + "/speech.wav";
    if (FILE* file = std::fopen(text.c_str(), "w")) {
        std::fputs(words.c_str(), file);
        std::fclose(file);
    }
    const std::string command = "espeak-ng -v en-us -s 170 -f '" + text +
                                "' --stdout | sox - -r 16000 -c 1 -b 16 '" + wav + "'";
    if (std::system(command.c_str()) != 0) return {};
    setenv("LUMACUE_AUDIO_FILE", wav.c_str(), 1);
    return wav;
}

// A paced run of `seconds` at speed key `speedKey`, from `startPosition` (0: the text enters
// from the bottom; a screen height or more: the screen is full of text from the first frame),
// below 0: the first line at the reading line), with or without a client of the control channel
// taking the state events, and with or without voice follow.
void ReportPacedRun(const char* title, double seconds, char speedKey, double startPosition,
                    bool withClient = false, bool withVoice = false) {
    const std::unique_ptr<Presentation> presentation = FreshPresentation(10000, 40);
    LayOut(*presentation);
    presentation->Scroll.Speed = SpeedOfKey(speedKey);
    if (startPosition < 0) {
        startPosition = PositionReading(0, 0, presentation->LineHeight, presentation->ScreenHeight,
                                        ReadingLineOf(presentation->ScreenHeight, false, 0));
    }
    presentation->Scroll.ScrollPosition = startPosition;
    LayOutForPosition(*presentation, startPosition);
    presentation->channel.scriptPath = "/bench/script.tpt";
    StartPresentationChannel(*presentation);
    if (withVoice) {
        if (SpeechOfScript(*presentation).empty()) {
            std::printf("paced run with voice follow: no speech (espeak-ng and sox are needed)\n");
            return;
        }
        SwitchVoiceFollow(*presentation, 1);
    }
    s_run = {};
    s_run.presentation = presentation.get();
    StartFramePacing(presentation->pacing, ScreenRefreshRate({}));
    std::unique_ptr<EventClient> client;
    if (withClient && presentation->channel.channel) {
        client = std::make_unique<EventClient>(presentation->channel.channel->Url(),
                                               presentation->channel.channel->Token(), 0);
    }
    const double cpuStart = CpuSeconds();
    s_run.start = Clock::now();
    RunFrameLoop(*presentation, seconds);
    const double cpuEnd = CpuSeconds();
    const double elapsed = MillisecondsSince(s_run.start) / 1000;
    const int messages = client ? client->Messages() : 0;
    client.reset();
    const PresentationState state = PresentationStateOf(*presentation);
    presentation->channel.channel.reset();

    std::vector<double> intervals;
    for (std::size_t i = 1; i < s_run.frameEnds.size(); ++i) {
        intervals.push_back(s_run.frameEnds[i] - s_run.frameEnds[i - 1]);
    }
    const auto over50 =
        std::count_if(intervals.begin(), intervals.end(), [](double ms) { return ms > 50; });
    std::printf(
        "paced run, %s, 10,000 words, speed key %c, margins 40, %dx%d, font %d, %.1f s%s:\n", title,
        speedKey, kWidth, kHeight, FontSizeForScreen(), elapsed,
        withClient  ? ", a client receiving the state events"
        : withVoice ? ", voice follow on"
                    : "");
    if (withVoice) {
        std::printf("  voice follow: %s, at word %lld, text at %.0f px%s%s\n",
                    state.voiceStatus.c_str(), static_cast<long long>(state.voiceWord.value_or(-1)),
                    state.position, state.voiceProblem ? ": " : "",
                    state.voiceProblem.value_or("").c_str());
        SwitchVoiceFollow(*presentation, 0);
    }
    if (withClient) {
        std::printf("  events received: %d (%.1f a second)\n", messages, messages / elapsed);
    }
    std::printf("  paced by %s, screen refresh %.1f Hz\n",
                FramesPacedBySwap(presentation->pacing) ? "the swap (vertical sync)" : "a timer",
                ScreenRefreshRate({}));
    std::printf("  lines painted inside frames: %zu\n", LinesPaintedInFrames(*presentation));
    const FrameHistory& frames = presentation->frames;
    std::printf("  frames drawn whole %llu, moved %llu, kept as they were %llu%s\n",
                static_cast<unsigned long long>(frames.framesFull),
                static_cast<unsigned long long>(frames.framesShifted),
                static_cast<unsigned long long>(frames.framesKept),
                FullRedrawForced() ? " (LUMACUE_FULL_REDRAW=1)" : "");
    std::printf(
        "  %.1f frames/s; interval median %.2f ms, p99 %.2f ms, max %.2f ms; %ld over 50 ms\n",
        double(s_run.frameEnds.size()) / elapsed, Percentile(intervals, 0.5),
        Percentile(intervals, 0.99), Percentile(intervals, 1.0), long(over50));
    std::printf("  process CPU time: %.3f s per second of presentation\n",
                (cpuEnd - cpuStart) / elapsed);
    if (s_run.positionAt1s && s_run.positionAt6s) {
        const double speed =
            (*s_run.positionAt6s - *s_run.positionAt1s) / ((s_run.time6s - s_run.time1s) / 1000);
        std::printf("  scroll speed over 5 s: %.2f px/s for %.0f in the table, ratio %.4f\n", speed,
                    SpeedOfKey(speedKey), speed / SpeedOfKey(speedKey));
    }
    std::printf("  peak resident memory so far: %.1f MiB\n", PeakResidentKiB() / 1024.0);
    std::fflush(stdout);
    FreeLineTiles(*presentation);
}

// --- Start-up of a long script ---------------------------------------------------------------

void ReportStartUp(int wordCount) {
    char folder[] = "/tmp/lumacue-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) return;
    const std::string path = std::string(folder) + "/script.tpt";
    {
        TScriptSettings settings;
        settings.LeftMargin = settings.RightMargin = 40;
        StringList lines = SettingsLines(settings);
        for (const std::string& line : GenerateRunSection(wordCount, 40)) lines.push_back(line);
        WriteScriptFile(path, lines);
    }
    std::printf("start-up of a %d-word script, step by step:\n", wordCount);
    auto step = Clock::now();
    double total = 0;
    const auto report = [&](const char* name) {
        const double ms = MillisecondsSince(step);
        total += ms;
        std::printf("  %-52s %7.1f ms\n", name, ms);
        step = Clock::now();
    };
    {
        TFormDialog form;
        form.show();
        QApplication::processEvents();
        report("editor window made and shown (FormShow)");
    }
    std::printf("  %-52s %7.1f ms\n", "the window's own time before presenting", 200.0);
    total += 200;
    step = Clock::now();
    Presentation presentation;
    presentation.ScreenWidth = kWidth;
    presentation.ScreenHeight = kHeight;
    presentation.PresentationScript = ReadScriptFile(path);
    report("script file read");
    StringListToVars(presentation.PresentationScript, presentation.ScriptSettings);
    report("settings taken off");
    OpenPresentationWindow(presentation);
    report("full-screen window opened");
    LayOut(presentation);
    report("laid out, first screenful painted and uploaded");
    RenderFrame(presentation);
    glutSwapBuffers();
    glFinish();
    report("first frame drawn");
    std::printf("  %-52s %7.1f ms (after the application object)\n", "total", total);
    FreeLineTiles(presentation);
    ClosePresentationWindow(presentation.window);
    std::remove(path.c_str());
    rmdir(folder);
}

}  // namespace

int main(int argc, char** argv) {
    const auto processStart = Clock::now();
    QApplication application(argc, argv);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        kWidth = screen->size().width();
        kHeight = screen->size().height();
    }
    // Parts to run: startup, frames, choices, full, paced; all of them when none is named.
    const QStringList parts = application.arguments().mid(1);
    const auto runs = [&](const char* part) { return parts.isEmpty() || parts.contains(part); };
    std::printf("application object made in %.1f ms\n", MillisecondsSince(processStart));
    // Before this process opens a window of its own over the screen the program shows on.
    if (runs("starts")) {
        const char* program = std::getenv("LUMACUE_EXECUTABLE");
        const char* baseline = std::getenv("LUMACUE_BASELINE_EXECUTABLE");
        ReportProcessStarts(
            program != nullptr && *program != '\0' ? program : LUMACUE_EXECUTABLE_PATH,
            baseline != nullptr ? baseline : "");
    }
    if (runs("startup")) ReportStartUp(100000);

    Presentation windowOwner;
    windowOwner.ScreenWidth = kWidth;
    windowOwner.ScreenHeight = kHeight;
    OpenPresentationWindow(windowOwner);
    s_windowOwner = &windowOwner;
    glutDisplayFunc([] {});
    for (int i = 0; i < 10; ++i) glutMainLoopEvent();

    std::printf("peak resident memory before any script: %.1f MiB\n", PeakResidentKiB() / 1024.0);
    Measure(1000, false);  // fonts, glyph caches and the rasteriser's shaders warm up here
    if (runs("frames")) {
        const double small = Measure(1000);
        const double large = Measure(10000);
        std::printf("layout time 10,000 / 1,000 words: %.2f (10 would be linear)\n", large / small);
    }
    if (runs("choices")) ReportDrawChoices();
    if (runs("full")) {
        // Two screens in: every frame shows a full screen of text.
        for (const char key : {'1', '5'}) ReportPacedRun("full screen", 8.0, key, 2.0 * kHeight);
    }
    if (runs("paced")) ReportPacedRun("text entering from the bottom", 10.0, '1', 0);
    if (runs("paced-client")) {
        for (const bool withClient : {false, true}) {
            ReportPacedRun("full screen", 10.0, '1', 2.0 * kHeight, withClient);
        }
    }
    if (runs("paced-voice")) {
        for (const bool withVoice : {false, true}) {
            ReportPacedRun("first line at the reading line", 12.0, '1', -1, false, withVoice);
        }
    }
    ClosePresentationWindow(windowOwner.window);
    std::fflush(stdout);
    std::_Exit(0);
}
