#include "editor/window/form_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

#include "editor/options/presentation_options_dialog.h"
#include "editor/recovery/file_change_watch.h"
#include "editor/text/rich_text_control.h"
#include "editor/text/script_text_edit.h"
#include "editor/widgets/close_up_combo_box.h"
#include "editor/widgets/error_box.h"
#include "editor/widgets/focus_marked_button.h"
#include "editor/widgets/spin_edit.h"
#include "editor/widgets/wheel_guard.h"
#include "editor/window/form_layout.h"
#include "editor/window/form_shortcuts.h"
#include "editor/window/help_page.h"
#include "editor/window/sample_text.h"
#include "editor/window/writing_aids.h"
#include "platform/connected_screens.h"

namespace {

// Makes a label act as a link (it has no click signal of its own): a left click, or Enter or
// Space while it has the focus, runs `onActivate`. Tab reaches it, and while it has the focus
// it shows in the highlight colours, as a focused link should stand out.
class TLinkFilter : public QObject {
public:
    TLinkFilter(QLabel* label, std::function<void()> onActivate)
        : QObject(label), m_onActivate(std::move(onActivate)) {
        label->setFocusPolicy(Qt::TabFocus);
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonRelease: {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                if (mouse->button() == Qt::LeftButton &&
                    static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint())) {
                    m_onActivate();
                }
                break;
            }
            case QEvent::KeyPress:
                if (IsActivationKey(*static_cast<QKeyEvent*>(event))) {
                    m_onActivate();
                    // Not on to the window, where Enter would press Start.
                    return true;
                }
                break;
            case QEvent::FocusIn:
            case QEvent::FocusOut:
                ShowFocus(static_cast<QLabel*>(watched), event->type() == QEvent::FocusIn);
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static bool IsActivationKey(const QKeyEvent& key) {
        const auto modifiers = key.modifiers() & ~Qt::KeypadModifier;
        return modifiers == Qt::NoModifier &&
               (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter ||
                key.key() == Qt::Key_Space);
    }

    static void ShowFocus(QLabel* label, bool focused) {
        label->setAutoFillBackground(focused);
        label->setBackgroundRole(focused ? QPalette::Highlight : QPalette::Window);
        label->setForegroundRole(focused ? QPalette::HighlightedText : QPalette::WindowText);
    }

    std::function<void()> m_onActivate;
};

// The designed layout lies on a client area that the window scrolls when it is smaller than the
// layout's smallest size, as on a small or scaled screen; the layout itself never changes.
void BuildClientArea(TFormDialog& form, FormControls& ui) {
    ui.ClientScroller = new QScrollArea(&form);
    ui.ClientScroller->setFrameShape(QFrame::NoFrame);
    ui.ClientScroller->setFocusPolicy(Qt::NoFocus);
    ui.ClientScroller->setWidgetResizable(true);
    ui.ClientArea = new QWidget;
    ui.ClientArea->setMinimumSize(kMinimumClientSize);
    ui.ClientScroller->setWidget(ui.ClientArea);
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(QMargins());
    layout->addWidget(ui.ClientScroller);
    // Until the window is shown the scroll area sizes nothing: the client area starts at the
    // window's size.
    ui.ClientArea->resize(form.size().expandedTo(kMinimumClientSize));
}

// Keeps the anchored controls at their distances to the client area's edges.
class TAnchoredLayout : public QObject {
public:
    explicit TAnchoredLayout(TFormDialog& form) : QObject(&form), m_form(form) {
        form.Controls().ClientArea->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) LayOutAnchored(m_form);
        return QObject::eventFilter(watched, event);
    }

private:
    TFormDialog& m_form;
};

QGroupBox* MakeGroupBox(QWidget* parent, const char* title) {
    auto* box = new QGroupBox(title, parent);
    box->setContentsMargins(kGroupBoxClientMargins);
    return box;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->adjustSize();
    PlaceInClientArea(label, {x, y, label->width(), label->height()});
    return label;
}

