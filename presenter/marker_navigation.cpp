/*
 * Moves the scroll to script markers and reports which marker the reading line is on. A marker's
 * script line is laid out on demand, its first screen line is found, and a glide is set towards
 * the position that brings that line to the reading line. Stepping starts from where a glide under
 * way will end, and a slug typed on the keys goes through the presentation's action path like any
 * other go-to request. A slug that matched no marker is kept for the state report until a later
 * GoToMarker finds one.
 */
#include "presenter/marker_navigation.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>

#include "control/presentation_state.h"
#include "platform/terminal_text.h"
#include "presenter/core/reading_position.h"
#include "presenter/core/scroll_control.h"
#include "presenter/line_tiles.h"
#include "presenter/presentation.h"
#include "presenter/presentation_channel.h"

namespace {

// Where the scroll is going: the end of a glide under way, else where it is.
double Destination(const ScrollState& scroll) {
    return scroll.Move ? scroll.Move->to : scroll.ScrollPosition;
}

void GlideTo(Presentation& presentation, double to) {
    ScrollState& scroll = presentation.Scroll;
    // A negative ContentHeight counts as 0, so the target always lies within 0..ContentHeight.
    to = std::clamp(to, 0.0, double(std::max<int64_t>(presentation.ContentHeight, 0)));
    // Already there: any glide under way is dropped rather than a glide of no length started.
    if (to == scroll.ScrollPosition) {
        scroll.Move.reset();
        return;
    }
    scroll.Move = Glide{scroll.ScrollPosition, to, 0};
}

void GlideToMarker(Presentation& presentation, const Marker& marker) {
    // The layout runs only a little ahead of the scroll, so a marker further down may have no
    // screen line yet; laying out through its script line first lets FirstScreenLineOf find it.
    LayOutThroughScriptLine(presentation, marker.line);
    const std::optional<int64_t> line =
        FirstScreenLineOf(presentation.lineWork.layout->screenLines, marker.line);
    // Only a marker line that shows nothing, at the very end of the script, has none.
    const int64_t target = line.value_or(int64_t(presentation.LineTiles.size()));
    GlideTo(presentation,
            PositionForScreenLine(target, presentation.LineHeight, presentation.ScreenHeight,
                                  PresentationReadingLine(presentation)));
}

}  // namespace

int32_t PresentationReadingLine(const Presentation& presentation) {
    const ReadingCue& cue = presentation.overlays.cue;
    return ReadingLineOf(presentation.ScreenHeight, cue.shown, cue.heightPercent);
}

ReadingPlace PresentationReadingPlace(const Presentation& presentation, double position) {
    const int64_t line =
        ScreenLineAtReadingLine(position, presentation.LineHeight, presentation.ScreenHeight,
                                PresentationReadingLine(presentation));
    return ReadingPlaceOf(*presentation.lineWork.layout, line);
}

bool GoToMarker(Presentation& presentation, std::string_view slug) {
    MarkerNavigation& navigation = presentation.markerNavigation;
    const std::optional<std::size_t> index = MarkerIndexOf(navigation.markers, slug);
    if (!index) {
        navigation.missedSlug = std::string(slug);
        // The slug is passed through TerminalSafe before it is printed to standard error.
        std::fprintf(
            stderr, "%s\n",
            qPrintable(QCoreApplication::translate("Presenter",
                                                   "Lumacue Pro: the script has no marker [%1].")
                           .arg(QString::fromStdString(TerminalSafe(navigation.missedSlug)))));
        return false;
    }
    navigation.missedSlug.clear();
    GlideToMarker(presentation, navigation.markers[*index]);
    return true;
}

bool StepToMarker(Presentation& presentation, MarkerStep step) {
    const std::vector<Marker>& markers = presentation.markerNavigation.markers;
    // Reading from Destination rather than ScrollPosition lets a second step during a glide go on
    // from the marker being glided to, not back to it.
    const ReadingPlace place =
        PresentationReadingPlace(presentation, Destination(presentation.Scroll));
    const std::optional<std::size_t> index =
        step == MarkerStep::kNext ? NextMarker(markers, place) : PreviousMarker(markers, place);
    if (!index) return false;
    GlideToMarker(presentation, markers[*index]);
    return true;
}

std::optional<std::string> MarkerAtReadingLine(const Presentation& presentation) {
    const std::vector<Marker>& markers = presentation.markerNavigation.markers;
    const std::optional<std::size_t> index = CurrentMarker(
        markers, PresentationReadingPlace(presentation, presentation.Scroll.ScrollPosition));
    if (!index) return std::nullopt;
    return markers[*index].slug;
}

void FillMarkerState(const Presentation& presentation, PresentationState& state) {
    const MarkerNavigation& navigation = presentation.markerNavigation;
    // Cleared first so that a reused state holds only this script's markers.
    state.markers.clear();
    for (const Marker& marker : navigation.markers) state.markers.push_back(marker.slug);
    state.marker = MarkerAtReadingLine(presentation);
    // An empty missedSlug leaves state.missingMarker as the caller set it.
    if (!navigation.missedSlug.empty()) state.missingMarker = navigation.missedSlug;
    if (navigation.entry.Open()) state.slugEntry = navigation.entry.Slug();
}

bool MarkerKeyInput(Presentation& presentation, unsigned char key, uint64_t now) {
    MarkerNavigation& navigation = presentation.markerNavigation;
    // kTaken and kCancelled use up the key with no action; only kNotTaken returns false, so the
    // caller may still handle that key.
    switch (navigation.entry.Key(key, now)) {
        case SlugKeyOutcome::kGo: {
            Action action = MakeAction(ActionKind::kGoToMarker);
            action.slug = navigation.entry.Slug();
            ApplyPresentationAction(presentation, action);
            return true;
        }
        case SlugKeyOutcome::kTaken:
        case SlugKeyOutcome::kCancelled:
            return true;
        case SlugKeyOutcome::kNotTaken:
            break;
    }
    return false;
}
