#pragma once

#include <cstdint>
#include <string>

// SlugEntry
// The operator's way to a marker from the keyboard: 'g', the slug, Enter ("g A12 Enter"). What
// is typed never shows on the talent's screen.
//   'g' or 'G'              starts an entry (when none is open)
//   letters, digits, - _    go to the entry while it is open, up to kLongestSlug of them, and do
//                           not act as speed, direction or blank keys
//   Enter                   ends the entry with its slug (an empty one just closes it)
//   Backspace / Delete      takes the last character back; on an empty entry cancels it
//   Esc                     is never the entry's: it still ends the presentation at once
//   kSlugEntryIdleMilliseconds without a key cancel the entry
// Every other key acts as it always does, entry open or not.
inline constexpr uint64_t kSlugEntryIdleMilliseconds = 3000;

enum class SlugKeyOutcome {
    kNotTaken,  // the key acts as usual
    kTaken,     // the entry used the key
    kGo,        // Enter: jump to Slug()
    kCancelled,
};

class SlugEntry {
public:
    // Offers one character key pressed at `now` (milliseconds of a steady clock).
    SlugKeyOutcome Key(unsigned char key, uint64_t now);

    // Cancels an open entry that has had no key for kSlugEntryIdleMilliseconds; true when it did.
    bool CancelIfIdle(uint64_t now);

    bool Open() const { return m_open; }
    const std::string& Slug() const { return m_slug; }

private:
    bool m_open = false;
    std::string m_slug;
    uint64_t m_lastKey = 0;
};
