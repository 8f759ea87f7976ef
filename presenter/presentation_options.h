#pragma once

#include <vector>

#include "platform/output_screen.h"
#include "script/presentation_options.h"

struct Presentation;

// ApplyPresentationOptions()
// Picks the output screen from `screens` for the presentation's window, lays the presentation
// out for its size (ScreenWidth, ScreenHeight) and sets the reading cue, the countdown, the
// clock overlay, how marker slugs show and whether voice follow starts on, with which input. A
// wanted screen that is not connected gives the primary screen and a note on standard error.
// Returns the screen.
OutputScreen ApplyPresentationOptions(Presentation& presentation,
                                      const PresentationOptions& options,
                                      const std::vector<OutputScreen>& screens);
