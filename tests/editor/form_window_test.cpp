#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <string_view>

#include "editor/desktop_actions.h"
#include "editor/error_box.h"
#include "editor/form_dialog.h"
#include "editor/form_layout.h"
#include "editor/help_page.h"

namespace {

using testing::ElementsAreArray;

struct Placed {
    const char* name;
    const QWidget* widget;
    QRect place;  // in the parent's client area; an empty size: the widget sizes itself
};

std::vector<Placed> DesignPlaces(const TFormDialog& f) {
    auto label = [&f](const char* name) { return f.findChild<QLabel*>(name); };
    return {
        {"GroupBox2", f.GroupBox2, {705, 8, 185, 280}},
        {"GroupBox3", f.GroupBox3, {705, 296, 185, 200}},
        {"GroupBox4", f.GroupBox4, {16, 8, 673, 680}},
        {"GroupBox1", f.GroupBox1, {705, 504, 184, 184}},
        {"Label14", f.Label14, {16, 696, 872, 14}},
        {"Label1", label("Label1"), {4, 6, 0, 0}},
        {"CmbBackColor", f.CmbBackColor, {4, 30, 168, 23}},
        {"Label2", label("Label2"), {4, 62, 0, 0}},
        {"CmbFontColor", f.CmbFontColor, {4, 86, 168, 23}},
        {"Label3", label("Label3"), {4, 118, 0, 0}},
        {"CmbFontSize", f.CmbFontSize, {4, 142, 168, 23}},
        {"Label7", label("Label7"), {4, 174, 0, 0}},
        {"ComboBox1", f.ComboBox1, {4, 198, 168, 23}},
        {"Label8", label("Label8"), {4, 6, 0, 0}},
        {"CmbSpeed", f.CmbSpeed, {4, 30, 168, 23}},
        {"Label12", label("Label12"), {4, 118, 0, 0}},
        {"EdtL", f.EdtL, {124, 118, 48, 23}},
        {"Label13", label("Label13"), {4, 150, 0, 0}},
        {"EdtR", f.EdtR, {124, 150, 48, 23}},
        {"BtnNew", f.BtnNew, {12, 6, 75, 25}},
        {"BtnLoad", f.BtnLoad, {92, 6, 75, 25}},
        {"BtnSave", f.BtnSave, {172, 6, 75, 25}},
        {"BtnSaveAs", f.BtnSaveAs, {252, 6, 75, 25}},
        {"CmbTextColor", f.CmbTextColor, {369, 6, 148, 23}},
        {"BtnBold", f.BtnBold, {529, 6, 58, 23}},
        {"BtnItalic", f.BtnItalic, {593, 6, 58, 23}},
        {"Panel1", f.Panel1, {0, 0, 669, 38}},
        {"MmoText", f.MmoText, {0, 38, 669, 580}},
        {"Panel2", f.Panel2, {0, 618, 669, 44}},
        {"Label4", f.Label4, {12, 16, 600, 18}},
        {"Label5", label("Label5"), {4, 6, 0, 0}},
        {"Label9", label("Label9"), {4, 30, 0, 0}},
        {"Label10", label("Label10"), {4, 54, 0, 0}},
        {"Label11", label("Label11"), {4, 78, 0, 0}},
        {"Label6", label("Label6"), {4, 102, 0, 0}},
        {"BtnStart", f.BtnStart, {4, 126, 168, 25}},
    };
}

// A window whose Start saves into a scratch folder and launches nothing, and whose errors are
// recorded instead of shown in a box.
class FormWindowTest : public testing::Test {
protected:
    FormWindowTest() {
        TempScriptFile = m_folder.filePath("temp.tmp").toStdString();
        SetErrorReporter([this](const std::string& message) { m_errors.push_back(message); });
        TDesktopActions actions;
        actions.launch = [this](const std::string&, const std::vector<std::string>&) {
            ++m_launches;
            return true;
        };
        actions.openAddress = [](const std::string&) { return true; };
        form_.SetDesktopActions(std::move(actions));
    }
    ~FormWindowTest() override { SetErrorReporter({}); }

