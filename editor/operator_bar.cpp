/*
 * Formats a presentation state into the operator bar's texts and builds the bar itself. Buttons
 * with a fixed command emit Command straight from AddCommandButton. Pause, direction, blank and
 * voice emit commands chosen from m_state, which ShowState replaces each time, so a click always
 * asks for the opposite of the last state shown. Send only emits SendRequested.
 */
#include "editor/operator_bar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <cmath>

QString RunningTime(std::optional<double> seconds) {
    // NaN, infinity, negatives and no value all read as unknown. Seconds are floored, not rounded:
    // 59.9 gives 0:59. Minutes are never folded into hours.
    if (!seconds || !std::isfinite(*seconds) || *seconds < 0) return QStringLiteral("--:--");
    const long long whole = std::llround(std::floor(*seconds));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString TargetTimeText(double secondsBehind) {
    // The band is open at its edge: 1.9 or -1.9 is on time, 2 reads "0:02 behind" and -2 reads
    // "0:02 ahead". RunningTime floors the magnitude, so 20.7 shows as 0:20.
    if (std::abs(secondsBehind) < kOnTimeSeconds) return OperatorBar::tr("on time");
    const QString amount = RunningTime(std::abs(secondsBehind));
    return secondsBehind > 0 ? OperatorBar::tr("%1 behind").arg(amount)
                             : OperatorBar::tr("%1 ahead").arg(amount);
}

namespace {

QString SpeedText(const PresentationState& state) {
    // With a pace set, the pace leads and no measured words per minute appear. Otherwise pixels
    // per second lead, followed by the measured rate, or "--" when there is none.
    if (state.pace) {
        return OperatorBar::tr("Pace %1 wpm · %2 px/s")
            .arg(std::lround(*state.pace))
            .arg(std::lround(state.speed));
    }
    const QString pixels = OperatorBar::tr("%1 px/s").arg(std::lround(state.speed));
    if (!state.wordsPerMinute) return pixels + OperatorBar::tr(" · -- wpm");
    return pixels + OperatorBar::tr(" · %1 wpm").arg(std::lround(*state.wordsPerMinute));
}

QString TimeText(const PresentationState& state) {
    const QString times =
        OperatorBar::tr("Elapsed %1 · Remaining %2")
            .arg(RunningTime(state.elapsedSeconds), RunningTime(state.remainingSeconds));
    if (!state.secondsBehind) return times;
    return times + " · " + TargetTimeText(*state.secondsBehind);
}

}  // namespace

QString VoiceText(const PresentationState& state) {
    if (!state.voiceOn) return OperatorBar::tr("Voice follow off");
    QString text;
    // Unavailable returns early, so the words the recogniser cannot expect are shown only for the
    // listening states; any status not named here reads as "listening".
    if (state.voiceStatus == "unavailable") {
        text = OperatorBar::tr("Voice follow unavailable");
        if (state.voiceProblem) text += ": " + QString::fromStdString(*state.voiceProblem);
        return text;
    }
    if (state.voiceStatus == "lost") {
        text = OperatorBar::tr("listening — lost place");
    } else if (state.voiceStatus == "following") {
        text = OperatorBar::tr("following");
    } else {
        text = OperatorBar::tr("listening");
    }
    if (!state.unpronounceable.empty()) {
        QStringList words;
        for (const std::string& word : state.unpronounceable) {
            words << QString::fromStdString(word);
        }
        text += " · " + OperatorBar::tr("not understood: %1").arg(words.join(", "));
    }
    return text;
}

OperatorBar::OperatorBar(QWidget* owner) : QWidget(owner, Qt::Tool) {
    setWindowTitle(tr("Lumacue Pro - Operator"));
    // The talent's keys go to the presentation: the bar opening must not take the keyboard.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* buttons = new QHBoxLayout;
    // An empty command connects nothing here: Pause, Reverse, Blank and Voice are wired below to
    // lambdas that read m_state.
    m_pause = AddCommandButton(tr("Pause"), tr("Pause or resume the scroll"), {});
    m_slower = AddCommandButton(tr("Slower"), tr("Scroll slower"), "slower");
    m_faster = AddCommandButton(tr("Faster"), tr("Scroll faster"), "faster");
    m_direction = AddCommandButton(tr("Reverse"), tr("Change the scroll direction"), {});
    m_blank = AddCommandButton(tr("Blank"), tr("Hide or show the text"), {});
    m_back = AddCommandButton(tr("Back"), tr("Jump back half a screen"), "pageBack");
    m_on = AddCommandButton(tr("On"), tr("Jump on half a screen"), "pageOn");
    m_end = AddCommandButton(tr("End"), tr("End the presentation"), "end");
    m_voice =
        AddCommandButton(tr("Voice"), tr("Let the text follow the reader's voice, or stop it"), {});
    m_send = new QPushButton(tr("Send"), this);
    m_send->setToolTip(tr("Send the script's edits to the presentation now"));
    connect(m_send, &QPushButton::clicked, this, &OperatorBar::SendRequested);
    // Tab focus only, so a click on a button does not take keyboard focus. Voice is left out of
    // this row and gets the same policy where the voice row is built.
    for (QPushButton* button :
         {m_pause, m_slower, m_faster, m_direction, m_blank, m_back, m_on, m_end, m_send}) {
        button->setFocusPolicy(Qt::TabFocus);
        buttons->addWidget(button);
    }
    connect(m_pause, &QPushButton::clicked, this,
            [this] { emit Command(m_state.paused ? "resume" : "pause", {}); });
    connect(m_direction, &QPushButton::clicked, this, [this] {
        // Sends the negated current direction, so 1 asks for -1 and -1 asks for 1.
        emit Command("direction", {{"direction", -m_state.direction}});
    });
    connect(m_blank, &QPushButton::clicked, this,
            [this] { emit Command(m_state.blank ? "unblank" : "blank", {}); });
    connect(m_voice, &QPushButton::clicked, this, [this] {
        emit Command("voiceFollow", {{"on", !m_state.voiceOn}});
    });

    m_speedLabel = new QLabel(this);
    m_timeLabel = new QLabel(this);
    m_voiceLabel = new QLabel(this);
    m_voiceLabel->setWordWrap(true);
    m_notice = new QLabel(this);
    m_notice->setWordWrap(true);
    auto* layout = new QGridLayout(this);
    layout->addLayout(buttons, 0, 0, 1, 2);
    layout->addWidget(m_speedLabel, 1, 0);
    layout->addWidget(m_timeLabel, 1, 1, Qt::AlignRight);
    m_voice->setFocusPolicy(Qt::TabFocus);
    auto* voiceRow = new QHBoxLayout;
    voiceRow->addWidget(m_voice);
    voiceRow->addWidget(m_voiceLabel, 1);
    layout->addLayout(voiceRow, 2, 0, 1, 2);
    layout->addWidget(m_notice, 3, 0, 1, 2);
    // Fills the buttons and labels from a default state, so the bar never shows empty labels
    // before the first report.
    ShowState(m_state);
}

QPushButton* OperatorBar::AddCommandButton(const QString& text, const QString& tip,
                                           const QString& command) {
    auto* button = new QPushButton(text, this);
    button->setToolTip(tip);
    if (!command.isEmpty()) {
        connect(button, &QPushButton::clicked, this,
                [this, command] { emit Command(command, {}); });
    }
    return button;
}

void OperatorBar::ShowState(const PresentationState& state) {
    // Stored before the texts change: the click lambdas read it to choose the opposite command.
    m_state = state;
    m_pause->setText(state.paused ? tr("Play") : tr("Pause"));
    // Reading goes forward; the button turns the scroll the other way.
    m_direction->setText(state.direction < 0 ? tr("Forward") : tr("Reverse"));
    m_blank->setText(state.blank ? tr("Show") : tr("Blank"));
    m_speedLabel->setText(SpeedText(state));
    m_timeLabel->setText(TimeText(state));
    m_voice->setText(state.voiceOn ? tr("Voice off") : tr("Voice"));
    m_voiceLabel->setText(VoiceText(state));
}

void OperatorBar::ShowNotice(const QString& text) {
    m_notice->setText(text);
}
