// Surfaces and height maps turned into triangle-mesh figures; axis permutations.

#include "document/QxMeshConversion.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxTransforms.h"
#include "tests/figures/nurbs_surface_test_shapes.h"

#include <gtest/gtest.h>

namespace {

// Sample (r, c) holds r + c, so the surface slopes in both directions. The field is filled and its
// transform updated before release() passes it to the figure. Callers choose the grid size, and
// one row or one column is allowed.
std::unique_ptr<QxHeightFieldFigure> heightMap(int rows, int columns) {
    auto field = std::make_unique<QxHeightField>();
    QxHeightRows samples(rows, std::vector<float>(columns));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            samples[r][c] = static_cast<float>(r + c);
    field->setData(std::move(samples));
    field->updateTransform();
    auto figure = std::make_unique<QxHeightFieldFigure>();
    figure->setShape(field.release());
    return figure;
}

} // namespace

// An a by b subdivision gives 2ab triangles: 1x1 gives 2 and 4x2 gives 16.
TEST(MeshConversion, UntrimmedSurfaceGridCountsAndTextureEntries) {
    // Bicubic, one span each way.
    auto figure = surface_test::makeFigure(surface_test::flatSurface(4, 4));
    QxTexture bumpTexture;
    QxTexture* texture = &bumpTexture;
    // Offset 0.5 and scale 2 act on s, while t passes through unchanged. With a = 4, the second
    // corner has s = 1/4, so u = 0.5 + 2/4 = 1.
    figure->setTextureBinding(1, texture, 0.5f, 0.0f, 2.0f, 1.0f);
    struct Case {
        int a, b, triangles;
    };
    for (const Case c : {Case{1, 1, 2}, Case{4, 2, 16}}) {
        auto mesh = makeMeshFigureFromSurface(*figure, c.a, c.b);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->getTriangleCount(), c.triangles) << c.a << "x" << c.b;
        EXPECT_TRUE(mesh->smoothShading);
        // Only kind 1 was bound, so kind 0 must have no list at all, not an empty one.
        EXPECT_EQ(mesh->getTextureCoordsOfKind(0), nullptr);
        const QxTriangleTexCoordsList* bump = mesh->getTextureCoordsOfKind(1);
        ASSERT_TRUE(bump);
        ASSERT_EQ(static_cast<int>(bump->size()), c.triangles);
        // The first triangle's corners sit at (s, t) = (0, 0), (1/a, 0), (0, 1/b).
        const QxTriangleTexCoords& first = *bump->front();
        EXPECT_FLOAT_EQ(first.u[0], 0.5f);
        EXPECT_FLOAT_EQ(first.u[1], 0.5f + 2.0f / c.a);
        EXPECT_FLOAT_EQ(first.v[2], 1.0f / c.b);
        EXPECT_EQ(first.texture, texture);
    }
    // A zero subdivision yields no figure, unlike the one-row height map below, which yields a
    // figure without triangles.
    EXPECT_EQ(makeMeshFigureFromSurface(*figure, 0, 1), nullptr);
}

// A 3 by 4 map has 2 by 3 cells, hence 12 triangles.
TEST(MeshConversion, HeightMapsGiveTwoTrianglesPerCellAndNoneForOneRow) {
    QxTexture texture;
    auto field = heightMap(3, 4);
    auto mapping = std::make_unique<QxHeightFieldTextureMapping>();
    mapping->texture = &texture;
    field->setMapping(0, std::move(mapping));
    auto mesh = makeMeshFigureFromHeightField(*field);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getTriangleCount(), 2 * 2 * 3);
    const QxTriangleTexCoordsList* standard = mesh->getTextureCoordsOfKind(0);
    ASSERT_TRUE(standard);
    EXPECT_EQ(standard->size(), 12u);
    // Triangle ((0,0), (0,1), (1,0)): s = column / 3, t = row / 2.
    EXPECT_FLOAT_EQ(standard->front()->u[1], 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(standard->front()->v[2], 0.5f);

    // Cells lie between neighbouring samples, so a single row or column has none, whichever
    // direction is the short one.
    for (auto [rows, columns] : {std::pair{1, 5}, std::pair{5, 1}}) {
        // The temporary height map dies at the end of this statement, and the mesh is used after
        // that.
        auto flat = makeMeshFigureFromHeightField(*heightMap(rows, columns));
        ASSERT_TRUE(flat);
        EXPECT_EQ(flat->getTriangleCount(), 0);
    }
}

// Going to Z-up moves (x, y, z) to (z, x, y), so (1, 2, 3) becomes (3, 1, 2). A permutation does
// no rounding, which is why exact comparison works.
TEST(MeshConversion, AxisPermutationsAreInverse) {
    Qx3DTMatrix toZ, toY;
    makeYUpToZUpMatrix(toZ);
    makeZUpToYUpMatrix(toY);
    const Qx3DPoint up = Qx3DPoint(0, 1, 0).transformed(toZ);
    EXPECT_EQ(up.x, 0.0);
    EXPECT_EQ(up.y, 0.0);
    EXPECT_EQ(up.z, 1.0);
    const Qx3DPoint back = up.transformed(toY);
    EXPECT_EQ(back.y, 1.0);
    const Qx3DPoint p = Qx3DPoint(1, 2, 3).transformed(toZ);
    EXPECT_EQ(p.x, 3.0);
    EXPECT_EQ(p.y, 1.0);
    EXPECT_EQ(p.z, 2.0);
}
