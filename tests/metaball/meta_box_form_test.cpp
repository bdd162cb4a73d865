// The box and pyramid attribute form: shown values, the corner clamp of OK
// against the form's own widths, and how a given corner or given widths
// combine with values that vary among the figures.

#include "metaball/QxMetaBoxElement.h"
#include "metaball/QxMetaBoxFigure.h"
#include "metaball/QxMetaBoxPropertyForm.h"
#include "metaball/QxMetaPyramidElement.h"
#include "metaball/QxMetaPyramidFigure.h"
#include "tests/metaball/meta_kind_form_support.h"
#include "tests/metaball/meta_test_constants.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using meta_test::ratio;

// Takes nominal sizes; the box is always turned 30 degrees about z. The form shows each width less
// 2 * (1 - ratio) * corner, and the corner times ratio.
std::unique_ptr<QxMetaBoxFigure> makeBox(double wx, double wy, double wz, double corner,
                                         const Qx3DPoint& centre = Qx3DPoint(0, 0, 0)) {
    auto f = std::make_unique<QxMetaBoxFigure>();
    f->setShape(new QxMetaBoxElement(
        QxMetaBlockShape{{centre, {0.0, 0.0, 30.0}, 1.0, 1.0}, {wx, wy, wz}, corner},
        {255, 255, 255}, nullptr));
    return f;
}

class MetaBoxFormTest : public ::testing::Test {
protected:
    void SetUp() override { QxMaterial::setActiveDocument(&doc); }
    void TearDown() override {
        // The boxes go while doc is still the active document.
        boxes.clear();
        QxMaterial::setActiveDocument(nullptr);
    }
    std::vector<QxMetaBoxFigure*> all() const { return rawFigures(boxes); }

    KindFormDocument doc;
    std::vector<std::unique_ptr<QxMetaBoxFigure>> boxes;
    QxUserCoordinates world;
};

TEST_F(MetaBoxFormTest, ShowsTheShownBoxOfTheFirstFigureInTheUserSystem) {
    boxes.push_back(makeBox(4, 6, 8, 1, Qx3DPoint(5, 6, 7)));
    boxes.push_back(makeBox(4, 7, 8, 1, Qx3DPoint(5, 9, 7)));
    QxMetaBoxPropertyForm form;
    form.fill(all(), TurnedKindUcs());
    EXPECT_FALSE(form.pyramid);
    EXPECT_FLOAT_EQ(form.centre[0], 5.0f);  // world y - 1
    EXPECT_FLOAT_EQ(form.centre[1], -7.0f); // -world x - 2
    EXPECT_FLOAT_EQ(form.angles[2], 30.0f);
    EXPECT_FLOAT_EQ(form.corner, float(ratio));
    EXPECT_FLOAT_EQ(form.width[0], float(4 - 2 * (1 - ratio)));
    EXPECT_FLOAT_EQ(form.width[2], float(8 - 2 * (1 - ratio)));
    // The centres differ only in world y, 6 against 9, so only one user axis varies.
    const bool expected[3] = {true, false, false}; // user x is world y
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(form.centreVaries[axis], expected[axis]) << axis;
    // The nominal widths differ only in y, 6 against 7, and equal corners take the same amount off
    // both.
    EXPECT_FALSE(form.widthVaries[0]);
    EXPECT_TRUE(form.widthVaries[1]);
    EXPECT_FALSE(form.cornerVaries);
    EXPECT_TRUE(form.keepWarp);
    EXPECT_EQ(form.figureCount, 2);
}

TEST_F(MetaBoxFormTest, OkClampsTheCornerAgainstTheFormsOwnWidths) {
    // The second box is narrower in x, but its width varies, so the form
    // shows (and clamps against) the first box's widths.
    boxes.push_back(makeBox(10, 10, 10, 1));
    boxes.push_back(makeBox(3, 10, 10, 1, Qx3DPoint(20, 0, 0)));
    ScriptedKindDialog<QxMetaBoxPropertyForm> dialog;
    dialog.edit = [&](QxMetaBoxPropertyForm& form, QxDocumentServices&) {
        // Far too large on purpose. The corners of both boxes agree, so cornerVaries is already
        // false and the value applies to both.
        form.corner = 100.0f;
        form.width[2] = 4.0f;
    };
    QxCompoundUndoRecord record;
    ASSERT_TRUE(editMetaBoxAttributes(all(), record, doc, dialog, world));
    // The form shows about 8.9 for x and y and the typed 4 for z, so the corner is limited to 4 /
    // 2 = 2. Divided by ratio, that is a nominal corner of about 4.4.
    const double clamped = 2.0; // half the smallest shown width of the form
    for (QxMetaBoxFigure* f : all())
        EXPECT_NEAR(f->getCorner(), clamped / ratio, 1e-6);
    // The narrow box keeps its shown x width, so its corner now exceeds half
    // its nominal width (the field then jumps, as the element allows).
    const QxMetaBoxFigure& narrow = *boxes[1];
    EXPECT_NEAR(narrow.getShownSize(0), 3 - 2 * (1 - ratio), 1e-6);
    // Its shown width of about 1.91 plus 2 * (1 - ratio) * 4.4 gives a nominal width of about 6.7,
    // half of which is below the corner of 4.4.
    EXPECT_GT(narrow.getCorner(), 0.5 * narrow.getWidthX());
    EXPECT_NEAR(narrow.getShownSize(2), 4.0, 1e-6);
}

