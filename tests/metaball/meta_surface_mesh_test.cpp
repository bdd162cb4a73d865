/*
 * Builds a triangle mesh from the polygons of a metaball field in two ways and requires the same
 * result from both. Each scene puts its elements into a new document, collects the field's
 * polygons once and passes them to the indexed build and to the triangle-by-triangle build, which
 * serves as the reference. The two meshes are compared record by record, then relaxed against the
 * same field and compared again. The scenes differ in shape, grid size and number of merged
 * corners, so that different paths of the build are taken.
 */
#include "metaball/QxMetaSurfaceMesh.h"

#include "figures/metafield/QxMetaElement.h"
#include "figures/metafield/QxMetaSurface.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "geometry/Qx3DPoint.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBoxElement.h"
#include "metaball/QxMetaTorusElement.h"
#include "metaball/QxMetaballDocument.h"
#include "mesh/QxMetaSurfaceRelaxation.h"
#include "tests/figures/figure_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using Elements = std::vector<std::unique_ptr<QxMetaElement>>;
using Mesh = QxTriangleMeshShape;

// The elements come from a function, so they are made only when their scene runs. A false flag
// demands nothing: either build may then be taken, and the meshes still have to agree.
struct Scene {
    std::string name;
    float voxel;
    std::function<Elements()> make;
    bool indexed; // whether the indexed build must be the one taken
};

// Every record of both meshes, list by list, compared through list positions.
void expectSameMesh(const Mesh& a, const Mesh& b) {
    // The loops below index both meshes with the counts of the first, so unequal counts have to
    // end the comparison here.
    ASSERT_EQ(a.getVertexCount(), b.getVertexCount());
    ASSERT_EQ(a.getEdgeCount(), b.getEdgeCount());
    ASSERT_EQ(a.getFaceCount(), b.getFaceCount());
    EXPECT_EQ(a.isLocked(), b.isLocked());
    // The two meshes hold separate objects, so their pointers can never be equal. Each record is
    // therefore mapped to its place in its own list, and links are compared as places.
    auto positions = [](const Mesh& m) {
        std::unordered_map<const void*, int> at;
        for (int i = 0; i < m.getVertexCount(); ++i)
            at[m.getVertices()[static_cast<std::size_t>(i)].get()] = i;
        for (int i = 0; i < m.getEdgeCount(); ++i)
            at[m.getEdges()[static_cast<std::size_t>(i)].get()] = i;
        for (int i = 0; i < m.getFaceCount(); ++i)
            at[m.getFaces()[static_cast<std::size_t>(i)].get()] = i;
        // A missing link becomes -1, which no list position can be, so an edge with one face
        // matches only an edge that lacks the same face.
        at[nullptr] = -1;
        return at;
    };
    auto inA = positions(a);
    auto inB = positions(b);
    for (int i = 0; i < a.getVertexCount(); ++i) {
        const auto& va = *a.getVertices()[static_cast<std::size_t>(i)];
        const auto& vb = *b.getVertices()[static_cast<std::size_t>(i)];
        // The coordinates are compared exactly, so both builds must pick the same corner as the
        // survivor of a merge, not just one within the tolerance.
        ASSERT_TRUE(va.x == vb.x && va.y == vb.y && va.z == vb.z) << "vertex " << i;
        ASSERT_EQ(inA[va.face], inB[vb.face]) << "vertex " << i;
    }
    for (int i = 0; i < a.getEdgeCount(); ++i) {
        const auto& ea = *a.getEdges()[static_cast<std::size_t>(i)];
        const auto& eb = *b.getEdges()[static_cast<std::size_t>(i)];
        // The ends and the two sides are compared in order, so an edge that runs the other way
        // counts as a difference.
        ASSERT_EQ(inA[ea.vertexA], inB[eb.vertexA]) << "edge " << i;
        ASSERT_EQ(inA[ea.vertexB], inB[eb.vertexB]) << "edge " << i;
        ASSERT_EQ(inA[ea.faceA], inB[eb.faceA]) << "edge " << i;
        ASSERT_EQ(inA[ea.faceB], inB[eb.faceB]) << "edge " << i;
    }
    for (int i = 0; i < a.getFaceCount(); ++i) {
        const auto* fa = a.getFaces()[static_cast<std::size_t>(i)].get();
        const auto* fb = b.getFaces()[static_cast<std::size_t>(i)].get();
        ASSERT_EQ(fa->attribute, fb->attribute) << "face " << i;
        // Edges and corners are compared slot by slot, so the same triangle started from another
        // corner fails as well.
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(inA[fa->edges[static_cast<std::size_t>(k)]],
                      inB[fb->edges[static_cast<std::size_t>(k)]])
                << "face " << i;
            ASSERT_EQ(inA[Mesh::getFaceCorner(fa, k)], inB[Mesh::getFaceCorner(fb, k)])
                << "face " << i;
        }
    }
    double boxA[6];
    double boxB[6];
    a.getBoundingBox(boxA[0], boxA[1], boxA[2], boxA[3], boxA[4], boxA[5]);
    b.getBoundingBox(boxB[0], boxB[1], boxB[2], boxB[3], boxB[4], boxB[5]);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(boxA[k], boxB[k]);
}

