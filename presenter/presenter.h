#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "control/control_server.h"
#include "platform/output_screen.h"
#include "script/presentation_options.h"
#include "script/script_settings.h"
#include "script/string_list.h"

struct Presentation;

// The running presentation: its start, its frames, its keys and its end.

// StartPresentation()
// Shows the run section of a script full screen with its settings, on the screen `options`
// choose from `screens`, until Esc ends the process. `onScreen` runs once, when the window is
// up and holds the keyboard (or has stopped asking for it). Throws when the presentation cannot
// start; the screen is then back as it was. With a `scriptPath` (absolute), the presentation
// opens its control channel for that script once its window is up; `loader` reads the scripts
// the channel's loadScript names.
void StartPresentation(const TScriptSettings& settings, StringList runSection,
                       const PresentationOptions& options, const std::vector<OutputScreen>& screens,
                       std::function<void()> onScreen = {}, std::string scriptPath = {},
                       ControlServer::ScriptLoader loader = {});

// PreparePresentation()
// Opens the full-screen window and lays the script out with `layOut` (BuildLineTiles in the
// program). When the layout throws, the textures are freed and the screen is given back before
// the error travels on, so the caller's error box is not hidden behind a frozen full-screen
// window.
void PreparePresentation(Presentation& presentation, const std::function<void()>& layOut);

// RunPresentation()
// Separates the run markup of PresentationScript, then PreparePresentation with
// BuildLineTiles, then the control channel (when the presentation names its script), then GLUT's
// main loop with `presentation` as the one its callbacks serve. It
// does not return: the process ends in EndPresentation.
[[noreturn]] void RunPresentation(Presentation& presentation);

// DisplayFrame()
// One frame, GLUT's display callback and, paced to the display, its idle callback: take the
// channel's commands, advance the scroll by the presentation's clock, draw, swap, publish the
// state to the channel. A failure ends the presentation through
// EndPresentationAfterError: no exception unwinds through GLUT's C loop.
void DisplayFrame(Presentation& presentation);

// SetupRenderState()
// All GL state a frame draws with, set at its start: the clear colour from BackColor, the
// viewport over the window, the mirrored projection from FlipOrtho, identity model-view, and
// opaque textured quads (no depth test, no blending, no scissor box).
void SetupRenderState(const Presentation& presentation);

// RenderFrame()
// Draws the whole frame for the current ScrollPosition into the back buffer without swapping:
// SetupRenderState, clear, the visible lines from the last to the first, the overlays. Notes
// what it drew, so the next frame may be built on it.
void RenderFrame(Presentation& presentation);

// RenderNextFrame()
// The frame for the current ScrollPosition, built on the one in the back buffer where the
// driver allows that (see frame_blit.h): moved by the scroll, with only the rows that came in
// and the overlays drawn; else drawn whole by RenderFrame. The first call tests the driver.
// When the picture would not change and `mayKeepPicture`, draws nothing and returns false:
// the frame on screen stays and needs no swap. True when the back buffer holds a new frame.
bool RenderNextFrame(Presentation& presentation, bool mayKeepPicture);

// RequestFullRedraw()
// The next frame is drawn whole: for anything that changes the picture other than by the
// scroll, or after which the back buffer cannot be trusted.
void RequestFullRedraw(Presentation& presentation);

// KeyboardInput()
// A key typed in the presentation window; Esc ends the presentation. The countdown and the
// markers see it first (AidsTakeKey).
void KeyboardInput(Presentation& presentation, unsigned char key);

// EndPresentation()
// Frees the textures, gives the screen back and ends the process with exit code 0 at once,
// without the application's static teardown.
[[noreturn]] void EndPresentation(Presentation& presentation);

// EndPresentationAfterError()
// The same after a frame failed: the message goes to standard error and the exit code is 1.
[[noreturn]] void EndPresentationAfterError(Presentation& presentation, const char* message);
