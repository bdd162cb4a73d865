/*
 * Drives editMetaWarp with a scripted dialog in place of a real one and checks what happens to the
 * warp the caller owns. The editor turns the warp, or a neutral new one, into dialog values and
 * passes them to a callback that may change them and reports OK or cancel. On OK the values are
 * written back, or the warp is dropped if they are all neutral; on cancel the caller's pointer and
 * warp stay as they were. The last two tests skip the dialog and call the value check directly.
 */
#include "metaball/QxMetaWarpEditor.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Triple = QxMetaWarpDialogValues::Triple;

// A scripted dialog: records what it was shown, then answers with the edit.
struct MetaWarpEditorScriptedDialog {
    bool confirm = true;
    // May stay empty, which stands for a user who changes nothing.
    std::function<void(QxMetaWarpDialogValues&)> edit;
    int runs = 0;
    QxMetaWarpDialogValues shown;

    QxMetaWarpDialogRun run() {
        // The callback captures this, so the scripted dialog must stay alive and in place while
        // the callback is in use.
        return [this](QxMetaWarpDialogValues& values) {
            ++runs;
            // Copied before the edit, so shown holds what the editor supplied and not what the
            // script typed.
            shown = values;
            // Calling an empty std::function would throw.
            if (edit)
                edit(values);
            // The edits are already in values even when this returns false, so the cancel tests
            // show that the editor discards them.
            return confirm;
        };
    }
};

// A failure is reported at the lines in here, not at the caller's line.
void expectTriple(const Triple& actual, float x, float y, float z) {
    EXPECT_FLOAT_EQ(actual[0], x);
    EXPECT_FLOAT_EQ(actual[1], y);
    EXPECT_FLOAT_EQ(actual[2], z);
}

} // namespace

TEST(MetaWarpEditor, CancelOnFigureWithoutWarpLeavesNone) {
    std::unique_ptr<QxMetaWarp> warp;
    MetaWarpEditorScriptedDialog dialog;
    dialog.confirm = false;
    dialog.edit = [](QxMetaWarpDialogValues& v) { v.move = {1.0f, 2.0f, 3.0f}; };
    // False means cancelled. The neutral warp made for display must not reach the caller's
    // pointer.
    EXPECT_FALSE(editMetaWarp(warp, 2.0f, 2.0f, 2.0f, dialog.run()));
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(warp, nullptr);
    // The new warp was shown neutral at the given size.
    expectTriple(dialog.shown.expand, 1.0f, 1.0f, 1.0f);
    expectTriple(dialog.shown.move, 0.0f, 0.0f, 0.0f);
    expectTriple(dialog.shown.size, 2.0f, 2.0f, 2.0f);
}

TEST(MetaWarpEditor, CancelKeepsAnExistingWarpUnchanged) {
    auto warp = std::make_unique<QxMetaWarp>();
    warp->size = {2.0f, 2.0f, 2.0f};
    warp->move = {1.0f, 0.0f, 0.0f};
    warp->rebuild();
    // The address is kept so that the test can tell the same object from an equal replacement.
    const QxMetaWarp* before = warp.get();
    MetaWarpEditorScriptedDialog dialog;
    dialog.confirm = false;
    dialog.edit = [](QxMetaWarpDialogValues& v) { v.move = {5.0f, 5.0f, 5.0f}; };
    // The sizes passed differ from the warp's own 2, so a cancel that still applied them would
    // show up below.
    EXPECT_FALSE(editMetaWarp(warp, 9.0f, 9.0f, 9.0f, dialog.run()));
    ASSERT_EQ(warp.get(), before);
    expectTriple(warp->move, 1.0f, 0.0f, 0.0f);
    expectTriple(warp->size, 2.0f, 2.0f, 2.0f);
}

