/*
 * Builds the operator's tool window and turns a PresentationState into its labels and button
 * texts. Buttons never act themselves: each emits Command with a command name and arguments, or
 * SendRequested for Send. The toggling buttons (Pause, Reverse, Blank, Voice) choose their command
 * from the state last stored by ShowState, so ShowState has to be called as states arrive. The
 * free functions format times, speeds, markers and voice status for the labels.
 */
#include "editor/operator/operator_bar.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

// Whole minutes and seconds, with the fraction dropped and no hours. For example, 125.9 becomes
// 125 and shows "2:05", and 3725 shows "62:05". A missing, non-finite or negative value shows
// "--:--".
QString RunningTime(std::optional<double> seconds) {
    if (!seconds || !std::isfinite(*seconds) || *seconds < 0) return QStringLiteral("--:--");
    const long long whole = std::llround(std::floor(*seconds));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

// Positive means behind. Anything within kOnTimeSeconds either way reads "on time"; otherwise -75
// reads "1:15 ahead".
QString TargetTimeText(double secondsBehind) {
    if (std::abs(secondsBehind) < kOnTimeSeconds) return OperatorBar::tr("on time");
    const QString amount = RunningTime(std::abs(secondsBehind));
    return secondsBehind > 0 ? OperatorBar::tr("%1 behind").arg(amount)
                             : OperatorBar::tr("%1 ahead").arg(amount);
}

namespace {

// With a pace set, shows the pace and the pixel speed. Otherwise it shows the pixel speed and the
// state's wordsPerMinute, or "--" when that is absent. All values are rounded to whole numbers.
QString SpeedText(const PresentationState& state) {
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
    // The comparison with the target is added only when the state carries secondsBehind.
    if (!state.secondsBehind) return times;
    return times + " · " + TargetTimeText(*state.secondsBehind);
}

}  // namespace

// Tells a script without markers apart from one where the state names no current marker.
QString MarkerText(const PresentationState& state) {
    if (state.markers.empty()) return OperatorBar::tr("No markers");
    if (!state.marker) return OperatorBar::tr("Marker: none yet");
    return OperatorBar::tr("Marker: %1").arg(QString::fromStdString(*state.marker));
}

// When voice follow is on, "unavailable" shows the problem when one is given. Otherwise the status
// picks "lost place" or "following", and any other status reads "listening". Words in
// unpronounceable are appended to those three, but not to the unavailable case.
QString VoiceText(const PresentationState& state) {
    if (!state.voiceOn) return OperatorBar::tr("Voice follow off");
    QString text;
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
    // Buttons given an empty command get their own connections below. Those that toggle read
    // m_state at click time to choose what to send.
    m_pause = AddCommandButton(tr("Pause"), tr("Pause or resume the scroll"), {});
    m_slower = AddCommandButton(tr("Slower"), tr("Scroll slower"), "slower");
    m_faster = AddCommandButton(tr("Faster"), tr("Scroll faster"), "faster");
    m_direction = AddCommandButton(tr("Reverse"), tr("Change the scroll direction"), {});
    m_blank = AddCommandButton(tr("Blank"), tr("Hide or show the text"), {});
    m_back = AddCommandButton(tr("Back"), tr("Jump back half a screen"), "pageBack");
    m_on = AddCommandButton(tr("On"), tr("Jump on half a screen"), "pageOn");
    m_voice =
        AddCommandButton(tr("Voice"), tr("Let the text follow the reader's voice, or stop it"), {});
    m_previousMarker =
        AddCommandButton(tr("Previous"), tr("Go to the previous marker"), "previousMarker");
    m_nextMarker = AddCommandButton(tr("Next"), tr("Go to the next marker"), "nextMarker");
    m_send =
        AddCommandButton(tr("Send"), tr("Send the script's edits to the presentation now"), {});
    connect(m_send, &QPushButton::clicked, this, &OperatorBar::SendRequested);
    connect(m_pause, &QPushButton::clicked, this,
            [this] { emit Command(m_state.paused ? "resume" : "pause", {}); });
    connect(m_direction, &QPushButton::clicked, this, [this] {
        // Sends the current direction negated, so 1 becomes -1 and back again.
        emit Command("direction", {{"direction", -m_state.direction}});
    });
    connect(m_blank, &QPushButton::clicked, this,
            [this] { emit Command(m_state.blank ? "unblank" : "blank", {}); });
    connect(m_voice, &QPushButton::clicked, this, [this] {
        emit Command("voiceFollow", {{"on", !m_state.voiceOn}});
    });
    m_markerList = new QComboBox(this);
    m_markerList->setFocusPolicy(Qt::TabFocus);
    m_markerList->setToolTip(tr("Go to any marker of the script"));
    m_markerList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_markerList->setMinimumContentsLength(6);
    connect(m_markerList, &QComboBox::activated, this, [this](int index) {
        // Item 0 is the "Go to marker" heading, so choosing it sends nothing. The list is reset to
        // the heading before emitting, so it shows the heading again after each jump.
        if (index <= 0) return;
        const QString slug = m_markerList->itemText(index);
        m_markerList->setCurrentIndex(0);
        emit Command("goToMarker", {{"slug", slug}});
    });

    m_speedLabel = new QLabel(this);
    m_timeLabel = new QLabel(this);
    m_markerLabel = new QLabel(this);
    m_voiceLabel = new QLabel(this);
    m_notice = new QLabel(this);
    for (QLabel* label : {m_speedLabel, m_timeLabel, m_markerLabel, m_voiceLabel, m_notice}) {
        label->setWordWrap(true);
    }

    // Two buttons a row keep the bar narrow enough to stand beside the editor on a small screen.
    auto* layout = new QGridLayout(this);
    // Counts the grid rows used so far. A row with no right-hand widget spans both columns.
    int rows = 0;
    const auto addRow = [&](QWidget* left, QWidget* right) {
        if (right == nullptr) {
            layout->addWidget(left, rows++, 0, 1, 2);
            return;
        }
        layout->addWidget(left, rows, 0);
        layout->addWidget(right, rows++, 1);
    };
    addRow(m_pause, m_direction);
    addRow(m_slower, m_faster);
    addRow(m_back, m_on);
    addRow(m_blank, m_voice);
    addRow(m_speedLabel, nullptr);
    addRow(m_timeLabel, nullptr);
    addRow(m_voiceLabel, nullptr);
    addRow(m_markerLabel, nullptr);
    addRow(m_previousMarker, m_nextMarker);
    addRow(m_markerList, nullptr);
    addRow(m_send, nullptr);
    addRow(m_notice, nullptr);
    // End stands apart, below a gap and a line, so a click meant for Send never ends the show.
    layout->setRowMinimumHeight(rows++, 12);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    addRow(line, nullptr);
    addRow(BuildEndRow(), nullptr);
    // Fills the button texts and labels from m_state before the first state arrives.
    ShowState(m_state);
}

// End asks in the bar itself rather than in a dialog: no window pops up over the operator's
// work, and the answer that ends is not where End was, so a double click keeps presenting.
QWidget* OperatorBar::BuildEndRow() {
    // The row holds both End... and the question. AskToEnd(false) at the end of this function
    // starts it with only End... visible.
    auto* row = new QWidget(this);
    m_end = new QPushButton(tr("End..."), row);
    m_end->setToolTip(tr("End the presentation; asks first"));
    m_end->setFocusPolicy(Qt::TabFocus);
    m_endQuestion = new QWidget(row);
    auto* question = new QLabel(tr("End the presentation?"), m_endQuestion);
    question->setWordWrap(true);
    m_keepPresenting = new QPushButton(tr("Keep presenting"), m_endQuestion);
    m_endNow = new QPushButton(tr("End now"), m_endQuestion);
    m_endNow->setToolTip(tr("End the presentation"));
    for (QPushButton* button : {m_keepPresenting, m_endNow}) button->setFocusPolicy(Qt::TabFocus);
    auto* questionLayout = new QGridLayout(m_endQuestion);
    questionLayout->setContentsMargins(0, 0, 0, 0);
    questionLayout->addWidget(question, 0, 0, 1, 2);
    questionLayout->addWidget(m_keepPresenting, 1, 0);
    questionLayout->addWidget(m_endNow, 1, 1);
    auto* rowLayout = new QVBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addWidget(m_end, 0, Qt::AlignLeft);
    rowLayout->addWidget(m_endQuestion);
    connect(m_end, &QPushButton::clicked, this, [this] { AskToEnd(true); });
    connect(m_keepPresenting, &QPushButton::clicked, this, [this] { AskToEnd(false); });
    connect(m_endNow, &QPushButton::clicked, this, [this] {
        // The bar goes back to End... before the end command is emitted.
        AskToEnd(false);
        emit Command("end", {});
    });
    AskToEnd(false);
    return row;
}

// Exactly one of End... and the question is shown at any time.
void OperatorBar::AskToEnd(bool asking) {
    m_end->setVisible(!asking);
    m_endQuestion->setVisible(asking);
}

QPushButton* OperatorBar::AddCommandButton(const QString& text, const QString& tip,
                                           const QString& command) {
    auto* button = new QPushButton(text, this);
    button->setToolTip(tip);
    // A click leaves the keyboard where it was: Space in the bar must not press a button.
    button->setFocusPolicy(Qt::TabFocus);
    // With an empty command, the caller makes the button's connection itself.
    if (!command.isEmpty()) {
        connect(button, &QPushButton::clicked, this,
                [this, command] { emit Command(command, {}); });
    }
    return button;
}

void OperatorBar::ShowState(const PresentationState& state) {
    // Stored first, because the click handlers of the toggling buttons read m_state.
    m_state = state;
    m_pause->setText(state.paused ? tr("Play") : tr("Pause"));
    // Reading goes forward; the button turns the scroll the other way.
    m_direction->setText(state.direction < 0 ? tr("Forward") : tr("Reverse"));
    m_blank->setText(state.blank ? tr("Show") : tr("Blank"));
    m_speedLabel->setText(SpeedText(state));
    m_timeLabel->setText(TimeText(state));
    // While voice follow is on, the button offers to turn it off.
    m_voice->setText(state.voiceOn ? tr("Voice off") : tr("Voice"));
    m_voiceLabel->setText(VoiceText(state));
    ShowMarkers(state);
}

// The list is filled again only when the script's markers change, so an open list stays open
// while the state goes on arriving.
void OperatorBar::ShowMarkers(const PresentationState& state) {
    m_markerLabel->setText(MarkerText(state));
    const bool any = !state.markers.empty();
    m_previousMarker->setEnabled(any);
    m_nextMarker->setEnabled(any);
    m_markerList->setEnabled(any);
    QStringList slugs;
    for (const std::string& slug : state.markers) slugs << QString::fromStdString(slug);
    QStringList shown;
    // Item 0 is the heading, so the comparison starts at item 1. On the first call the list is
    // empty, so it is filled even with no markers, and the heading is always present afterwards.
    for (int i = 1; i < m_markerList->count(); ++i) shown << m_markerList->itemText(i);
    if (m_markerList->count() > 0 && shown == slugs) return;
    m_markerList->clear();
    m_markerList->addItem(tr("Go to marker"));
    m_markerList->addItems(slugs);
}

void OperatorBar::ShowNotice(const QString& text) {
    // Each notice replaces the one before it, and the label wraps long reasons.
    m_notice->setText(text);
}
