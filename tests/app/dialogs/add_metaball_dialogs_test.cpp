// The metaball add dialogs on screen over their forms: each member's caption
// and fields, the softness slider (its arrows, pages, steps and drags) with its
// read-only value, the softness that reopens one step lower, a field without
// a number while the slider moves, the torus' refusal and OK's figure.

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxStandardMessages.h"
#include "app/dialogs/QxAddMetaballDlg.h"
#include "commands/QxAddMetaballForm.h"
#include "document/CMy3DViewDoc.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"
#include "metaball/QxMetaCylinderElement.h"
#include "metaball/QxMetaCylinderFigure.h"
#include "tests/app/dialog_test_support.h"
#include "tests/document/fake_view_manager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace {

using dialogTest::child;

// These tests don't run the dialogs modally: they show them and drive them straight from the test
// body, then look at visibility to see whether OK was taken. Remembered settings are static, so
// they are cleared around each test. In every test the form is declared before its dialog, so that
// the dialog, built on a reference to it, is destroyed first.
struct AddMetaballDialogsTest : ::testing::Test {
    AddMetaballDialogsTest() {
        QxAddFigureForm::forgetRememberedSettings();
        document.setViewManager(&views);
        views.documentForViews = &document;
        views.cursorVisible = false;
    }
    ~AddMetaballDialogsTest() override { QxAddFigureForm::forgetRememberedSettings(); }

    FakeViewManager views;
    CMy3DViewDoc document;
    dialogTest::MessageLog messages;
};

// Clicks the slider's left or right arrow with a synthetic mouse click.
void metaballDlgClickArrow(QScrollBar& bar, bool right) {
    // The style needs a filled option to work out where the arrows are. It is built by hand from
    // the bar's public getters, because the bar's own function for it is protected. Range,
    // position and steps must match the bar's present state.
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar.orientation();
    // Styles read this flag beside the orientation to tell a horizontal bar from a vertical one.
    option.state |= QStyle::State_Horizontal;
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    const QRect arrow = bar.style()->subControlRect(
        QStyle::CC_ScrollBar, &option, right ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine, &bar);
    // A style that draws no arrows can give an empty rectangle, and a click at its centre would
    // miss. The ASSERT leaves only this helper, so the calling test goes on with its own checks.
    ASSERT_TRUE(arrow.isValid());
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, arrow.center());
}