TEST(MetaWarpEditor, OkWithAllNeutralRemovesTheWarp) {
    // A figure without warp: OK on the untouched neutral values creates nothing.
    std::unique_ptr<QxMetaWarp> none;
    MetaWarpEditorScriptedDialog untouched;
    // True only says that OK was pressed. The caller has to look at the pointer to learn whether
    // there is a warp.
    EXPECT_TRUE(editMetaWarp(none, 2.0f, 2.0f, 2.0f, untouched.run()));
    EXPECT_EQ(none, nullptr);

    // An existing warp set back to neutral in the dialog is dropped.
    auto warp = std::make_unique<QxMetaWarp>();
    warp->size = {2.0f, 2.0f, 2.0f};
    warp->twist = {10.0f, 0.0f, 0.0f};
    warp->bend = {0.0f, 30.0f, 0.0f};
    warp->rebuild();
    MetaWarpEditorScriptedDialog reset;
    reset.edit = [](QxMetaWarpDialogValues& v) {
        const QxMetaWarpDialogValues neutral;
        // The size is carried over because it is not a deformation: a warp that is neutral apart
        // from its size still counts as neutral and is dropped.
        const Triple size = v.size;
        v = neutral;
        v.size = size;
    };
    EXPECT_TRUE(editMetaWarp(warp, 2.0f, 2.0f, 2.0f, reset.run()));
    EXPECT_EQ(warp, nullptr);
}

TEST(MetaWarpEditor, ExistingWarpKeepsItsSizeAndShowsTotals) {
    auto warp = std::make_unique<QxMetaWarp>();
    warp->size = {2.0f, 4.0f, 0.0f}; // z too small to carry twist or taper
    warp->twist = {10.0f, 5.0f, 0.0f};
    warp->taper = {0.25f, 0.125f, 0.0f};
    warp->wring = {0.4f, -0.8f, 0.0f};
    warp->bend = {45.0f, 0.0f, -90.0f};
    warp->shear = {0.5f, 0.0f, 0.0f};
    // The members above are assigned directly, so rebuild comes after the last of them.
    warp->rebuild();

    MetaWarpEditorScriptedDialog dialog;
    dialog.edit = [](QxMetaWarpDialogValues& v) {
        // The z entries are non-zero on purpose: on the axis of size 0 the twist and taper must
        // come back as 0, whatever was typed.
        v.twist = {40.0f, 40.0f, 40.0f};
        v.taper = {0.5f, 0.5f, 0.5f};
        v.wring = {0.5f, 1.0f, -1.0f};
    };
    // The sizes passed are for a new warp only.
    EXPECT_TRUE(editMetaWarp(warp, 100.0f, 100.0f, 100.0f, dialog.run()));

    // Shown: twist and taper times the size, wring divided by 0.8.
    expectTriple(dialog.shown.twist, 20.0f, 20.0f, 0.0f);
    expectTriple(dialog.shown.taper, 0.5f, 0.5f, 0.0f);
    expectTriple(dialog.shown.wring, 0.5f, -1.0f, 0.0f);
    expectTriple(dialog.shown.bend, 45.0f, 0.0f, -90.0f);
    expectTriple(dialog.shown.shear, 0.5f, 0.0f, 0.0f);

    // Read back: divided by the warp's own size, 0 on the invalid axis.
    ASSERT_NE(warp, nullptr);
    expectTriple(warp->size, 2.0f, 4.0f, 0.0f);
    // Twist 40 / 2 = 20 and 40 / 4 = 10. Wring doesn't depend on the size, so its z value is kept:
    // -1 * 0.8 = -0.8.
    expectTriple(warp->twist, 20.0f, 10.0f, 0.0f);
    expectTriple(warp->taper, 0.25f, 0.125f, 0.0f);
    expectTriple(warp->wring, 0.4f, 0.8f, -0.8f);
    EXPECT_NE(warp->twistStage(), nullptr);
    EXPECT_NE(warp->wringStage(), nullptr);
}

TEST(MetaWarpEditor, ShownValuesSurviveAResizeAndARoundTrip) {
    auto warp = std::make_unique<QxMetaWarp>();
    warp->size = {2.0f, 2.0f, 2.0f};
    warp->twist = {45.0f, 0.0f, 0.0f};
    warp->taper = {0.0f, 0.3f, 0.0f};
    warp->rebuild();
    const QxMetaWarpDialogValues before = metaWarpToDialogValues(*warp);

    // The stored twist is per unit of size: 45 * 2 shows as 90, so at size 4 it must become 22.5
    // to show the same. Likewise the taper 0.3 must become 0.15 to go on showing 0.6.
    QxMetaWarp::resize(warp, 4.0f, 4.0f, 4.0f);
    ASSERT_NE(warp, nullptr);
    const QxMetaWarpDialogValues after = metaWarpToDialogValues(*warp);
    expectTriple(after.twist, before.twist[0], before.twist[1], before.twist[2]);
    expectTriple(after.taper, before.taper[0], before.taper[1], before.taper[2]);

    // OK without edits changes nothing.
    MetaWarpEditorScriptedDialog dialog;
    // A copy by value, since the editor may change or replace the object behind the pointer.
    const QxMetaWarp copy = *warp;
    EXPECT_TRUE(editMetaWarp(warp, 1.0f, 1.0f, 1.0f, dialog.run()));
    ASSERT_NE(warp, nullptr);
    expectTriple(warp->twist, copy.twist[0], copy.twist[1], copy.twist[2]);
    expectTriple(warp->taper, copy.taper[0], copy.taper[1], copy.taper[2]);
}

