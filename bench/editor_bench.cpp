// Editor cost of loading and saving generated scripts of 1,000 and 10,000 words, with a change
// of colour or style every few words: the time to rebuild the rich text from run records and to
// write it back as records, measured in one run so the ratios show how the cost grows. A second
// case puts 1,000 and 2,000 differently formatted runs into one paragraph, where a save that
// looks at the whole paragraph for every run grows with the square of the runs. A third loads
// and saves 10,000 words with the spell checker on against off. A fourth loads huge texts: a
// paragraph of 5 MB and unbroken lines of a million and ten million letters, and times the load,
// the longest the event loop is held meanwhile, a typed key until it is on screen, and the
// processor time the idle editor takes. Measured on the 2-core development machine (load 5),
// spell checking on:
//                                load     loop held   key to screen   idle
//   5 MB paragraph, before     7,010 ms    7,864 ms      6,312 ms     0.66 core
//   5 MB paragraph, after        986 ms       98 ms         20 ms     0.01 core
//   1,000,000 letters, after     422 ms       88 ms          9 ms     0.01 core
//   10,000,000 letters, after  4,155 ms      148 ms
// Before, a million letters without a blank took over a minute to load (answering no ping in
// that time), and ten million did not load in minutes.
// Runs without a display (Qt's offscreen platform).
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "editor/text/rich_text_control.h"
#include "editor/window/form_dialog.h"
#include "editor/window/writing_aids.h"
#include "editor/writing/spell_highlighter.h"
#include "editor/writing/spelling.h"
#include "script/run_records.h"

namespace {

// One paragraph of `runCount` two-word runs, each formatted differently from its neighbours.
StringList GenerateOneParagraph(int runCount) {
    static const TColor kColors[] = {0xFFFFFF, 0x00FFFF, 0x0000FF, 0x00FF00, 0xFF00FF};
    StringList runs;
    for (int run = 0; run < runCount; ++run) {
        AppendRunRecord(runs, {kColors[run % 5], run % 2 == 1, run % 3 == 2}, "one run ");
    }
    return runs;
}

struct Figures {
    double loadMs = 0;
    double saveMs = 0;
    std::size_t records = 0;
};

Figures Measure(TFormDialog& form, StringList section, const char* unit, int count) {
    Figures figures;
    const std::size_t lineCount = section.size();
    auto start = BenchClock::now();
    form.StringListToText(section);
    figures.loadMs = MillisecondsSince(start);

    StringList saved;
    start = BenchClock::now();
    form.AddFormatStrings(saved);
    figures.saveMs = MillisecondsSince(start);
    figures.records = saved.size();
    std::printf("%6d %s: %zu file lines in, %zu out; load %.1f ms, save %.1f ms\n", count, unit,
                lineCount, saved.size(), figures.loadMs, figures.saveMs);
    return figures;
}

// Load and save with the spell checker on against off, alternating so that a busy machine
// weighs on both alike; the look-ups happen afterwards, while the editor is idle, and their
// time until every underline is drawn is shown on its own.
void CompareSpelling(TFormDialog& form, int wordCount) {
    const std::optional<DictionaryInfo> dictionary =
        DictionaryForLocale(FindDictionaries(DictionaryFolders()), "en_US");
    if (!dictionary) {
        std::printf("spelling: no en_US dictionary installed, not measured\n");
        return;
    }
    Spelling& spelling = form.Aids().Spell();
    constexpr int kRounds = 5;
    std::vector<double> load[2], save[2];
    double underlineMs = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (const bool checking : {false, true}) {
            spelling.UseDictionary(checking ? dictionary : std::nullopt);
            StringList section = GenerateRunSection(wordCount, 5);
            auto start = BenchClock::now();
            form.StringListToText(section);
            load[checking].push_back(MillisecondsSince(start));
            StringList saved;
            start = BenchClock::now();
            form.AddFormatStrings(saved);
            save[checking].push_back(MillisecondsSince(start));
            start = BenchClock::now();
            while (spelling.Highlighter().HasPendingWork()) QApplication::processEvents();
            if (checking) underlineMs = MillisecondsSince(start);
        }
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    std::printf(
        "%d words, median of %d: load %.1f ms checked / %.1f ms unchecked = %.2f, "
        "save %.1f / %.1f = %.2f; underlines all drawn %.1f ms later\n",
        wordCount, kRounds, median(load[1]), median(load[0]), median(load[1]) / median(load[0]),
        median(save[1]), median(save[0]), median(save[1]) / median(save[0]), underlineMs);
}

// One run of `bytes` bytes in one paragraph: words and blanks, or one unbroken line of letters.
StringList GenerateHugeParagraph(std::size_t bytes, bool blanks) {
    static const char* const kWords[] = {"the", "presenter", "reads", "from", "screen", "and"};
    std::string text;
    text.reserve(bytes + 16);
    for (std::size_t word = 0; text.size() < bytes; ++word) {
        if (blanks) {
            text += kWords[word % 6];
            text += ' ';
        } else {
            text += static_cast<char>('a' + word % 26);
        }
    }
    text.resize(bytes);
    StringList runs;
    AppendRunRecord(runs, {0xFFFFFF, false, false}, text);
    return runs;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Times the turns of the event loop: the longest time between two is the longest the editor
// could not answer.
class LoopTurns {
public:
    LoopTurns() {
        m_turn.setInterval(0);
        QObject::connect(&m_turn, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, MillisecondsSince(m_last));
            m_last = BenchClock::now();
        });
        m_turn.start();
    }
    // Longest until now, the turn still running counted in.
    double LongestMs() const { return std::max(m_longest, MillisecondsSince(m_last)); }

private:
    QTimer m_turn;
    BenchClock::time_point m_last = BenchClock::now();
    double m_longest = 0;
};