    QTemporaryDir m_folder;
    std::vector<std::string> m_errors;
    int m_launches = 0;
    TFormDialog form_;
};

TEST_F(FormWindowTest, ControlsStandWhereTheDesignPutsThem) {
    EXPECT_EQ(form_.size(), QSize(906, 725));
    for (const Placed& p : DesignPlaces(form_)) {
        SCOPED_TRACE(p.name);
        ASSERT_NE(p.widget, nullptr);
        const QRect actual = ClientAreaPlace(p.widget);
        EXPECT_EQ(actual.topLeft(), p.place.topLeft());
        if (!p.place.isEmpty()) {
            EXPECT_EQ(actual.size(), p.place.size());
        }
    }
    // Check boxes keep their places and grow only where a caption needs it.
    const std::pair<const QCheckBox*, QRect> boxes[] = {{form_.ChkCenter, {4, 230, 91, 19}},
                                                        {form_.ChkHorizontal, {4, 62, 95, 19}},
                                                        {form_.ChkVertical, {4, 86, 79, 19}}};
    for (const auto& [box, place] : boxes) {
        SCOPED_TRACE(box->text().toStdString());
        const QRect actual = ClientAreaPlace(box);
        EXPECT_EQ(actual.topLeft(), place.topLeft());
        EXPECT_EQ(actual.height(), place.height());
        EXPECT_GE(actual.width(), std::max(place.width(), box->sizeHint().width()));
    }
}

TEST_F(FormWindowTest, ResizingKeepsTheAnchoredDistances) {
    const std::vector<Placed> before = DesignPlaces(form_);
    form_.show();
    form_.resize(906 + 200, 725 + 100);
    QApplication::processEvents();
    struct Moved {
        const char* name;
        QRect place;
    } moved[] = {
        {"GroupBox2", {905, 8, 185, 280}},   {"GroupBox3", {905, 296, 185, 200}},
        {"GroupBox4", {16, 8, 873, 780}},    {"GroupBox1", {905, 604, 184, 184}},
        {"Label14", {16, 796, 1072, 14}},    {"Panel1", {0, 0, 869, 38}},
        {"MmoText", {0, 38, 869, 680}},      {"Panel2", {0, 718, 869, 44}},
        {"CmbTextColor", {569, 6, 148, 23}}, {"BtnBold", {729, 6, 58, 23}},
        {"BtnItalic", {793, 6, 58, 23}},
    };
    const std::vector<Placed> after = DesignPlaces(form_);
    for (std::size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(after[i].name);
        QRect expected = ClientAreaPlace(before[i].widget);
        for (const Moved& m : moved) {
            if (std::string_view(m.name) == after[i].name) expected = m.place;
        }
        EXPECT_EQ(ClientAreaPlace(after[i].widget), expected);
    }
}

TEST_F(FormWindowTest, ListsCaptionsAndDefaults) {
    auto items = [](const QComboBox* list) {
        std::vector<std::string> names;
        for (int i = 0; i < list->count(); ++i) names.push_back(list->itemText(i).toStdString());
        return names;
    };
    for (const QComboBox* list : {form_.CmbBackColor, form_.CmbFontColor, form_.CmbTextColor}) {
        EXPECT_THAT(items(list), ElementsAreArray(ColorNames));
        EXPECT_FALSE(list->isEditable());
    }
    EXPECT_THAT(items(form_.CmbFontSize), ElementsAreArray(FontSizeNames));
    EXPECT_THAT(items(form_.CmbSpeed),
                testing::ElementsAre("0 - Very slow", "1", "2", "3", "4", "5 - Normal", "6", "7",
                                     "8", "9 - Fastest"));
    EXPECT_THAT(items(form_.ComboBox1), testing::ElementsAre("Single", "1.5", "Double", "2.5",
                                                             "Triple", "3.5", "Quad", "4.5"));
    const std::pair<const QComboBox*, int> defaults[] = {
        {form_.CmbBackColor, 0}, {form_.CmbFontColor, 15}, {form_.CmbFontSize, 2},
        {form_.ComboBox1, 0},    {form_.CmbSpeed, 5},      {form_.CmbTextColor, 0}};
    for (const auto& [list, item] : defaults) EXPECT_EQ(list->currentIndex(), item);
    EXPECT_FALSE(form_.ComboBox1->isEnabled());
    for (const QSpinBox* edit : {form_.EdtL, form_.EdtR}) {
        EXPECT_EQ(std::make_tuple(edit->minimum(), edit->maximum(), edit->value()),
                  std::make_tuple(0, 500, 0));
    }
    EXPECT_TRUE(form_.BtnBold->isCheckable() && form_.BtnItalic->isCheckable());
    EXPECT_FALSE(form_.BtnBold->isChecked() || form_.BtnItalic->isChecked());
    EXPECT_EQ(form_.windowTitle(), "Lumacue Pro");
    EXPECT_EQ(form_.GroupBox2->title(), "Font and Colors");
    EXPECT_EQ(form_.GroupBox3->title(), "Scroll Settings");
    EXPECT_EQ(form_.GroupBox4->title(), "Text");
    EXPECT_EQ(form_.GroupBox1->title(), "Scroll");
    EXPECT_EQ(form_.findChild<QLabel*>("Label13")->text(), "Rigth margin (px):");
    EXPECT_EQ(form_.findChild<QLabel*>("Label5")->text(), "0..9  - Set speed");
    EXPECT_EQ(form_.BtnStart->text(), "Start >");
    EXPECT_EQ(form_.BtnSaveAs->text(), "Save as...");
    EXPECT_EQ(form_.Label4->text(),
              "* Black and navy backgrounds are represented with much brighter colors to allow "
              "easier editing");
    for (const QTimer* timer : {form_.TmrEnable, form_.TmrAnimate}) EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(form_.TmrEnable->interval(), 5000);
    EXPECT_EQ(form_.TmrAnimate->interval(), 200);
    EXPECT_TRUE(form_.BtnStart->isEnabled());
}

TEST_F(FormWindowTest, LinkShowsTheHelpPageAddress) {
    EXPECT_EQ(form_.Label14->text().toStdString(), HelpPageAddress());
    EXPECT_EQ(form_.Label14->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(form_.Label14->font().underline());
    EXPECT_EQ(form_.Label14->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_EQ(form_.Label14->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(FormWindowTest, TabMovesThroughTheControlsInTheDesignOrder) {
    std::vector<const QWidget*> order;
    QWidget* widget = form_.CmbBackColor;
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() &&
            widget->window() == &form_ && widget->focusProxy() == nullptr) {
            order.push_back(widget);
        }
        widget = widget->nextInFocusChain();
    } while (widget != form_.CmbBackColor);
    const std::vector<const QWidget*> expected = {
        form_.CmbBackColor, form_.CmbFontColor,  form_.CmbFontSize, form_.ChkCenter,
        form_.CmbSpeed,     form_.ChkHorizontal, form_.ChkVertical, form_.EdtL,
        form_.EdtR,         form_.MmoText,       form_.BtnBold,     form_.BtnItalic,
        form_.CmbTextColor, form_.BtnSave,       form_.BtnLoad,     form_.BtnNew,
        form_.BtnSaveAs,    form_.BtnStart};
    // A spin edit takes the focus through its inner line edit; count the spin edit itself.
    std::vector<const QWidget*> normalized;
    for (const QWidget* w : order) {
        const QWidget* owner =
            qobject_cast<const QSpinBox*>(w->parentWidget()) != nullptr ? w->parentWidget() : w;
        if (normalized.empty() || normalized.back() != owner) normalized.push_back(owner);
    }
    EXPECT_EQ(normalized, expected);

    // Tab in the text moves on instead of typing a tab character.
    form_.MmoText->setPlainText("text");
    QTest::keyClick(form_.MmoText, Qt::Key_Tab);
    EXPECT_EQ(form_.MmoText->toPlainText(), "text");
}

TEST_F(FormWindowTest, EnterPressesStartUnlessTheFocusedControlTakesIt) {
    form_.MmoText->setPlainText("text");
    form_.MmoText->moveCursor(QTextCursor::End);
    QSignalSpy start(form_.BtnStart, &QPushButton::clicked);
    QSignalSpy boldClicks(form_.BtnBold, &QPushButton::clicked);
    struct Case {
        const char* name;
        QWidget* focused;
        Qt::Key key;
        int startClicks;
    } cases[] = {{"list", form_.CmbSpeed, Qt::Key_Return, 1},
                 {"check box", form_.ChkCenter, Qt::Key_Enter, 1},
                 {"spin edit", form_.EdtL, Qt::Key_Return, 1},
                 {"text", form_.MmoText, Qt::Key_Return, 0},
                 {"another button", form_.BtnBold, Qt::Key_Return, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start.clear();
        form_.BtnStart->setEnabled(true);  // Start pauses itself after each presentation
        QWidget* target = c.focused->focusProxy() ? c.focused->focusProxy() : c.focused;
        QTest::keyClick(target, c.key,
                        c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(start.size(), c.startClicks);
    }
    EXPECT_EQ(boldClicks.size(), 1);
    EXPECT_EQ(m_launches, 3);
    EXPECT_THAT(m_errors, testing::IsEmpty());
    EXPECT_EQ(form_.MmoText->toPlainText(), "text\n");
}

// However small the user makes the window, the groups, the link and the toolbar controls never
// cover one another.
TEST_F(FormWindowTest, ShrinkingStopsBeforeControlsOverlap) {
    form_.show();
    const QSize requested[] = {{400, 300}, {906, 300}, {400, 725}, {880, 720}};
    for (const QSize& size : requested) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        form_.resize(size);
        QApplication::processEvents();
        const std::vector<std::pair<const char*, std::vector<const QWidget*>>> siblings = {
            {"window",
             {form_.GroupBox1, form_.GroupBox2, form_.GroupBox3, form_.GroupBox4, form_.Label14}},
            {"toolbar",
             {form_.BtnNew, form_.BtnLoad, form_.BtnSave, form_.BtnSaveAs, form_.CmbTextColor,
              form_.BtnBold, form_.BtnItalic}}};
        for (const auto& [where, widgets] : siblings) {
            for (std::size_t i = 0; i < widgets.size(); ++i) {
                EXPECT_TRUE(widgets[i]->parentWidget()->rect().contains(widgets[i]->geometry()))
                    << where << " " << i << " sticks out of its container";
                for (std::size_t j = i + 1; j < widgets.size(); ++j) {
                    EXPECT_FALSE(widgets[i]->geometry().intersects(widgets[j]->geometry()))
                        << where << " " << i << " and " << j << " overlap";
                }
            }
        }
        EXPECT_TRUE(form_.Panel2->rect().contains(form_.Label4->geometry()));
    }
}

// The share of a widget's pixels that are clearly red.
double RedShare(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor color = image.pixelColor(x, y);
            if (color.red() - std::max(color.green(), color.blue()) > 60) ++red;
        }
    }
    return static_cast<double>(red) / (image.width() * image.height());
}

TEST_F(FormWindowTest, StartLooksDisabledWhileLocked) {
    form_.show();
    EXPECT_GT(RedShare(form_.BtnStart), 0.3);

    form_.MmoText->setFocus();
    form_.BtnStart->click();

    ASSERT_FALSE(form_.BtnStart->isEnabled());
    EXPECT_EQ(RedShare(form_.BtnStart), 0.0);
    form_.TmrEnableTimer();
    EXPECT_GT(RedShare(form_.BtnStart), 0.3);
}

TEST_F(FormWindowTest, EscapeDoesNotCloseTheWindow) {
    form_.show();
    QTest::keyClick(form_.CmbSpeed, Qt::Key_Escape);
    QTest::keyClick(&form_, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(form_.isVisible());
}

}  // namespace
