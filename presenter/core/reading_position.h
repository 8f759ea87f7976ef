#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "control/action.h"
#include "presenter/core/line_layout.h"

// Where the reader is in a scrolling script: the reading line, the screen line at it, the time
// left, and where to scroll a new layout so that the words being read stay where they are.
// Heights and tops are in pixels from the top of the picture in the reading direction, as the
// layout draws before any mirroring: a mirrored picture reads the same way through the glass.

// ReadingLineOf()
// The reading line: the reading cue's height when the cue is shown (cuePercent of the screen
// height, within 0..100), else one third of the screen height from the top.
//   ReadingLineOf(1080, false, 50) == 360, ReadingLineOf(1080, true, 50) == 540
int32_t ReadingLineOf(int32_t screenHeight, bool cueShown, int32_t cuePercent);

// LineTop()
// The top edge of screen line `line` at `scrollPosition`, as the frame draws it: the position
// rounded to the nearest pixel (halves to even), and line 0 waits a line below the screen at 0.
//   LineTop(0, 60, 768, 0) == 828
int64_t LineTop(int64_t line, int32_t lineHeight, int32_t screenHeight, double scrollPosition);

// ScreenLineAt()
// The screen line whose pixel rows hold row `y` at `scrollPosition`, -1 when no line of the
// `lineCount` does.
int64_t ScreenLineAt(double scrollPosition, int64_t lineCount, int32_t lineHeight,
                     int32_t screenHeight, int32_t y);

// DistanceToEnd(), ReadingStartPosition()
// How far the scroll has to go on until the bottom of the last of `lineCount` lines reaches the
// reading line (0 when it is there or beyond); and the position at which the top of the first
// line stands at the reading line, where reading begins.
//   3 lines of 60, screen 768, reading line 256, position 0: DistanceToEnd == 752,
//   ReadingStartPosition(60, 768, 256) == 572
double DistanceToEnd(double scrollPosition, int64_t lineCount, int32_t lineHeight,
                     int32_t screenHeight, int32_t readingLine);
double ReadingStartPosition(int32_t lineHeight, int32_t screenHeight, int32_t readingLine);

// ReadShare()
// How much of the script has passed the reading line, 0..1: 0 until the first line's top
// reaches it, 1 once the last line's bottom has. 0 without lines.
//   3 lines of 60, screen 768, reading line 256: position 572 -> 0, 662 -> 0.5, 900 -> 1
double ReadShare(double scrollPosition, int64_t lineCount, int32_t lineHeight, int32_t screenHeight,
                 int32_t readingLine);

// RemainingSeconds()
// How long the scroll takes at `speed` to bring the end of the script to the reading line: on
// its way on (direction +1), until the bottom of the last of `lineCount` lines reaches it; on
// its way back (-1), until the top of the first line does. 0 when it is there or beyond;
// nothing while the scroll holds (paused or blank), at a speed below 1, or without lines.
//   3 lines of 60, screen 768, reading line 256, speed 100, position 0, on:
//   the last line's bottom reaches 256 at 768 + 4 x 60 - 256 = 752 -> 7.52 s
std::optional<double> RemainingSeconds(double scrollPosition, int64_t lineCount, int32_t lineHeight,
                                       int32_t screenHeight, int32_t readingLine, double speed,
                                       int32_t direction, bool holding);

// Utf16Length(), Utf8OffsetOfUtf16()
// Counts in UTF-16 code units, as a text editor's cursor does, and back: the byte where `units`
// code units of `utf8` end (the end of the text when it is shorter; never inside a character).
//   Utf16Length("aé😀") == 4, Utf8OffsetOfUtf16("aé😀", 3) == 3, Utf8OffsetOfUtf16("aé😀", 4) == 7
int64_t Utf16Length(std::string_view utf8);
std::size_t Utf8OffsetOfUtf16(std::string_view utf8, int64_t units);

// ScreenLineOfAnchor()
// The screen line that shows the anchor's character: the last screen line of script line
// `anchor.paragraph` starting at or before it. For an empty paragraph (which has no screen
// line), the first screen line after it. Nothing when the layout has no such line yet.
std::optional<std::size_t> ScreenLineOfAnchor(const ScriptLayout& layout,
                                              const ScriptAnchor& anchor);

// AnchoredPosition()
// The scroll position of `layout` that draws the anchor's screen line with its top at
// `top` (keeping the sub-pixel part `fraction` of the old position), within 0..contentHeight.
// Nothing when the layout has no line for the anchor.
std::optional<double> AnchoredPosition(const ScriptLayout& layout, const ScriptAnchor& anchor,
                                       int32_t lineHeight, int32_t screenHeight, int64_t top,
                                       double fraction, int64_t contentHeight);

// WordsIn()
// The words of a stretch of text: runs of characters between spaces and tabs.
//   WordsIn("  to be,  or not ") == 4
int64_t WordsIn(std::string_view text);

// ScreenLineWords()
// The words of one screen line of `layout`, as WordsIn counts them. A word cut by the wrap (a
// word longer than a line) counts on the line it starts on: the lines' words add up to the
// script's.
int64_t ScreenLineWords(const ScriptLayout& layout, const ScreenLine& line);
