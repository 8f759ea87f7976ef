#pragma once

#include <cstdint>

// The bounds within which a document is read: every byte of it is hostile until read. A
// document past one of them is refused with a message, in bounded time and memory, before
// the editor or the presentation has changed.

// The most a document file may weigh; a larger one is refused before it is read.
inline constexpr int64_t kLargestDocumentFile = 256'000'000;
// The most one XML part of a zipped document (a .docx's text, an .odt's content) may unpack to:
// a few KB of zip that unpack to gigabytes stop here.
inline constexpr int64_t kLargestPart = 32'000'000;
// The most all parts read from one document may unpack to together.
inline constexpr int64_t kLargestPackageText = 64'000'000;
// The most characters a document's text may hold: an hour's script holds some 60,000.
inline constexpr int64_t kMostCharacters = 4'000'000;
// How deep elements may nest in a part, and groups in an RTF: deeper is an attack, not a script.
inline constexpr int kDeepestNesting = 256;
// The most pages of a PDF whose text is read.
inline constexpr int kMostPdfPages = 5'000;
// The most slides of a presentation whose notes are read.
inline constexpr int kMostSlides = 2'000;