// Builds each dialog without showing it and checks what differs between the members against a
// table, then what they share. Nothing is accepted in the loop, so no member's settings can reach
// the next one and each starts at softness 1.
TEST_F(AddMetaballDialogsTest, EveryMemberShowsItsCaptionFieldsAndSoftnessRow) {
    struct Case {
        // A factory rather than a form, so that each form is built in its own turn of the loop and
        // destroyed at the end of it.
        std::function<std::unique_ptr<QxAddMetaballForm>()> make;
        const char16_t* caption;
        // Tells which kind the read-only softness field has: Real for the ball, box and pyramid,
        // Text for the other five. Both show the same text.
        bool realSoftnessEdit;
        std::vector<int> ids;
        const char16_t* firstGroup;
    };
    // Local references, because a lambda can't capture fixture members by name.
    CMy3DViewDoc& doc = document;
    FakeViewManager& manager = views;
    // Turns a form type into a factory. The tag is an empty value that only carries the type,
    // which the inner lambda reads back through decltype to build the matching form.
    const auto maker = [&doc, &manager](auto tag) {
        return [&doc, &manager, tag]() -> std::unique_ptr<QxAddMetaballForm> {
            return std::make_unique<typename decltype(tag)::type>(doc, manager);
        };
    };
    const Case cases[] = {
        {maker(std::type_identity<QxAddMetaBallForm>()), u"メタボールの追加", true, {1143}, u"中心"},
        {maker(std::type_identity<QxAddMetaEllipsoidForm>()), u"楕球メタボールの追加", false,
         {1144, 1149, 1154, 1181, 1183, 1184, 1156, 1157, 1159}, u"中心"},
        {maker(std::type_identity<QxAddMetaLineForm>()), u"線分メタボールの追加", false,
         {1161, 1163, 1164, 1143, 1408}, u"始点"},
        {maker(std::type_identity<QxAddMetaBoxForm>()), u"直方体メタボールの追加", true,
         {1158, 1160, 1162, 1181, 1183, 1184, 1445}, u"中心"},
        {maker(std::type_identity<QxAddMetaTorusForm>()), u"トーラスメタボールの追加", false,
         {1452, 1451, 1181, 1183, 1184}, u"中心"},
        {maker(std::type_identity<QxAddMetaCylinderForm>()), u"円柱メタボールの追加", false,
         {1143, 1121, 1181, 1183, 1184, 1445}, u"中心"},
        {maker(std::type_identity<QxAddMetaPyramidForm>()), u"四角錐メタボールの追加", true,
         {1158, 1160, 1162, 1181, 1183, 1184, 1445}, u"中心"},
        {maker(std::type_identity<QxAddMetaConeForm>()), u"円錐メタボールの追加", false,
         {1143, 1121, 1181, 1183, 1184, 1445}, u"中心"},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<QxAddMetaballForm> form = c.make();
        QxAddMetaballDlg dialog(*form, nullptr);
        const QString caption = QString::fromStdU16String(c.caption);
        EXPECT_EQ(dialog.windowTitle(), caption);
        // Only the fields named in the table are looked for. Further fields in a dialog would not
        // fail the test.
        for (const int id : c.ids)
            EXPECT_NE(dialog.findChild<Qx3DViewInputEdit*>(QString::number(id)), nullptr) << caption.toStdString() << " " << id;
        for (const int id : {1140, 1141, 1142})
            EXPECT_EQ(child<Qx3DViewInputEdit>(dialog, id)->valueKind, QxInputEdit::Real) << id;
        EXPECT_EQ(child<Qx3DViewInputEdit>(dialog, 1394)->text(), QStringLiteral("1"));
        auto* shown = child<Qx3DViewInputEdit>(dialog, 1397);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isReadOnly());
        EXPECT_EQ(shown->text(), QStringLiteral("1"));
        EXPECT_EQ(shown->valueKind, c.realSoftnessEdit ? QxInputEdit::Real : QxInputEdit::Text) << caption.toStdString();
        // The bar counts hundredths: 100 stands for the softness 1 shown beside it, so an arrow
        // step is 0.01 and a page 0.1.
        auto* bar = child<QScrollBar>(dialog, 1396);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->orientation(), Qt::Horizontal);
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), 100);
        EXPECT_EQ(bar->singleStep(), 1);
        EXPECT_EQ(bar->pageStep(), 10);
        EXPECT_EQ(bar->value(), 100);
        EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("2173")), nullptr);
        EXPECT_TRUE(child<QCheckBox>(dialog, 1209)->isChecked());
        const QList<QGroupBox*> groups = dialog.findChildren<QGroupBox*>();
        ASSERT_FALSE(groups.isEmpty());
        // Accepts the title on any group box, so the test does not depend on the order in which
        // findChildren() returns them. The line's expected title is its start point, not a centre.
        bool centreGroup = false;
        for (const QGroupBox* group : groups)
            centreGroup = centreGroup || group->title() == QString::fromStdU16String(c.firstGroup);
        EXPECT_TRUE(centreGroup) << caption.toStdString();
        QStringList words;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            words << label->text();
        EXPECT_TRUE(words.contains(QStringLiteral("硬い")));
        EXPECT_TRUE(words.contains(QStringLiteral("柔らかい")));
        EXPECT_TRUE(words.contains(QStringLiteral("強度：")));
        EXPECT_TRUE(words.contains(QStringLiteral("柔らかさ：")));
    }
    // The cylinder's caps, checked.
    QxAddMetaCylinderForm cylinder(document, views);
    // The loop left the cap boxes out, as most members have none, so the cylinder is built once
    // more for them and for the lower limit of its radius.
    QxAddMetaballDlg dialog(cylinder, nullptr);
    EXPECT_EQ(child<QCheckBox>(dialog, 1559)->text(), QStringLiteral("上面"));
    EXPECT_TRUE(child<QCheckBox>(dialog, 1559)->isChecked());
    EXPECT_EQ(child<QCheckBox>(dialog, 1560)->text(), QStringLiteral("下面"));
    EXPECT_EQ(child<Qx3DViewInputEdit>(dialog, 1143)->valueKind, QxInputEdit::NonNegativeReal);
    EXPECT_EQ(child<Qx3DViewInputEdit>(dialog, 1143)->realMinimum, 0.001);
}

