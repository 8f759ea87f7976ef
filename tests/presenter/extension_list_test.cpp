/*
 * Checks that ListsExtension finds a name only as a whole space-separated entry, never as part of
 * a longer one, and that an empty or null list finds nothing.
 */
#include "presenter/core/extension_list.h"

#include <gtest/gtest.h>

namespace {

TEST(ExtensionList, FindsWholeNamesOnly) {
    const struct {
        const char* extensions;
        const char* name;
        bool listed;
    } cases[] = {
        {"GL_A GL_B GL_C", "GL_B", true},
        {"GL_A GL_B", "GL_A", true},
        {"GL_A GL_B", "GL_B", true},
        {"GL_AB GL_C", "GL_A", false},
        {"GL_XA GL_C", "GL_A", false},
        {"GL_AB GL_A", "GL_A", true},
        {"", "GL_A", false},
        {nullptr, "GL_A", false},
    };
    for (const auto& c : cases) {
        // Builds the trace from "(null)" because a std::string cannot be made from a null pointer.
        SCOPED_TRACE(std::string(c.extensions ? c.extensions : "(null)") + " / " + c.name);
        EXPECT_EQ(ListsExtension(c.extensions, c.name), c.listed);
    }
}

}  // namespace
