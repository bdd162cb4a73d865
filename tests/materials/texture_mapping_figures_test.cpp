// Writing projected texture coordinates into figures: which elements are
// written for which kind and selection, and the values they get.

#include "figures/materials/QxTexCoords.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxImageBuffer.h"
#include "geometry/QxTransforms.h"
#include "materials/textures/QxTextureProjectionMapping.h"
#include "mesh/QxTriangleFigure.h"
#include "tests/figures/nurbs_surface_edit_support.h"
#include "tests/subdivision/sdiv_figure_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The unit square in z = 0 as two triangles (0,1,2) and (0,2,3).
std::unique_ptr<QxTriangleMeshFigure> textureFiguresSquareMesh() {
    // Counter-clockwise seen from +Z. Since x and y run from 0 to 1, a parallel projection should
    // give u = x and v = y, which keeps the expected values easy to read.
    const std::vector<Qx3DPoint> corners = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // The three lists are read in parallel: entry i of c0, c1 and c2 gives the corners of triangle
    // i, so the second triangle is 0, 2, 3.
    const std::vector<std::int32_t> c0 = {0, 0};
    const std::vector<std::int32_t> c1 = {1, 2};
    const std::vector<std::int32_t> c2 = {2, 3};
    auto* shape = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    shape->build(accepted, corners, c0, c1, c2);
    auto figure = std::make_unique<QxTriangleMeshFigure>();
    figure->setShape(shape);
    return figure;
}

Qx3DTMatrix textureFiguresIdentity() {
    Qx3DTMatrix m;
    setIdentityMatrix(m);
    return m;
}

// Box, centre and application as the placement does them, with the world
// axes as projection frame (+Z).
void textureFiguresApply(const std::vector<QxTextureMappingTarget>& targets,
                         const QxTextureMappingValues& values, QxTexture* texture) {
    const Qx3DTMatrix identity = textureFiguresIdentity();
    // The box must cover all targets before anything is written, because the coordinates are
    // fractions of its extent. Targets passed together therefore share one projection.
    QxTextureProjectionBox box = collectTextureProjectionBox(targets, identity);
    // Centring the box on its own centre leaves it in place and just widens it. The square is flat
    // in z and would otherwise have no depth to divide by. A side from 0 to 1 becomes -0.00005 to
    // 1.00005, hence the tolerances in the tests below.
    box.enlargeAndCentreOn(box.centre());
    writeTextureProjection(targets, values, identity, box, identity, texture);
}

QxTexture* textureFiguresTextureOf(const QxTexCoords& coords) {
    QxTexture* texture = nullptr;
    // The identifier field holds the bytes of the texture pointer. Copying them out avoids reading
    // the field through an unrelated pointer type.
    std::memcpy(&texture, &coords.identifier, sizeof(texture));
    return texture;
}

} // namespace

class TextureMappingFigures : public ::testing::Test {
protected:
    // Figures are given the address of this member. As part of the fixture it outlives the
    // figures, which are local to the test bodies.
    QxTexture texture{QxImageBuffer(2, 2), nullptr};
};

TEST_F(TextureMappingFigures, ParallelProjectionOfAMeshSquareFromPlusZ) {
    auto mesh = textureFiguresSquareMesh();
    // The flag true takes the whole figure, so the element list stays empty. Default values mean a
    // parallel projection of kind 0, with no offset and one repeat.
    textureFiguresApply({{mesh.get(), true, {}}}, {}, &texture);
    Qx3DTriangle t;
    for (int i = 0; i < 2; ++i) {
        const QxTriangleTexCoords* entry = mesh->getTriangleTextureCoords(0, i);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->texture, &texture);
        mesh->getMesh()->getTriangle(i, t);
        const std::array<Qx3DPoint, 3> corners = {t.getVertex0(), t.getVertex1(), t.getVertex2()};
        for (int j = 0; j < 3; ++j) {
            // The square's corners map onto the unit square within 1e-4.
            EXPECT_NEAR(entry->u[j], corners[j].x, 1e-4);
            EXPECT_NEAR(entry->v[j], corners[j].y, 1e-4);
        }
    }
}

