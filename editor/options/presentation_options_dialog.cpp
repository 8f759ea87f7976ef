/*
 * Builds the presentation options dialog from saved options, reads it back into a
 * PresentationOptions, and offers two ways to open it from an editor window. Combo lists carry a
 * name as item data, with an empty name meaning the default. A saved choice that is not connected
 * is kept as an extra item. Choice lists are indexed straight into enums. The microphone meter
 * listens only while the dialog is shown with voice follow on, and saving happens only on accept,
 * through the handler that OpenPresentationOptions connects.
 */
#include "editor/options/presentation_options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

#include "editor/options/microphone_level.h"
#include "editor/options/remote_options_section.h"
#include "editor/widgets/error_box.h"
#include "speech/microphone_source.h"

namespace {

// Marked for translation under the dialog's context, but translated only where the label is built,
// as rich text: a table of the presentation's keys.
const char* const kKeySummary = QT_TRANSLATE_NOOP(
    "PresentationOptionsDialog",
    "<style>td { padding-right: 12px; }</style><table cellspacing='2'>"
    "<tr><td>0 … 9</td><td>set the speed (1 to 1550 pixels per second)</td></tr>"
    "<tr><td>Up / Down, + / -, wheel</td><td>faster / slower in fine steps</td></tr>"
    "<tr><td>Page Down / Right</td><td>half a screen on</td></tr>"
    "<tr><td>Page Up / Left</td><td>half a screen back</td></tr>"
    "<tr><td>Home / End</td><td>start / end of the script</td></tr>"
    "<tr><td>B or .</td><td>blank the screen / show it again</td></tr>"
    "<tr><td>Space, F5, left button</td><td>pause / resume</td></tr>"
    "<tr><td>U / D</td><td>scroll up / down</td></tr>"
    "<tr><td>] / [, Shift+Page Down / Up</td><td>next / previous marker</td></tr>"
    "<tr><td>g, a slug, Enter</td><td>go to that marker (Backspace or 3 s: cancel)</td></tr>"
    "<tr><td>V</td><td>voice follow on / off</td></tr>"
    "<tr><td>Esc</td><td>end the presentation</td></tr>"
    "</table>");

// A screen named "DP-2" at 1920 by 1080 reads "DP-2 (1920 × 1080)".
QString ScreenItem(const OutputScreen& screen) {
    return QString("%1 (%2 × %3)")
        .arg(QString::fromStdString(screen.name))
        .arg(screen.width)
        .arg(screen.height);
}

void FillScreenList(QComboBox& list, const std::vector<OutputScreen>& screens,
                    const std::string& chosen) {
    // The primary entry's data is an empty name, which is what Options() saves when this entry is
    // chosen.
    list.addItem(QCoreApplication::translate("PresentationOptionsDialog", "Primary screen"),
                 QString());
    for (const OutputScreen& screen : screens) {
        list.addItem(ScreenItem(screen), QString::fromStdString(screen.name));
    }
    if (chosen.empty()) return;
    const QString name = QString::fromStdString(chosen);
    int index = list.findData(name);
    // A saved screen that is not connected now is added as its own item, so accepting without
    // touching the list saves the same name again.
    if (index < 0) {
        list.addItem(QCoreApplication::translate("PresentationOptionsDialog", "%1 (not connected)")
                         .arg(name),
                     name);
        index = list.count() - 1;
    }
    list.setCurrentIndex(index);
}

// Item order is the enum order: Options() casts the current index straight to ClockCorner,
// ProgressDisplay and MarkerDisplay, and the constructor sets the index from the saved value's
// int.
const char* const kClockItems[] = {QT_TRANSLATE_NOOP("PresentationOptionsDialog", "Off"),
                                   QT_TRANSLATE_NOOP("PresentationOptionsDialog", "Top left"),
                                   QT_TRANSLATE_NOOP("PresentationOptionsDialog", "Top right"),
                                   QT_TRANSLATE_NOOP("PresentationOptionsDialog", "Bottom left"),
                                   QT_TRANSLATE_NOOP("PresentationOptionsDialog", "Bottom right")};
const char* const kProgressItems[] = {
    QT_TRANSLATE_NOOP("PresentationOptionsDialog", "Off"),
    QT_TRANSLATE_NOOP("PresentationOptionsDialog", "Progress bar"),
    QT_TRANSLATE_NOOP("PresentationOptionsDialog", "Time left")};
const char* const kMarkerItems[] = {QT_TRANSLATE_NOOP("PresentationOptionsDialog", "As typed"),
                                    QT_TRANSLATE_NOOP("PresentationOptionsDialog", "Dimmed"),
                                    QT_TRANSLATE_NOOP("PresentationOptionsDialog", "Hidden")};

template <std::size_t N>
QComboBox* ChoiceList(QWidget* parent, const char* const (&items)[N], int current) {
    auto* list = new QComboBox(parent);
    // Translated here with the same context the NOOP marks used, so the recorded strings are
    // found.
    for (const char* item : items) list->addItem(PresentationOptionsDialog::tr(item));
    list->setCurrentIndex(current);
    return list;
}

void FillMicrophoneList(QComboBox& list, const std::string& chosen) {
    // Same rules as the screen list: empty data for the default microphone, and a saved name that
    // is gone is kept as "(not connected)".
    list.addItem(PresentationOptionsDialog::tr("Default microphone"), QString());
    for (const std::string& name : MicrophoneNames()) {
        list.addItem(QString::fromStdString(name), QString::fromStdString(name));
    }
    if (chosen.empty()) return;
    const QString name = QString::fromStdString(chosen);
    int index = list.findData(name);
    if (index < 0) {
        list.addItem(PresentationOptionsDialog::tr("%1 (not connected)").arg(name), name);
        index = list.count() - 1;
    }
    list.setCurrentIndex(index);
}

}  // namespace

