#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "control/action.h"

// Scroll speed in pixels per second for the keys '0' to '9'. '0' creeps rather than stops.
inline constexpr std::array<double, 10> SpeedTable = {1,   50,  150,  350,  550,
                                                      750, 950, 1150, 1350, 1550};

// How long a half-screen move takes, and how long a fine speed step stays on screen.
inline constexpr double kGlideMilliseconds = 300;
inline constexpr double kSpeedNoticeMilliseconds = 1500;

// SpeedOfKey()
// The SpeedTable entry of a digit; any other character gives the speed of '5'.
//   SpeedOfKey('0') == 1, SpeedOfKey('9') == 1550, SpeedOfKey('x') == 750
double SpeedOfKey(char key);

// FasterSpeed(), SlowerSpeed()
// One fine step: about 10% of the current speed, at least 1 pixel per second, rounded to whole
// pixels per second and kept within kSlowestSpeed..kFastestSpeed. A step up followed by a step
// down gives back the speed one started from.
//   FasterSpeed(28) == 31, SlowerSpeed(31) == 28, FasterSpeed(1) == 2, SlowerSpeed(1) == 1
double FasterSpeed(double speed);
double SlowerSpeed(double speed);

// SpeedNoticeText()
// What the overlay shows after a fine step.
//   SpeedNoticeText(28) == "Speed 28 px/s"
std::string SpeedNoticeText(double speed);

// A move of the text that plays out over kGlideMilliseconds instead of jumping.
struct Glide {
    double from = 0;     // scroll position when the move began
    double to = 0;       // where it ends
    double elapsed = 0;  // milliseconds played so far

    bool operator==(const Glide&) const = default;
};

// How far the script has scrolled and how it moves on.
struct ScrollState {
    double ScrollPosition = 0;         // pixels, within 0..ContentHeight
    std::optional<uint64_t> LastTick;  // monotonic milliseconds of the previous frame
    double Speed = SpeedOfKey('5');    // pixels per second
    int32_t Direction = +1;            // +1 the text moves on, -1 it moves back
    bool Paused = false;
    bool Blank = false;          // only the background shows, and the scroll holds
    std::optional<Glide> Move;   // a half-screen move under way
    double SpeedNoticeLeft = 0;  // milliseconds the speed stays shown after a fine step
    bool Held = false;           // voice follow steers the position: the scroll's own motion holds
    // A reading pace in words per minute that Speed keeps to as more of the script is laid out;
    // none while the speed was set in pixels per second (a digit, kSpeed).
    std::optional<double> Pace;
    bool PaceSteps = false;  // the fine steps change the pace by 5%, not the speed by 10%
};

// UpdateScroll()
// Moves the position by the time since the previous frame. The first frame counts no time,
// however long the layout took; paused or blank frames still take the tick so a pause adds no
// time on resuming. A half-screen move under way plays on (also while paused) and takes the
// place of the scroll until it ends. Held, only such a move plays. The position holds at 0 and at
// contentHeight; the direction never flips by itself. Ticks are 64-bit milliseconds of a monotonic
// clock; one that goes backwards counts as no time.
void UpdateScroll(ScrollState& state, uint64_t now, int64_t contentHeight);

enum class KeyOutcome { kGoOn, kEnd };

// ActionOfKey()
// The action behind a character code from the keyboard, nullopt for a code that does nothing:
//   Esc ends the presentation                Space pauses or resumes
//   '0'..'9' set the speed (SpeedOfKey)      'U'/'u' move on, 'D'/'d' move back
//   '+' / '-' one fine speed step            'B'/'b' and '.' blank or show the picture
//   ']' / '[' the next / previous marker     'V'/'v' voice follow on or off
std::optional<Action> ActionOfKey(unsigned char key);

// HandleKey()
// Acts on one character code from the keyboard: ApplyAction with ActionOfKey. Esc gives kEnd;
// every other code kGoOn, and those without an action do nothing.
KeyOutcome HandleKey(ScrollState& state, unsigned char key);

// What a clicker, a pedal or the mouse asks for.
enum class Control { kFaster, kSlower, kPageOn, kPageBack, kToStart, kToEnd, kPause };

// GLUT's codes for the special keys and mouse buttons used here; they are fixed by GLUT's
// interface (freeglut reports the wheel as buttons 3 and 4).
namespace GlutCode {
inline constexpr int kF5 = 5;
inline constexpr int kLeft = 100, kUp = 101, kRight = 102, kDown = 103;
inline constexpr int kPageUp = 104, kPageDown = 105, kHome = 106, kEnd = 107;
inline constexpr int kLeftButton = 0, kWheelUp = 3, kWheelDown = 4;
}  // namespace GlutCode

// ControlOfSpecialKey(), ControlOfMouseButton()
// The control behind a GLUT special key or a pressed mouse button; nullopt for the others.
//   Up faster, Down slower, PageDown/Right on by half a screen, PageUp/Left back, Home start,
//   End end, F5 pause; left button pause, wheel up faster, wheel down slower.
std::optional<Control> ControlOfSpecialKey(int key);
std::optional<Control> ControlOfMouseButton(int button);

// ActionOfShiftedSpecialKey()
// The action behind a GLUT special key pressed with Shift, a clicker's other pair: PageDown the
// next marker, PageUp the previous one; nullopt for the others.
std::optional<Action> ActionOfShiftedSpecialKey(int key);

// ActionOfControl()
// The action a clicker, pedal or mouse control stands for: kPause toggles the pause.
Action ActionOfControl(Control control);

// ApplyControl()
// Carries out one control on a script of contentHeight pixels shown on a screen screenHeight
// pixels high: ApplyAction with ActionOfControl.
void ApplyControl(ScrollState& state, Control control, int64_t contentHeight, int32_t screenHeight);

// What an action leaves to the presentation itself: the scroll core only moves the scroll.
// kNeedsLayout: the action works on the laid-out script (markers, words per minute, voice follow,
// fine steps of a pace).
enum class ActionOutcome { kDone, kEnd, kLoadScript, kNeedsLayout };

// ApplyAction()
// The one place an action changes the scroll, whoever asked for it, on a script of
// contentHeight pixels shown on a screen screenHeight pixels high. Half-screen moves start a
// Glide; pressed again while one plays, the new move starts from where the last would have
// ended, so two presses move a whole screen. Home, End and kGoTo jump at once, kGoTo clamped to
// 0..contentHeight. A fine speed step shows the new speed for kSpeedNoticeMilliseconds; a
// speed set outright (a digit, kSpeed) does not, and stays within kSlowestSpeed..kFastestSpeed
// only where the caller checked it. Either drops a held Pace. With PaceSteps the fine steps work
// on the pace instead, which needs the layout's words. kEnd, kLoadScript and the actions on
// markers and words per minute change nothing here: the outcome tells the caller to end, to load
// the script or to carry the action out on its layout (voice follow too: it starts from the
// reading line).
ActionOutcome ApplyAction(ScrollState& state, const Action& action, int64_t contentHeight,
                          int32_t screenHeight);
