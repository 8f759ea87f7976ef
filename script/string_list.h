#pragma once

#include <string>
#include <string_view>
#include <vector>

// A script travels as a list of text lines without their line breaks.
using StringList = std::vector<std::string>;

inline constexpr std::string_view kLineBreak = "\r\n";

// SplitLines()
// Splits a text at CR LF, at a lone CR and at a lone LF; LF followed by CR is two breaks.
// A break at the very end adds no empty line, and an empty text gives no lines.
//   SplitLines("a\r\nb\n\rc\r") == {"a", "b", "", "c"}
StringList SplitLines(std::string_view text);

// JoinLines()
// The whole text of a list: every line followed by CR LF.
//   JoinLines({"a", ""}) == "a\r\n\r\n"
std::string JoinLines(const StringList& lines);

// ReplaceAll()
// Replaces every occurrence of `from`, left to right and without overlaps; replaced text is
// not searched again.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
