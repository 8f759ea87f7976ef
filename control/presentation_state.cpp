/*
 * Turns a PresentationState into the JSON object the control channel sends and tells whether two
 * states differ in more than the passing of time. StateToJson writes every field under its own
 * name, puts the voice fields in a nested object, and writes empty optionals as null.
 * SameApartFromTime compares two states through the struct's defaulted equality after the time
 * fields are made equal.
 */
#include "control/presentation_state.h"

#include <QJsonArray>
#include <QJsonValue>

namespace {

// Every numeric optional becomes a JSON double, the only number JSON has; an empty one becomes
// null.
template <typename T>
QJsonValue OrNull(const std::optional<T>& value) {
    return value ? QJsonValue(double(*value)) : QJsonValue(QJsonValue::Null);
}

// A plain overload, so an optional string is preferred over the template and written as text, not
// as a number.
QJsonValue OrNull(const std::optional<std::string>& value) {
    return value ? QJsonValue(QString::fromStdString(*value)) : QJsonValue(QJsonValue::Null);
}

QJsonArray Strings(const std::vector<std::string>& strings) {
    QJsonArray array;
    for (const std::string& each : strings) array.append(QString::fromStdString(each));
    return array;
}

}  // namespace

// 64-bit fields are cast to double explicitly; the bool, double and 32-bit fields convert through
// QJsonValue's own constructors.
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
        {"pace", OrNull(state.pace)},
        {"secondsBehind", OrNull(state.secondsBehind)},
        {"scriptRevision", double(state.scriptRevision)},
        {"frames", double(state.frames)},
        {"markers", Strings(state.markers)},
        {"marker", OrNull(state.marker)},
        {"missingMarker", OrNull(state.missingMarker)},
        {"slugEntry", OrNull(state.slugEntry)},
        {"runningSeconds", state.runningSeconds},
        {"countdown", OrNull(state.countdown)},
        {"timeOfDay", QString::fromStdString(state.timeOfDay)},
        {"voice", QJsonObject{{"on", state.voiceOn},
                              {"word", OrNull(state.voiceWord)},
                              {"status", QString::fromStdString(state.voiceStatus)},
                              {"problem", OrNull(state.voiceProblem)},
                              {"unpronounceable", Strings(state.unpronounceable)}}},
    };
}

// b is copied and given a's time fields, so only the remaining fields can make the comparison
// fail. Example: states that differ only in elapsedSeconds 10 vs 11 and frames 600 vs 660 compare
// equal; a change in speed or position does not.
bool SameApartFromTime(const PresentationState& a, const PresentationState& b) {
    PresentationState timeless = b;
    timeless.elapsedSeconds = a.elapsedSeconds;
    timeless.frames = a.frames;
    timeless.remainingSeconds = a.remainingSeconds;
    timeless.secondsBehind = a.secondsBehind;
    timeless.runningSeconds = a.runningSeconds;
    timeless.timeOfDay = a.timeOfDay;
    return a == timeless;
}
