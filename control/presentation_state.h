#pragma once

#include <QJsonObject>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// PresentationState
// What a running presentation tells its clients about itself, as of its latest frame. Pixels
// are those of the presentation's screen; positions count in the reading direction.
struct PresentationState {
    double position = 0;        // ScrollPosition
    int64_t contentHeight = 0;  // the scroll range as far as the script is laid out
    int64_t line = -1;          // the screen line at the reading line, -1 when none
    double speed = 0;           // pixels per second
    int32_t direction = 1;
    bool paused = false;
    bool blank = false;
    double elapsedSeconds = 0;               // since the first frame, pauses included
    std::optional<double> remainingSeconds;  // until the end reaches the reading line
    std::string script;                      // the file the presentation was started with
    std::optional<int64_t> paragraph;        // script line of `line`
    std::optional<int64_t> paragraphOffset;  // where `line` starts in it, in UTF-16 units
    int32_t readingLine = 0;                 // pixels from the top of the picture
    int32_t screenHeight = 0;
    int32_t lineHeight = 0;
    std::optional<double> wordsPerMinute;  // the speed in words of the laid-out lines
    std::optional<double> pace;            // words per minute the speed keeps to, if held
    std::optional<double> secondsBehind;   // fitted to a target: how late the end comes
    int64_t scriptRevision = 0;            // +1 after each script loaded while presenting
    int64_t frames = 0;                    // frames drawn so far
    std::vector<std::string> markers;      // the script's marker slugs, top to bottom
    std::optional<std::string> marker;     // the last marker at or above the reading line
    // A slug asked for that the script does not have, until a jump finds its marker.
    std::optional<std::string> missingMarker;
    std::optional<std::string> slugEntry;      // what is typed after g, while the entry is open
    double runningSeconds = 0;                 // the time the text moved: pauses left out
    std::optional<int32_t> countdown;          // the number the countdown shows
    std::string timeOfDay;                     // "HH:MM:SS", local time
    bool voiceOn = false;                      // voice follow steers the scroll
    std::optional<int64_t> voiceWord;          // the tracked word among the script's words
    std::string voiceStatus = "listening";     // "listening", "following", "lost", "unavailable"
    std::optional<std::string> voiceProblem;   // why voice follow is unavailable
    std::vector<std::string> unpronounceable;  // script words the recogniser cannot expect

    bool operator==(const PresentationState&) const = default;
};

// StateToJson()
// The state as the channel sends it: every field under its name above, null for an empty
// optional, but the voice fields together as
//   "voice": {"on": bool, "word": int|null, "status": "...", "problem": "..."|null,
//             "unpronounceable": ["...", ...]}
QJsonObject StateToJson(const PresentationState& state);

// SameApartFromTime()
// Whether two states differ only in what time alone changes (elapsed and running seconds, the
// time left, the time of day and the frame count): a client needs no new message for those
// while nothing else moves.
bool SameApartFromTime(const PresentationState& a, const PresentationState& b);