// The slider's value, the form's position and the shown text must agree after each move. The
// dialog is shown first so that the bar has its laid-out size when the arrows are clicked.
TEST_F(AddMetaballDialogsTest, TheSliderMovesByArrowsPagesAndDragsWithinItsRange) {
    QxAddMetaBallForm form(document, views);
    QxAddMetaballDlg dialog(form, nullptr);
    dialog.show();
    auto* bar = child<QScrollBar>(dialog, 1396);
    auto* shown = child<QLineEdit>(dialog, 1397);
    struct Step {
        std::function<void()> move;
        int position;
        const char* text;
    };
    // Each step starts where the one before it ended, so the order matters. A page down from 100
    // gives 90, an arrow 89. From 3 a page down stops at 0, and at either end a further move
    // changes nothing. The jump to the minimum is expected to leave 89 as it is, unlike in a plain
    // scroll bar.
    const Step steps[] = {
        {[&] { bar->triggerAction(QAbstractSlider::SliderPageStepAdd); }, 100, "1"},
        {[&] { bar->triggerAction(QAbstractSlider::SliderPageStepSub); }, 90, "0.9"},
        {[&] { metaballDlgClickArrow(*bar, false); }, 89, "0.89"},
        {[&] { metaballDlgClickArrow(*bar, true); }, 90, "0.9"},
        {[&] { bar->triggerAction(QAbstractSlider::SliderSingleStepSub); }, 89, "0.89"},
        {[&] { bar->triggerAction(QAbstractSlider::SliderToMinimum); }, 89, "0.89"},
        {[&] { bar->setSliderPosition(3); }, 3, "0.03"},
        {[&] { bar->triggerAction(QAbstractSlider::SliderPageStepSub); }, 0, "0"},
        {[&] { metaballDlgClickArrow(*bar, false); }, 0, "0"},
        {[&] { bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); }, 1, "0.01"},
        {[&] { bar->setSliderPosition(100); }, 100, "1"},
        {[&] { metaballDlgClickArrow(*bar, true); }, 100, "1"},
    };
    int index = 0;
    for (const Step& step : steps) {
        step.move();
        // The index in the message tells which step failed, since a wrong move also upsets the
        // steps after it.
        EXPECT_EQ(bar->value(), step.position) << index;
        EXPECT_EQ(form.softnessPosition(), step.position) << index;
        EXPECT_EQ(shown->text(), QString::fromLatin1(step.text)) << index;
        ++index;
    }
    // At the far left the element's softness is 0.4.
    bar->setSliderPosition(0);
    dialogTest::clickOk(dialog);
    EXPECT_FALSE(dialog.isVisible());
    auto* figure = dynamic_cast<QxMetaBallFigure*>(document.getFigureList().back());
    ASSERT_NE(figure, nullptr);
    // The slider does not cover the element's whole range: position p gives 0.4 + 0.6 * p / 100,
    // so 0 gives 0.4 and 100 gives 1.
    EXPECT_NEAR(figure->getElement()->getSoftness(), 0.4, 1e-9);
}

