/*
 * Gathers a marker slug typed after 'g': Key opens, fills and closes the entry, and CancelIfIdle
 * drops it once m_lastKey, the time of the last key taken, is kSlugEntryIdleMilliseconds old.
 */
#include "presenter/core/slug_entry.h"

#include "script/markers.h"

namespace {

constexpr unsigned char kBackspace = 8;
constexpr unsigned char kEnter = 13;
constexpr unsigned char kDelete = 127;

}  // namespace

SlugKeyOutcome SlugEntry::Key(unsigned char key, uint64_t now) {
    if (!m_open) {
        if (key != 'g' && key != 'G') return SlugKeyOutcome::kNotTaken;
        m_open = true;
        m_slug.clear();
        m_lastKey = now;
        return SlugKeyOutcome::kTaken;
    }
    if (key == kEnter) {
        m_open = false;
        // The slug is kept after Enter, so the caller can still read Slug() on kGo.
        return m_slug.empty() ? SlugKeyOutcome::kCancelled : SlugKeyOutcome::kGo;
    }
    if (key == kBackspace || key == kDelete) {
        m_lastKey = now;
        if (!m_slug.empty()) {
            m_slug.pop_back();
            return SlugKeyOutcome::kTaken;
        }
        m_open = false;
        return SlugKeyOutcome::kCancelled;
    }
    // Keys outside the slug set leave m_lastKey alone, so they do not keep the entry open.
    if (!IsSlugCharacter(char(key))) return SlugKeyOutcome::kNotTaken;
    m_lastKey = now;
    if (m_slug.size() < kLongestSlug) m_slug.push_back(char(key));
    return SlugKeyOutcome::kTaken;
}

bool SlugEntry::CancelIfIdle(uint64_t now) {
    // The now < m_lastKey test keeps the unsigned subtraction from wrapping when the clock goes
    // back.
    if (!m_open || now < m_lastKey || now - m_lastKey < kSlugEntryIdleMilliseconds) return false;
    m_open = false;
    m_slug.clear();
    return true;
}