// The centres are about 2.26 apart and the radii add up to 5.5, so the two fields overlap and
// blend.
Elements twoBalls() {
    Elements e;
    e.push_back(std::make_unique<QxMetaBallElement>(QxMetaBallShape{Qx3DPoint(0.1, 0.2, 0.3), 3.0},
                                                    QxMetaColour8{200, 200, 200}, nullptr));
    e.push_back(std::make_unique<QxMetaBallElement>(QxMetaBallShape{Qx3DPoint(2.3, 0.4, -0.2), 2.5},
                                                    QxMetaColour8{200, 200, 200}, nullptr));
    return e;
}

// The angles 30 and 10 tilt the ring, so that it does not lie along the grid.
Elements torus() {
    Elements e;
    e.push_back(std::make_unique<QxMetaTorusElement>(
        QxMetaTorusShape{{Qx3DPoint(0.05, -0.1, 0.2), {30.0, 10.0, 0.0}, 1.0, 1.0}, 4.0, 1.2},
        QxMetaColour8{200, 200, 200}, nullptr));
    return e;
}

// A thin box slab touching a ball: the surface pinches where they meet.
Elements boxNearBall() {
    Elements e;
    e.push_back(std::make_unique<QxMetaBoxElement>(
        QxMetaBlockShape{
            {Qx3DPoint(0.0, 0.0, 0.0), {0.0, 0.0, 0.0}, 1.0, 0.5}, {6.0, 0.4, 6.0}, 0.1},
        QxMetaColour8{200, 200, 200}, nullptr));
    e.push_back(std::make_unique<QxMetaBallElement>(QxMetaBallShape{Qx3DPoint(0.3, 1.6, 0.2), 2.0},
                                                    QxMetaColour8{200, 200, 200}, nullptr));
    return e;
}

// One ball on a fine grid: some field vertices lie within the merge
// tolerance of each other, so corners merge and triangles degenerate.
Elements fineBall() {
    // The radius spans 3 / 0.05 = 60 grid steps in the scene that uses this ball, which does not
    // insist on the indexed build.
    Elements e;
    e.push_back(std::make_unique<QxMetaBallElement>(QxMetaBallShape{Qx3DPoint(0.1, 0.2, 0.3), 3.0},
                                                    QxMetaColour8{200, 200, 200}, nullptr));
    return e;
}

// A large ball on a grid where some field vertices lie within the merge
// tolerance of each other: enough corners for the merge's partitioned passes.
Elements largeBall() {
    // At 10 / 0.09, about 111 steps to the radius, the surface crosses over three times as many
    // cells as the fine ball does, since the count grows with the square.
    Elements e;
    e.push_back(std::make_unique<QxMetaBallElement>(QxMetaBallShape{Qx3DPoint(0.1, 0.2, 0.3), 10.0},
                                                    QxMetaColour8{200, 200, 200}, nullptr));
    return e;
}

} // namespace

// The indexed conversion gives, record for record, the mesh the
// triangle-by-triangle conversion gives, before and after relaxation.
TEST(MetaSurfaceMesh, IndexedBuildMatchesTriangleByTriangleBuild) {
    const std::vector<Scene> scenes = {
        {"two overlapping balls", 0.35f, twoBalls, true},
        {"torus", 0.3f, torus, true},
        {"thin box near a ball", 0.25f, boxNearBall, true},
        {"one ball, fine", 0.05f, fineBall, false},
        {"large ball, corners merged", 0.09f, largeBall, true},
    };
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        CoreTestDocument document;
        QxMetaballDocument meta(document);
        // The voxel size is set before the first element goes in, so the whole field is sampled on
        // the scene's grid.
        meta.setVoxelSizeValue(scene.voxel);
        const Elements elements = scene.make();
        for (const auto& element : elements)
            meta.changeMetaSurface(element.get(), 1, nullptr, nullptr);
        const QxMetaSurface* field = meta.getMetaSurface();
        ASSERT_NE(field, nullptr);
        // These are pointers to polygons the field holds, so the field must not change until both
        // meshes are built.
        const std::vector<const QxMetaPolygon*> polygons = field->collectPolygons();
        // Guards against a nearly empty field, on which the two builds would agree without proving
        // much.
        ASSERT_GT(polygons.size(), 100u);

        bool indexed = false;
        std::unique_ptr<Mesh> fast =
            makeMetaSurfaceMesh(polygons, QxMetaballDocument::meshMergeTolerance, &indexed);
        std::unique_ptr<Mesh> reference =
            makeMetaSurfaceMeshByTriangles(polygons, QxMetaballDocument::meshMergeTolerance);
        if (scene.indexed) {
            EXPECT_TRUE(indexed);
        }
        ASSERT_GT(reference->getFaceCount(), 0);
        // Comparing before relaxation as well shows whether a difference comes from the build or
        // only appears later.
        expectSameMesh(*fast, *reference);

        // Relaxation changes each mesh in place, so both get the same single pass over the same
        // field.
        relaxMetaSurfaceMesh(*fast, *field);
        relaxMetaSurfaceMesh(*reference, *field);
        expectSameMesh(*fast, *reference);

        // The document was given plain pointers while this scope owns the elements, so each one is
        // withdrawn with mode 0 before they are destroyed.
        for (auto it = elements.rbegin(); it != elements.rend(); ++it)
            meta.changeMetaSurface(it->get(), 0, nullptr, nullptr);
    }
}
