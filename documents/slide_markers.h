#pragma once

#include <QString>

// SlideMarker()
// The marker that opens a slide's notes, so that the presentation's markers jump slide by
// slide: SlideMarker(1) == "[S1] ".
QString SlideMarker(int slide);
