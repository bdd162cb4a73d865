// Placed copies of mesh figures: the copy routine computes the shading
// normals once, after the placement, and they equal, bit for bit, those of
// a clone reversed (for a mirrored set) and transformed in turn.

#include "operations/QxFigureCopies.h"
#include "operations/QxPlacedFigureCopy.h"

#include "figures/core/QxCompoundUndoRecord.h"
#include "tests/operations/motion_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A 6 × 6 grid with gentle waves and one sharp ridge: some corners are
// smoothed across their neighbours, others end at the crease.
QxTriangleMeshFigure* placedCopyWavyMesh(bool smooth) {
    auto* mesh = new QxTriangleMesh;
    auto height = [](int i, int j) {
        // The row i = 3 stands 2.0 above its neighbours, a slope of about 63° on both sides and
        // far over the 40° smoothing angle. The waves alone tilt the surface by less than 20°, so
        // corners away from the ridge are smoothed.
        return (i == 3 ? 2.0 : 0.0) + 0.3 * std::sin(0.9 * i) * std::cos(0.7 * j);
    };
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 6; ++j) {
            const Qx3DPoint a(i, j, height(i, j));
            const Qx3DPoint b(i + 1, j, height(i + 1, j));
            const Qx3DPoint c(i + 1, j + 1, height(i + 1, j + 1));
            const Qx3DPoint d(i, j + 1, height(i, j + 1));
            // Both triangles share the diagonal a–c and run the same way round. 6 × 6 cells give
            // the 72 triangles counted in the test.
            mesh->addTriangle(Qx3DTriangle(a, b, c), 1e-7);
            mesh->addTriangle(Qx3DTriangle(a, c, d), 1e-7);
        }
    }
    mesh->buildTopology();
    auto* figure = new QxTriangleMeshFigure();
    figure->setShape(mesh);
    figure->smoothShading = smooth;
    figure->smoothingAngle = 40.0f;
    return figure;
}

// Turned, scaled unevenly and moved; the mirrored form also reflects x.
Qx3DTMatrix placedCopyPlacement(bool mirrored) {
    Qx3DTMatrix turn;
    makeRotationMatrix(turn, 0.4, -1.1, 2.3);
    Qx3DTMatrix scale;
    setIdentityMatrix(scale);
    // One negative factor makes the determinant negative: -1.5 × 0.75 × 2.0 = -2.25. Such a
    // placement turns triangles inside out, which is why mirrored copies are also reversed.
    scale(0, 0) = mirrored ? -1.5 : 1.5;
    scale(1, 1) = 0.75;
    scale(2, 2) = 2.0;
    scale(0, 3) = 3.0;
    scale(1, 3) = -7.25;
    scale(2, 3) = 0.5;
    // The translation sits in the fourth column, so the right-hand factor acts first: turn, then
    // scale and move. Uneven scaling after a turn changes the angles between faces, so the normals
    // cannot simply be turned along.
    return scale * turn;
}

// The copy as clone, reverse and transform leave it.
std::unique_ptr<QxModelFigure> placedCopyTheLongWay(const QxModelFigure& figure,
                                                    const Qx3DTMatrix& placement, bool mirrored) {
    std::unique_ptr<QxModelFigure> copy(figure.clone());
    if (mirrored)
        copy->reverse();
    copy->transform(placement);
    return copy;
}

// The casts are to references, so a figure of another kind throws instead of passing unnoticed.
void expectSameCopy(const QxModelFigure& expectedFigure, const QxModelFigure& actualFigure) {
    const auto& expected = dynamic_cast<const QxTriangleMeshFigure&>(expectedFigure);
    const auto& actual = dynamic_cast<const QxTriangleMeshFigure&>(actualFigure);
    std::vector<Qx3DPoint> expectedVertices;
    std::vector<Qx3DPoint> actualVertices;
    expected.getVertices(expectedVertices);
    actual.getVertices(actualVertices);
    // The loop indexes both lists by the expected size, so a mismatch must stop here. A fatal
    // assertion leaves only this helper; the calling test goes on.
    ASSERT_EQ(actualVertices.size(), expectedVertices.size());
    for (std::size_t i = 0; i < expectedVertices.size(); ++i) {
        EXPECT_EQ(actualVertices[i].x, expectedVertices[i].x);
        EXPECT_EQ(actualVertices[i].y, expectedVertices[i].y);
        EXPECT_EQ(actualVertices[i].z, expectedVertices[i].z);
    }
    ASSERT_EQ(actual.getNormalCount(), expected.getNormalCount());
    if (expected.getNormalCount() == 0) {
        // Without normals the pointer must be null as well, and there is nothing to compare byte
        // by byte.
        EXPECT_EQ(actual.getNormals(), nullptr);
        return;
    }
    ASSERT_NE(actual.getNormals(), nullptr);
    // Stricter than comparing floats with ==, since even 0.0 and -0.0 differ here.
    EXPECT_EQ(std::memcmp(actual.getNormals(), expected.getNormals(),
                          sizeof(float) * actual.getNormalCount()),
              0)
        << "the normals differ from those of the step-by-step copy";
}

struct PlacedCopyCase {
    bool mirrored;
    bool smooth;
};

class PlacedFigureCopyTest : public MotionFixture,
                             public ::testing::WithParamInterface<PlacedCopyCase> {};

TEST_P(PlacedFigureCopyTest, NormalsAndVerticesEqualTheStepByStepCopy) {
    const PlacedCopyCase c = GetParam();
    QxTriangleMeshFigure* source = placedCopyWavyMesh(c.smooth);
    // The only figure in the document, so index 0 in the `makeCopySet` call below names it.
    document->addFigure(source);
    const Qx3DTMatrix placement = placedCopyPlacement(c.mirrored);
    const std::unique_ptr<QxModelFigure> expected =
        placedCopyTheLongWay(*source, placement, c.mirrored);
    if (c.smooth) {
        // 72 triangles × 3 corners × 3 floats = 648. Without this check, two copies that both lack
        // normals would pass as equal.
        ASSERT_EQ(static_cast<const QxTriangleMeshFigure&>(*expected).getNormalCount(), 9u * 72u);
    }

    // The two steps alone.
    std::unique_ptr<QxModelFigure> direct = makeBareFigureCopy(*source);
    placeFigureCopy(*direct, placement, c.mirrored);
    expectSameCopy(*expected, *direct);

    // Through the copy routine.
    QxCompoundUndoRecord record;
    QxCopySet set = makeCopySet(*document, {0}, placement, record, c.mirrored);
    ASSERT_EQ(set.figures.size(), 1u);
    expectSameCopy(*expected, *set.figures.front());
}

// The four pairs cover each combination of mirrored and smooth.
INSTANTIATE_TEST_SUITE_P(MirroredAndSmooth, PlacedFigureCopyTest,
                         ::testing::Values(PlacedCopyCase{false, true}, PlacedCopyCase{true, true},
                                           PlacedCopyCase{false, false},
                                           PlacedCopyCase{true, false}));

} // namespace