TEST_F(AddMetaballDialogsTest, A29KeptReopensAt28ShowingTheSameSoftness) {
    {
        // The inner block destroys the first dialog and form before the second pair is built, so
        // only the remembered settings link the two.
        QxAddMetaBoxForm form(document, views);
        QxAddMetaballDlg dialog(form, nullptr);
        dialog.show();
        child<QScrollBar>(dialog, 1396)->setSliderPosition(29);
        EXPECT_EQ(child<QLineEdit>(dialog, 1397)->text(), QStringLiteral("0.29"));
        dialogTest::clickOk(dialog);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    QxAddMetaBoxForm form(document, views);
    QxAddMetaballDlg dialog(form, nullptr);
    dialog.show();
    // The text and the bar disagree by one here. 0.29 has no exact binary form, and in doubles
    // 0.29 * 100 comes out just below 29, which cuts to 28 as an integer. The text still shows the
    // kept value.
    EXPECT_EQ(child<QScrollBar>(dialog, 1396)->value(), 28);
    EXPECT_EQ(child<QLineEdit>(dialog, 1397)->text(), QStringLiteral("0.29"));
    // One step up moves the bar to 29 while the text stays at 0.29, so the two agree again.
    child<QScrollBar>(dialog, 1396)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(child<QScrollBar>(dialog, 1396)->value(), 29);
    EXPECT_EQ(child<QLineEdit>(dialog, 1397)->text(), QStringLiteral("0.29"));
}

// Moving the slider reads all the fields and writes them back. A field that can't be read brings
// one message and gets its last good value again, but the slider's move still counts: 100 becomes
// 90.
TEST_F(AddMetaballDialogsTest, MovingTheSliderWithATextThatIsNoNumberWritesTheLastValuesBack) {
    QxAddMetaCylinderForm form(document, views);
    QxAddMetaballDlg dialog(form, nullptr);
    dialog.show();
    child<QLineEdit>(dialog, 1143)->setText(QStringLiteral("abc"));
    child<QScrollBar>(dialog, 1396)->triggerAction(QAbstractSlider::SliderPageStepSub);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0], numberMessage());
    EXPECT_EQ(child<QLineEdit>(dialog, 1143)->text(), QStringLiteral("20"));
    EXPECT_EQ(child<QScrollBar>(dialog, 1396)->value(), 90);
    EXPECT_EQ(child<QLineEdit>(dialog, 1397)->text(), QStringLiteral("0.9"));
    // Typed values that are numbers survive the move.
    child<QLineEdit>(dialog, 1121)->setText(QStringLiteral("12"));
    // The second move finds only numbers, so the typed 12 is kept and the message count stays at
    // 1. The slider goes from 90 to 91, which the softness below relies on.
    child<QScrollBar>(dialog, 1396)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(child<QLineEdit>(dialog, 1121)->text(), QStringLiteral("12"));
    EXPECT_EQ(messages.messages.size(), 1);
    // Both caps start checked, so this one click leaves only the upper cap on the element.
    child<QCheckBox>(dialog, 1560)->click();
    dialogTest::clickOk(dialog);
    EXPECT_FALSE(dialog.isVisible());
    auto* figure = dynamic_cast<QxMetaCylinderFigure*>(document.getFigureList().back());
    ASSERT_NE(figure, nullptr);
    const QxMetaCylinderElement* element = figure->getElement();
    // The position is held as a float, and 0.91f is about 2.6e-8 above 0.91. A plain 0.91 would be
    // off by about 1.6e-8 and miss the tolerance of 1e-9.
    EXPECT_NEAR(element->getSoftness(), 0.4 + 0.6 * static_cast<double>(0.91f), 1e-9);
    // Only 10 of the typed height is divided by the surface ratio and the rest is kept as it is,
    // so 12 gives 2 + 10 / surfaceRatio.
    EXPECT_NEAR(element->getHeight(), 12 - 10 + 10 / QxAddMetaballForm::surfaceRatio, 1e-9);
    EXPECT_TRUE(element->hasCapTop());
    EXPECT_FALSE(element->hasCapBottom());
}

// Only the inner radius is changed, against the outer radius the form opens with: 11 is refused
// and 10 is accepted. The second OK uses the same dialog, which shows that a refusal leaves it
// working and adds no figure.
TEST_F(AddMetaballDialogsTest, TheTorusRefusesAnInnerRadiusAboveTheOuterAndStaysOpen) {
    QxAddMetaTorusForm form(document, views);
    QxAddMetaballDlg dialog(form, nullptr);
    dialog.show();
    child<QLineEdit>(dialog, 1451)->setText(QStringLiteral("11"));
    dialogTest::clickOk(dialog);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0], QStringLiteral("外径は、内径より大きな値を入力してください。"));
    EXPECT_TRUE(document.getFigureList().empty());
    child<QLineEdit>(dialog, 1451)->setText(QStringLiteral("10"));
    dialogTest::clickOk(dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(document.getFigureList().size(), 1u);
}

// The two ends are held in different ways. The upper one is an explicit maximum of 10; the lower
// one has no minimum set and comes from the field's non-negative kind.
TEST_F(AddMetaballDialogsTest, TheRoundnessIndicesStepWithinZeroToTen) {
    QxAddMetaEllipsoidForm form(document, views);
    QxAddMetaballDlg dialog(form, nullptr);
    dialog.show();
    auto* index = child<Qx3DViewInputEdit>(dialog, 1156);
    EXPECT_EQ(index->valueKind, QxInputEdit::NonNegativeInteger);
    EXPECT_TRUE(index->hasMaximum);
    EXPECT_EQ(index->intMaximum, 10);
    EXPECT_FALSE(index->hasMinimum);
    QTest::keyClick(index, Qt::Key_Down);
    EXPECT_EQ(index->text(), QStringLiteral("0"));
    index->setText(QStringLiteral("9"));
    // From 9 the first key press gives 10 and the second must stay there, so both reaching the end
    // and stopping at it are checked.
    QTest::keyClick(index, Qt::Key_Up);
    QTest::keyClick(index, Qt::Key_Up);
    EXPECT_EQ(index->text(), QStringLiteral("10"));
}

} // namespace
