// Editor cost of loading and saving generated scripts of 1,000 and 10,000 words, with a change
// of colour or style every few words: the time to rebuild the rich text from run records and to
// write it back as records, measured in one run so the ratios show how the cost grows. A second
// case puts 1,000 and 2,000 differently formatted runs into one paragraph, where a save that
// looks at the whole paragraph for every run grows with the square of the runs. A third loads
// and saves 10,000 words with the spell checker on against off.
// Runs without a display (Qt's offscreen platform).
#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "editor/form_dialog.h"
#include "editor/rich_text_control.h"
#include "editor/spell_highlighter.h"
#include "editor/spelling.h"
#include "editor/writing_aids.h"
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
    return 0;
}
