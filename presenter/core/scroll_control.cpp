/*
 * Advances the scroll over time and turns keys, special keys, mouse buttons and actions into
 * changes to ScrollState. Input maps to an Action, directly or through a Control. ApplyAction
 * changes the state, and UpdateScroll, called each tick with the time in milliseconds, moves the
 * position by speed and direction or plays a glide. A glide in state.Move overrides the steady
 * scroll until it ends, and a jump cancels it. Marker, words-per-minute and voice actions are not
 * handled here; for them ApplyAction returns kNeedsLayout so the caller can use the layout.
 */
#include "presenter/core/scroll_control.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFineStep = 1.1;

// A speed set by hand no longer follows a words-per-minute pace, so Pace is dropped, and the speed
// notice timer restarts.
void StepSpeed(ScrollState& state, Control control) {
    state.Speed = control == Control::kFaster ? FasterSpeed(state.Speed) : SlowerSpeed(state.Speed);
    state.Pace.reset();
    state.SpeedNoticeLeft = kSpeedNoticeMilliseconds;
}

// Eases in and out, so a move neither starts nor stops with a jerk.
double Eased(double t) {
    // This curve has zero slope at 0 and 1 and gives Eased(0.5) == 0.5.
    return t * t * (3 - 2 * t);
}

void PlayGlide(ScrollState& state, double elapsed, double end) {
    Glide& glide = *state.Move;
    glide.elapsed += elapsed;
    // Elapsed time accumulates in milliseconds, so t runs from 0 to 1 over kGlideMilliseconds.
    const double t = std::min(glide.elapsed / kGlideMilliseconds, 1.0);
    // At the end the glide snaps exactly to its target instead of a near value. The clamp holds
    // the position inside the content if the content has become shorter.
    const double at = t < 1 ? glide.from + (glide.to - glide.from) * Eased(t) : glide.to;
    state.ScrollPosition = std::clamp(at, 0.0, end);
    // Once the glide ends, the steady scroll takes over again on the next tick.
    if (t >= 1) state.Move.reset();
}

void StartGlide(ScrollState& state, double distance, double end) {
    // A page step during a glide adds to that glide's target, so two quick presses move two half
    // screens. The new glide starts from where the scroll is now, with its time reset.
    const double base = state.Move ? state.Move->to : state.ScrollPosition;
    const double to = std::clamp(base + distance, 0.0, end);
    // When the target is where the scroll already stands, for example at the end, no glide starts.
    if (to == state.ScrollPosition) {
        state.Move.reset();
        return;
    }
    state.Move = Glide{state.ScrollPosition, to, 0};
}

void JumpTo(ScrollState& state, double position) {
    // A jump cancels any glide, so the glide cannot pull the position back on the next tick.
    state.Move.reset();
    state.ScrollPosition = position;
}

}  // namespace

double SpeedOfKey(char key) {
    // Any key that is not a digit gets the speed of '5'. Digits index SpeedTable, which needs 10
    // entries.
    if (key < '0' || key > '9') return SpeedTable[5];
    return SpeedTable[static_cast<std::size_t>(key - '0')];
}

double FasterSpeed(double speed) {
    // Steps by 10%, with at least 1 each way: 5 × 1.1 rounds to 6, the same as 5 + 1, and 100 goes
    // to 110 and back to 100.
    const double faster = std::max(speed + 1, std::round(speed * kFineStep));
    return std::clamp(faster, kSlowestSpeed, kFastestSpeed);
}

double SlowerSpeed(double speed) {
    const double slower = std::min(speed - 1, std::round(speed / kFineStep));
    return std::clamp(slower, kSlowestSpeed, kFastestSpeed);
}

std::string SpeedNoticeText(double speed) {
    // lround rounds halves away from zero: 12.5 shows as 13.
    return "Speed " + std::to_string(std::lround(speed)) + " px/s";
}

void UpdateScroll(ScrollState& state, uint64_t now, int64_t contentHeight) {
    // On the first tick, last equals now, so nothing moves. A clock reading earlier than the last
    // one also counts as no time passed.
    const uint64_t last = state.LastTick.value_or(now);
    const double elapsed = now > last ? double(now - last) : 0.0;
    state.LastTick = now;
    state.SpeedNoticeLeft = std::max(state.SpeedNoticeLeft - elapsed, 0.0);
    const double end = double(std::max<int64_t>(contentHeight, 0));
    // A glide plays even while the scroll is paused, blank or held.
    if (state.Move) {
        PlayGlide(state, elapsed, end);
        return;
    }
    if (state.Paused || state.Blank || state.Held) return;

    // The elapsed time is in milliseconds, so it is divided by 1000; Direction is +1 or -1.
    const double moved = elapsed * state.Speed * state.Direction / 1000.0;
    state.ScrollPosition = std::clamp(state.ScrollPosition + moved, 0.0, end);
}

std::optional<Action> ActionOfKey(unsigned char key) {
    constexpr unsigned char kEscape = 27;
    switch (key) {
        case kEscape:
            return MakeAction(ActionKind::kEnd);
        case ' ':
            return MakeAction(ActionKind::kTogglePause);
        case 'U':
        case 'u':
            return MakeAction(ActionKind::kDirection, +1);
        case 'D':
        case 'd':
            return MakeAction(ActionKind::kDirection, -1);
        case '+':
            return MakeAction(ActionKind::kFaster);
        case '-':
            return MakeAction(ActionKind::kSlower);
        case 'B':
        case 'b':
        case '.':
            return MakeAction(ActionKind::kToggleBlank);
        case ']':
            return MakeAction(ActionKind::kNextMarker);
        case '[':
            return MakeAction(ActionKind::kPreviousMarker);
        case 'V':
        case 'v':
            return MakeAction(ActionKind::kVoiceFollow, -1);
        default:
            if (key >= '0' && key <= '9') {
                return MakeAction(ActionKind::kSpeed, SpeedOfKey(static_cast<char>(key)));
            }
            return std::nullopt;
    }
}

