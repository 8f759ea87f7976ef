#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "presenter/core/marker_jumps.h"
#include "presenter/core/slug_entry.h"
#include "script/markers.h"

struct Presentation;
struct PresentationState;

// The markers of a running presentation and the ways to them: the actions kGoToMarker,
// kNextMarker and kPreviousMarker, which '[' and ']', Shift+PageUp and Shift+PageDown, 'g' with
// a slug and the control channel trigger. A jump glides the marker's first screen line to the
// reading line and leaves pause, speed and direction as they were.

struct MarkerNavigation {
    std::vector<Marker> markers;  // of the script being shown, top to bottom
    MarkerDisplay display = MarkerDisplay::kAsTyped;
    SlugEntry entry;
    // The last slug asked for that the script does not have, for the operator; empty after a
    // jump that found its marker.
    std::string missedSlug;
};

enum class MarkerStep { kNext, kPrevious };

// PresentationReadingLine()
// Pixels from the top of the picture to the reading line: the cue's height or a third down.
int32_t PresentationReadingLine(const Presentation& presentation);

// PresentationReadingPlace()
// Where the reading line is in the shown text at scroll position `position`.
ReadingPlace PresentationReadingPlace(const Presentation& presentation, double position);

// GoToMarker()
// Glides to the first marker named `slug` (SameSlug). False, with nothing moved and the slug
// kept as missedSlug, when the script has none.
bool GoToMarker(Presentation& presentation, std::string_view slug);

// StepToMarker()
// Glides to the next or previous marker from where the scroll is going: pressed again while a
// glide plays, it steps on from the marker that glide goes to. False at the ends.
bool StepToMarker(Presentation& presentation, MarkerStep step);

// MarkerAtReadingLine()
// The slug of the last marker at or above the reading line, nullopt before the first.
std::optional<std::string> MarkerAtReadingLine(const Presentation& presentation);

// FillMarkerState()
// The markers' part of the presentation's state: the slugs, the marker at the reading line,
// the slug last missed and the slug entry while it is open.
void FillMarkerState(const Presentation& presentation, PresentationState& state);

// MarkerKeyInput()
// Offers a character key to the slug entry: 'g' opens it, and while it is open it takes the
// keys of a slug; Enter goes to the marker through the kGoToMarker action. True when the key
// was the entry's and must not act otherwise. ('[' and ']' are ordinary actions: ActionOfKey.)
bool MarkerKeyInput(Presentation& presentation, unsigned char key, uint64_t now);
