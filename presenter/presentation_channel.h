#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/control_channel.h"
#include "control/control_hub.h"
#include "control/presentation_state.h"
#include "presenter/core/line_layout.h"
#include "presenter/script_reload.h"

struct Presentation;

// The presentation's side of its control channel: the frame loop takes the channel's commands
// once a frame and publishes its state after each frame; keys, clicks and commands all act
// through ApplyPresentationAction.

// ChannelLink
// What a presentation keeps for its channel: the hub shared with the channel's thread, the
// channel itself (none when it could not start), and what the state needs that the scroll does
// not hold.
struct ChannelLink {
    std::shared_ptr<ControlHub> hub;
    std::unique_ptr<ControlChannel> channel;
    std::string scriptPath;              // empty: the presentation opens no channel
    ControlServer::ScriptLoader loader;  // reads scripts for loadScript
    std::optional<uint64_t> firstFrameTick;
    int64_t frames = 0;
    int64_t scriptRevision = 0;                // of the script shown
    int64_t revisionsTaken = 0;                // the revision of the latest script asked for
    std::unique_ptr<ScriptReloader> reloader;  // made with the first loadScript
    std::optional<ReadyScript> readyScript;    // its lines going up to be swapped in
    std::vector<CommandOutcome> outcomes;      // of this frame's commands, sent with its state
    // Words of the laid-out screen lines, counted once per line as the layout grows.
    std::size_t linesCounted = 0;
    int64_t wordsCounted = 0;
    // The UTF-16 start of the last reported screen line, kept so each frame need not count it.
    int64_t offsetLine = -1;
    int64_t offsetUnits = 0;
};

// StartPresentationChannel()
// Opens the channel of a presentation of channel.scriptPath and announces it; channel.loader
// reads scripts for loadScript on the channel's thread. SIGTERM, SIGHUP and SIGINT end the
// presentation as Esc does. A channel that cannot start is noted on standard error: the
// presentation goes on without it.
void StartPresentationChannel(Presentation& presentation);

// A script for kLoadScript, read off the frame loop, the scriptRevision the state reaches once
// it shows (0: the one after the latest asked for), and the scroll position whose place its
// anchor names (none: now).
struct ScriptToLoad {
    std::shared_ptr<const LoadedScript> script;
    int64_t revision = 0;
    std::optional<double> positionWhenSent = std::nullopt;
};

// ApplyPresentationAction()
// Carries out one action on the running presentation, whoever asked: the scroll core's
// ApplyAction, with the layout found first for a jump to the end or far ahead, the end of the
// presentation for kEnd, ReloadScript for kLoadScript with a script, and the jumps to markers
// and the words-per-minute speed on the layout. Returns why an action could not be carried out
// (a marker the script does not have) for the one who asked; the talent sees nothing of it.
std::optional<std::string> ApplyPresentationAction(Presentation& presentation, const Action& action,
                                                   ScriptToLoad script = {});

// ReloadScript()
// Has `script` laid out off the frame loop (ScriptReloader), to be presented with its settings
// from the frame in which the part around the reader's place is ready (SwapInReloadedScript),
// keeping the scroll state (speed, direction, pause, blank). With an anchor the anchor's screen
// line is drawn where the screen line at the reading line was when the script was sent (at
// script.positionWhenSent), moved on by as much as the scroll moved since, so the words being
// read do not move; without one the position stays. Until then the old script goes on; a later
// script replaces one not yet shown.
void ReloadScript(Presentation& presentation, ScriptToLoad script,
                  const std::optional<ScriptAnchor>& anchor);

// SwapInReloadedScript()
// Presents the script ReloadScript asked for once it is ready and the lines it shows first are
// uploaded, a few a frame; nothing before. A script that could not be laid out is noted on
// standard error and the old one stays. Its time follows the lines a frame uploads, not the
// script's length.
void SwapInReloadedScript(Presentation& presentation);

// TakeChannelCommands()
// Carries out the commands that came since the last frame and swaps in a reloaded script that
// is ready (SwapInReloadedScript). Once a frame, also when it draws nothing.
void TakeChannelCommands(Presentation& presentation);

// LaidOutWordsPerLine()
// The average words of the screen lines laid out so far, counted once per line as the layout
// grows; nullopt while there are no words.
std::optional<double> LaidOutWordsPerLine(Presentation& presentation);

// PresentationStateOf()
// The presentation's state now, as the channel reports it.
PresentationState PresentationStateOf(Presentation& presentation);

// PublishChannelState()
// Hands the state after a frame to the channel, with the outcomes of the frame's commands.
void PublishChannelState(Presentation& presentation);