template <std::size_t N>
QComboBox* MakeList(QComboBox* list, const std::array<std::string_view, N>& names,
                    const QRect& place, int item) {
    for (const std::string_view name : names) {
        list->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
    list->setEditable(false);
    list->setCurrentIndex(item);
    PlaceInClientArea(list, place);
    return list;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* text, const QRect& place) {
    auto* box = new QCheckBox(text, parent);
    // The default font is wider than the one these widths were made for; a caption is never
    // cut, the box grows to the right instead.
    PlaceInClientArea(box, {place.topLeft(), QSize(std::max(place.width(), box->sizeHint().width()),
                                                   place.height())});
    return box;
}

QSpinBox* MakeSpinEdit(QWidget* parent, const QRect& place) {
    auto* edit = new TSpinEdit(parent);
    edit->setRange(0, 500);
    edit->setValue(0);
    PlaceInClientArea(edit, place);
    return edit;
}

QPushButton* PlaceButton(QPushButton* button, const QRect& place) {
    // A focused button takes Enter itself; only otherwise does Enter reach Start.
    button->setAutoDefault(true);
    PlaceInClientArea(button, place);
    return button;
}

QPushButton* MakeButton(QWidget* parent, const char* text, const QRect& place) {
    return PlaceButton(new QPushButton(text, parent), place);
}

// The window's captions and list items stay as they are in every language: they are the
// program's established words, by which its users, their notes and their colleagues name the
// controls. The program's other texts are translated.
constexpr std::array<std::string_view, 8> kLineSpacingNames = {"Single", "1.5", "Double", "2.5",
                                                               "Triple", "3.5", "Quad",   "4.5"};

constexpr std::array<std::string_view, 10> kSpeedNames = {
    "0 - Very slow", "1", "2", "3", "4", "5 - Normal", "6", "7", "8", "9 - Fastest"};

void BuildFontAndColors(FormControls& ui) {
    QGroupBox* box = ui.GroupBox2 = MakeGroupBox(ui.ClientArea, "Font and Colors");
    MakeLabel(box, "Label1", "Back Color", 4, 6);
    ui.CmbBackColor = MakeList(new QComboBox(box), ColorNames, {4, 30, 168, 23}, 0);
    MakeLabel(box, "Label2", "Font Color", 4, 62);
    ui.CmbFontColor = MakeList(new QComboBox(box), ColorNames, {4, 86, 168, 23}, 15);
    MakeLabel(box, "Label3", "Font Size", 4, 118);
    ui.CmbFontSize = MakeList(new QComboBox(box), FontSizeNames, {4, 142, 168, 23}, 2);
    MakeLabel(box, "Label7", "Line Spacing", 4, 174);
    ui.ComboBox1 = MakeList(new QComboBox(box), kLineSpacingNames, {4, 198, 168, 23}, 0);
    // Line spacing is not part of a script: the list shows the single spacing every
    // presentation uses and cannot be changed.
    ui.ComboBox1->setEnabled(false);
    ui.ChkCenter = MakeCheckBox(box, "Text Centered", {4, 230, 91, 19});
}

void BuildScrollSettings(FormControls& ui) {
    QGroupBox* box = ui.GroupBox3 = MakeGroupBox(ui.ClientArea, "Scroll Settings");
    MakeLabel(box, "Label8", "Initial Speed", 4, 6);
    ui.CmbSpeed = MakeList(new QComboBox(box), kSpeedNames, {4, 30, 168, 23}, 5);
    ui.ChkHorizontal = MakeCheckBox(box, "Flip Horizontal", {4, 62, 95, 19});
    ui.ChkVertical = MakeCheckBox(box, "Flip Vertical", {4, 86, 79, 19});
    MakeLabel(box, "Label12", "Left margin (px):", 4, 118);
    ui.EdtL = MakeSpinEdit(box, {124, 118, 48, 23});
    MakeLabel(box, "Label13", "Rigth margin (px):", 4, 150);
    ui.EdtR = MakeSpinEdit(box, {124, 150, 48, 23});
}

void BuildText(FormControls& ui) {
    QGroupBox* box = ui.GroupBox4 = MakeGroupBox(ui.ClientArea, "Text");
    ui.Panel1 = new QWidget(box);
    ui.BtnNew = MakeButton(ui.Panel1, "New", {12, 6, 75, 25});
    ui.BtnLoad = MakeButton(ui.Panel1, "Load", {92, 6, 75, 25});
    ui.BtnSave = MakeButton(ui.Panel1, "Save", {172, 6, 75, 25});
    ui.BtnSaveAs = MakeButton(ui.Panel1, "Save as...", {252, 6, 75, 25});
    ui.CmbTextColor = MakeList(new TCloseUpComboBox(ui.Panel1), ColorNames, kTextColorPlace, 0);
    ui.BtnBold = MakeButton(ui.Panel1, "Bold", kBoldPlace);
    ui.BtnItalic = MakeButton(ui.Panel1, "Italic", kItalicPlace);
    ui.BtnBold->setCheckable(true);
    ui.BtnItalic->setCheckable(true);

    ui.MmoText = new TScriptTextEdit(box);
    ui.RichText = new TRichTextControl(ui.MmoText);
    ui.MmoText->setPlainText(QString::fromUtf8(kSampleText));

    ui.Panel2 = new QWidget(box);
    ui.Label4 = new QLabel(
        "* Black and navy backgrounds are represented with much brighter colors to allow "
        "easier editing",
        ui.Panel2);
    PlaceInClientArea(ui.Label4, {12, 16, 600, 18});
}

void BuildScroll(FormControls& ui) {
    QGroupBox* box = ui.GroupBox1 = MakeGroupBox(ui.ClientArea, "Scroll");
    MakeLabel(box, "Label5", "0..9  - Set speed", 4, 6);
    MakeLabel(box, "Label9", "SPACE - Pause scroll", 4, 30);
    MakeLabel(box, "Label10", "U - Scroll UP", 4, 54);
    MakeLabel(box, "Label11", "D - Scroll DOWN", 4, 78);
    MakeLabel(box, "Label6", "ESC - Stop scroll and exit", 4, 102);
    ui.BtnStart = PlaceButton(new TFocusMarkedButton("Start >", box), {4, 126, 168, 25});
    ui.BtnStart->setDefault(true);
    QPalette palette = ui.BtnStart->palette();
    palette.setColor(QPalette::Button, Qt::red);
    palette.setColor(QPalette::ButtonText, Qt::white);
    // While Start is locked after a launch it must look unusable, not red as ever.
    palette.setColor(QPalette::Disabled, QPalette::Button, QColor(200, 200, 200));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 120, 120));
    ui.BtnStart->setPalette(palette);
}

