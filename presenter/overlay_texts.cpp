/*
 * Builds the overlay notices as translated Qt strings: each template's placeholders are filled
 * with numbers rounded by std::lround or with the core's clock and duration texts.
 */
#include "presenter/overlay_texts.h"

#include <QCoreApplication>
#include <cmath>

#include "presenter/core/timer_texts.h"

QString ClockOverlayWords(int32_t secondsOfDay, std::optional<double> remainingSeconds) {
    const QString clock = QString::fromStdString(ClockText(secondsOfDay, std::nullopt));
    // Without a remaining time the clock digits are returned as they are, with no translated
    // template around them.
    if (!remainingSeconds) return clock;
    return QCoreApplication::translate("Presenter", "%1  %2 left")
        .arg(clock, QString::fromStdString(DurationText(*remainingSeconds)));
}

QString HeldPaceOverlayWords(double pace, double speed) {
    return QCoreApplication::translate("Presenter", "Pace %1 wpm  (%2 px/s)")
        .arg(std::lround(pace))
        .arg(std::lround(speed));
}

QString PaceOverlayWords(double speed, std::optional<double> wordsPerMinute) {
    QString text =
        QCoreApplication::translate("Presenter", "Speed %1 px/s").arg(std::lround(speed));
    // The words-per-minute part is appended only when a value is given, so a script without words
    // shows the speed alone.
    if (wordsPerMinute) {
        text +=
            QCoreApplication::translate("Presenter", "  %1 wpm").arg(std::lround(*wordsPerMinute));
    }
    return text;
}
