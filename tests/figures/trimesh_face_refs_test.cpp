// Face references made by number and the neighbour across an edge.

#include "figures/trimesh/QxMeshFaceRefs.h"
#include "tests/figures/triangle_mesh_fixtures.h"

#include <gtest/gtest.h>

#include <memory>

// Three faces take the indices 0 to 2, so the loop covers the whole valid range. The element is
// compared by address: the reference must name the mesh's own face object, not an equal one.
TEST(MeshFaceRefTest, MakeFaceRefNamesFaceIWithItsIndex) {
    std::unique_ptr<QxTriangleMeshShape> mesh(makeStrip(3));
    for (int i = 0; i < 3; ++i) {
        QxMeshFaceRef ref = makeFaceRef(*mesh, i);
        EXPECT_EQ(ref.element, mesh->getFaces()[static_cast<std::size_t>(i)].get());
        EXPECT_EQ(ref.mesh, mesh.get());
        EXPECT_EQ(ref.cachedIndex, i);
    }
    // These are the nearest numbers outside 0 to 2, one at each end. The mesh pointer must be null
    // as well as the element.
    for (const int outside : {-1, 3}) {
        const QxMeshFaceRef ref = makeFaceRef(*mesh, outside);
        EXPECT_TRUE(ref.isNull()) << outside;
        EXPECT_EQ(ref.mesh, nullptr) << outside;
    }
}

TEST(MeshFaceRefTest, AcrossAnInnerEdgeIsTheOtherFaceAndAcrossABorderNothing) {
    // Strip of two triangles {0, 2, 1} and {1, 2, 3}: edge 1 of face 0
    // (corner 1 to corner 2, from (1,0) to (0,1)) is shared.
    std::unique_ptr<QxTriangleMeshShape> mesh(makeStrip(2));
    const QxMeshFaceRef first = makeFaceRef(*mesh, 0);
    int inner = 0;
    for (unsigned k = 0; k < 3; ++k) {
        // Starting from a valid reference lets the null checks below prove that acrossEdge cleared
        // it.
        QxMeshFaceRef other = makeFaceRef(*mesh, 1); // overwritten either way
        const bool across = acrossEdge(first, k, mesh.get(), other);
        SCOPED_TRACE(k);
        if (across) {
            ++inner;
            EXPECT_EQ(other.element, mesh->getFaces()[1].get());
            EXPECT_EQ(other.mesh, mesh.get());
            // Checked before getIndex(), which must reach 1 from the unset cache.
            EXPECT_EQ(other.cachedIndex, -1) << "not looked up";
            EXPECT_EQ(other.getIndex(), 1);
        } else {
            EXPECT_TRUE(other.isNull());
            EXPECT_EQ(other.mesh, nullptr);
        }
    }
    EXPECT_EQ(inner, 1);
    // Edge numbers end at 2, and a null face has no edges.
    QxMeshFaceRef out;
    EXPECT_FALSE(acrossEdge(first, 3u, mesh.get(), out));
    EXPECT_FALSE(acrossEdge(QxMeshFaceRef(), 0u, mesh.get(), out));
    EXPECT_TRUE(out.isNull());
}
