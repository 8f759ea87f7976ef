#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "control/action.h"
#include "control/presentation_state.h"
#include "script/run_records.h"
#include "script/script_settings.h"

// Where the channel's thread and the presentation's frame loop meet. Each side only ever holds
// the lock for a copy: the frame loop never waits for a client, and a client never waits for
// more than the frame loop's next frame.

// A script read and parsed for a running presentation, off its frame loop.
struct LoadedScript {
    TScriptSettings settings;
    SeparatedScript text;
};

// One action on its way to the frame loop.
struct QueuedCommand {
    uint64_t id = 0;  // 0: nobody waits for the outcome
    Action action;
    std::shared_ptr<const LoadedScript> script;  // kLoadScript: the script, ready to lay out
    int64_t scriptRevision = 0;  // kLoadScript: the state's scriptRevision once it shows
    // kLoadScript: the scroll position when the command came, whose place the anchor names
    // (reading the script may take seconds, and the scroll goes on meanwhile).
    std::optional<double> positionWhenSent = std::nullopt;
};

// What became of a command: nothing went wrong, or what did.
struct CommandOutcome {
    uint64_t id = 0;
    std::optional<std::string> error;
};

// ControlHub
// A bounded queue of commands from the channel to the frame loop, the frame loop's latest state
// for the channel, and the outcomes of the commands the frame loop carried out.
class ControlHub {
public:
    // How many commands may wait for the frame loop; more are refused.
    static constexpr std::size_t kLargestQueue = 256;

    // The channel's side.
    // Submit() queues a command; false when the queue is full.
    bool Submit(QueuedCommand command);
    PresentationState State() const;
    // Called on the frame loop's thread with the outcomes of each frame's commands, after the
    // state that shows them was published. Set before the frame loop runs, or cleared (empty)
    // before the listener goes.
    void SetOutcomeListener(std::function<void(std::vector<CommandOutcome>)> listener);

    // The frame loop's side.
    std::vector<QueuedCommand> TakeCommands();
    // Publishes the state after a frame, then hands `outcomes` to the listener.
    void Publish(const PresentationState& state, std::vector<CommandOutcome> outcomes);

private:
    mutable std::mutex m_mutex;
    std::deque<QueuedCommand> m_commands;
    PresentationState m_state;
    std::mutex m_listenerMutex;
    std::function<void(std::vector<CommandOutcome>)> m_listener;
};
