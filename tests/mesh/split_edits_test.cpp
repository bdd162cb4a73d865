/*
 * Takes triangles out of mesh figures, splits figures into parts and turns reversed triangles,
 * checking that the data stored per triangle follows its triangle. Each texture entry is marked
 * with the number of its triangle and corner before the edit, so reading the entries back shows
 * where they went. The checks cover the order of the parts, undo and redo of a detach, refused
 * selections and a triangle the new mesh cannot take. Splitting leaves the source figure with its
 * triangles, while detaching and aligning change it in place.
 */
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "mesh/QxTriangleMeshSplitEdits.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/mesh/mesh_test_shapes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using mesh_test::cubePoints;
using mesh_test::cubeTris;

// A mesh of loose triangles added one by one (merge tolerance 1e-05).
QxTriangleMeshShape* makeLoose(const std::vector<Qx3DPoint>& points, const std::vector<Tri>& tris) {
    // The mesh is returned as a plain pointer, and callers pass it straight to setShape.
    auto* mesh = new QxTriangleMeshShape();
    for (const Tri& t : tris)
        mesh->addTriangle(Qx3DTriangle(points[static_cast<std::size_t>(t[0])],
                                       points[static_cast<std::size_t>(t[1])],
                                       points[static_cast<std::size_t>(t[2])]),
                          1e-5);
    // Runs once, after the last triangle is in, as the links between neighbours depend on the
    // whole set.
    mesh->buildTopology();
    return mesh;
}

// Kind 0 entries whose corner k holds (10 t + k, t): each names its triangle
// and its corner.
void giveTextures(QxTriangleMeshFigure& figure) {
    // Needs the shape to be set already, because the number of entries comes from the figure's
    // triangle count.
    auto list = std::make_unique<QxTriangleTexCoordsList>();
    for (int t = 0; t < figure.getTriangleCount(); ++t) {
        auto c = std::make_unique<QxTriangleTexCoords>();
        for (int k = 0; k < 3; ++k) {
            // For triangle 3 and corner 2 this stores u = 32 and v = 3. Such small whole numbers
            // are exact in a float, so the tests can compare them with ==.
            c->u[k] = static_cast<float>(10 * t + k);
            c->v[k] = static_cast<float>(t);
        }
        list->push_back(std::move(c));
    }
    figure.setTextureCoordsOfKind(0, std::move(list));
}

// The triangle each texture entry was made for (-1 for an empty slot).
std::vector<int> textureOwners(const QxTriangleMeshFigure& figure) {
    // Reads the marks back through v[0]. An empty result means the figure has no kind 0 list at
    // all, which differs from a list with empty slots.
    std::vector<int> owners;
    const QxTriangleTexCoordsList* list = figure.getTextureCoordsOfKind(0);
    if (!list)
        return owners;
    for (const auto& c : *list)
        owners.push_back(c ? static_cast<int>(c->v[0]) : -1);
    return owners;
}

// Scaled to length 1 so that the normals of triangles of different size can be compared directly.
Qx3DPoint unitNormal(const QxTriangleMesh& mesh, int t) {
    Qx3DTriangle tri;
    mesh.getTriangle(t, tri);
    return tri.getNormal().normalized();
}

} // namespace

TEST(TriangleMeshSplitEdits, DetachMovesTheSelectedTrianglesWithTheirData) {
    QxTriangleMeshFigure figure;
    figure.setShape(makeStrip(4));
    giveTextures(figure);
    QxMaterial red;
    // One slot for each triangle, in mesh order; only triangle 1 has its own material, and it is
    // among those detached.
    figure.setPartialMaterials({nullptr, &red, nullptr, nullptr});
    figure.partSelection = {false, true, true, false};

    std::unique_ptr<QxTriangleMeshFigure> detached;
    auto record = detachSelectedTriangles(figure, detached);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(detached->getTriangleCount(), 2);
    // The detached triangles keep their relative order, and entry 1 of the source becomes entry 0
    // here.
    EXPECT_EQ(textureOwners(*detached), (std::vector<int>{1, 2}));
    ASSERT_NE(detached->getPartialMaterials(), nullptr);
    EXPECT_EQ(*detached->getPartialMaterials(), (std::vector<QxMaterial*>{&red, nullptr}));
    EXPECT_EQ(figure.getTriangleCount(), 2);
    EXPECT_EQ(textureOwners(figure), (std::vector<int>{0, 3}));
    // The slots left over, those of triangles 0 and 3, are both null, so the figure ends up with
    // no list instead of a list of nulls.
    EXPECT_EQ(figure.getPartialMaterials(), nullptr);
    EXPECT_FALSE(figure.arePartsSelected());

    ASSERT_TRUE(record->undo());
    EXPECT_EQ(figure.getTriangleCount(), 4);
    // Undo puts the detached triangles back at places 1 and 2 and not behind the ones that stayed.
    EXPECT_EQ(textureOwners(figure), (std::vector<int>{0, 1, 2, 3}));
    ASSERT_TRUE(record->redo());
    EXPECT_EQ(figure.getTriangleCount(), 2);
    EXPECT_EQ(textureOwners(figure), (std::vector<int>{0, 3}));
}

