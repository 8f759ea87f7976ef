#pragma once

#include <vector>

#include "platform/output_screen.h"
#include "platform/presentation_options.h"

// ApplyPresentationOptions()
// Picks the output screen from `screens` for the presentation window and sets the reading cue.
// A wanted screen that is not connected gives the primary screen and a note on standard error.
// Returns the screen, whose size the presentation is laid out for.
OutputScreen ApplyPresentationOptions(const PresentationOptions& options,
                                      const std::vector<OutputScreen>& screens);