TEST_F(MetaBoxFormTest, GivenCornerKeepsVaryingShownWidthsAndGivenWidthsKeepVaryingCorners) {
    struct Case {
        const char* name;
        bool editCorner;
        bool editWidth;
    };
    const Case cases[] = {{"corner", true, false}, {"width", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        boxes.push_back(makeBox(6, 6, 6, 1));
        boxes.push_back(makeBox(8, 6, 6, 2));
        // Noted before the edit, because a new corner changes the nominal widths behind the shown
        // ones.
        const double shownX[2] = {boxes[0]->getShownSize(0), boxes[1]->getShownSize(0)};
        const double corners[2] = {boxes[0]->getCorner(), boxes[1]->getCorner()};
        ScriptedKindDialog<QxMetaBoxPropertyForm> dialog;
        dialog.edit = [&](QxMetaBoxPropertyForm& form, QxDocumentServices&) {
            EXPECT_TRUE(form.cornerVaries);
            EXPECT_TRUE(form.widthVaries[0]);
            if (c.editCorner) {
                form.corner = 0.5f;
                // Without clearing the flag each box would keep its own corner and the typed value
                // would be ignored.
                form.cornerVaries = false;
            }
            if (c.editWidth) {
                form.width[0] = 5.0f;
                form.widthVaries[0] = false;
            }
        };
        QxCompoundUndoRecord record;
        ASSERT_TRUE(editMetaBoxAttributes(all(), record, doc, dialog, world));
        for (int i = 0; i < 2; ++i) {
            const QxMetaBoxFigure& f = *boxes[i];
            if (c.editCorner) {
                EXPECT_NEAR(f.getCorner(), 0.5 / ratio, 1e-6);
                // Keeping the shown width means recomputing the nominal one: the first box shows
                // about 4.91, and with the new corner of about 1.10 its nominal width goes from 6
                // to about 6.11.
                EXPECT_NEAR(f.getShownSize(0), shownX[i], 1e-6);
            } else {
                // Compared exactly, since a varying corner must not pass through the form's single
                // float. The nominal widths differ instead: a shown 5 needs about 6.09 with corner
                // 1 and 7.18 with corner 2.
                EXPECT_EQ(f.getCorner(), corners[i]);
                EXPECT_NEAR(f.getShownSize(0), 5.0, 1e-6);
            }
            // The element that makes the field must hold the same nominal width as the figure.
            EXPECT_DOUBLE_EQ(f.getElement()->getWidthX(), f.getWidthX());
        }
    }
}

TEST_F(MetaBoxFormTest, PyramidShowsItsVisibleSizes) {
    std::vector<std::unique_ptr<QxMetaPyramidFigure>> pyramids;
    pyramids.push_back(std::make_unique<QxMetaPyramidFigure>());
    pyramids.back()->setShape(new QxMetaPyramidElement(
        QxMetaBlockShape{{Qx3DPoint(0, 0, 0), {0, 0, 0}, 1.0, 1.0}, {4.0, 2.0, 6.0}, 0.5},
        {9, 9, 9}, nullptr));
    ScriptedKindDialog<QxMetaBoxPropertyForm> dialog;
    dialog.edit = [&](QxMetaBoxPropertyForm& form, QxDocumentServices&) {
        EXPECT_TRUE(form.pyramid);
        // For a pyramid, width[1] is the bottom height and width[2] the height, both as visible
        // sizes.
        EXPECT_FLOAT_EQ(form.width[1], float(pyramids[0]->getVisibleBottomHeight()));
        EXPECT_FLOAT_EQ(form.width[2], float(pyramids[0]->getVisibleHeight()));
        form.width[2] = 10.0f;
    };
    QxCompoundUndoRecord record;
    ASSERT_TRUE(editMetaPyramidAttributes(rawFigures(pyramids), record, doc, dialog, world));
    EXPECT_NEAR(pyramids[0]->getVisibleHeight(), 10.0, 1e-6);
    // The band is added back for the stored height: with corner 0.5, a visible 10 becomes about
    // 10.55.
    EXPECT_NEAR(pyramids[0]->getHeight(), 10.0 + 2 * (1 - ratio) * 0.5, 1e-6);
    // Exact as well: a corner nobody edited must not drift on its way through the form's shown
    // value and back.
    EXPECT_EQ(pyramids[0]->getCorner(), 0.5);
}

} // namespace