// Runs the event loop until the text's layout has stopped growing (the layout goes on in steps
// after a load).
void WaitUntilLaidOut(QTextEdit& edit) {
    QElapsedTimer stable;
    stable.start();
    QSizeF size = edit.document()->documentLayout()->documentSize();
    while (stable.elapsed() < 300) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        const QSizeF now = edit.document()->documentLayout()->documentSize();
        if (now != size) {
            size = now;
            stable.restart();
        }
    }
}

// From a key press in the middle of the text until the text control has painted it.
double KeyToScreenMs(QTextEdit& edit) {
    std::vector<double> times;
    for (int key = 0; key < 7; ++key) {
        const auto start = BenchClock::now();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, "x");
        QApplication::sendEvent(&edit, &press);
        QApplication::sendEvent(&edit, &release);
        QApplication::processEvents();
        edit.viewport()->repaint();
        times.push_back(MillisecondsSince(start));
    }
    return Median(times);
}

// The share of one processor core the editor takes in two seconds of doing nothing but
// blinking the caret.
double IdleCoreShare() {
    const std::clock_t cpuStart = std::clock();
    const auto start = BenchClock::now();
    QEventLoop idle;
    QTimer::singleShot(2000, &idle, &QEventLoop::quit);
    idle.exec();
    const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    return cpuMs / MillisecondsSince(start);
}

void MeasureHugeText(TFormDialog& form, const char* name, std::size_t bytes, bool blanks,
                     bool typing) {
    StringList section = GenerateHugeParagraph(bytes, blanks);
    QTextEdit& edit = *form.Controls().MmoText;
    edit.setFocus();
    double loadMs = 0;
    double longestTurnMs = 0;
    {
        const LoopTurns turns;
        const auto start = BenchClock::now();
        form.StringListToText(section);
        loadMs = MillisecondsSince(start);
        WaitUntilLaidOut(edit);
        longestTurnMs = turns.LongestMs();
    }
    std::printf("%s: load %.0f ms, event loop held at most %.0f ms until laid out", name, loadMs,
                longestTurnMs);
    if (typing) {
        form.Controls().RichText->SetSelStart(form.Controls().RichText->TextLength() / 2);
        std::printf(", key to screen %.1f ms (median), idle %.2f core", KeyToScreenMs(edit),
                    IdleCoreShare());
    }
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TFormDialog form;
    form.show();

    const auto words = [&](int count) {
        return Measure(form, GenerateRunSection(count, 5), "words", count);
    };
    words(1000);  // warm-up: fonts, layout caches
    const Figures small = words(1000);
    const Figures large = words(10000);
    std::printf("10,000 / 1,000 words: load %.2f, save %.2f (10 would be linear)\n",
                large.loadMs / small.loadMs, large.saveMs / small.saveMs);

    const auto runs = [&](int count) {
        return Measure(form, GenerateOneParagraph(count), "runs in one paragraph", count);
    };
    const Figures fewRuns = runs(1000);
    const Figures manyRuns = runs(2000);
    std::printf("2,000 / 1,000 runs in one paragraph: load %.2f, save %.2f (2 would be linear)\n",
                manyRuns.loadMs / fewRuns.loadMs, manyRuns.saveMs / fewRuns.saveMs);

    CompareSpelling(form, 10000);

    // The spell checker is on when a dictionary is installed, as CompareSpelling() left it.
    MeasureHugeText(form, "5 MB paragraph", 5'000'000, true, true);
    MeasureHugeText(form, "1,000,000 letters without a blank", 1'000'000, false, true);
    if (argc > 1 && std::string(argv[1]) == "--ten-million") {
        MeasureHugeText(form, "10,000,000 letters without a blank", 10'000'000, false, false);
    }
    return 0;
}
