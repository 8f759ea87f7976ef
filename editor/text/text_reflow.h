#pragma once

#include <string>
#include <string_view>

// ReflowParagraphs()
// Joins hard-wrapped lines into paragraphs: a single line break vanishes (nothing is put in its
// place) and a pair of line breaks stays, so k breaks in a row keep k rounded down to even.
// Works on CR LF text.
//   "ab\r\ncd\r\n\r\nef" -> "abcd\r\n\r\nef"
std::string ReflowParagraphs(std::string_view text);
