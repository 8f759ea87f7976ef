// Text from a script or settings file printed on a terminal cannot steer the terminal.
#include "platform/terminal_text.h"

#include <gtest/gtest.h>

namespace {

// Each byte below 0x20, DEL, the backslash and both bytes of the C1 control 0xc2 0x9b become
// lowercase \xNN text, one escape per byte; printable UTF-8, the no-break space included, passes
// through unchanged.
TEST(TerminalSafe, EscapesControlCharactersAndKeepsTheRest) {
    struct Case {
        std::string_view text;
        std::string_view expected;
    } cases[] = {
        {"Monitor 2", "Monitor 2"},
        {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
        {"line\r\nnext\ttab", "line\\x0d\\x0anext\\x09tab"},
        {"del\x7f", "del\\x7f"},
        {"back\\slash", "back\\x5cslash"},
        {"Café שלום 🎤", "Café שלום 🎤"},
        {"c1 \xc2\x9b"
         "31m",
         "c1 \\xc2\\x9b31m"},
        {"nbsp\xc2\xa0kept", "nbsp\xc2\xa0kept"},
        {std::string_view("nul\0end", 7), "nul\\x00end"},
    };
    for (const Case& c : cases) {
        // The expected text is traced rather than the input, since the input may hold bytes a log
        // cannot show.
        SCOPED_TRACE(std::string(c.expected));
        EXPECT_EQ(TerminalSafe(c.text), c.expected);
    }
}

}  // namespace