TEST(TriangleMeshSplitEdits, DetachRefusesStaleEmptyAndFullSelections) {
    // The last two have the right length but would move nothing or leave nothing behind.
    const std::vector<bool> selections[] = {
        {false, true, true, false, true}, // one bit too many: stale
        {false, true},                    // too few
        {false, false, false, false},
        {true, true, true, true},
    };
    for (const auto& selection : selections) {
        SCOPED_TRACE(selection.size());
        QxTriangleMeshFigure figure;
        figure.setShape(makeStrip(4));
        giveTextures(figure);
        figure.partSelection = selection;
        std::unique_ptr<QxTriangleMeshFigure> detached;
        // A null record tells the caller that there is nothing to undo. In that case no detached
        // figure is made and the source keeps its triangles and texture entries.
        EXPECT_EQ(detachSelectedTriangles(figure, detached), nullptr);
        EXPECT_EQ(detached, nullptr);
        EXPECT_EQ(figure.getTriangleCount(), 4);
        EXPECT_EQ(textureOwners(figure), (std::vector<int>{0, 1, 2, 3}));
    }
}

TEST(TriangleMeshSplitEdits, SplitByConnectivityMakesOneFigurePerPart) {
    // The second cube is the first one moved by 3 along x, so the two share no vertex, and its
    // corner numbers are 8 higher.
    std::vector<Qx3DPoint> points = cubePoints;
    for (const Qx3DPoint& p : cubePoints)
        points.emplace_back(p.x + 3, p.y, p.z);
    std::vector<Tri> tris;
    // The cubes' triangles alternate: even numbers belong to the first cube and odd ones to the
    // second. A split that merely cut the list in half would mix them.
    for (const Tri& t : cubeTris) {
        tris.push_back(t);
        tris.push_back({t[0] + 8, t[1] + 8, t[2] + 8});
    }
    QxTriangleMeshFigure figure;
    figure.setShape(makeMesh(points, tris));
    giveTextures(figure);

    std::vector<std::unique_ptr<QxTriangleMeshFigure>> parts;
    splitMeshByConnectivity(figure, parts);
    ASSERT_EQ(parts.size(), 2u);
    for (std::size_t p = 0; p < 2; ++p) {
        EXPECT_EQ(parts[p]->getTriangleCount(), 12);
        EXPECT_TRUE(parts[p]->getMesh()->isClosed());
        const std::vector<int> owners = textureOwners(*parts[p]);
        ASSERT_EQ(owners.size(), 12u);
        // The parity of the mark tells which cube the triangle came from, so each part must hold
        // one parity throughout.
        for (int o : owners)
            EXPECT_EQ(o % 2, static_cast<int>(p));
        // Parts come in the order of their first triangles, 0 and 1.
        EXPECT_EQ(owners.front(), static_cast<int>(p));
    }
    EXPECT_EQ(figure.getTriangleCount(), 24);

    std::vector<std::unique_ptr<QxTriangleMeshFigure>> one;
    // A mesh in one piece still yields a figure, so callers need no special case for it.
    QxTriangleMeshFigure strip;
    strip.setShape(makeStrip(3));
    splitMeshByConnectivity(strip, one);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]->getTriangleCount(), 3);
}

