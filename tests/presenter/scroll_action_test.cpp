/*
 * These tests check that every way of asking for a scroll action reaches the same result. Keys,
 * special keys and mouse buttons are looked up into an Action, and that Action must equal the one
 * a command would send. ApplyAction must then leave identical state from each of several starting
 * states. HandleKey must agree with ActionOfKey followed by ApplyAction. Actions that need the
 * layout, or that end or load a script, must come back as outcomes without touching the scroll.
 * Setting commands must give the same result however often they are sent.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "presenter/core/scroll_control.h"

namespace {

// Passed to every ApplyAction call; kGoTo clamps its target into 0..kContentHeight, as the -10 and
// 1e9 cases below expect.
constexpr int64_t kContentHeight = 5000;
constexpr int32_t kScreenHeight = 768;

// A fresh moving state at position 1000 and speed 350; tests compare against a new Scrolling() to
// show that nothing changed.
ScrollState Scrolling() {
    ScrollState state;
    state.ScrollPosition = 1000;
    state.Speed = 350;
    return state;
}

// Every key, clicker and mouse control names an action; the channel names the same one. The
// scroll core must then leave the same state, from several starting states.
TEST(ApplyAction, AKeyOrControlAndItsCommandLeaveTheSameState) {
    // The lookup is optional because a trigger may map to nothing; each case asserts it has a
    // value before comparing it with the command.
    struct Case {
        const char* trigger;
        std::optional<Action> fromTrigger;
        Action command;
    } cases[] = {
        {"Space", ActionOfKey(' '), MakeAction(ActionKind::kTogglePause)},
        {"F5", ActionOfControl(*ControlOfSpecialKey(GlutCode::kF5)),
         MakeAction(ActionKind::kTogglePause)},
        {"left click", ActionOfControl(*ControlOfMouseButton(GlutCode::kLeftButton)),
         MakeAction(ActionKind::kTogglePause)},
        {"'+'", ActionOfKey('+'), MakeAction(ActionKind::kFaster)},
        {"Up", ActionOfControl(*ControlOfSpecialKey(GlutCode::kUp)),
         MakeAction(ActionKind::kFaster)},
        {"wheel up", ActionOfControl(*ControlOfMouseButton(GlutCode::kWheelUp)),
         MakeAction(ActionKind::kFaster)},
        {"'-'", ActionOfKey('-'), MakeAction(ActionKind::kSlower)},
        {"Down", ActionOfControl(*ControlOfSpecialKey(GlutCode::kDown)),
         MakeAction(ActionKind::kSlower)},
        {"'3'", ActionOfKey('3'), MakeAction(ActionKind::kSpeed, 350)},
        {"'0'", ActionOfKey('0'), MakeAction(ActionKind::kSpeed, 1)},
        {"'U'", ActionOfKey('U'), MakeAction(ActionKind::kDirection, 1)},
        {"'d'", ActionOfKey('d'), MakeAction(ActionKind::kDirection, -1)},
        {"'b'", ActionOfKey('b'), MakeAction(ActionKind::kToggleBlank)},
        {"'.'", ActionOfKey('.'), MakeAction(ActionKind::kToggleBlank)},
        {"PageDown", ActionOfControl(*ControlOfSpecialKey(GlutCode::kPageDown)),
         MakeAction(ActionKind::kPageOn)},
        {"Left", ActionOfControl(*ControlOfSpecialKey(GlutCode::kLeft)),
         MakeAction(ActionKind::kPageBack)},
        {"Home", ActionOfControl(*ControlOfSpecialKey(GlutCode::kHome)),
         MakeAction(ActionKind::kToStart)},
        {"End", ActionOfControl(*ControlOfSpecialKey(GlutCode::kEnd)),
         MakeAction(ActionKind::kToEnd)},
        {"Esc", ActionOfKey(27), MakeAction(ActionKind::kEnd)},
        {"']'", ActionOfKey(']'), MakeAction(ActionKind::kNextMarker)},
        {"'['", ActionOfKey('['), MakeAction(ActionKind::kPreviousMarker)},
        {"'v'", ActionOfKey('v'), MakeAction(ActionKind::kVoiceFollow, -1)},
        {"'V'", ActionOfKey('V'), MakeAction(ActionKind::kVoiceFollow, -1)},
        {"Shift+PageDown", ActionOfShiftedSpecialKey(GlutCode::kPageDown),
         MakeAction(ActionKind::kNextMarker)},
        {"Shift+PageUp", ActionOfShiftedSpecialKey(GlutCode::kPageUp),
         MakeAction(ActionKind::kPreviousMarker)},
    };
    // Four starts: plain scrolling, paused, mid-glide and blank while moving back, so an action
    // that depends on prior state must still match.
    ScrollState paused = Scrolling();
    paused.Paused = true;
    ScrollState gliding = Scrolling();
    // A glide under way, heading for 1000 (its second field is the target, as OutcomeOf in the
    // control tests reads it).
    gliding.Move = Glide{900, 1000, 100};
    ScrollState blankBack = Scrolling();
    blankBack.Blank = true;
    blankBack.Direction = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        ASSERT_TRUE(c.fromTrigger.has_value());
        // The trigger's action and the command must be equal values, kind and number alike.
        EXPECT_EQ(*c.fromTrigger, c.command);
        // Each start is copied twice so that the trigger and the command both begin from the same
        // state.
        for (const ScrollState& start : {Scrolling(), paused, gliding, blankBack}) {
            ScrollState byTrigger = start;
            ScrollState byCommand = start;
            const ActionOutcome triggered =
                ApplyAction(byTrigger, *c.fromTrigger, kContentHeight, kScreenHeight);
            const ActionOutcome commanded =
                ApplyAction(byCommand, c.command, kContentHeight, kScreenHeight);
            // Both the outcome and every state field an action can touch are compared, including
            // the glide and the speed notice.
            EXPECT_EQ(triggered, commanded);
            EXPECT_EQ(byTrigger.ScrollPosition, byCommand.ScrollPosition);
            EXPECT_EQ(byTrigger.Speed, byCommand.Speed);
            EXPECT_EQ(byTrigger.Direction, byCommand.Direction);
            EXPECT_EQ(byTrigger.Paused, byCommand.Paused);
            EXPECT_EQ(byTrigger.Blank, byCommand.Blank);
            EXPECT_EQ(byTrigger.Move, byCommand.Move);
            EXPECT_EQ(byTrigger.SpeedNoticeLeft, byCommand.SpeedNoticeLeft);
        }
    }
}

// HandleKey keeps its own word: its outcome and state are those of ApplyAction.
TEST(ApplyAction, HandleKeyIsTheActionOfTheKey) {
    // All 256 byte values, including keys that map to no action; for those HandleKey must leave
    // the compared fields as they were, matching the kDone assumed here.
    for (int key = 0; key < 256; ++key) {
        SCOPED_TRACE(key);
        ScrollState byKey = Scrolling();
        ScrollState byAction = Scrolling();
        const KeyOutcome outcome = HandleKey(byKey, static_cast<unsigned char>(key));
        const std::optional<Action> action = ActionOfKey(static_cast<unsigned char>(key));
        const ActionOutcome done =
            action ? ApplyAction(byAction, *action, kContentHeight, kScreenHeight)
                   : ActionOutcome::kDone;
        // KeyOutcome and ActionOutcome are different enums, so only whether each one ends the
        // presentation is compared.
        EXPECT_EQ(outcome == KeyOutcome::kEnd, done == ActionOutcome::kEnd);
        EXPECT_EQ(byKey.Paused, byAction.Paused);
        EXPECT_EQ(byKey.Speed, byAction.Speed);
        EXPECT_EQ(byKey.Blank, byAction.Blank);
        EXPECT_EQ(byKey.Direction, byAction.Direction);
    }
}

// Markers and words per minute need the layout: the scroll core leaves them to the presentation
// and changes nothing itself.
TEST(ApplyAction, ActionsOnTheLayoutAreLeftToThePresentation) {
    // The slug is carried on the action; the core still returns kNeedsLayout and leaves the marker
    // lookup to the caller.
    Action goToMarker = MakeAction(ActionKind::kGoToMarker);
    goToMarker.slug = "A12";
    for (const Action& action :
         {goToMarker, MakeAction(ActionKind::kNextMarker), MakeAction(ActionKind::kPreviousMarker),
          MakeAction(ActionKind::kWordsPerMinute, 150)}) {
        SCOPED_TRACE(std::string(ActionName(action.kind)));
        ScrollState state = Scrolling();
        EXPECT_EQ(ApplyAction(state, action, kContentHeight, kScreenHeight),
                  ActionOutcome::kNeedsLayout);
        // With no layout to resolve the action against, position and speed keep Scrolling()'s
        // values and no glide is started.
        EXPECT_EQ(state.ScrollPosition, Scrolling().ScrollPosition);
        EXPECT_EQ(state.Speed, Scrolling().Speed);
        EXPECT_EQ(state.Move, std::nullopt);
    }
}

// With a reading pace, the fine steps count in words per minute, which needs the layout's words;
// a speed set in pixels, by a digit or a fine step without a pace, lets go of the pace.
TEST(ApplyAction, APaceTakesTheFineStepsAndASpeedInPixelsLetsItGo) {
    // With PaceSteps on and a pace of 160, a fine step needs the layout and changes nothing. With
    // PaceSteps off, the same step changes the speed in pixels and drops the pace.
    for (const ActionKind kind : {ActionKind::kFaster, ActionKind::kSlower}) {
        SCOPED_TRACE(std::string(ActionName(kind)));
        ScrollState state = Scrolling();
        state.PaceSteps = true;
        state.Pace = 160;
        EXPECT_EQ(ApplyAction(state, MakeAction(kind), kContentHeight, kScreenHeight),
                  ActionOutcome::kNeedsLayout);
        EXPECT_EQ(state.Speed, Scrolling().Speed);
        EXPECT_EQ(state.Pace, std::optional<double>(160));

        state.PaceSteps = false;
        EXPECT_EQ(ApplyAction(state, MakeAction(kind), kContentHeight, kScreenHeight),
                  ActionOutcome::kDone);
        EXPECT_NE(state.Speed, Scrolling().Speed);
        EXPECT_EQ(state.Pace, std::nullopt);
    }
    // A digit sets the table speed outright through HandleKey. The pace is dropped, but PaceSteps
    // stays on for later fine steps.
    for (const unsigned char digit : {'0', '1', '5', '9'}) {
        SCOPED_TRACE(digit);
        ScrollState state = Scrolling();
        state.PaceSteps = true;
        state.Pace = 160;
        EXPECT_EQ(HandleKey(state, digit), KeyOutcome::kGoOn);
        EXPECT_EQ(state.Speed, SpeedOfKey(char(digit)));  // the keys keep the table's speeds
        EXPECT_EQ(state.Pace, std::nullopt);
        EXPECT_TRUE(state.PaceSteps);
    }
}

// What only the channel asks for: set states outright, however often, and jump anywhere.
TEST(ApplyAction, SettingCommandsSetTheStateWhateverItWas) {
    // Each case gives the state expected afterwards; fields the action does not set keep
    // Scrolling()'s values.
    struct Case {
        Action action;
        bool paused;
        bool blank;
        double speed;
        int32_t direction;
        double position;
    } cases[] = {
        {MakeAction(ActionKind::kPause), true, false, 350, 1, 1000},
        {MakeAction(ActionKind::kResume), false, false, 350, 1, 1000},
        {MakeAction(ActionKind::kBlank), false, true, 350, 1, 1000},
        {MakeAction(ActionKind::kUnblank), false, false, 350, 1, 1000},
        {MakeAction(ActionKind::kSpeed, 1234.5), false, false, 1234.5, 1, 1000},
        {MakeAction(ActionKind::kDirection, -1), false, false, 350, -1, 1000},
        {MakeAction(ActionKind::kGoTo, 2500), false, false, 350, 1, 2500},
        {MakeAction(ActionKind::kGoTo, -10), false, false, 350, 1, 0},
        {MakeAction(ActionKind::kGoTo, 1e9), false, false, 350, 1, kContentHeight},
    };
    // Each action is applied once, then twice, from a gliding start. Equal results show that these
    // commands set a state rather than toggle it.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ActionName(c.action.kind)) + " " +
                     std::to_string(c.action.number));
        for (int twice = 0; twice < 2; ++twice) {
            ScrollState state = Scrolling();
            state.Move = Glide{900, 1000, 100};
            const int32_t times = twice + 1;
            for (int i = 0; i < times; ++i) {
                EXPECT_EQ(ApplyAction(state, c.action, kContentHeight, kScreenHeight),
                          ActionOutcome::kDone);
            }
            EXPECT_EQ(state.Paused, c.paused);
            EXPECT_EQ(state.Blank, c.blank);
            EXPECT_EQ(state.Speed, c.speed);
            EXPECT_EQ(state.Direction, c.direction);
            // Only jumps check the position and the glide; the -10 and 1e9 cases show clamping to
            // 0 and kContentHeight.
            if (c.action.kind == ActionKind::kGoTo) {
                EXPECT_EQ(state.ScrollPosition, c.position);
                EXPECT_EQ(state.Move, std::nullopt);  // a jump ends a glide under way
            }
        }
    }
}

// kEnd and kLoadScript return their own outcomes for the caller to act on, leaving position 1000
// and the pause untouched.
TEST(ApplyAction, EndAndLoadScriptAreLeftToThePresentation) {
    for (const ActionKind kind : {ActionKind::kEnd, ActionKind::kLoadScript}) {
        SCOPED_TRACE(std::string(ActionName(kind)));
        ScrollState state = Scrolling();
        const ActionOutcome outcome =
            ApplyAction(state, MakeAction(kind), kContentHeight, kScreenHeight);
        EXPECT_EQ(outcome,
                  kind == ActionKind::kEnd ? ActionOutcome::kEnd : ActionOutcome::kLoadScript);
        EXPECT_EQ(state.ScrollPosition, 1000);
        EXPECT_FALSE(state.Paused);
    }
}

}  // namespace
