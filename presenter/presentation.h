#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/system.h"
#include "presenter/core/held_keys.h"
#include "presenter/core/scroll_control.h"
#include "presenter/frame_blit.h"
#include "presenter/frame_pacing.h"
#include "presenter/line_tiles.h"
#include "presenter/marker_navigation.h"
#include "presenter/presentation_channel.h"
#include "presenter/presentation_pace.h"
#include "presenter/presentation_timers.h"
#include "presenter/presentation_voice.h"
#include "presenter/presentation_window.h"
#include "presenter/presenter_overlays.h"
#include "presenter/progress_overlay.h"
#include "presenter/screen_saver_hold.h"
#include "presenter/tile_bitmap.h"
#include "presenter/window_focus.h"
#include "script/script_settings.h"
#include "script/string_list.h"

// Presentation
// Everything a running presentation holds, in one place: what it shows and how, its laid-out
// lines, its scroll state, its window and the GL resources of its overlays. StartPresentation
// makes one and hands it to GLUT's callbacks; tests and measurements make a fresh one each.
// Textures in it need the presentation's OpenGL context to be current when they are freed.
struct Presentation {
    TScriptSettings ScriptSettings;  // the presentation's own copy of the script's settings
    StringList PresentationScript;   // the run section, the settings block taken off its head
    int32_t ScreenWidth = 0;         // the screen the lines are laid out for, in pixels
    int32_t ScreenHeight = 0;

    std::vector<TOpenGLTileBitmap> LineTiles;  // one per screen line, top line first
    int64_t ContentHeight = 0;                 // screen lines x LineHeight + 2 x ScreenHeight
    int32_t LineHeight = 1;
    LineWork lineWork;  // the layout and the painting behind LineTiles

    ScrollState Scroll;
    HeldKeys heldKeys;  // the keys down, when the window's repeats are detectable
    MarkerNavigation markerNavigation;
    PresentationTimers timers;
    PaceLink pace;  // the reading pace, the fit to the target time
    // Milliseconds on a steady clock; each frame moves the scroll by the time since the last.
    std::function<uint64_t()> clock = TickMilliseconds;

    PresentationWindow window;
    Overlays overlays;
    ProgressOverlay progress;  // the way through the script in a corner, if the options ask
    FramePacing pacing;
    FrameHistory frames;  // what the back buffer holds, for frames built on the last one
    KeyboardFocus focus;
    // Runs once, when the window is up and holds the keyboard; empty from then on.
    std::function<void()> onScreen;
    ChannelLink channel;  // the control channel, once RunPresentation opened it
    VoiceLink voice;      // voice following, once switched on
    // Keeps the screen awake from the first frame to the end; none before the window is up.
    std::unique_ptr<ScreenSaverHold> screenSaver;
};