PresentationOptionsDialog::PresentationOptionsDialog(const std::vector<OutputScreen>& screens,
                                                     const PresentationOptions& options,
                                                     QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("Presentation options"));
    screenList = new QComboBox(this);
    FillScreenList(*screenList, screens, options.screenName);
    readingCue = new QCheckBox(tr("Show a reading cue at the left edge"), this);
    readingCue->setChecked(options.readingCue);
    readingCueHeight = new QSpinBox(this);
    // A percent of the screen height. The spin box follows the check box's enabled state, both at
    // start and on every toggle.
    readingCueHeight->setRange(0, 100);
    readingCueHeight->setSuffix(tr(" % from the top"));
    readingCueHeight->setValue(options.readingCueHeightPercent);
    readingCueHeight->setEnabled(options.readingCue);
    connect(readingCue, &QCheckBox::toggled, readingCueHeight, &QSpinBox::setEnabled);
    countdown = new QCheckBox(tr("Count down before the text moves"), this);
    countdown->setChecked(options.countdown);
    countdownSeconds = new QSpinBox(this);
    // The bounds come from shared constants, and the spin box clamps a saved value outside them
    // when it is set.
    countdownSeconds->setRange(kCountdownShortest, kCountdownLongest);
    countdownSeconds->setSuffix(tr(" s"));
    countdownSeconds->setValue(options.countdownSeconds);
    countdownSeconds->setEnabled(options.countdown);
    connect(countdown, &QCheckBox::toggled, countdownSeconds, &QSpinBox::setEnabled);
    clock = ChoiceList(this, kClockItems, int(options.clock));
    readingPace = new QCheckBox(tr("Scroll at a reading pace"), this);
    readingPace->setToolTip(
        tr("The presentation starts at this many words a minute for the script's layout on its "
           "screen, and the fine steps change it by 5%. The keys 0 to 9 keep their speeds."));
    readingPace->setChecked(options.readingPace);
    readingPaceWordsPerMinute = new QSpinBox(this);
    readingPaceWordsPerMinute->setRange(kSlowestReadingPace, kFastestReadingPace);
    readingPaceWordsPerMinute->setSuffix(tr(" words a minute"));
    readingPaceWordsPerMinute->setValue(options.readingPaceWordsPerMinute);
    readingPaceWordsPerMinute->setEnabled(options.readingPace);
    connect(readingPace, &QCheckBox::toggled, readingPaceWordsPerMinute, &QSpinBox::setEnabled);
    fitToTarget = new QCheckBox(tr("Fit the pace to the script's target time"), this);
    fitToTarget->setToolTip(tr("The target duration is set in Markers and target time."));
    fitToTarget->setChecked(options.fitToTarget);
    firstLineAtReadingLine =
        new QCheckBox(tr("Start with the first line at the reading line"), this);
    firstLineAtReadingLine->setChecked(options.firstLineAtReadingLine);
    progress = ChoiceList(this, kProgressItems, int(options.progress));
    markers = ChoiceList(this, kMarkerItems, int(options.markers));
    keys = new QLabel(tr(kKeySummary), this);
    voiceFollow = new QCheckBox(tr("Follow the reader's voice (English scripts)"), this);
    voiceFollow->setToolTip(
        tr("The text moves as the presenter reads it aloud, holds when they pause, and finds "
           "them when they skip. Speech is recognised on this computer; nothing leaves it."));
    voiceFollow->setChecked(options.voiceFollow);
    microphone = new QComboBox(this);
    FillMicrophoneList(*microphone, options.microphone);
    microphoneLevel = new MicrophoneLevel(this);
    microphoneProblem = new QLabel(this);
    microphoneProblem->setWordWrap(true);
    microphoneProblem->hide();
    // Runs on each toggle, each microphone change and each show. The dialog is not visible while
    // it is being built, so nothing listens before it appears. Unchecking voice follow, or a
    // hidden dialog, stops the meter.
    const auto listen = [this] {
        microphone->setEnabled(voiceFollow->isChecked());
        bool listening = false;
        if (voiceFollow->isChecked() && isVisible()) {
            listening = microphoneLevel->Listen(microphone->currentData().toString());
        } else {
            microphoneLevel->StopListening();
        }
        // The reason in the dialog itself, not only in a tooltip nobody hovers over.
        const bool failed = voiceFollow->isChecked() && isVisible() && !listening;
        // Problem() is read only after a failed Listen, while it still holds that failure's
        // sentence.
        microphoneProblem->setText(failed ? microphoneLevel->Problem() : QString());
        microphoneProblem->setVisible(failed);
    };
    connect(voiceFollow, &QCheckBox::toggled, this, listen);
    connect(microphone, &QComboBox::currentIndexChanged, this, listen);
    // Kept so that showEvent can start the meter once the dialog is actually visible.
    m_listen = listen;
    // Set by hand because listen has not run yet.
    microphone->setEnabled(options.voiceFollow);

    auto* form = new QFormLayout;
    form->addRow(tr("Output screen:"), screenList);
    form->addRow(readingCue);
    form->addRow(tr("Reading cue height:"), readingCueHeight);
    form->addRow(countdown);
    form->addRow(tr("Countdown:"), countdownSeconds);
    form->addRow(tr("Clock and time left:"), clock);
    form->addRow(readingPace);
    form->addRow(tr("Reading pace:"), readingPaceWordsPerMinute);
    form->addRow(fitToTarget);
    form->addRow(firstLineAtReadingLine);
    form->addRow(tr("Progress in the corner:"), progress);
    form->addRow(tr("Marker slugs:"), markers);
    form->addRow(voiceFollow);
    form->addRow(tr("Microphone:"), microphone);
    form->addRow(tr("Microphone level:"), microphoneLevel);
    // An empty label keeps the problem text in the field column, under the meter.
    form->addRow(QString(), microphoneProblem);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(tr("<b>Keys during the presentation</b>"), this));
    layout->addWidget(keys);
    // The remote section loads its own options and is saved apart from the presentation options.
    remote = new RemoteOptionsSection(LoadRemoteOptions(), this);
    layout->addWidget(remote);
    layout->addWidget(buttons);
}

void PresentationOptionsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Every show re-runs listen, so reopening a hidden dialog starts the meter again if voice
    // follow is on.
    m_listen();
}

void PresentationOptionsDialog::hideEvent(QHideEvent* event) {
    // Stops before the base handling, so the microphone is released on accept, on reject or on any
    // other hide.
    microphoneLevel->StopListening();
    QDialog::hideEvent(event);
}

// Returns only the widgets' current values; nothing is saved here, and the accepted handler writes
// this result.
PresentationOptions PresentationOptionsDialog::Options() const {
    PresentationOptions options;
    options.screenName = screenList->currentData().toString().toStdString();
    options.readingCue = readingCue->isChecked();
    options.readingCueHeightPercent = readingCueHeight->value();
    options.countdown = countdown->isChecked();
    options.countdownSeconds = countdownSeconds->value();
    options.clock = ClockCorner(clock->currentIndex());
    options.readingPace = readingPace->isChecked();
    options.readingPaceWordsPerMinute = readingPaceWordsPerMinute->value();
    options.fitToTarget = fitToTarget->isChecked();
    options.firstLineAtReadingLine = firstLineAtReadingLine->isChecked();
    options.progress = ProgressDisplay(progress->currentIndex());
    options.markers = MarkerDisplay(markers->currentIndex());
    options.voiceFollow = voiceFollow->isChecked();
    options.microphone = microphone->currentData().toString().toStdString();
    return options;
}

PresentationOptionsDialog* OpenPresentationOptions(QWidget& parent,
                                                   const std::vector<OutputScreen>& screens,
                                                   std::function<void()> saved) {
    auto* dialog = new PresentationOptionsDialog(screens, LoadPresentationOptions(), &parent);
    // The dialog is deleted when closed. open() shows it window-modal and returns at once, so the
    // returned pointer is good only until the dialog closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, saved] {
        // Both saves run inside Guarded; saved, if given, runs after Guarded returns.
        Guarded([&] {
            SavePresentationOptions(dialog->Options());
            SaveRemoteOptions(dialog->remote->Options());
        });
        if (saved) saved();
    });
    dialog->open();
    return dialog;
}

QMenu* AddPresentationOptionsAccess(QWidget& window, QPushButton& startButton,
                                    std::function<std::vector<OutputScreen>()> screens,
                                    std::function<void()> saved) {
    // window is captured by reference, and screens() is called on each open, so the list shows the
    // screens as they are when the dialog opens.
    const auto open = [&window, screens, saved] {
        Guarded([&] { OpenPresentationOptions(window, screens(), saved); });
    };
    // Ctrl+Comma anywhere in the window opens the dialog.
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma), &window);
    QObject::connect(shortcut, &QShortcut::activated, &window, open);

    auto* menu = new QMenu(&startButton);
    menu->addAction(PresentationOptionsDialog::tr("Presentation options..."), &window, open);
    // A right-click on the start button pops the menu at the click, mapped from button to screen
    // coordinates. The menu is the button's child and is returned to the caller.
    startButton.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        &startButton, &QPushButton::customContextMenuRequested, menu,
        [menu, &startButton](const QPoint& at) { menu->popup(startButton.mapToGlobal(at)); });
    return menu;
}
