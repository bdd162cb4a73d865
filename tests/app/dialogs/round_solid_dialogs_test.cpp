// The round solids' add dialogs over their forms: field kinds and limits,
// OK by Enter with the typed text, the cylinder's range check of the count
// around (at OK and at a cap click), the caps switching the ring count and
// the disc's colour swatch.

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAddRoundSolidDlgs.h"
#include "app/dialogs/QxTriangleMeshPropertyDlg.h"
#include "commands/QxAddCylinderForm.h"
#include "commands/QxAddDiscForm.h"
#include "commands/QxAddRoundedConeForm.h"
#include "commands/QxAddRoundedCylinderForm.h"
#include "commands/QxAddTruncatedConeForm.h"
#include "document/CMy3DViewDoc.h"
#include "figures/materials/QxMaterial.h"
#include "tests/app/dialog_test_support.h"
#include "tests/document/fake_view_manager.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using dialogTest::child;

// Builds each dialog directly over a form, without a runner, and works its fields by the ids the
// form classes define. An accepted form adds its figure to the fixture's document, so the length
// of the figure list tells whether OK went through, while refusals are read from a message
// catcher. Accepted settings are remembered for later forms, so the fixture forgets them on both
// sides of each test.
struct RoundSolidDialogsTest : ::testing::Test {
    // The settings are forgotten before a test builds its first form, because a form takes
    // remembered values over when it is constructed. The document and the fake view manager are
    // then pointed at each other.
    RoundSolidDialogsTest()
    {
        QxAddFigureForm::forgetRememberedSettings();
        document.setViewManager(&views);
        views.documentForViews = &document;
        views.cursorVisible = false;
    }
    ~RoundSolidDialogsTest() override { QxAddFigureForm::forgetRememberedSettings(); }

