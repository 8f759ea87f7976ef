#pragma once

#include <QString>

#include "control/presentation_state.h"

class QTextDocument;

// ReadingWords()
// The words the presentation shows from its reading line on, from the editor's text: its
// paragraph from the offset the state names, and the paragraphs after it while there is room,
// cut after at most kMostReadingWordsCharacters at a word's end (about two lines on a phone);
// empty when no text line is at the reading line.
//   paragraphs "Good evening and welcome", "to the news", offset 5
//     -> "evening and welcome to the news"
inline constexpr int kMostReadingWordsCharacters = 120;
QString ReadingWords(const QTextDocument& document, const PresentationState& state);
