#pragma once

#include <QString>

#include "control/presentation_state.h"

class QTextDocument;

// ReadingWords()
// The words the presentation shows at its reading line, from the editor's text: its paragraph
// from the offset the state names, cut after at most kMostReadingWordsCharacters at a word's end;
// empty when no text line is at the reading line.
//   paragraph "Good evening and welcome to the news", offset 5 -> "evening and welcome to the news"
inline constexpr int kMostReadingWordsCharacters = 60;
QString ReadingWords(const QTextDocument& document, const PresentationState& state);
