/*
 * Holds the voice-follow state on the frame side: whether it is on, whether input is lost, whether
 * a restart is pending, and when the user last scrolled by hand. A manual take-over sets a pending
 * restart. TakeRestart grants it once the hand-over time has passed and returns a new restart
 * count, and Heard ignores any report stamped with an older count. Status and Steering are read
 * from these flags, and GlideToward eases the scroll position toward the tracked word.
 */
#include "speech/voice_follower.h"

#include <algorithm>
#include <cmath>

std::string_view VoiceStatusName(VoiceStatus status) {
    switch (status) {
        case VoiceStatus::kListening:
            return "listening";
        case VoiceStatus::kFollowing:
            return "following";
        case VoiceStatus::kLost:
            return "lost";
        case VoiceStatus::kUnavailable:
            return "unavailable";
    }
    // Reached only for a value outside the listed enumerators.
    return "unavailable";
}

void VoiceFollower::SetOn(bool on) {
    // Setting the same value again changes nothing, so it does not cancel a pending restart.
    if (on == m_on) return;
    m_on = on;
    m_restartDue = on;
    m_inputLost = false;
    m_lastTakeOver.reset();
}

bool VoiceFollower::InputLost() {
    // Returns true only for the first loss while voice is on and available; later losses return
    // false until InputBack.
    const bool steered = m_on && m_available && !m_inputLost;
    m_inputLost = true;
    return steered;
}

void VoiceFollower::InputBack() {
    if (!m_inputLost) return;
    m_inputLost = false;
    // Input coming back requires a fresh restart, but only while voice follow is on.
    m_restartDue = m_on;
}

void VoiceFollower::Heard(const VoiceReport& report, double now) {
    // A report also counts as stale while a restart is pending, even when its count still matches.
    if (report.restart != m_restarts || m_restartDue) return;  // heard before the last hand-over
    if (report.word) m_word = report.word;
    if (report.matching) {
        m_found = true;
        m_lost = false;
        m_unmatchedSince.reset();
        return;
    }
    // Time is measured from the first unmatched report in a row. Only a matching report clears it,
    // so lost is set once unmatched reports have lasted kLostAfterSeconds.
    if (!m_unmatchedSince) m_unmatchedSince = now;
    if (now - *m_unmatchedSince >= kLostAfterSeconds) m_lost = true;
}

void VoiceFollower::TakenOver(double now) {
    if (!m_on) return;
    m_lastTakeOver = now;
    m_restartDue = true;
}

bool VoiceFollower::Steering(double now, bool glideUnderWay) const {
    // Voice does not steer during a glide or a pending restart, or until kHandOverSeconds have
    // passed since the last manual take-over.
    if (!m_on || !m_available || m_inputLost || m_restartDue || glideUnderWay) return false;
    return !m_lastTakeOver || now - *m_lastTakeOver >= kHandOverSeconds;
}

std::optional<int64_t> VoiceFollower::TakeRestart(double now, bool glideUnderWay) {
    if (!m_on || !m_restartDue || glideUnderWay) return std::nullopt;
    if (m_lastTakeOver && now - *m_lastTakeOver < kHandOverSeconds) return std::nullopt;
    m_restartDue = false;
    m_found = false;
    m_lost = false;
    m_unmatchedSince.reset();
    m_word.reset();
    // The count is incremented before it is returned, so the first restart is 1. The cleared flags
    // return the status to listening until a match arrives.
    return ++m_restarts;
}

VoiceStatus VoiceFollower::Status() const {
    // Unavailable comes before lost, and lost comes before following.
    if (!m_available || m_inputLost) return VoiceStatus::kUnavailable;
    if (m_lost) return VoiceStatus::kLost;
    return m_found ? VoiceStatus::kFollowing : VoiceStatus::kListening;
}

double GlideToward(double position, double target, double seconds, double lineHeight) {
    const double distance = target - position;
    // Within half a unit of the target the position snaps to it. Zero or negative time leaves the
    // position unchanged.
    if (std::abs(distance) <= 0.5 || seconds <= 0)
        return std::abs(distance) <= 0.5 ? target : position;
    // The remaining distance halves every kEaseHalfLife seconds: after one half-life, 100 units to
    // go gives a step of 50.
    const double eased = distance * (1 - std::exp2(-seconds / kEaseHalfLife));
    // The step is capped at kFastestLinesPerSecond lines per second, with a line height of at
    // least 1, so a long jump glides rather than leaps.
    const double fastest = kFastestLinesPerSecond * std::max(lineHeight, 1.0) * seconds;
    return position + std::clamp(eased, -fastest, fastest);
}