TEST(MetaWarpEditor, OkCheckRefusesBadValues) {
    struct Case {
        const char* name;
        std::function<void(QxMetaWarpDialogValues&)> edit;
        QxMetaWarpField field;
        // 0 when nothing is refused as well, so the axis only means something together with a
        // field other than None.
        int axis;
        std::u16string message;
    };
    // For an expand value that is too small; one above 5 gets the range message instead.
    const std::u16string expandMessage = u"拡大は、0.1より大きな値を指定して下さい。";
    const Case cases[] = {
        {"neutral", [](auto&) {}, QxMetaWarpField::None, 0, u""},
        {"expand 0.05", [](auto& v) { v.expand[1] = 0.05f; }, QxMetaWarpField::Expand, 1,
         expandMessage},
        {"expand 0", [](auto& v) { v.expand[2] = 0.0f; }, QxMetaWarpField::Expand, 2,
         expandMessage},
        {"expand 0.1",
         [](auto& v) {
             // The lower bound itself is accepted, on all three axes at once.
             v.expand = {0.1f, 0.1f, 0.1f};
         },
         QxMetaWarpField::None, 0, u""},
        {"expand 5.5", [](auto& v) { v.expand[0] = 5.5f; }, QxMetaWarpField::Expand, 0,
         u"0.1 から 5 までの数値を入力してください。"},
        {"taper 1.5", [](auto& v) { v.taper[2] = 1.5f; }, QxMetaWarpField::Taper, 2,
         u"-1 から 1 までの数値を入力してください。"},
        {"bend -400", [](auto& v) { v.bend[0] = -400.0f; }, QxMetaWarpField::Bend, 0,
         u"-360 から 360 までの数値を入力してください。"},
        {"bend 360", [](auto& v) { v.bend[0] = 360.0f; }, QxMetaWarpField::None, 0, u""},
        {"wring -1.01", [](auto& v) { v.wring[1] = -1.01f; }, QxMetaWarpField::Wring, 1,
         u"-1 から 1 までの数値を入力してください。"},
        {"singular shear",
         [](auto& v) {
             // Every value here is within range on its own. Only the combination is refused, and
             // flipping the last sign, as in the next case, makes it acceptable.
             v.shear = {0.5f, 0.5f, -0.5f};
         },
         QxMetaWarpField::Shear, 0,
         u"このせん断の組み合わせでは変形できません。せん断の値を変更して下さい。"},
        {"regular shear",
         [](auto& v) {
             v.shear = {0.5f, 0.5f, 0.5f};
         },
         QxMetaWarpField::None, 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxMetaWarpDialogValues values;
        // The shear check depends on the size, so it is set before the edit to keep the shear
        // cases on equal, non-zero axes.
        values.size = {2.0f, 2.0f, 2.0f};
        c.edit(values);
        const QxMetaWarpCheck check = checkMetaWarpDialogValues(values);
        EXPECT_EQ(check.field, c.field);
        EXPECT_EQ(check.axis, c.axis);
        EXPECT_TRUE(check.message == c.message);
    }
}

TEST(MetaWarpEditor, SingularShearIsAcceptedOnSizesThatMakeItRegular) {
    // The same shear on unequal sizes is invertible: the check reads the size.
    QxMetaWarpDialogValues values;
    values.shear = {0.5f, 0.5f, -0.5f};
    // Only the size changes between the two checks, so the different answers can't come from the
    // shear values.
    values.size = {2.0f, 2.0f, 2.0f};
    EXPECT_EQ(checkMetaWarpDialogValues(values).field, QxMetaWarpField::Shear);
    values.size = {2.0f, 0.0f, 2.0f}; // no factor on a flat axis
    EXPECT_EQ(checkMetaWarpDialogValues(values).field, QxMetaWarpField::None);
}
