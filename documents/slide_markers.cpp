/*
 * Builds a slide's notes marker, so slide 12 gives "[S12] ".
 */
#include "documents/slide_markers.h"

QString SlideMarker(int slide) {
    return QStringLiteral("[S%1] ").arg(slide);
}
