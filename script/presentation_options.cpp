/*
 * Loads and saves PresentationOptions in the program's settings, one key per field. Booleans and
 * strings are stored as they are, and numbers are clamped to their ranges both on the way in and
 * on the way out. Enumerations are stored as the names in the tables below, so a stored value that
 * is missing or unknown keeps the struct's default. Saving ends with a sync and throws
 * std::runtime_error with a translated message naming the file when the settings report an error.
 */
#include "script/presentation_options.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "platform/program_settings.h"

namespace {

constexpr char kScreenKey[] = "presentation/screen";
constexpr char kReadingCueKey[] = "presentation/readingCue";
constexpr char kReadingCueHeightKey[] = "presentation/readingCueHeightPercent";
constexpr char kCountdownKey[] = "presentation/countdown";
constexpr char kCountdownSecondsKey[] = "presentation/countdownSeconds";
constexpr char kClockKey[] = "presentation/clockCorner";
constexpr char kMarkersKey[] = "presentation/markers";
constexpr char kVoiceFollowKey[] = "presentation/voiceFollow";
constexpr char kMicrophoneKey[] = "presentation/microphone";
constexpr char kReadingPaceKey[] = "presentation/readingPace";
constexpr char kReadingPaceWpmKey[] = "presentation/readingPaceWordsPerMinute";
constexpr char kFitToTargetKey[] = "presentation/fitToTarget";
constexpr char kFirstLineKey[] = "presentation/firstLineAtReadingLine";
constexpr char kProgressKey[] = "presentation/progress";

// Enumerations are stored by name, so a settings file stays readable and a value this version
// does not know reads as the default.
constexpr const char* kClockNames[] = {"off", "topLeft", "topRight", "bottomLeft", "bottomRight"};
constexpr const char* kMarkerNames[] = {"asTyped", "dimmed", "hidden"};
constexpr const char* kProgressNames[] = {"off", "bar", "timeLeft"};

// Maps a stored name to the enumerator at the same index, so each names table must list its enum's
// values in declaration order; an unknown, empty or missing value gives the fallback.
template <typename Enum, std::size_t N>
Enum EnumOf(const QVariant& stored, const char* const (&names)[N], Enum fallback) {
    const QString name = stored.toString();
    for (std::size_t i = 0; i < N; ++i) {
        if (name == names[i]) return Enum(i);
    }
    return fallback;
}

// A whole number from the settings, or nullopt when the stored value is none.
std::optional<int> StoredInt(const QSettings& settings, const char* key) {
    bool isNumber = false;
    // toInt's flag tells a stored number apart from a missing or non-numeric value, so only a real
    // number replaces the struct's default; a stored "abc" keeps it.
    const int value = settings.value(key).toInt(&isNumber);
    if (!isNumber) return std::nullopt;
    return value;
}

}  // namespace

PresentationOptions LoadPresentationOptions() {
    const QSettings settings = ProgramSettings();
    PresentationOptions options;
    // A missing screen or microphone key reads as an empty string, which the struct takes as the
    // primary screen or the default input.
    options.screenName = settings.value(kScreenKey).toString().toStdString();
    options.readingCue = settings.value(kReadingCueKey, false).toBool();
    if (const auto height = StoredInt(settings, kReadingCueHeightKey)) {
        // A stored 150 becomes 100, and -5 becomes 0.
        options.readingCueHeightPercent = std::clamp(*height, 0, 100);
    }
    options.countdown = settings.value(kCountdownKey, false).toBool();
    if (const auto seconds = StoredInt(settings, kCountdownSecondsKey)) {
        // Seconds outside kCountdownShortest..kCountdownLongest move to the nearer end, so a
        // stored 0 reads as 1.
        options.countdownSeconds = std::clamp(*seconds, kCountdownShortest, kCountdownLongest);
    }
    // Clock and progress fall back to off, and markers to as typed.
    options.clock = EnumOf(settings.value(kClockKey), kClockNames, ClockCorner::kOff);
    options.markers = EnumOf(settings.value(kMarkersKey), kMarkerNames, MarkerDisplay::kAsTyped);
    options.voiceFollow = settings.value(kVoiceFollowKey, false).toBool();
    options.microphone = settings.value(kMicrophoneKey).toString().toStdString();
    options.readingPace = settings.value(kReadingPaceKey, false).toBool();
    if (const auto pace = StoredInt(settings, kReadingPaceWpmKey)) {
        options.readingPaceWordsPerMinute =
            std::clamp(*pace, kSlowestReadingPace, kFastestReadingPace);
    }
    options.fitToTarget = settings.value(kFitToTargetKey, false).toBool();
    options.firstLineAtReadingLine = settings.value(kFirstLineKey, false).toBool();
    options.progress = EnumOf(settings.value(kProgressKey), kProgressNames, ProgressDisplay::kOff);
    return options;
}

void SavePresentationOptions(const PresentationOptions& options) {
    QSettings settings = ProgramSettings();
    settings.setValue(kScreenKey, QString::fromStdString(options.screenName));
    settings.setValue(kReadingCueKey, options.readingCue);
    // Clamping again on save keeps an out-of-range value set in code from reaching the file.
    settings.setValue(kReadingCueHeightKey, std::clamp(options.readingCueHeightPercent, 0, 100));
    settings.setValue(kCountdownKey, options.countdown);
    settings.setValue(kCountdownSecondsKey,
                      std::clamp(options.countdownSeconds, kCountdownShortest, kCountdownLongest));
    // The enum value indexes the names table directly, which relies on it being one of the
    // declared enumerators.
    settings.setValue(kClockKey, kClockNames[std::size_t(options.clock)]);
    settings.setValue(kMarkersKey, kMarkerNames[std::size_t(options.markers)]);
    settings.setValue(kVoiceFollowKey, options.voiceFollow);
    settings.setValue(kMicrophoneKey, QString::fromStdString(options.microphone));
    settings.setValue(kReadingPaceKey, options.readingPace);
    settings.setValue(kReadingPaceWpmKey, std::clamp(options.readingPaceWordsPerMinute,
                                                     kSlowestReadingPace, kFastestReadingPace));
    settings.setValue(kFitToTargetKey, options.fitToTarget);
    settings.setValue(kFirstLineKey, options.firstLineAtReadingLine);
    settings.setValue(kProgressKey, kProgressNames[std::size_t(options.progress)]);
    // sync writes the changes now, so that status reflects this save and the error can be thrown
    // here.
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        throw std::runtime_error(
            QCoreApplication::translate("PresentationOptions",
                                        "Could not save the presentation options in %1.")
                .arg(settings.fileName())
                .toStdString());
    }
}
