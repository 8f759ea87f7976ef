#pragma once

#include <cstddef>
#include <string_view>

// One character of a script line. The script is UTF-8, but positions count bytes (as the run
// header search does), so a character is a whole code point that covers 1 to 4 bytes.
struct Utf8Char {
    std::size_t length = 1;  // bytes
    bool valid = true;       // false: a stray byte, shown as U+FFFD
};

// Utf8CharAt()
// The character that starts at byte `pos` (pos < text.size()). A byte that does not begin a
// well-formed sequence (a stray continuation byte, an overlong or surrogate form, a sequence
// cut short by the end of the text) is a character of its own, one byte long and not valid.
//   Utf8CharAt("a", 0) == {1, true}     Utf8CharAt("\xC3\xA9", 0) == {2, true}
//   Utf8CharAt("\xE2\x82", 0) == {1, false}
Utf8Char Utf8CharAt(std::string_view text, std::size_t pos);

// CodePointAt()
// The code point of the character that starts at byte `pos`; U+FFFD for a stray byte.
//   CodePointAt("\xE2\x82\xAC", 0) == U'\u20AC'     CodePointAt("\xFF", 0) == U'\uFFFD'
char32_t CodePointAt(std::string_view text, std::size_t pos);
