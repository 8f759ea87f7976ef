/*
 * Carries commands and state between the channel's thread and the frame loop, each call holding a
 * lock only long enough to copy or move. The queue and the state share one mutex, and the listener
 * has its own, so setting or clearing the listener never waits on the queue. Publish stores the
 * state before it hands on the outcomes.
 */
#include "control/control_hub.h"

bool ControlHub::Submit(QueuedCommand command) {
    const std::lock_guard lock(m_mutex);
    if (m_commands.size() >= kLargestQueue) return false;
    m_commands.push_back(std::move(command));
    return true;
}

PresentationState ControlHub::State() const {
    const std::lock_guard lock(m_mutex);
    return m_state;
}

void ControlHub::SetOutcomeListener(std::function<void(std::vector<CommandOutcome>)> listener) {
    const std::lock_guard lock(m_listenerMutex);
    m_listener = std::move(listener);
}

std::vector<QueuedCommand> ControlHub::TakeCommands() {
    const std::lock_guard lock(m_mutex);
    std::vector<QueuedCommand> commands(std::make_move_iterator(m_commands.begin()),
                                        std::make_move_iterator(m_commands.end()));
    m_commands.clear();
    return commands;
}

void ControlHub::Publish(const PresentationState& state, std::vector<CommandOutcome> outcomes) {
    {
        const std::lock_guard lock(m_mutex);
        m_state = state;
    }
    if (outcomes.empty()) return;
    const std::lock_guard lock(m_listenerMutex);
    // The listener runs under m_listenerMutex, so SetOutcomeListener({}) returns only once no call
    // to the old listener is still running.
    if (m_listener) m_listener(std::move(outcomes));
}
