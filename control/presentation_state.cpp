#include "control/presentation_state.h"

#include <QJsonValue>

namespace {

template <typename T>
QJsonValue OrNull(const std::optional<T>& value) {
    return value ? QJsonValue(double(*value)) : QJsonValue(QJsonValue::Null);
}

}  // namespace

QJsonObject StateToJson(const PresentationState& state) {
    return {
        {"position", state.position},
        {"contentHeight", double(state.contentHeight)},
        {"line", double(state.line)},
        {"speed", state.speed},
        {"direction", state.direction},
        {"paused", state.paused},
        {"blank", state.blank},
        {"elapsedSeconds", state.elapsedSeconds},
        {"remainingSeconds", OrNull(state.remainingSeconds)},
        {"script", QString::fromStdString(state.script)},
        {"paragraph", OrNull(state.paragraph)},
        {"paragraphOffset", OrNull(state.paragraphOffset)},
        {"readingLine", state.readingLine},
        {"screenHeight", state.screenHeight},
        {"lineHeight", state.lineHeight},
        {"wordsPerMinute", OrNull(state.wordsPerMinute)},
        {"scriptRevision", double(state.scriptRevision)},
        {"frames", double(state.frames)},
    };
}

bool SameApartFromTime(const PresentationState& a, const PresentationState& b) {
    PresentationState timeless = b;
    timeless.elapsedSeconds = a.elapsedSeconds;
    timeless.frames = a.frames;
    timeless.remainingSeconds = a.remainingSeconds;
    return a == timeless;
}