TEST_F(TextureMappingFigures, PartialMeshKeepsUnselectedEntriesAndMakesMissingOnes) {
    auto mesh = textureFiguresSquareMesh();
    // An earlier mapping of kind 2 on triangle 0 only.
    auto earlier = std::make_unique<QxTriangleTexCoords>();
    earlier->u[0] = 7.0f;
    // The setter takes the triangle first and then the kind, while getTriangleTextureCoords takes
    // the kind first. Both are plain integers, so a swap would compile.
    mesh->setTriangleTextureCoords(std::move(earlier), 0, 2);
    ASSERT_EQ(mesh->getTriangleTextureCoords(2, 1), nullptr);

    QxTextureMappingValues values;
    values.kind = 2;
    // With the flag false the list decides element by element: triangle 0 is left out and triangle
    // 1 is written.
    textureFiguresApply({{mesh.get(), false, {false, true}}}, values, &texture);
    EXPECT_EQ(mesh->getTriangleTextureCoords(2, 0)->u[0], 7.0f);
    // The earlier record had no texture. That it still has none shows that the entry was not
    // touched at all, beyond its u value being kept.
    EXPECT_EQ(mesh->getTriangleTextureCoords(2, 0)->texture, nullptr);
    const QxTriangleTexCoords* made = mesh->getTriangleTextureCoords(2, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->texture, &texture);
    // Only triangle 1 spans the box: its corner (0,0) maps to u = v = 0.
    EXPECT_NEAR(made->u[0], 0.0, 1e-4);
    // The third corner of triangle 1 is (0, 1), the top of the box, so v = 1.
    EXPECT_NEAR(made->v[2], 1.0, 1e-4);
    // Writing kind 2 must not create records for kind 0.
    EXPECT_EQ(mesh->getTriangleTextureCoords(0, 1), nullptr);

    // Without a list, unselected triangles get no record.
    auto fresh = textureFiguresSquareMesh();
    // The selection is shorter than the mesh: one entry for two triangles. A triangle past its end
    // counts as unselected.
    textureFiguresApply({{fresh.get(), false, {true}}}, {}, &texture);
    EXPECT_NE(fresh->getTriangleTextureCoords(0, 0), nullptr);
    EXPECT_EQ(fresh->getTriangleTextureCoords(0, 1), nullptr);
}

TEST_F(TextureMappingFigures, TriangleFiguresTakeTheStandardKindOnly) {
    for (int kind : {0, 1, 6}) {
        SCOPED_TRACE(kind);
        // The sides differ, 2 along x and 4 along y, so each axis has to be divided by its own
        // extent to reach 1.
        QxTriangleFigure triangle(
            Qx3DTriangle(Qx3DPoint(0, 0, 0), Qx3DPoint(2, 0, 0), Qx3DPoint(0, 4, 0)), nullptr);
        QxTextureMappingValues values;
        values.kind = kind;
        values.method = kTextureBox;
        textureFiguresApply({{&triangle, true, {}}}, values, &texture);
        const QxTriangleTexCoords* mapping = triangle.getStoredTextureMapping();
        // For other kinds the figure is passed over without an error and gets no mapping at all,
        // not an empty one.
        if (kind != 0) {
            EXPECT_EQ(mapping, nullptr);
            continue;
        }
        ASSERT_NE(mapping, nullptr);
        EXPECT_EQ(mapping->texture, &texture);
        // Facing +Z: box side 6, u along y', v from max x' down to min x'.
        EXPECT_NEAR(mapping->u[2], 1.0, 1e-4);
        EXPECT_NEAR(mapping->v[0], 1.0, 1e-4);
        EXPECT_NEAR(mapping->v[1], 0.0, 1e-4);
    }
}

TEST_F(TextureMappingFigures, SubdivisionFacesGetOneCoordinatePerCornerAndTheTexture) {
    auto grid = sdivfig::makeGridFigure(2, 1);
    QxTextureMappingValues values;
    values.kind = 3;
    values.countU = 4.0;
    values.startV = 0.5;
    textureFiguresApply({{grid.get(), false, {false, true}}}, values, &texture);
    QxSDivSurfaceMesh* mesh = grid->controlMesh();
    QxSDivFaceCorners face;
    ASSERT_TRUE(mesh->getFaceVertices(0, face));
    // An unselected face may have no table of kinds at all or a table with an empty slot for kind
    // 3. Both count as unmapped.
    EXPECT_TRUE(face.texCoords == nullptr || face.texCoords[3] == nullptr);
    ASSERT_TRUE(mesh->getFaceVertices(1, face));
    ASSERT_NE(face.texCoords, nullptr);
    // The table is indexed by kind, so slot 3 belongs to values.kind = 3.
    const QxTexCoords* coords = face.texCoords[3].get();
    ASSERT_NE(coords, nullptr);
    ASSERT_EQ(coords->getLength(), 4);
    EXPECT_EQ(textureFiguresTextureOf(*coords), &texture);
    for (int j = 0; j < 4; ++j) {
        // Face 1 spans x 1..2 and y 0..1, which is the whole box.
        EXPECT_NEAR(coords->getU()[j], (face.corners[j]->x - 1.0) * 4.0, 1e-3);
        EXPECT_NEAR(coords->getV()[j], face.corners[j]->y + 0.5, 1e-3);
    }
}

