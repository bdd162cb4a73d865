// The segment attribute form: visible end radii, radii that vary among the
// figures, and the warp size from the end spheres.

#include "geometry/Qx3DSegment.h"
#include "metaball/QxMetaLineElement.h"
#include "metaball/QxMetaLineFigure.h"
#include "metaball/QxMetaLinePropertyForm.h"
#include "tests/metaball/meta_kind_form_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Radii come first and the ends have defaults, so most tests name only the radii and get a segment
// of length 10 along x.
std::unique_ptr<QxMetaLineFigure> makeSegment(double rs, double re,
                                              const Qx3DPoint& start = Qx3DPoint(0, 0, 0),
                                              const Qx3DPoint& end = Qx3DPoint(10, 0, 0)) {
    auto f = std::make_unique<QxMetaLineFigure>();
    f->setShape(new QxMetaLineElement({start, end, rs, re}, {255, 255, 255}, nullptr));
    return f;
}

class MetaLineFormTest : public ::testing::Test {
protected:
    void SetUp() override { QxMaterial::setActiveDocument(&doc); }
    void TearDown() override {
        // The figures are destroyed while the document is still the active one; the pointer is
        // reset only afterwards.
        segments.clear();
        QxMaterial::setActiveDocument(nullptr);
    }

    KindFormDocument doc;
    std::vector<std::unique_ptr<QxMetaLineFigure>> segments;
    QxUserCoordinates world;
};

TEST_F(MetaLineFormTest, TypedEndRadiusKeepsEachFiguresVisibleStartRadius) {
    segments.push_back(makeSegment(2.0, 1.0));
    segments.push_back(makeSegment(3.0, 1.0, Qx3DPoint(0, 5, 0), Qx3DPoint(10, 5, 0)));
    ScriptedKindDialog<QxMetaLinePropertyForm> dialog;
    // The callback stands in for the user: it sees the filled form and changes it before the
    // values are applied.
    dialog.edit = [](QxMetaLinePropertyForm& form, QxDocumentServices&) {
        EXPECT_TRUE(form.radiusVaries[0]); // the start edit shows empty
        EXPECT_FALSE(form.radiusVaries[1]);
        // The form shows each radius less about 0.5458 times the smaller full radius: 1 - 0.5458 =
        // 0.4542 in both figures, while the starts show 1.4542 and 2.4542.
        EXPECT_NEAR(form.radius[1], 0.4542, 1e-4);
        form.radius[1] = 0.9084f;
    };
    QxCompoundUndoRecord record;
    ASSERT_TRUE(editMetaLineAttributes(rawFigures(segments), record, doc, dialog, world));
    // The typed 0.9084 gives a full end radius of 0.9084 / 0.4542 = 2. The first start keeps its
    // shown 1.4542 and becomes 1.4542 + 0.5458 * 2 = 2.5458. The second goes from 2.4542 to 3.5458
    // the same way.
    EXPECT_NEAR(segments[0]->getStartRadius(), 2.5458, 1e-4);
    EXPECT_NEAR(segments[0]->getEndRadius(), 2.0, 1e-4);
    EXPECT_NEAR(segments[1]->getStartRadius(), 3.5458, 1e-4);
    EXPECT_NEAR(segments[1]->getEndRadius(), 2.0, 1e-4);
    EXPECT_EQ(segments[1]->getElement()->getRadiusStart(), segments[1]->getStartRadius());
    // The ends stay where they were: they vary in y only.
    EXPECT_EQ(segments[1]->getStart(), Qx3DPoint(0, 5, 0));
}

TEST_F(MetaLineFormTest, OkWithoutEditsLeavesVaryingRadii) {
    segments.push_back(makeSegment(2.0, 1.0));
    segments.push_back(makeSegment(3.0, 1.0));
    ScriptedKindDialog<QxMetaLinePropertyForm> dialog;
    QxCompoundUndoRecord record;
    ASSERT_TRUE(editMetaLineAttributes(rawFigures(segments), record, doc, dialog, world));
    // The comparison is exact on purpose of the check: radii rebuilt from the shown floats could
    // differ in the last digits, so an unedited field must not be written back.
    EXPECT_EQ(segments[0]->getStartRadius(), 2.0);
    EXPECT_EQ(segments[1]->getStartRadius(), 3.0);
    EXPECT_EQ(segments[1]->getEndRadius(), 1.0);
}

TEST_F(MetaLineFormTest, ShownRadiiRoundTrip) {
    struct Case {
        double rs, re;
    };
    // The smaller radius enters both shown values, so the cases cover it at the end, at the start,
    // and equal at both.
    for (const Case& c : {Case{2.0, 1.0}, Case{1.0, 2.0}, Case{1.5, 1.5}}) {
        segments.clear();
        segments.push_back(makeSegment(c.rs, c.re));
        QxMetaLinePropertyForm form;
        form.fill(rawFigures(segments), world);
        if (c.rs == 2.0) {
            EXPECT_NEAR(form.radius[0], 1.4542, 1e-4);
            EXPECT_NEAR(form.radius[1], 0.4542, 1e-4);
        }
        // Typed back as a user would read them: four decimals.
        form.radius[0] = float(std::round(form.radius[0] * 1e4) / 1e4);
        form.radius[1] = float(std::round(form.radius[1] * 1e4) / 1e4);
        form.applyTo(*segments[0], world);
        // Rounding to four decimals shifts a shown radius by up to 0.00005. Dividing by 0.4542
        // raises that to about 0.00011, well within the tolerance.
        EXPECT_NEAR(segments[0]->getStartRadius(), c.rs, 1e-3);
        EXPECT_NEAR(segments[0]->getEndRadius(), c.re, 1e-3);
    }
}

TEST_F(MetaLineFormTest, WarpSizeIsTheBoxOfTheVisibleEndSpheres) {
    // No figure is needed, as warpSize works from the form's own values. Coordinates not set here
    // count as zero in the expected sizes.
    QxMetaLinePropertyForm form;
    form.centre[0] = 0.0f;
    form.end[0] = 10.0f;
    form.end[1] = -2.0f;
    form.radius[0] = 1.0f;
    form.radius[1] = 3.0f;
    float x = 0, y = 0, z = 0;
    // The form's radii are already the visible ones and are used unscaled. In x the spheres span
    // -1 to 1 and 7 to 13; in y, -1 to 1 and -5 to 1.
    form.warpSize(x, y, z);
    EXPECT_FLOAT_EQ(x, 14.0f); // -1 .. 13
    EXPECT_FLOAT_EQ(y, 6.0f);  // -5 .. 1
    EXPECT_FLOAT_EQ(z, 6.0f);  // -3 .. 3
}

} // namespace
