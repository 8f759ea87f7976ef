/*
 * Gives the benchmarks their timer and a script that comes out the same every time.
 */
#include "bench/bench_support.h"

#include <cstdint>
#include <string>

#include "script/run_records.h"

double MillisecondsSince(BenchClock::time_point start) {
    // A double-based duration keeps the fractions that a cast to whole milliseconds would drop.
    return std::chrono::duration<double, std::milli>(BenchClock::now() - start).count();
}

StringList GenerateRunSection(int wordCount, int wordsPerRun) {
    static const char* const kWords[] = {"the",   "presenter", "reads",  "from",    "screen",
                                         "and",   "speaks",    "slowly", "while",   "audience",
                                         "looks", "ahead",     "of",     "a",       "camera",
                                         "today", "we",        "begin",  "welcome", "Grüße"};
    static const TColor kColors[] = {0xFFFFFF, 0x00FFFF, 0x0000FF, 0x00FF00, 0xFF00FF};
    StringList runs;
    // The seed is reset on every call, so equal arguments always give equal sections.
    uint32_t seed = 12345;
    int written = 0;
    // Runs stop on the word count, so the last run may hold fewer words; wordCount 0 writes no
    // run.
    for (int run = 0; written < wordCount; ++run) {
        std::string text;
        for (int i = 0; i < wordsPerRun && written < wordCount; ++i, ++written) {
            seed = seed * 1103515245u + 12345u;
            text += kWords[(seed >> 16) % 20];
            // written counts words across all runs, so breaks follow words 11, 22, … whatever
            // wordsPerRun is.
            text += (written % 11 == 10) ? "\r\n" : " ";
        }
        // Formatting cycles by run index: the colour repeats every five runs, the first flag is
        // set on runs 1, 4, 7, … and the second on runs 2, 7, 12, …
        AppendRunRecord(runs, {kColors[run % 5], run % 3 == 1, run % 5 == 2}, text);
    }
    return runs;
}
