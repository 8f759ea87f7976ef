#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// How voice following stands, as the operator sees it.
//   kListening    on, waiting for the reader's first words (or for words after a hand-over)
//   kFollowing    the reader is found and the text follows
//   kLost         the reader has been speaking for a while without matching the script
//   kUnavailable  no recogniser for this script, or no audio (for now: a lost input is tried again)
enum class VoiceStatus { kListening, kFollowing, kLost, kUnavailable };

// VoiceStatusName()
//   VoiceStatusName(VoiceStatus::kLost) == "lost"
std::string_view VoiceStatusName(VoiceStatus status);

// What the speech side reports after each hypothesis that had words in it.
struct VoiceReport {
    int64_t restart = 0;          // the hand-over the aligner had taken when it heard this
    std::optional<int64_t> word;  // the tracked script word
    bool matching = false;        // the newest words matched where the reader was followed to

    bool operator==(const VoiceReport&) const = default;
};

// VoiceFollower
// Turns the speech side's reports into the voice status and into whether, and where to, voice
// steers the scroll. Times are seconds on the frame loop's clock. A reader who speaks for
// kLostAfterSeconds without matching is lost until a match or a hand-over. A key or command
// that moves the scroll takes over: voice steers again kHandOverSeconds after the last such move
// (and once any glide it started has ended), from the word then at the reading line; reports
// heard before that hand-over are ignored, so they cannot pull the text back.
class VoiceFollower {
public:
    static constexpr double kLostAfterSeconds = 3;
    static constexpr double kHandOverSeconds = 1;

    // Voice following switched on or off; switching on starts at the reading line.
    void SetOn(bool on);
    bool On() const { return m_on; }
    // Whether a recogniser and audio are there: without them the status is kUnavailable.
    void SetAvailable(bool available) { m_available = available; }
    // The sound input failed or cannot be opened (the speech thread tries it again): kUnavailable
    // and not steering until it is back. True when voice had the text in hand, so the caller
    // holds the text where it is and leaves it to the operator.
    bool InputLost();
    // The input records again: voice goes on from the word at the reading line, as after a
    // hand-over.
    void InputBack();

    void Heard(const VoiceReport& report, double now);
    // A key or command moved the scroll (or set it gliding).
    void TakenOver(double now);

    // Whether voice steers the scroll at `now`: on, available, not within a hand-over, not
    // while a glide a key started still plays.
    bool Steering(double now, bool glideUnderWay) const;
    // Once, when voice should go on from the word at the reading line (switched on, or a
    // hand-over just ended): the number of that restart, to hand to the aligner with the word.
    std::optional<int64_t> TakeRestart(double now, bool glideUnderWay);
    // The restart's word, as the frame loop found it at the reading line: tracked from now on.
    void Restarted(int64_t word) { m_word = word; }

    VoiceStatus Status() const;
    std::optional<int64_t> Word() const { return m_word; }

private:
    bool m_on = false;
    bool m_available = true;
    bool m_inputLost = false;
    bool m_restartDue = false;
    int64_t m_restarts = 0;
    std::optional<double> m_lastTakeOver;
    std::optional<int64_t> m_word;
    bool m_found = false;                    // a report matched since the last restart
    std::optional<double> m_unmatchedSince;  // first report without a match after the last one with
    bool m_lost = false;
};

// GlideToward()
// The scroll position `seconds` after `position` on the way to `target`: eased (the distance
// left shrinks by half about every kEaseHalfLife seconds), never faster than kFastestLinesPerSecond
// lines of `lineHeight` pixels a second, so a catch-up stays readable; within half a pixel it
// arrives.
//   GlideToward(0, 100, 0.1, 50) moves on by about 18 px; GlideToward(0, 5000, 1, 50) by 200 px
inline constexpr double kEaseHalfLife = 0.25;
inline constexpr double kFastestLinesPerSecond = 4;
double GlideToward(double position, double target, double seconds, double lineHeight);