TEST_F(TextureMappingFigures, BoxCollectsEveryTargetAndSurfacesOnlyIsReported) {
    auto mesh = textureFiguresSquareMesh();
    QxTriangleFigure triangle(
        Qx3DTriangle(Qx3DPoint(5, 0, -1), Qx3DPoint(6, 0, -1), Qx3DPoint(5, 1, 3)), nullptr);
    const std::vector<QxTextureMappingTarget> targets = {{mesh.get(), true, {}},
                                                         {&triangle, true, {}}};
    const QxTextureProjectionBox box =
        collectTextureProjectionBox(targets, textureFiguresIdentity());
    // Exact comparison works because the box is checked as collected, before any widening. Its x
    // range joins the mesh's 0 with the triangle's 6, and z comes from the triangle.
    EXPECT_EQ(box.min.x, 0.0);
    EXPECT_EQ(box.max.x, 6.0);
    EXPECT_EQ(box.min.z, -1.0);
    EXPECT_EQ(box.max.z, 3.0);
    // Four mesh vertices plus three triangle corners. Vertices shared by the two mesh triangles
    // count once; taken per triangle the sum would be 9.
    EXPECT_EQ(collectTextureFitPoints(targets).size(), 7u);
    EXPECT_FALSE(textureTargetsAreSurfacesOnly(targets));
}

TEST_F(TextureMappingFigures, WrappingMethodsKeepEveryCubeFaceContinuous) {
    for (int method : {kTextureCylinder, kTextureSphere}) {
        SCOPED_TRACE(method);
        auto cube = sdivfig::makeCubeFigure();
        QxTextureMappingValues values;
        values.method = method;
        // Two repeats make the period 2, so half a period is the limit of 1.0 used below.
        values.countU = 2.0;
        textureFiguresApply({{cube.get(), true, {}}}, values, &texture);
        QxSDivSurfaceMesh* mesh = cube->controlMesh();
        QxSDivFaceCorners face;
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(mesh->faces.size()); ++i) {
            ASSERT_TRUE(mesh->getFaceVertices(i, face));
            ASSERT_NE(face.texCoords, nullptr);
            const QxTexCoords& coords = *face.texCoords[0];
            // The top and bottom faces surround the depth axis and must span
            // the whole period; the side faces, one across the seam, must not.
            std::vector<Qx3DPoint> corners;
            for (const Qx3DPoint* p : face.corners)
                corners.push_back(*p);
            // The threshold only has to tell normals along z, with |z| = 1, from those of the side
            // faces, with z = 0.
            if (std::fabs(textureFaceNormal(corners).z) > 0.5)
                continue;
            // Neighbouring corners never lie half a period or more apart.
            for (int j = 0; j < coords.getLength(); ++j) {
                // Wraps round so that the edge from the last corner back to the first is checked
                // as well.
                const int next = (j + 1) % coords.getLength();
                EXPECT_LT(std::fabs(coords.getU()[next] - coords.getU()[j]), 1.0)
                    << "face " << i << " corner " << j;
            }
        }
    }
}

TEST_F(TextureMappingFigures, SurfaceControlPointsWidenTheBoxAndTakeThePlacementAsEntered) {
    auto surface = nurbs_surface_edit::makeOpenFigure(4, 4); // control net x, y in 0 .. 3
    auto mesh = textureFiguresSquareMesh();
    QxTextureMappingValues values;
    values.startU = 0.5;
    values.countU = 0.0;
    values.countV = 3.0;
    // Both targets share a box of 0 to 3 in x and y set by the control net, so the mesh fills just
    // a third of it along each axis.
    textureFiguresApply({{surface.get(), true, {}}, {mesh.get(), true, {}}}, values, &texture);
    const QxTextureBinding* binding = surface->getTextureBinding();
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->texture, &texture);
    // A surface stores the placement itself instead of coordinates per corner, and the zero count
    // is kept there as entered.
    EXPECT_EQ(binding->offsetU, 0.5f);
    EXPECT_EQ(binding->repeatU, 0.0f);
    EXPECT_EQ(binding->repeatV, 3.0f);
    // The mesh corner (1, 1) sits at a third of the surface's box; the zero
    // count is replaced by the smallest one for the mesh.
    const QxTriangleTexCoords* entry = mesh->getTriangleTextureCoords(0, 0);
    ASSERT_NE(entry, nullptr);
    // Corner (1, 1) gives v = 1/3 * 3 = 1. For u the replaced count adds almost nothing to the
    // start: 0.5 + 1/3 * 0.00005.
    EXPECT_NEAR(entry->v[2], 1.0, 1e-3);
    EXPECT_NEAR(entry->u[2], 0.5, 1e-4);
    EXPECT_TRUE(textureTargetsAreSurfacesOnly({{surface.get(), true, {}}}));
    // A surface gives no fit points, although its control points do widen the projection box.
    EXPECT_TRUE(collectTextureFitPoints({{surface.get(), true, {}}}).empty());
}
