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
    int64_t scriptRevision = 0;
    std::vector<CommandOutcome> outcomes;  // of this frame's commands, sent with its state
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

// ApplyPresentationAction()
// Carries out one action on the running presentation, whoever asked: the scroll core's
// ApplyAction, with the layout found first for a jump to the end or far ahead, the end of the
// presentation for kEnd, ReloadScript for kLoadScript with `script`, and the jumps to markers
// and the words-per-minute speed on the layout. Returns why an action could not be carried out
// (a marker the script does not have) for the one who asked; the talent sees nothing of it.
// Throws only for a script that cannot be laid out; the old script then stays.
std::optional<std::string> ApplyPresentationAction(Presentation& presentation, const Action& action,
                                                   const LoadedScript* script = nullptr);

// ReloadScript()
// Presents `script` from now on with its settings, keeping the scroll state (speed, direction,
// pause, blank). With an anchor the anchor's screen line is drawn where the screen line at the
// reading line was, so the words being read do not move; without one the position stays.
void ReloadScript(Presentation& presentation, const LoadedScript& script,
                  const std::optional<ScriptAnchor>& anchor);

// TakeChannelCommands()
// Carries out the commands that came since the last frame. Once a frame, also when it draws
// nothing.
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
