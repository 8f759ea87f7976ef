#include "bench/process_starts.h"

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "bench/bench_support.h"
#include "platform/startup_phases.h"
#include "script/script_file.h"
#include "script/script_settings.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr int kCountedStarts = 10;
// Long enough for a 100,000-word start on a loaded machine; a start that takes longer failed.
constexpr milliseconds kPatience(60000);

// The middle of Start in the editor's client area at its design size, on a screen without a
// window manager (the editor's window then sits at the top left).
constexpr int kStartX = 795;
constexpr int kStartY = 658;

// The phases a presentation marks, in their order, with the names the table gives them.
struct Phase {
    const char* mark;
    const char* title;
};
constexpr Phase kPhases[] = {{"qt-ready", "Qt ready"},
                             {"gl-context", "GL context"},
                             {"layout", "laid out"},
                             {"first-swap", "first swap"}};

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               BenchClock::now().time_since_epoch())
        .count();
}

std::string LoadAverage() {
    std::ifstream file("/proc/loadavg");
    double one = 0, five = 0, fifteen = 0;
    file >> one >> five >> fifteen;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", one, five, fifteen);
    return text;
}

struct Mark {
    std::string phase;
    pid_t pid = 0;
    int64_t ns = 0;
};

std::vector<Mark> ReadMarks(const fs::path& file) {
    std::vector<Mark> marks;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Mark mark;
        if (fields >> mark.phase >> mark.pid >> mark.ns) marks.push_back(mark);
    }
    return marks;
}

// The first mark of `phase`, from `pid` (any process when 0) or from any process but `notPid`.
std::optional<Mark> FindMark(const std::vector<Mark>& marks, const std::string& phase,
                             pid_t pid = 0, pid_t notPid = 0) {
    for (const Mark& mark : marks) {
        if (mark.phase != phase || (pid != 0 && mark.pid != pid) || mark.pid == notPid) continue;
        return mark;
    }
    return std::nullopt;
}

// Waits, polling every 2 ms, until `found` gives a mark; nullopt when the patience runs out.
std::optional<Mark> WaitForMark(
    const fs::path& file,
    const std::function<std::optional<Mark>(const std::vector<Mark>&)>& found) {
    const auto deadline = BenchClock::now() + kPatience;
    while (BenchClock::now() < deadline) {
        if (std::optional<Mark> mark = found(ReadMarks(file))) return mark;
        std::this_thread::sleep_for(milliseconds(2));
    }
    return std::nullopt;
}

pid_t Spawn(const std::vector<std::string>& command, const std::vector<std::string>& settings) {
    std::vector<std::string> environment(settings);
    for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
    std::vector<char*> argv, envp;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return 0;
    return pid;
}

// What a command prints on standard output, run to its end; the words must need no quoting.
std::string Output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
        pclose(pipe);
    }
    return text;
}

// Ends a process: SIGTERM, then SIGKILL if it is still there after a while. `ownChild` says
// whether this process may reap it.
void EndProcessTree(pid_t pid, bool ownChild) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    const auto deadline = BenchClock::now() + milliseconds(10000);
    while (BenchClock::now() < deadline) {
        if (ownChild ? waitpid(pid, nullptr, WNOHANG) == pid : kill(pid, 0) != 0) return;
        std::this_thread::sleep_for(milliseconds(5));
    }
    kill(pid, SIGKILL);
    if (ownChild) waitpid(pid, nullptr, 0);
}

