#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The range of the scroll speed, in pixels per second: the fine steps stay within it and the
// channel accepts no speed outside it.
inline constexpr double kSlowestSpeed = 1;
inline constexpr double kFastestSpeed = 2000;
// The range of a words-per-minute target.
inline constexpr double kSlowestWordsPerMinute = 1;
inline constexpr double kFastestWordsPerMinute = 1000;

// The things a running presentation can be told to do. Keys, clicks, the wheel and the control
// channel all name one of these and hand it to the same code; a new way in adds a trigger, never
// a second copy of what an action does.

enum class ActionKind {
    kPause,
    kResume,
    kTogglePause,  // Space, F5, a left click
    kFaster,       // one fine step: Up, '+', the wheel
    kSlower,
    kSpeed,      // `number` pixels per second: the digits and the channel's "speed"
    kDirection,  // `direction` +1 the text moves on, -1 it moves back: U and D
    kBlank,
    kUnblank,
    kToggleBlank,  // B and '.'
    kPageOn,       // half a screen on, gliding: PageDown, Right
    kPageBack,
    kToStart,  // Home
    kToEnd,    // End
    kGoTo,     // `number` pixels of scroll position
    kEnd,      // Esc: the presentation ends
    kLoadScript,
    kGoToMarker,      // the first marker named `slug`: g, the slug, Enter
    kNextMarker,      // ']', Shift+PageDown
    kPreviousMarker,  // '[', Shift+PageUp
    kWordsPerMinute,  // the speed that reads `number` words a minute
    kVoiceFollow,     // `number` 1 on, 0 off, -1 switched over: 'v', the channel's voiceFollow
};

// Where the screen line being read starts in an edited script: its paragraph (script line) and
// the UTF-16 code unit within it, as an editor's text cursor counts.
struct ScriptAnchor {
    int64_t paragraph = 0;
    int64_t paragraphOffset = 0;

    bool operator==(const ScriptAnchor&) const = default;
};

// Action
// One action with its argument. Only the fields its kind names are used.
struct Action {
    ActionKind kind = ActionKind::kTogglePause;
    double number = 0;      // kSpeed: pixels per second; kGoTo: scroll position in pixels
    int32_t direction = 1;  // kDirection
    std::string path;       // kLoadScript: the script file to present from now on
    std::optional<ScriptAnchor> anchor;  // kLoadScript: the words to keep at the reading line
    std::string slug;                    // kGoToMarker

    bool operator==(const Action&) const = default;
};

// MakeAction()
// An action and, for those that take one, its number or direction.
//   MakeAction(ActionKind::kSpeed, 250), MakeAction(ActionKind::kDirection, -1)
inline Action MakeAction(ActionKind kind, double argument = 0) {
    Action action;
    action.kind = kind;
    if (kind == ActionKind::kDirection) {
        action.direction = argument < 0 ? -1 : 1;
    } else {
        action.number = argument;
    }
    return action;
}

// ActionName(), ActionOfName()
// The name a client uses for an action, and back; nullopt for a name no action has.
//   ActionName(ActionKind::kTogglePause) == "togglePause"
//   ActionOfName("goTo") == ActionKind::kGoTo, ActionOfName("GoTo") == nullopt
std::string_view ActionName(ActionKind kind);
std::optional<ActionKind> ActionOfName(std::string_view name);

// Every action, in the order of the enumeration: for tables and tests that walk them all.
inline constexpr ActionKind kAllActions[] = {
    ActionKind::kPause,       ActionKind::kResume,         ActionKind::kTogglePause,
    ActionKind::kFaster,      ActionKind::kSlower,         ActionKind::kSpeed,
    ActionKind::kDirection,   ActionKind::kBlank,          ActionKind::kUnblank,
    ActionKind::kToggleBlank, ActionKind::kPageOn,         ActionKind::kPageBack,
    ActionKind::kToStart,     ActionKind::kToEnd,          ActionKind::kGoTo,
    ActionKind::kEnd,         ActionKind::kLoadScript,     ActionKind::kGoToMarker,
    ActionKind::kNextMarker,  ActionKind::kPreviousMarker, ActionKind::kWordsPerMinute,
    ActionKind::kVoiceFollow};
