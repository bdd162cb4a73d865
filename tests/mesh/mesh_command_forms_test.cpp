// The forms of the mesh rounding and mesh boolean commands.

#include "mesh/QxMeshBooleanForm.h"
#include "mesh/QxRoundTriangleMeshForm.h"

#include <gtest/gtest.h>

namespace {

class MeshCommandFormsTest : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }
    // Both forms hand accepted values on to the next form built, so state is cleared before and
    // after each test; otherwise the defaults expected below would depend on test order.
    static void resetAll() {
        QxRoundTriangleMeshForm::resetRemembered();
        QxMeshBooleanForm::resetRemembered();
    }
};

TEST_F(MeshCommandFormsTest, RoundingCountAboveTenIsStoredAsTen) {
    QxRoundTriangleMeshForm form;
    EXPECT_EQ(form.roundings, 2u);
    form.roundings = 12;
    form.kind = 1;
    form.pairing = false;
    form.angle = 25.0f;
    // accept() cuts 12 down to 10 in the form itself and keeps the values for the form constructed
    // next.
    EXPECT_TRUE(form.accept());
    EXPECT_EQ(form.roundings, 10u);
    const QxRoundTriangleMeshForm next;
    EXPECT_EQ(next.roundings, 10u);
    EXPECT_EQ(next.kind, 1);
    EXPECT_FALSE(next.pairing);
    EXPECT_FLOAT_EQ(next.angle, 25.0f);
}

TEST_F(MeshCommandFormsTest, RoundingSpinStepsWithinOneToTenAndWrapsBelowZero) {
    struct Case {
        unsigned start;
        int positionChange; // the spin's delta: -1 steps up
        unsigned expected;
    };
    // A delta of 1 steps down: 2 gives 1, and 1 stays at 1. From 0 the unsigned count wraps to a
    // huge value and is cut to 10. With no step at all, 12 is still cut to 10.
    const Case cases[] = {
        {2, -1, 3}, {2, 1, 1}, {1, 1, 1}, {0, 1, 10}, {10, -1, 10}, {0, -1, 1}, {12, 0, 10},
    };
    for (const Case& c : cases) {
        QxRoundTriangleMeshForm form;
        form.roundings = c.start;
        form.spin(c.positionChange);
        EXPECT_EQ(form.roundings, c.expected) << c.start << ' ' << c.positionChange;
    }
}

TEST_F(MeshCommandFormsTest, PairingAndAngleEnabling) {
    struct Case {
        int kind;
        bool pairing;
        bool pairingEnabled;
        bool angleEnabled;
    };
    // In the last row pairing is set but not available, and the angle stays disabled, so the flag
    // alone does not enable it.
    const Case cases[] = {
        {0, true, true, true}, {1, false, true, false}, {2, true, false, false},
    };
    for (const Case& c : cases) {
        QxRoundTriangleMeshForm form;
        form.kind = c.kind;
        form.pairing = c.pairing;
        EXPECT_EQ(form.pairingEnabled(), c.pairingEnabled) << c.kind;
        EXPECT_EQ(form.angleEnabled(), c.angleEnabled) << c.kind;
    }
}

TEST_F(MeshCommandFormsTest, BooleanRestrictionForcesIntersectionCurves) {
    QxMeshBooleanForm chosen;
    chosen.operation = 2;
    chosen.accept();
    // Starts from the remembered operation 2, which the restriction has to override with 0.
    QxMeshBooleanForm form;
    EXPECT_EQ(form.operation, 2);
    form.restrict(u"閉じていない三角形メッシュが選択されたため、交差計算のみが実行できます。");
    EXPECT_TRUE(form.restricted);
    EXPECT_EQ(form.operation, 0);
}

} // namespace