    // Types `text` into field `id` and presses Enter there: OK reads the text
    // as typed.
    static void enterInto(QDialog& dialog, int id, const QString& text)
    {
        QLineEdit* edit = child<QLineEdit>(dialog, id);
        edit->setText(text);
        // The key goes straight to the edit, so the focus does not move to another control before
        // OK reads the text.
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Declared before the document, so it is destroyed after it: the document was given its
    // address in the constructor.
    FakeViewManager views;
    CMy3DViewDoc document;
};

// One expected row for a field. The minimum is a double for integer fields too, and it is compared
// only when hasMinimum is true.
struct RoundSolidFieldLimit {
    int id;
    QxInputEdit::ValueKind kind;
    bool hasMinimum;
    double minimum;
};

// Looks each field up by id and compares its kind and lower limit; a field with a lower limit must
// also have no upper one.
void roundSolidExpectLimits(QDialog& dialog, std::initializer_list<RoundSolidFieldLimit> limits)
{
    for (const RoundSolidFieldLimit& limit : limits) {
        auto* edit = child<Qx3DViewInputEdit>(dialog, limit.id);
        // A failed ASSERT leaves only this helper, so the calling test goes on with its next
        // dialog.
        ASSERT_NE(edit, nullptr) << limit.id;
        EXPECT_EQ(edit->valueKind, limit.kind) << limit.id;
        EXPECT_EQ(edit->hasMinimum, limit.hasMinimum) << limit.id;
        // For a field without a minimum, the 0 in its row is a filler and the upper limit is not
        // looked at.
        if (!limit.hasMinimum)
            continue;
        // An integer edit keeps its minimum in a field of its own, so a row's 3 is cast back to
        // int and compared exactly.
        if (limit.kind == QxInputEdit::NonNegativeInteger)
            EXPECT_EQ(edit->intMinimum, static_cast<int>(limit.minimum)) << limit.id;
        else
            EXPECT_DOUBLE_EQ(edit->realMinimum, limit.minimum) << limit.id;
        EXPECT_FALSE(edit->hasMaximum) << limit.id;
    }
}

TEST_F(RoundSolidDialogsTest, FieldsHaveTheirKindsAndLimits)
{
    constexpr auto real = QxInputEdit::Real;
    constexpr auto positive = QxInputEdit::NonNegativeReal;
    constexpr auto count = QxInputEdit::NonNegativeInteger;
    {
        // Each block has its own form and dialog. The form comes first because the dialog refers
        // to it and has to be destroyed before it.
        QxAddTruncatedConeForm form(document, views);
        QxAddTruncatedConeDlg dialog(form, nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("円錐台の追加"));
        roundSolidExpectLimits(dialog, {{1140, real, false, 0}, {1184, real, false, 0}, {1270, real, true, 1e-6},
                                        {1148, real, true, 1e-6}, {1121, real, false, 0}, {1111, count, true, 3},
                                        {1582, count, true, 1}, {1583, count, true, 1}});
    }
    {
        QxAddCylinderForm form(document, views);
        QxAddCylinderDlg dialog(form, nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("円柱の追加"));
        roundSolidExpectLimits(dialog, {{1143, real, true, 1e-6}, {1121, real, false, 0}, {1111, count, true, 3},
                                        {1582, count, true, 1}, {1583, count, true, 1}});
    }
    {
        QxAddDiscForm form(document, views);
        QxAddDiscDlg dialog(form, nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("円盤の追加"));
        roundSolidExpectLimits(dialog, {{1142, real, false, 0}, {1143, real, true, 1e-6}, {1111, count, true, 3},
                                        {1115, count, true, 1}});
    }
    {
        QxAddRoundedCylinderForm form(document, views);
        QxAddRoundedCylinderDlg dialog(form, nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("角丸円柱の追加"));
        roundSolidExpectLimits(dialog, {{1143, real, true, 1e-6}, {1121, real, true, 1e-6}, {1314, real, true, 1e-6},
                                        {1111, count, true, 3}, {1315, count, true, 1}, {1582, count, true, 1},
                                        {1583, count, true, 1}});
    }
    {
        QxAddRoundedConeForm form(document, views);
        QxAddRoundedConeDlg dialog(form, nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("角丸円錐の追加"));
        // The lengths here are of the non-negative kind, while the rounded cylinder above uses the
        // plain real kind for the same ids and the same minimum of 1e-6.
        roundSolidExpectLimits(dialog, {{1143, positive, true, 1e-6}, {1121, positive, true, 1e-6},
                                        {1314, positive, true, 1e-6}, {1111, count, true, 3},
                                        {1315, count, true, 1}, {1582, count, true, 1}, {1583, count, true, 1}});
    }
}

TEST_F(RoundSolidDialogsTest, EnterConfirmsTheTypedCountAround)
{
    dialogTest::MessageCatcher messages;
    QxAddTruncatedConeForm form(document, views);
    QxAddTruncatedConeDlg dialog(form, nullptr);
    dialog.show();
    // 2 is below the least count of 3: one message appears, the dialog stays open and no figure is
    // added. The same dialog then accepts 3 and adds one figure.
    enterInto(dialog, QxAddTruncatedConeForm::around, QStringLiteral("2"));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0], QStringLiteral("分割数は、３以上の値を指定して下さい。"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(document.getFigureList().empty());
    enterInto(dialog, QxAddTruncatedConeForm::around, QStringLiteral("3"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(document.getFigureList().size(), 1u);
}

TEST_F(RoundSolidDialogsTest, CylinderReadsItsCountAroundInRange)
{
    // Both ends of the range belong to it: 3 and 360 pass, while 2 and 361, just outside, are
    // refused.
    const struct {
        const char* typed;
        bool accepted;
    } cases[] = {{"360", true}, {"361", false}, {"2", false}, {"3", true}};
    for (const auto& c : cases) {
        // A new catcher in each round keeps the message count to that round's own case.
        dialogTest::MessageCatcher messages;
        QxAddCylinderForm form(document, views);
        QxAddCylinderDlg dialog(form, nullptr);
        dialog.show();
        enterInto(dialog, QxAddCylinderForm::around, QString::fromLatin1(c.typed));
        // A dialog that refused OK is still open and its result is still the initial 0, which is
        // not Accepted, so one comparison covers both outcomes.
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.typed;
        if (c.accepted) {
            EXPECT_TRUE(messages.messages.empty()) << c.typed;
        } else {
            ASSERT_EQ(messages.messages.size(), 1u) << c.typed;
            EXPECT_EQ(messages.messages[0], QStringLiteral("3 から 360 までの数値を入力してください。"));
        }
    }
    // The document is shared by the four rounds, so the two accepted counts leave two figures in
    // it.
    EXPECT_EQ(document.getFigureList().size(), 2u);
}

TEST_F(RoundSolidDialogsTest, CylinderCapClicksCheckTheRangeAndStillSwitchTheRings)
{
    dialogTest::MessageCatcher messages;
    QxAddCylinderForm form(document, views);
    QxAddCylinderDlg dialog(form, nullptr);
    dialog.show();
    // setText alone brings no message. 400 stays in the field, so that both cap clicks below meet
    // a count that is out of range.
    child<QLineEdit>(dialog, QxAddCylinderForm::around)->setText(QStringLiteral("400"));
    child<QCheckBox>(dialog, QxAddCylinderForm::topCap)->click();
    // With the top cap off the bottom one is still on, so the ring count stays enabled; it is
    // disabled only once both are off.
    EXPECT_TRUE(child<QLineEdit>(dialog, QxAddCylinderForm::rings)->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(dialog, QxAddCylinderForm::topCap)->isChecked());
    child<QCheckBox>(dialog, QxAddCylinderForm::bottomCap)->click();
    EXPECT_FALSE(child<QCheckBox>(dialog, QxAddCylinderForm::bottomCap)->isChecked());
    EXPECT_FALSE(child<QLineEdit>(dialog, QxAddCylinderForm::rings)->isEnabled());
    EXPECT_FALSE(child<QLabel>(dialog, QxAddCylinderForm::ringsLabel)->isEnabled());
    // One message for each click: the failed check neither undid the caps nor stopped the rings
    // from following them.
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[1], QStringLiteral("3 から 360 までの数値を入力してください。"));
}

TEST_F(RoundSolidDialogsTest, RingCountOpensByTheCapsOnlyInTheCylinder)
{
    for (const bool cylinder : {false, true}) {
        if (cylinder) {
            QxAddCylinderForm form(document, views);
            form.setValue(QxAddCylinderForm::topCap, 0);
            form.setValue(QxAddCylinderForm::bottomCap, 0);
            // accept returns an empty text on success and remembers the settings, so the form
            // built next opens with both caps off.
            ASSERT_EQ(form.accept(), u"");
            QxAddCylinderForm reopened(document, views);
            QxAddCylinderDlg dialog(reopened, nullptr);
            EXPECT_FALSE(child<QLineEdit>(dialog, QxAddCylinderForm::rings)->isEnabled());
            EXPECT_FALSE(child<QLabel>(dialog, QxAddCylinderForm::ringsLabel)->isEnabled());
        } else {
            QxAddTruncatedConeForm form(document, views);
            form.setValue(QxAddTruncatedConeForm::topCap, 0);
            form.setValue(QxAddTruncatedConeForm::bottomCap, 0);
            ASSERT_EQ(form.accept(), u"");
            QxAddTruncatedConeForm reopened(document, views);
            QxAddTruncatedConeDlg dialog(reopened, nullptr);
            // The truncated cone leaves its ring count enabled with both caps off, and a click on
            // a cap does not change that either.
            EXPECT_TRUE(child<QLineEdit>(dialog, QxAddTruncatedConeForm::rings)->isEnabled());
            EXPECT_TRUE(child<QLabel>(dialog, QxAddTruncatedConeForm::ringsLabel)->isEnabled());
            child<QCheckBox>(dialog, QxAddTruncatedConeForm::topCap)->click();
            EXPECT_TRUE(child<QLineEdit>(dialog, QxAddTruncatedConeForm::rings)->isEnabled());
        }
    }
}

TEST_F(RoundSolidDialogsTest, DiscSwatchShowsTheChosenColour)
{
    QxAddDiscForm form(document, views);
    QxAddDiscDlg dialog(form, nullptr);
    auto* swatch = child<QWidget>(dialog, 1034);
    ASSERT_NE(swatch, nullptr);
    // The swatch shows its colour as the window colour of its palette; the form holds the same
    // colour packed.
    EXPECT_EQ(swatch->palette().color(QPalette::Window), packedToColour(form.colour));
    // The function returns a reference to the picker in use, so assigning to it replaces the
    // picker for later callers too. The previous one is kept and put back right after the click.
    QxColourPicker previous = propertyDialogColourPicker();
    // Picks red without opening a window; returning true reports that a colour was chosen.
    propertyDialogColourPicker() = [](QWidget*, QColor& colour) {
        colour = QColor(255, 0, 0);
        return true;
    };
    QTest::mouseClick(child<QPushButton>(dialog, 1031), Qt::LeftButton);
    propertyDialogColourPicker() = previous;
    EXPECT_EQ(swatch->palette().color(QPalette::Window), QColor(255, 0, 0));
    ASSERT_NE(form.material, nullptr);
    // The material's name carries the three components, here 255, 0 and 0.
    EXPECT_EQ(form.material->name, u"赤255緑0青0");
}

// A click on OK takes the focus from the field first, which brings a count
// below its minimum up to it, so OK builds the minimum where Enter refused.
struct RoundSolidDialogsExclusiveDisplayTest : RoundSolidDialogsTest {};

TEST_F(RoundSolidDialogsExclusiveDisplayTest, ClickOnOkLeavesTheFieldFirst)
{
    dialogTest::MessageCatcher messages;
    QxAddTruncatedConeForm form(document, views);
    QxAddTruncatedConeDlg dialog(form, nullptr);
    dialog.show();
    dialog.activateWindow();
    // Qt gives the keyboard focus only to a widget in the active window. Without this wait the
    // field might not have the focus, and the click on OK could not take it away.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QLineEdit* around = child<QLineEdit>(dialog, QxAddTruncatedConeForm::around);
    around->setFocus();
    // With the old text selected, the typed 2 replaces it instead of being added to its digits.
    around->selectAll();
    QTest::keyClicks(around, QStringLiteral("2"));
    QTest::mouseClick(child<QPushButton>(dialog, 1), Qt::LeftButton);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The typed 2 was raised to 3 when the field lost the focus, so OK met a valid count and no
    // message appeared.
    EXPECT_EQ(form.value(QxAddTruncatedConeForm::around), 3.0);
    EXPECT_EQ(document.getFigureList().size(), 1u);
}

}  // namespace
