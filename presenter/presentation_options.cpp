/*
 * Copies the presentation options into a Presentation: the output screen is chosen and its size
 * taken, then the reading cue, countdown, clock, marker display, voice follow, pace and progress
 * are set; SetUpPace replaces the whole PaceLink.
 */
#include "presenter/presentation_options.h"

#include <cstdio>

#include "platform/terminal_text.h"
#include "presenter/presentation.h"
#include "presenter/presentation_pace.h"

OutputScreen ApplyPresentationOptions(Presentation& presentation,
                                      const PresentationOptions& options,
                                      const std::vector<OutputScreen>& screens) {
    const ScreenChoice choice = ChooseOutputScreen(screens, options.screenName);
    // A screen choice carrying a note is printed to standard error through TerminalSafe; an empty
    // note prints nothing.
    if (!choice.note.empty()) {
        std::fprintf(stderr, "Lumacue Pro: %s\n", TerminalSafe(choice.note).c_str());
    }
    presentation.window.screen = choice.screen;
    presentation.ScreenWidth = choice.screen.width;
    presentation.ScreenHeight = choice.screen.height;
    presentation.overlays.cue = {options.readingCue, options.readingCueHeightPercent};
    // A countdown switched off is a Countdown of 0 seconds.
    presentation.timers.countdown = Countdown(options.countdown ? options.countdownSeconds : 0);
    presentation.timers.clock = options.clock;
    presentation.markerNavigation.display = options.markers;
    presentation.voice.onAtStart = options.voiceFollow;
    presentation.voice.microphone = options.microphone;
    SetUpPace(presentation, options);
    presentation.progress.display = options.progress;
    return choice.screen;
}
