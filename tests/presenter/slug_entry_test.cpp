/*
 * Drives SlugEntry through sequences of key codes and millisecond times and checks the outcome of
 * each Key call, whether the entry is still open and what slug it holds. A 'g' or 'G' opens the
 * entry, and Enter or three idle seconds end it. Each case or test uses a new entry, so no state
 * carries over between them.
 */
#include "presenter/core/slug_entry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAreArray;
using Outcome = SlugKeyOutcome;

// These are the ASCII control codes for Backspace, carriage return (Enter), Escape and Delete,
// passed to Key like any character.
constexpr unsigned char kBackspace = 8, kEnter = 13, kEscape = 27, kDelete = 127;

// One key press; the time defaults to 0, so the first test's presses all happen at one instant and
// idle cancelling never applies there.
struct Press {
    unsigned char key;
    uint64_t at = 0;
};

// The outcomes list one result per press; slugAfter is only checked when the entry is still open
// or the last press returned kGo.
struct Case {
    const char* name;
    std::vector<Press> presses;
    std::vector<Outcome> outcomes;
    bool openAfter;
    std::string slugAfter;
};

TEST(SlugEntry, TakesTheKeysOfASlugUntilEnter) {
    // In the longest-slug case, 'g' is followed by 25 letters, all taken, but only the first 24
    // stay, so the final 'z' is accepted and dropped.
    const Case cases[] = {
        {"g A12 Enter",
         {{'g'}, {'A'}, {'1'}, {'2'}, {kEnter}},
         {Outcome::kTaken, Outcome::kTaken, Outcome::kTaken, Outcome::kTaken, Outcome::kGo},
         false,
         "A12"},
        {"capital G opens it too",
         {{'G'}, {'b'}, {kEnter}},
         {Outcome::kTaken, Outcome::kTaken, Outcome::kGo},
         false,
         "b"},
        {"digits and letters are not speed, direction or blank keys while open",
         {{'g'}, {'5'}, {'u'}, {'d'}, {'b'}, {'-'}, {'_'}},
         {Outcome::kTaken, Outcome::kTaken, Outcome::kTaken, Outcome::kTaken, Outcome::kTaken,
          Outcome::kTaken, Outcome::kTaken},
         true,
         "5udb-_"},
        {"closed, keys act as usual",
         {{'5'}, {'A'}, {kEnter}, {kBackspace}},
         {Outcome::kNotTaken, Outcome::kNotTaken, Outcome::kNotTaken, Outcome::kNotTaken},
         false,
         ""},
        {"Esc is never the entry's",
         {{'g'}, {'A'}, {kEscape}},
         {Outcome::kTaken, Outcome::kTaken, Outcome::kNotTaken},
         true,
         "A"},
        {"space and other keys act while open",
         {{'g'}, {' '}, {'+'}, {'.'}},
         {Outcome::kTaken, Outcome::kNotTaken, Outcome::kNotTaken, Outcome::kNotTaken},
         true,
         ""},
        {"g inside a slug is a letter",
         {{'g'}, {'g'}, {'G'}},
         {Outcome::kTaken, Outcome::kTaken, Outcome::kTaken},
         true,
         "gG"},
        {"Backspace takes a character back",
         {{'g'}, {'A'}, {'B'}, {kBackspace}, {'C'}, {kEnter}},
         {Outcome::kTaken, Outcome::kTaken, Outcome::kTaken, Outcome::kTaken, Outcome::kTaken,
          Outcome::kGo},
         false,
         "AC"},
        {"Backspace on an empty entry cancels",
         {{'g'}, {'A'}, {kBackspace}, {kBackspace}, {'A'}},
         {Outcome::kTaken, Outcome::kTaken, Outcome::kTaken, Outcome::kCancelled,
          Outcome::kNotTaken},
         false,
         ""},
        {"Delete works like Backspace",
         {{'g'}, {kDelete}},
         {Outcome::kTaken, Outcome::kCancelled},
         false,
         ""},
        {"Enter on an empty entry just closes it",
         {{'g'}, {kEnter}, {'1'}},
         {Outcome::kTaken, Outcome::kCancelled, Outcome::kNotTaken},
         false,
         ""},
        {"a slug stops growing at its longest",
         {{'g'}, {'a'}, {'b'}, {'c'}, {'d'}, {'e'}, {'f'}, {'h'}, {'i'},
          {'j'}, {'k'}, {'l'}, {'m'}, {'n'}, {'o'}, {'p'}, {'q'}, {'r'},
          {'s'}, {'t'}, {'u'}, {'v'}, {'w'}, {'x'}, {'y'}, {'z'}},
         std::vector<Outcome>(26, Outcome::kTaken),
         true,
         "abcdefhijklmnopqrstuvwxy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlugEntry entry;
        std::vector<Outcome> outcomes;
        for (const Press& press : c.presses) outcomes.push_back(entry.Key(press.key, press.at));
        EXPECT_THAT(outcomes, ElementsAreArray(c.outcomes));
        EXPECT_EQ(entry.Open(), c.openAfter);
        // After a cancel or on a closed entry the slug's content is not part of the contract, so
        // it is left unchecked.
        if (entry.Open() || outcomes.back() == Outcome::kGo) {
            EXPECT_EQ(entry.Slug(), c.slugAfter);
        }
    }
}

TEST(SlugEntry, ThreeSecondsWithoutAKeyCancel) {
    struct IdleCase {
        uint64_t lastKeyAt;
        uint64_t checkedAt;
        bool cancelled;
    } cases[] = {{1000, 3999, false}, {1000, 4000, true}, {1000, 900, false}, {0, 60000, true}};
    for (const IdleCase& c : cases) {
        SCOPED_TRACE(c.checkedAt);
        SlugEntry entry;
        entry.Key('g', 0);
        entry.Key('A', c.lastKeyAt);
        EXPECT_EQ(entry.CancelIfIdle(c.checkedAt), c.cancelled);
        EXPECT_EQ(entry.Open(), !c.cancelled);
    }
    // An entry that was never opened has nothing to cancel and reports false.
    SlugEntry closed;
    EXPECT_FALSE(closed.CancelIfIdle(99999));
}

TEST(SlugEntry, EachKeyRestartsTheIdleTime) {
    SlugEntry entry;
    entry.Key('g', 0);
    entry.Key('A', 2500);
    entry.Key('1', 5000);
    // Only 2000 ms have passed since the key at 5000, so the entry stays open even though 7000 ms
    // have passed since it opened.
    EXPECT_FALSE(entry.CancelIfIdle(7000));
    EXPECT_EQ(entry.Key(kEnter, 7000), Outcome::kGo);
    EXPECT_EQ(entry.Slug(), "A1");
}

}  // namespace
