#include "presenter/core/frame_damage.h"

#include <algorithm>
#include <cstdlib>

PixelRect ClipToPicture(const PixelRect& rect, int32_t width, int32_t height) {
    const int32_t left = std::max(rect.x, 0);
    const int32_t top = std::max(rect.y, 0);
    const int32_t right = std::min(rect.x + rect.width, width);
    const int32_t bottom = std::min(rect.y + rect.height, height);
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

namespace {

// A picture shown one to one: the only kind whose pixels a copy can move exactly.
bool OneToOne(const FrameLook& look) {
    return look.viewportWidth == look.screenWidth && look.viewportHeight == look.screenHeight;
}

void AddClipped(std::vector<PixelRect>& areas, const PixelRect& rect, const FrameLook& look) {
    const PixelRect clipped = ClipToPicture(rect, look.screenWidth, look.screenHeight);
    if (!clipped.Empty()) areas.push_back(clipped);
}

}  // namespace

FramePlan PlanFrame(const std::optional<FrameRecord>& previous, const FrameRecord& next,
                    bool shiftWorks) {
    FramePlan plan;
    if (!previous || previous->look != next.look || previous->overlays != next.overlays) {
        return plan;
    }
    const int64_t shift = next.position - previous->position;
    // A blank picture does not depend on the position.
    if (shift == 0 || next.look.blank) {
        plan.work = FrameWork::kNothing;
        return plan;
    }
    const FrameLook& look = next.look;
    if (!shiftWorks || !OneToOne(look) || std::llabs(shift) >= look.screenHeight) return plan;

    plan.work = FrameWork::kShift;
    plan.shift = shift;
    const int32_t rows = static_cast<int32_t>(std::llabs(shift));
    const int32_t firstNew = shift > 0 ? look.screenHeight - rows : 0;
    plan.redraw.push_back({0, firstNew, look.screenWidth, rows});
    for (const OverlayArea& overlay : previous->overlays) {
        // Last frame's overlay moved with the text; this frame's goes on text drawn afresh.
        PixelRect moved = overlay.rect;
        moved.y -= rows * (shift > 0 ? 1 : -1);
        AddClipped(plan.redraw, moved, look);
    }
    for (const OverlayArea& overlay : next.overlays) AddClipped(plan.redraw, overlay.rect, look);
    return plan;
}

PixelRect WindowRect(const PixelRect& rect, const FrameLook& look) {
    PixelRect window = rect;
    if (look.flipHorizontal) window.x = look.screenWidth - rect.x - rect.width;
    if (!look.flipVertical) window.y = look.screenHeight - rect.y - rect.height;
    return window;
}

RowCopy ShiftCopy(int64_t shift, int32_t height, bool flipVertical) {
    const int32_t rows = static_cast<int32_t>(std::min<int64_t>(std::llabs(shift), height));
    // In window rows the picture moves up when it moves up upright, or down upside down.
    const bool windowUp = (shift > 0) != flipVertical;
    RowCopy copy;
    copy.rows = height - rows;
    copy.source = windowUp ? 0 : rows;
    copy.destination = windowUp ? rows : 0;
    return copy;
}

std::vector<RowCopy> BandsWithoutOverlap(const RowCopy& copy) {
    const int32_t distance = std::abs(copy.destination - copy.source);
    std::vector<RowCopy> bands;
    if (distance == 0 || copy.rows <= 0) return bands;
    // Moving towards higher rows, the highest band goes first, so that each band writes only
    // rows that were read before; moving towards lower rows, the lowest.
    const bool upwards = copy.destination > copy.source;
    for (int32_t done = 0; done < copy.rows;) {
        const int32_t rows = std::min(distance, copy.rows - done);
        const int32_t offset = upwards ? copy.rows - done - rows : done;
        bands.push_back({copy.source + offset, copy.destination + offset, rows});
        done += rows;
    }
    return bands;
}