// Milliseconds of processor time `pid` has used, from /proc; -1 once it is gone.
double CpuMilliseconds(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), {});
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long user = 0, system = 0;
    for (int i = 3; i <= 13; ++i) fields >> field;  // state ... cmajflt
    fields >> user >> system;
    return double(user + system) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Waits until `pid` has used next to no processor time for half a second (a blinking cursor
// may): the editor has settled (dictionary, recovery, remote) and a click is served at once.
void WaitUntilSettled(pid_t pid) {
    const auto deadline = BenchClock::now() + kPatience;
    double before = CpuMilliseconds(pid);
    while (BenchClock::now() < deadline) {
        std::this_thread::sleep_for(milliseconds(500));
        const double now = CpuMilliseconds(pid);
        if (now - before < 20) return;
        before = now;
    }
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

fs::path WriteScript(const fs::path& folder, int wordCount) {
    const fs::path path = folder / ("script-" + std::to_string(wordCount) + ".tpt");
    TScriptSettings settings;
    settings.LeftMargin = settings.RightMargin = 40;
    StringList lines = SettingsLines(settings);
    for (const std::string& line : GenerateRunSection(wordCount, 40)) lines.push_back(line);
    WriteScriptFile(path.string(), lines);
    return path;
}

// A private data and settings folder, so that the user's own options (another screen, voice
// follow, the remote server) do not change what is timed, and a marks file.
struct StartFolder {
    fs::path root;
    fs::path marks;
    std::vector<std::string> environment;
};

StartFolder MakeStartFolder() {
    std::string pattern = (fs::temp_directory_path() / "lumacue-starts-XXXXXX").string();
    StartFolder folder;
    folder.root = mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
    folder.marks = folder.root / "phases.txt";
    fs::create_directories(folder.root / "config");
    fs::create_directories(folder.root / "data");
    folder.environment = {std::string(kStartupPhasesVariable) + "=" + folder.marks.string(),
                          "XDG_CONFIG_HOME=" + (folder.root / "config").string(),
                          "XDG_DATA_HOME=" + (folder.root / "data").string()};
    return folder;
}

// Milliseconds from exec to each phase of one presentation start; empty when it failed.
std::vector<double> TimePresentationStart(const std::string& executable, const fs::path& script,
                                          const StartFolder& folder) {
    fs::remove(folder.marks);
    const int64_t exec = NowNs();
    const pid_t pid = Spawn({executable, script.string(), "/A"}, folder.environment);
    if (pid == 0) return {};
    const std::optional<Mark> swap = WaitForMark(folder.marks, [&](const std::vector<Mark>& marks) {
        return FindMark(marks, "first-swap", pid);
    });
    std::vector<double> figures;
    if (swap) {
        const std::vector<Mark> marks = ReadMarks(folder.marks);
        for (const Phase& phase : kPhases) {
            const std::optional<Mark> mark = FindMark(marks, phase.mark, pid);
            figures.push_back(mark ? double(mark->ns - exec) / 1e6 : 0.0);
        }
    }
    EndProcessTree(pid, true);
    return figures;
}

// The programs timed, each with the name its rows print, in the order each round starts them.
struct Program {
    std::string name;
    std::string executable;
};

void ReportPresentationStarts(const std::vector<Program>& programs, const StartFolder& folder,
                              int wordCount) {
    const fs::path script = WriteScript(folder.root, wordCount);
    // figures[program][phase]: one per counted start.
    std::vector<std::vector<std::vector<double>>> figures(
        programs.size(), std::vector<std::vector<double>>(std::size(kPhases)));
    for (const Program& program : programs) {
        TimePresentationStart(program.executable, script, folder);  // warm-up, not counted
    }
    for (int start = 0; start < kCountedStarts; ++start) {
        for (std::size_t p = 0; p < programs.size(); ++p) {
            const std::vector<double> phases =
                TimePresentationStart(programs[p].executable, script, folder);
            if (phases.empty()) {
                std::printf("  %d words, %s: a start showed no frame within %lld s\n", wordCount,
                            programs[p].name.c_str(),
                            static_cast<long long>(kPatience.count() / 1000));
                return;
            }
            for (std::size_t i = 0; i < phases.size(); ++i) figures[p][i].push_back(phases[i]);
        }
    }
    for (std::size_t p = 0; p < programs.size(); ++p) {
        std::printf("  %7d words  ", wordCount);
        for (const std::vector<double>& phase : figures[p]) std::printf(" %11.1f", Median(phase));
        const auto [fastest, slowest] =
            std::minmax_element(figures[p].back().begin(), figures[p].back().end());
        std::printf("   (first swap %.0f to %.0f)  %s\n", *fastest, *slowest,
                    programs[p].name.c_str());
    }
}

// Milliseconds from a click on the editor's Start to the first swap of its presentation, or
// nullopt when that did not come.
std::optional<double> TimeStartClick(const std::string& executable, const StartFolder& folder) {
    fs::remove(folder.marks);
    const pid_t editor = Spawn({executable}, folder.environment);
    if (editor == 0) return std::nullopt;
    std::optional<double> figure;
    if (WaitForMark(folder.marks, [&](const std::vector<Mark>& marks) {
            return FindMark(marks, "qt-ready", editor);
        })) {
        const std::string window = Output("xdotool search --sync --onlyvisible --pid " +
                                          std::to_string(editor) + " --name '^Lumacue Pro$'");
        WaitUntilSettled(editor);
        Output("xdotool mousemove --window " + window.substr(0, window.find('\n')) + " " +
               std::to_string(kStartX) + " " + std::to_string(kStartY) + " click 1");
        const std::optional<Mark> swap =
            WaitForMark(folder.marks, [&](const std::vector<Mark>& marks) {
                return FindMark(marks, "first-swap", 0, editor);
            });
        const std::optional<Mark> click = FindMark(ReadMarks(folder.marks), "start-clicked");
        if (swap && click) figure = double(swap->ns - click->ns) / 1e6;
        if (swap) EndProcessTree(swap->pid, false);
    }
    EndProcessTree(editor, true);
    return figure;
}

void ReportStartClicks(const std::vector<Program>& programs, const StartFolder& folder) {
    std::vector<std::vector<double>> figures(programs.size());
    for (const Program& program : programs) {
        TimeStartClick(program.executable, folder);  // warm-up, not counted
    }
    for (int start = 0; start < kCountedStarts; ++start) {
        for (std::size_t p = 0; p < programs.size(); ++p) {
            const std::optional<double> figure = TimeStartClick(programs[p].executable, folder);
            if (!figure) {
                std::printf("  Start in the editor, %s: no presentation frame after the click\n",
                            programs[p].name.c_str());
                return;
            }
            figures[p].push_back(*figure);
        }
    }
    for (std::size_t p = 0; p < programs.size(); ++p) {
        const auto [fastest, slowest] = std::minmax_element(figures[p].begin(), figures[p].end());
        std::printf("  Start click in the editor to the first swap: %.1f ms   (%.0f to %.0f)  %s\n",
                    Median(figures[p]), *fastest, *slowest, programs[p].name.c_str());
    }
}

}  // namespace

void ReportProcessStarts(const std::string& executable, const std::string& baseline) {
    const StartFolder folder = MakeStartFolder();
    if (folder.root.empty()) return;
    std::vector<Program> programs;
    if (!baseline.empty()) programs.push_back({"baseline", baseline});
    programs.push_back({baseline.empty() ? "" : "this build", executable});
    std::printf("the program's start, median of %d starts in ms from exec (load average %s):\n",
                kCountedStarts, LoadAverage().c_str());
    std::printf("  %-14s", "script");
    for (const Phase& phase : kPhases) std::printf(" %11s", phase.title);
    std::printf("\n");
    for (const int words : {1000, 100000}) ReportPresentationStarts(programs, folder, words);
    ReportStartClicks(programs, folder);
    std::printf("  load average afterwards: %s\n", LoadAverage().c_str());
    std::fflush(stdout);
    std::error_code ignored;
    fs::remove_all(folder.root, ignored);
}
