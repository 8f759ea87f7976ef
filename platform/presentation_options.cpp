/*
 * Loads and saves PresentationOptions through ProgramSettings under three presentation/ keys. Both
 * directions clamp the cue height to 0..100, so a stored value out of range never reaches the
 * caller.
 */
#include "platform/presentation_options.h"

#include <QString>

#include <algorithm>
#include <stdexcept>

#include "platform/program_settings.h"

namespace {

constexpr char kScreenKey[] = "presentation/screen";
constexpr char kReadingCueKey[] = "presentation/readingCue";
constexpr char kReadingCueHeightKey[] = "presentation/readingCueHeightPercent";

}  // namespace

PresentationOptions LoadPresentationOptions() {
    const QSettings settings = ProgramSettings();
    PresentationOptions options;
    options.screenName = settings.value(kScreenKey).toString().toStdString();
    options.readingCue = settings.value(kReadingCueKey, false).toBool();
    bool isNumber = false;
    // A missing or non-numeric value leaves the flag false, so the default 33 stays; a stored 150
    // reads as 100.
    const int height = settings.value(kReadingCueHeightKey).toInt(&isNumber);
    if (isNumber) options.readingCueHeightPercent = std::clamp(height, 0, 100);
    return options;
}

void SavePresentationOptions(const PresentationOptions& options) {
    QSettings settings = ProgramSettings();
    settings.setValue(kScreenKey, QString::fromStdString(options.screenName));
    settings.setValue(kReadingCueKey, options.readingCue);
    settings.setValue(kReadingCueHeightKey, std::clamp(options.readingCueHeightPercent, 0, 100));
    // sync writes to disk now, so status() reports a failed write here rather than later.
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        throw std::runtime_error("Could not save the presentation options in " +
                                 settings.fileName().toStdString() + ".");
    }
}
