// The material plug-ins' displacement of one point: the record it fills and
// the order of the calls.

#include "figures/groups/QxGroupNode.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "render/primitives/QxMaterialDisplacement.h"
#include "render/primitives/QxPluginCalls.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/render/render_material_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The log shared by the plug-in function and the tests. A reference to an entry is valid only
// until the next call appends another.
std::vector<QxDisplacementRecord>& displacementCalls() {
    static std::vector<QxDisplacementRecord> calls;
    return calls;
}

// Remembers the record and moves the position by (block's first byte) along x.
void displacementShift(QxDisplacementRecord* record) {
    // Logged before the shift, so the log holds the position as it came in. Only the pointer to
    // the block is copied, so the block must still exist when a test reads it.
    displacementCalls().push_back(*record);
    record->position[0] += *static_cast<const std::uint8_t*>(record->head.block);
}

struct DisplacementScene {
    DisplacementScene() {
        figure.setMaterial(&look.material);
        figure.setShape(makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0.5}}, {{0, 1, 2}}));
        // Each test builds its scene first, which drops the calls left by the test before.
        displacementCalls().clear();
    }
    RenderTestMaterial look;
    QxTriangleMeshFigure figure;
};

TEST(MaterialDisplacement, WithoutDisplacingEffectsNothingMoves) {
    DisplacementScene scene;
    Qx3DPoint position(1, 2, 3);
    applyMaterialDisplacement(scene.figure, {0, 0, 1}, {4, 5, 6}, scene.look.material, position);
    EXPECT_EQ(position.x, 1.0);
    scene.look.addBinding(7); // an effect without the entry point
    applyMaterialDisplacement(scene.figure, {0, 0, 1}, {4, 5, 6}, scene.look.material, position);
    EXPECT_EQ(position.x, 1.0);
    EXPECT_TRUE(displacementCalls().empty());
}

TEST(MaterialDisplacement, EachEffectSeesThePreviousResult) {
    DisplacementScene scene;
    scene.look.addBinding(2).getDisplacement = toPluginEntryPoint(&displacementShift);
    scene.look.addBinding(5).getDisplacement = toPluginEntryPoint(&displacementShift);
    Qx3DPoint position(1, 2, 3);
    applyMaterialDisplacement(scene.figure, {0, 0, 1}, {4, 5, 6}, scene.look.material, position);
    // The second effect receives 1 + 2 = 3 and leaves 3 + 5 = 8. Had both started from the
    // original point, the last one would have left 6.
    EXPECT_EQ(position.x, 8.0);
    ASSERT_EQ(displacementCalls().size(), 2u);
    const QxDisplacementRecord& first = displacementCalls()[0];
    const QxDisplacementRecord& second = displacementCalls()[1];
    EXPECT_EQ(*static_cast<const std::uint8_t*>(first.head.block), 2);
    EXPECT_EQ(first.head.size, 1u);
    EXPECT_EQ(*static_cast<const std::uint8_t*>(second.head.block), 5);
    EXPECT_EQ(first.position[0], 1.0);
    EXPECT_EQ(second.position[0], 3.0);
    EXPECT_EQ(first.normal[2], 1.0);
    EXPECT_EQ(first.patternPoint[1], 5.0);
    // Ungrouped: the figure's own box, no transform.
    EXPECT_EQ(first.head.hasTransform, 0);
    EXPECT_EQ(first.head.boxMax[2], 0.5);
    EXPECT_EQ(first.head.boxMin[0], 0.0);
}

TEST(MaterialDisplacement, GroupedFigureGivesItsBoxInTheGroupFrame) {
    DisplacementScene scene;
    scene.look.addBinding(1).getDisplacement = toPluginEntryPoint(&displacementShift);
    QxGroupNode group;
    // A quarter turn about z and a shift by 0.1 (not a float) along x.
    const double toGroup[16] = {0, 1, 0, 0.1, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The inverse of toGroup: x = -y' and y = x' - 0.1. Both matrices are written row by row, with
    // the shift in the fourth column.
    const double toWorld[16] = {0, -1, 0, 0, 1, 0, 0, -0.1, 0, 0, 1, 0, 0, 0, 0, 1};
    group.worldToPosed = Qx3DTMatrix(toGroup);
    group.posedToWorld = Qx3DTMatrix(toWorld);
    scene.figure.setGroup(&group);
    Qx3DPoint position;
    applyMaterialDisplacement(scene.figure, {0, 0, 1}, {0, 0, 0}, scene.look.material, position);
    // The group is destroyed before the scene, so the figure has to let go of it first. The checks
    // below read only the logged copy.
    scene.figure.setGroup(nullptr);
    ASSERT_EQ(displacementCalls().size(), 1u);
    const QxShadingRecord& head = displacementCalls()[0].head;
    EXPECT_EQ(head.hasTransform, 1);
    // x' = y + 0.1 in [0.1, 1.1], y' = -x in [-1, 0]: in floats.
    EXPECT_EQ(head.boxMin[0], double(0.1f));
    // The box passes through float, so its bounds come back as widened floats, while the pattern
    // matrix below keeps 0.1 as a full double.
    EXPECT_EQ(head.boxMax[0], double(1.1f));
    EXPECT_EQ(head.boxMin[1], -1.0);
    EXPECT_EQ(head.boxMax[2], 0.5);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(head.patternMatrix[i], toGroup[i]);
    // The matrix is stored column after column. Row order would put -1 here, and so would the
    // columns of world-to-group.
    EXPECT_EQ(head.normalMatrix[1], 1.0); // element (1, 0) of group-to-world
}

} // namespace
