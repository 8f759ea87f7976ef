/*
 * Maps each action kind to the name clients use for it and back, through one fixed table that both
 * lookups walk in order, so the two directions cannot disagree.
 */
#include "control/action.h"

#include <array>
#include <utility>

namespace {

// Sized by kAllActions, so the table has one slot for each of the 22 actions; the lookups below
// compare against these pairs one by one.
constexpr std::array<std::pair<ActionKind, std::string_view>, std::size(kAllActions)> kNames = {{
    {ActionKind::kPause, "pause"},
    {ActionKind::kResume, "resume"},
    {ActionKind::kTogglePause, "togglePause"},
    {ActionKind::kFaster, "faster"},
    {ActionKind::kSlower, "slower"},
    {ActionKind::kSpeed, "speed"},
    {ActionKind::kDirection, "direction"},
    {ActionKind::kBlank, "blank"},
    {ActionKind::kUnblank, "unblank"},
    {ActionKind::kToggleBlank, "toggleBlank"},
    {ActionKind::kPageOn, "pageOn"},
    {ActionKind::kPageBack, "pageBack"},
    {ActionKind::kToStart, "toStart"},
    {ActionKind::kToEnd, "toEnd"},
    {ActionKind::kGoTo, "goTo"},
    {ActionKind::kEnd, "end"},
    {ActionKind::kLoadScript, "loadScript"},
    {ActionKind::kGoToMarker, "goToMarker"},
    {ActionKind::kNextMarker, "nextMarker"},
    {ActionKind::kPreviousMarker, "previousMarker"},
    {ActionKind::kWordsPerMinute, "wordsPerMinute"},
    {ActionKind::kVoiceFollow, "voiceFollow"},
}};

}  // namespace

std::string_view ActionName(ActionKind kind) {
    for (const auto& [each, name] : kNames) {
        if (each == kind) return name;
    }
    // A kind with no row gets an empty view.
    return {};
}

std::optional<ActionKind> ActionOfName(std::string_view name) {
    for (const auto& [kind, each] : kNames) {
        // The match is exact and case-sensitive, so "GoTo" or " goTo" finds nothing and yields
        // nullopt.
        if (each == name) return kind;
    }
    return std::nullopt;
}
