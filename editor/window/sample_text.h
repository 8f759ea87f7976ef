#pragma once

// The text a new editor window starts with: six paragraphs in 84 lines (CR LF breaks), one
// empty line between paragraphs.
extern const char* const kSampleText;