TEST(TriangleMeshSplitEdits, SplitByOrientationSelectsTheReversedTriangles) {
    // Both triangles run the edge from (1, 0, 0) to (0, 1, 0).
    QxTriangleMeshFigure figure;
    // Neighbours that agree run their shared edge in opposite directions. Here both go from point
    // 1 to point 2, so the first triangle faces +z and the second -z.
    figure.setShape(
        makeLoose({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {1, 2, 3}}));
    giveTextures(figure);
    std::vector<std::unique_ptr<QxTriangleMeshFigure>> out;
    splitByOrientation(figure, out);
    ASSERT_EQ(out.size(), 1u);
    const QxTriangleMeshFigure& aligned = *out[0];
    ASSERT_EQ(aligned.getTriangleCount(), 2);
    // The first triangle keeps its direction; the second was turned to match it and is the one
    // marked.
    EXPECT_EQ(aligned.partSelection, (std::vector<bool>{false, true}));
    EXPECT_TRUE(unitNormal(*aligned.getMesh(), 0) == unitNormal(*aligned.getMesh(), 1));
    // The reversed triangle's corners 1 and 2 swapped their texture values.
    const QxTriangleTexCoords* c = aligned.getTriangleTextureCoords(0, 1);
    ASSERT_NE(c, nullptr);
    // Triangle 1 started with 10, 11, 12. Turning it swaps corners 1 and 2, and the texture values
    // have to move with them to stay on the same points.
    EXPECT_EQ(c->u[0], 10.0f);
    EXPECT_EQ(c->u[1], 12.0f);
    EXPECT_EQ(c->u[2], 11.0f);
    EXPECT_EQ(figure.getTriangleCount(), 2);

    // A consistent closed mesh: one figure, nothing selected.
    QxTriangleMeshFigure cube;
    cube.setShape(makeMesh(cubePoints, cubeTris));
    // Emptied so that the size check below counts the cube's result alone.
    out.clear();
    splitByOrientation(cube, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->getTriangleCount(), 12);
    EXPECT_EQ(out[0]->partSelection, std::vector<bool>(12, false));
}

TEST(TriangleMeshSplitEdits, AlignOrientationClosesAMixedCube) {
    std::vector<Tri> tris = cubeTris;
    // Swapping two corners reverses a triangle without moving it, so the surface still covers the
    // cube but its sides disagree.
    for (int t : {3, 5, 10})
        std::swap(tris[static_cast<std::size_t>(t)][1], tris[static_cast<std::size_t>(t)][2]);
    QxTriangleMeshFigure figure;
    figure.setShape(makeLoose(cubePoints, tris));
    // Checks the premise: the reversed triangles were all accepted, so the numbers 3, 5 and 10
    // still name them.
    ASSERT_EQ(figure.getTriangleCount(), 12);
    giveTextures(figure);
    double volume = 0.0;
    Qx3DPoint centre;
    // A mesh whose triangles disagree in direction has no volume to report; the call succeeds
    // below once they are aligned.
    EXPECT_FALSE(computeVolume(*figure.getMesh(), volume, centre));

    alignOrientation(figure);
    ASSERT_EQ(figure.getTriangleCount(), 12);
    volume = 0.0;
    ASSERT_TRUE(computeVolume(*figure.getMesh(), volume, centre));
    EXPECT_NEAR(volume, 1.0, 1e-9);
    EXPECT_NEAR(centre.x, 0.5, 1e-9);
    for (int t = 0; t < 12; ++t) {
        const QxTriangleTexCoords* c = figure.getTriangleTextureCoords(0, t);
        ASSERT_NE(c, nullptr);
        const bool reversed = t == 3 || t == 5 || t == 10;
        // Just the three reversed triangles may change. For t = 3 corner 1 now holds 32, the
        // former value of corner 2, while t = 4 still has 41.
        EXPECT_EQ(c->u[1], static_cast<float>(10 * t + (reversed ? 2 : 1))) << t;
    }
}

TEST(TriangleMeshSplitEdits, DetachKeepsDataInStepWhenTheNewMeshRefusesATriangle) {
    // Triangle 1 is a sliver whose corners 1 and 2 lie within the merge
    // tolerance: it leaves the figure but the detached mesh cannot take it.
    QxTriangleMeshFigure figure;
    // Points 4 and 5 are 2e-6 apart, less than the 1e-5 tolerance, so the sliver collapses when it
    // is added to a mesh again. The other two triangles are ordinary and lie apart from it.
    figure.setShape(makeMesh({{0, 0, 0},
                              {1, 0, 0},
                              {0, 1, 0},
                              {5, 0, 0},
                              {6, 0, 0},
                              {6, 2e-6, 0},
                              {0, 0, 3},
                              {1, 0, 3},
                              {0, 1, 3}},
                             {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}}));
    // The source mesh has to hold the sliver, otherwise the rest would test nothing.
    ASSERT_EQ(figure.getTriangleCount(), 3);
    giveTextures(figure);
    figure.partSelection = {false, true, true};
    std::unique_ptr<QxTriangleMeshFigure> detached;
    auto record = detachSelectedTriangles(figure, detached);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(detached->getTriangleCount(), 1);
    // Only triangle 2 arrived, and it must bring its own entry. Entries copied without regard to
    // the refusal would give it the sliver's data, mark 1.
    EXPECT_EQ(textureOwners(*detached), (std::vector<int>{2}));
    // The sliver has left the source as well, although it did not reach the detached mesh.
    EXPECT_EQ(figure.getTriangleCount(), 1);
    EXPECT_EQ(textureOwners(figure), (std::vector<int>{0}));
}
