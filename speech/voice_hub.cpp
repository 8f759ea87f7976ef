/*
 * Two mailboxes behind one mutex. The frame loop posts script and restart orders and takes news;
 * the speech thread takes orders and posts reports, problems and input state. Each Take swaps the
 * pending struct for an empty one, so every item reaches the other side once. Between takes, only
 * the newest value of each optional is kept.
 */
#include "speech/voice_hub.h"

#include <utility>

void VoiceHub::SetScript(std::string text) {
    std::lock_guard lock(m_mutex);
    m_orders.script = std::move(text);
}

void VoiceHub::Restart(int64_t restart, int64_t word) {
    std::lock_guard lock(m_mutex);
    m_orders.restart = restart;
    m_orders.restartWord = word;
}

VoiceHub::News VoiceHub::TakeNews() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_news, {});
}

VoiceHub::Orders VoiceHub::TakeOrders() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_orders, {});
}

void VoiceHub::Report(const VoiceReport& report) {
    std::lock_guard lock(m_mutex);
    // When 64 reports wait, the oldest is erased so the newest always gets in.
    if (m_news.reports.size() >= kMostReports) m_news.reports.erase(m_news.reports.begin());
    m_news.reports.push_back(report);
}

void VoiceHub::SetProblem(std::string problem) {
    std::lock_guard lock(m_mutex);
    m_news.problem = std::move(problem);
}

void VoiceHub::SetInputLost(std::string problem) {
    std::lock_guard lock(m_mutex);
    m_news.inputLost = std::move(problem);
    m_news.inputBack = false;
}

void VoiceHub::SetInputBack() {
    std::lock_guard lock(m_mutex);
    m_news.inputLost.reset();
    m_news.inputBack = true;
}

void VoiceHub::SetUnpronounceable(std::vector<std::string> words) {
    std::lock_guard lock(m_mutex);
    m_news.unpronounceable = std::move(words);
}
