#include "presenter/presentation_options.h"

#include <cstdio>

#include "presenter/presentation_window.h"
#include "presenter/presenter_overlays.h"

OutputScreen ApplyPresentationOptions(const PresentationOptions& options,
                                      const std::vector<OutputScreen>& screens) {
    const ScreenChoice choice = ChooseOutputScreen(screens, options.screenName);
    if (!choice.note.empty()) std::fprintf(stderr, "Lumacue Pro: %s\n", choice.note.c_str());
    UseOutputScreen(choice.screen);
    UseReadingCue({options.readingCue, options.readingCueHeightPercent});
    return choice.screen;
}
