// Editor cost of loading and saving generated scripts of 1,000 and 10,000 words, with a change
// of colour or style every few words: the time to rebuild the rich text from run records and to
// write it back as records, measured in one run so the ratios show how the cost grows. A second
// case puts 1,000 and 2,000 differently formatted runs into one paragraph, where a save that
// looks at the whole paragraph for every run grows with the square of the runs.
// Runs without a display (Qt's offscreen platform).
#include <QApplication>

#include <chrono>
#include <cstdio>
#include <string>

#include "editor/form_dialog.h"
#include "editor/rich_text_control.h"
#include "script/run_records.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs of five words in rotating colours and styles, a line break every twelve words.
StringList GenerateRunSection(int wordCount) {
    static const char* const kWords[] = {"welcome", "everyone", "to",    "the",   "show",
                                         "tonight", "we",       "speak", "about", "Grüße"};
    static const TColor kColors[] = {0xFFFFFF, 0x00FFFF, 0x0000FF, 0x00FF00, 0xFF00FF};
    StringList runs;
    for (int word = 0, run = 0; word < wordCount; ++run) {
        std::string text;
        for (int i = 0; i < 5 && word < wordCount; ++i, ++word) {
            text += kWords[word % 10];
            text += word % 12 == 11 ? "\r\n" : " ";
        }
        AppendRunRecord(runs, {kColors[run % 5], run % 3 == 1, run % 4 == 2}, text);
    }
    return runs;
}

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
    auto start = Clock::now();
    form.StringListToText(section);
    figures.loadMs = MillisecondsSince(start);

    StringList saved;
    start = Clock::now();
    form.AddFormatStrings(saved);
    figures.saveMs = MillisecondsSince(start);
    figures.records = saved.size();
    std::printf("%6d %s: %zu file lines in, %zu out; load %.1f ms, save %.1f ms\n", count, unit,
                lineCount, saved.size(), figures.loadMs, figures.saveMs);
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TFormDialog form;
    form.show();

    const auto words = [&](int count) {
        return Measure(form, GenerateRunSection(count), "words", count);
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
    return 0;
}