void BuildLink(FormControls& ui) {
    ui.Label14 = new QLabel(QString::fromStdString(HelpPageAddress()), ui.ClientArea);
    ui.Label14->setAlignment(Qt::AlignCenter);
    QFont font = ui.Label14->font();
    font.setUnderline(true);
    ui.Label14->setFont(font);
    QPalette palette = ui.Label14->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    ui.Label14->setPalette(palette);
    ui.Label14->setCursor(Qt::PointingHandCursor);
}

QTimer* MakeTimer(QObject* parent, int interval) {
    auto* timer = new QTimer(parent);
    timer->setInterval(interval);
    timer->setSingleShot(true);
    return timer;
}

void SetTabOrders(TFormDialog& form) {
    const std::initializer_list<QWidget*> chain = {
        form.Controls().CmbBackColor,  form.Controls().CmbFontColor, form.Controls().CmbFontSize,
        form.Controls().ChkCenter,     form.Controls().ComboBox1,    form.Controls().CmbSpeed,
        form.Controls().ChkHorizontal, form.Controls().ChkVertical,  form.Controls().EdtL,
        form.Controls().EdtR,          form.Controls().MmoText,      form.Controls().BtnBold,
        form.Controls().BtnItalic,     form.Controls().CmbTextColor, form.Controls().BtnSave,
        form.Controls().BtnLoad,       form.Controls().BtnNew,       form.Controls().BtnSaveAs,
        form.Controls().BtnStart,      form.Controls().Label14};
    QWidget* previous = nullptr;
    for (QWidget* widget : chain) {
        if (previous != nullptr) QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

// Every handler runs guarded: an error that leaves it goes to the error box.
template <class Sender, class Signal>
void Bind(TFormDialog& form, Sender* sender, Signal signal, void (TFormDialog::*handler)()) {
    QObject::connect(sender, signal, &form,
                     [&form, handler] { Guarded([&] { (form.*handler)(); }); });
}

void ConnectHandlers(TFormDialog& form) {
    // Only the user's choice runs the colour preview; setting a list from code does not.
    Bind(form, form.Controls().CmbBackColor, &QComboBox::activated, &TFormDialog::ColorChanged);
    Bind(form, form.Controls().CmbFontColor, &QComboBox::activated, &TFormDialog::ColorChanged);
    Bind(form, form.Controls().BtnNew, &QPushButton::clicked, &TFormDialog::BtnNewClick);
    Bind(form, form.Controls().BtnLoad, &QPushButton::clicked, &TFormDialog::BtnLoadClick);
    Bind(form, form.Controls().BtnSave, &QPushButton::clicked, &TFormDialog::BtnSaveClick);
    Bind(form, form.Controls().BtnSaveAs, &QPushButton::clicked, &TFormDialog::BtnSaveAsClick);
    Bind(form, form.Controls().CmbTextColor, &QComboBox::activated, &TFormDialog::UpdateEditFont);
    static_cast<TCloseUpComboBox*>(form.Controls().CmbTextColor)->onCloseUp = [&form] {
        Guarded([&] { form.UpdateEditFont(); });
    };
    Bind(form, form.Controls().BtnBold, &QPushButton::clicked, &TFormDialog::UpdateEditFont);
    Bind(form, form.Controls().BtnItalic, &QPushButton::clicked, &TFormDialog::UpdateEditFont);
    Bind(form, form.Controls().RichText, &TRichTextControl::OnChange, &TFormDialog::UpdateToolbar);
    Bind(form, form.Controls().RichText, &TRichTextControl::OnClick, &TFormDialog::UpdateToolbar);
    Bind(form, form.Controls().RichText, &TRichTextControl::OnKeyPress,
         &TFormDialog::MmoTextKeyPress);
    Bind(form, form.Controls().RichText, &TRichTextControl::OnKeyUp, &TFormDialog::MmoTextKeyUp);
    Bind(form, form.Controls().RichText, &TRichTextControl::OnTextEdit,
         &TFormDialog::MmoTextEdited);
    Bind(form, form.Controls().BtnStart, &QPushButton::clicked, &TFormDialog::BtnStartClick);
    Bind(form, form.Controls().TmrEnable, &QTimer::timeout, &TFormDialog::TmrEnableTimer);
    Bind(form, form.Controls().TmrAnimate, &QTimer::timeout, &TFormDialog::TmrAnimateTimer);
    new TLinkFilter(form.Controls().Label14, [&form] { Guarded([&] { form.Label14Click(); }); });
    // Text typed with nothing to take its colour from is the presentation's, as the opening
    // preview shows all text.
    form.Controls().RichText->SetPlainTextColor([&form] { return form.FontColorChosen(); });
}

// Only the user's changes of the settings count as edits; SetVars fills the controls silently.
void ConnectSettingsEdits(TFormDialog& form) {
    const FormControls& ui = form.Controls();
    for (QComboBox* list : {ui.CmbBackColor, ui.CmbFontColor, ui.CmbFontSize, ui.CmbSpeed}) {
        Bind(form, list, &QComboBox::activated, &TFormDialog::SettingsEdited);
    }
    for (QCheckBox* box : {ui.ChkCenter, ui.ChkHorizontal, ui.ChkVertical}) {
        Bind(form, box, &QCheckBox::clicked, &TFormDialog::SettingsEdited);
    }
    for (QSpinBox* edit : {ui.EdtL, ui.EdtR}) {
        static_cast<TSpinEdit*>(edit)->onUserChange = [&form] {
            Guarded([&] { form.SettingsEdited(); });
        };
    }
}

}  // namespace

TFormDialog::TFormDialog(QWidget* parent) : QWidget(parent) {
    setWindowTitle("Lumacue Pro");
    PlaceOnScreen(kAssumedFrame);

    BuildClientArea(*this, m_controls);
    BuildFontAndColors(m_controls);
    BuildScrollSettings(m_controls);
    BuildText(m_controls);
    BuildScroll(m_controls);
    BuildLink(m_controls);
    m_controls.TmrEnable = MakeTimer(this, 5000);
    m_controls.TmrAnimate = MakeTimer(this, 200);
    SetTabOrders(*this);
    ConnectHandlers(*this);
    ConnectSettingsEdits(*this);
    KeepWheelForFocusedFields(*this);
    InstallShortcuts(*this);
    InstallPaste();
    InstallExport();
    m_fileWatch = new TFileChangeWatch(this);
    connect(m_fileWatch, &TFileChangeWatch::Changed, this,
            [this](const QString& fileName) { Guarded([&] { ScriptFileChanged(fileName); }); });
    m_aids = new WritingAids(*this);
    InstallRemoteControl();
    LayOutAnchored(*this);
    new TAnchoredLayout(*this);
}

void TFormDialog::PlaceOnScreen(const QMargins& frame) {
    const QScreen* screen = this->screen();
    if (screen == nullptr) {
        resize(kDesignClientSize);
        return;
    }
    const WindowPlace place = WindowPlaceOn(screen->availableGeometry(), frame);
    resize(place.clientSize);
    move(place.frameTopLeft);
}

// The frame assumed before the window was shown may be smaller than the window manager's: the
// window then shrinks until its frame fits the screen.
void TFormDialog::FitFrameToScreen() {
    const QScreen* screen = this->screen();
    if (screen == nullptr || windowHandle() == nullptr) return;
    if (screen->availableGeometry().contains(frameGeometry())) return;
    PlaceOnScreen(windowHandle()->frameMargins());
}

TFormDialog::~TFormDialog() = default;

void TFormDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_shown || event->spontaneous()) return;
    m_shown = true;
    QTimer::singleShot(0, this, [this] { FitFrameToScreen(); });
    Guarded([this] { FormShow(); });
}

void TFormDialog::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::NoModifier && m_controls.BtnStart->isEnabled()) {
        m_controls.BtnStart->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
