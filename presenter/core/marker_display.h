#pragma once

#include "script/lookup_tables.h"
#include "script/markers.h"
#include "script/run_records.h"

// ShowMarkers()
// Prepares the shown text for the chosen MarkerDisplay before it is laid out. As typed changes
// nothing. Dimmed draws each marker's bracketed slug and the blanks after it in a colour halfway
// between its own and `backColor`, bold and italic kept; the text after it keeps its style.
// Hidden leaves them out of the line, and the style changes after them move up with the text.
// Lines keep their indices, so the markers found before still name their lines.
//   {"[A12] Weather"} hidden -> {"Weather"}
//   {"[A12] Weather"}, white, black background, dimmed -> changes {1: grey}, {7: white}
void ShowMarkers(SeparatedScript& script, MarkerDisplay display, RunStyle defaultStyle,
                 TColor backColor);

// HalfwayColor()
// Each of the colour's three channels halfway to the other's, rounded down.
//   HalfwayColor(0xFFFFFF, 0x000000) == 0x7F7F7F
TColor HalfwayColor(TColor color, TColor other);