KeyOutcome HandleKey(ScrollState& state, unsigned char key) {
    const std::optional<Action> action = ActionOfKey(key);
    if (!action) return KeyOutcome::kGoOn;
    // Keys never move the scroll by a distance, so the script's size does not matter here.
    return ApplyAction(state, *action, 0, 0) == ActionOutcome::kEnd ? KeyOutcome::kEnd
                                                                    : KeyOutcome::kGoOn;
}

std::optional<Control> ControlOfSpecialKey(int key) {
    switch (key) {
        case GlutCode::kUp:
            return Control::kFaster;
        case GlutCode::kDown:
            return Control::kSlower;
        case GlutCode::kPageDown:
        case GlutCode::kRight:
            return Control::kPageOn;
        case GlutCode::kPageUp:
        case GlutCode::kLeft:
            return Control::kPageBack;
        case GlutCode::kHome:
            return Control::kToStart;
        case GlutCode::kEnd:
            return Control::kToEnd;
        case GlutCode::kF5:
            return Control::kPause;
        default:
            return std::nullopt;
    }
}

std::optional<Action> ActionOfShiftedSpecialKey(int key) {
    if (key == GlutCode::kPageDown) return MakeAction(ActionKind::kNextMarker);
    if (key == GlutCode::kPageUp) return MakeAction(ActionKind::kPreviousMarker);
    return std::nullopt;
}

std::optional<Control> ControlOfMouseButton(int button) {
    switch (button) {
        case GlutCode::kLeftButton:
            return Control::kPause;
        case GlutCode::kWheelUp:
            return Control::kFaster;
        case GlutCode::kWheelDown:
            return Control::kSlower;
        default:
            return std::nullopt;
    }
}

Action ActionOfControl(Control control) {
    switch (control) {
        case Control::kFaster:
            return MakeAction(ActionKind::kFaster);
        case Control::kSlower:
            return MakeAction(ActionKind::kSlower);
        case Control::kPageOn:
            return MakeAction(ActionKind::kPageOn);
        case Control::kPageBack:
            return MakeAction(ActionKind::kPageBack);
        case Control::kToStart:
            return MakeAction(ActionKind::kToStart);
        case Control::kToEnd:
            return MakeAction(ActionKind::kToEnd);
        // The kPause control toggles the pause rather than only pausing; it falls out of the
        // switch to the return below.
        case Control::kPause:
            break;
    }
    return MakeAction(ActionKind::kTogglePause);
}

void ApplyControl(ScrollState& state, Control control, int64_t contentHeight,
                  int32_t screenHeight) {
    // The outcome is dropped; none of the controls' actions ends the run or needs the layout.
    ApplyAction(state, ActionOfControl(control), contentHeight, screenHeight);
}

ActionOutcome ApplyAction(ScrollState& state, const Action& action, int64_t contentHeight,
                          int32_t screenHeight) {
    const double end = double(std::max<int64_t>(contentHeight, 0));
    // Page moves are half a screen; a negative height counts as 0.
    const double halfScreen = std::max(screenHeight, 0) / 2.0;
    switch (action.kind) {
        case ActionKind::kPause:
            state.Paused = true;
            break;
        case ActionKind::kResume:
            state.Paused = false;
            break;
        case ActionKind::kTogglePause:
            state.Paused = !state.Paused;
            break;
        case ActionKind::kFaster:
        case ActionKind::kSlower:
            // While PaceSteps is set, faster and slower must step the words-per-minute pace, which
            // needs the layout, so they return before the speed changes.
            if (state.PaceSteps) return ActionOutcome::kNeedsLayout;
            StepSpeed(state,
                      action.kind == ActionKind::kFaster ? Control::kFaster : Control::kSlower);
            break;
        case ActionKind::kSpeed:
            state.Speed = action.number;
            // A speed set directly replaces any pace, as a step does, but restarts no notice.
            state.Pace.reset();
            break;
        case ActionKind::kDirection:
            // Any negative value scrolls back; zero or positive scrolls on.
            state.Direction = action.direction < 0 ? -1 : +1;
            break;
        case ActionKind::kBlank:
            state.Blank = true;
            break;
        case ActionKind::kUnblank:
            state.Blank = false;
            break;
        case ActionKind::kToggleBlank:
            state.Blank = !state.Blank;
            break;
        case ActionKind::kPageOn:
            StartGlide(state, halfScreen, end);
            break;
        case ActionKind::kPageBack:
            StartGlide(state, -halfScreen, end);
            break;
        case ActionKind::kToStart:
            JumpTo(state, 0);
            break;
        case ActionKind::kToEnd:
            JumpTo(state, end);
            break;
        case ActionKind::kGoTo:
            // A jump target outside 0..end is clamped into it.
            JumpTo(state, std::clamp(action.number, 0.0, end));
            break;
        case ActionKind::kEnd:
            return ActionOutcome::kEnd;
        case ActionKind::kLoadScript:
            return ActionOutcome::kLoadScript;
        case ActionKind::kGoToMarker:
        case ActionKind::kNextMarker:
        case ActionKind::kPreviousMarker:
        case ActionKind::kWordsPerMinute:
        case ActionKind::kVoiceFollow:
            // These need the screen lines or markers, which this state does not hold; the caller
            // resolves them.
            return ActionOutcome::kNeedsLayout;
    }
    return ActionOutcome::kDone;
}
