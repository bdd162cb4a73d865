/*
 * Mirrors small open meshes across a plane and checks the result by vertex, face and half-edge
 * counts, twins and signed volume. buildMirrored takes the source, a point of the plane, its
 * normal and a flag that asks for the open rim to be connected. Rim vertices in the plane are
 * merged with their images, while rim edges off it are joined to theirs by bridge faces, so the
 * cases differ in how much of the rim touches the plane. The signed volume also catches a mirror
 * half that faces inwards, which the counts alone would not.
 */
#include "tests/figures/sdiv_test_meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace sdivtest;

// The cube of the fixtures cut at x = 0: its x = -1 face is left out, so the
// open rim is the square x = 0.
void buildHalfBox(QxSDivMesh& mesh) {
    std::vector<Qx3DPoint> p = cubePositions();
    // Clamping moves the x = -1 corners to x = 0 and leaves the others, so the 2 x 2 x 2 cube
    // becomes a box of depth 1 with volume 4.
    for (Qx3DPoint& q : p) {
        q.x = std::max(q.x, 0.0);
    }
    IndexLists faces = cubeFaces();
    faces.pop_back();
    ASSERT_TRUE(buildMesh(mesh, p, faces));
}

// Signed volume of a closed mesh (positive for outward faces).
double sdivMirrorSignedVolume(const QxSDivMesh& mesh) {
    double volume = 0.0;
    for (const QxMeshFace* f = mesh.firstFace; f; f = f->next) {
        const Qx3DPoint& p0 = QxPolygonMesh::positionOf(f->edge->origin);
        // Fans each face from its first corner: a quad gives the triangles 0 1 2 and 0 2 3. Each
        // adds the signed volume of its tetrahedron with the origin, and the parts outside the
        // body cancel only when the mesh is closed.
        for (const QxMeshEdge* e = f->edge->next; e->next != f->edge; e = e->next) {
            const Qx3DPoint& p1 = QxPolygonMesh::positionOf(e->origin);
            const Qx3DPoint& p2 = QxPolygonMesh::positionOf(e->next->origin);
            volume += (p0.x * (p1.y * p2.z - p1.z * p2.y) - p0.y * (p1.x * p2.z - p1.z * p2.x) +
                       p0.z * (p1.x * p2.y - p1.y * p2.x)) /
                      6.0;
        }
    }
    return volume;
}

bool isClosed(const QxSDivMesh& mesh) {
    for (const QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext) {
        if (e->twin == nullptr) {
            return false;
        }
    }
    return true;
}

std::vector<int> sdivMirrorCornerCounts(const QxSDivMesh& mesh) {
    std::vector<int> counts;
    for (const QxMeshFace* f = mesh.firstFace; f; f = f->next) {
        counts.push_back(QxSDivMesh::sdivFace(f)->cornerCount);
    }
    // Sorted, so that a comparison does not depend on the order in which faces are created.
    std::sort(counts.begin(), counts.end());
    return counts;
}

TEST(SDivMirror, RimInThePlaneIsMergedAndSealed) {
    QxSDivMesh cube(0);
    ASSERT_TRUE(buildMesh(cube, cubePositions(), cubeFaces()));
    // The cube's own sign serves as the reference for outward faces, so the tests do not depend on
    // the winding of the fixture.
    const double outward = sdivMirrorSignedVolume(cube);
    ASSERT_NEAR(std::abs(outward), 8.0, 1e-12);

    QxSDivMesh half(0);
    buildHalfBox(half);
    QxSDivMesh::sdivVertex(half.firstVertex->next)->cusp = true; // (1, -1, -1)
    QxSDivMesh mirrored(0);
    mirrored.buildMirrored(half, {0, 0, 0}, {1, 0, 0}, true);
    expectSoundTopology(mirrored);
    // Two halves of 8 vertices share the 4 rim vertices: 8 + 8 - 4 = 12. Five quads on each side
    // make 10 faces and 40 half-edges.
    EXPECT_EQ(mirrored.vertexCount, 12);
    EXPECT_EQ(mirrored.faceCount, 10);
    EXPECT_EQ(mirrored.edgeCount, 40);
    EXPECT_TRUE(isClosed(mirrored));
    // Halves of volume 4 add up to the cube's 8; a mirror half left unreversed would cancel the
    // first to 0.
    EXPECT_NEAR(sdivMirrorSignedVolume(mirrored), outward, 1e-12);
    int cusps = 0;
    for (const QxMeshVertex* v = mirrored.firstVertex; v; v = v->next) {
        if (QxSDivMesh::sdivVertex(v)->cusp) {
            ++cusps;
            EXPECT_DOUBLE_EQ(std::abs(QxPolygonMesh::positionOf(v).x), 1.0);
        }
    }
    // The cusp lies off the plane, so its image is a vertex of its own and carries the flag too.
    EXPECT_EQ(cusps, 2);
    double box[6];
    mirrored.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    EXPECT_DOUBLE_EQ(box[0], 1.0);
    EXPECT_DOUBLE_EQ(box[3], -1.0);
}

TEST(SDivMirror, RimOffThePlaneGetsABandOfBridgeQuads) {
    QxSDivMesh half(0);
    buildHalfBox(half);
    QxSDivMesh mirrored(0);
    mirrored.buildMirrored(half, {-1, 0, 0}, {2, 0, 0}, true); // normalised again
    expectSoundTopology(mirrored);
    // Nothing is merged here: 8 + 8 vertices, and 5 + 5 quads plus one bridge for each of the 4
    // rim edges.
    EXPECT_EQ(mirrored.vertexCount, 16);
    EXPECT_EQ(mirrored.faceCount, 14);
    EXPECT_EQ(sdivMirrorCornerCounts(mirrored), std::vector<int>(14, 4));
    EXPECT_TRUE(isClosed(mirrored));
    // x from -3 to 1: the half, a band of width 2 and the mirror half, all outward.
    QxSDivMesh cube(0);
    ASSERT_TRUE(buildMesh(cube, cubePositions(), cubeFaces()));
    // The halves give 4 each and the band 2 * 2 * 2 = 8, together twice the cube's volume.
    EXPECT_NEAR(sdivMirrorSignedVolume(mirrored), 2.0 * sdivMirrorSignedVolume(cube), 1e-12);
}

TEST(SDivMirror, OneMergedEndMakesBridgeTriangles) {
    // Rim a->b, b->c, c->a with only a in the plane x = 0.
    QxSDivMesh triangle(0);
    ASSERT_TRUE(buildMesh(triangle, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 1, 2}}));
    QxSDivMesh mirrored(0);
    mirrored.buildMirrored(triangle, {0, 0, 0}, {1, 0, 0}, true);
    expectSoundTopology(mirrored);
    // Vertex a is shared, so 3 + 3 - 1 = 5 remain. The bridges on a->b and c->a lose a corner and
    // become triangles, b->c gets a quad, and the two original triangles complete the list.
    EXPECT_EQ(mirrored.vertexCount, 5);
    EXPECT_EQ(sdivMirrorCornerCounts(mirrored), (std::vector<int>{3, 3, 3, 3, 4}));
    EXPECT_TRUE(isClosed(mirrored));
}

TEST(SDivMirror, MirrorFaceRunsBackwardsWithMirroredCoordinates) {
    const std::vector<Qx3DPoint> p = {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}};
    std::vector<QxSDivFaceTexCoords> sets;
    sets.emplace_back(new std::unique_ptr<QxTexCoords>[2]);
    auto t = std::make_unique<QxTexCoords>(4);
    t->identifier = 9;
    for (int i = 0; i < 4; ++i) {
        t->getU()[i] = static_cast<float>(i);
        t->getV()[i] = static_cast<float>(10 + i);
    }
    // Kind 0 stays empty, to check that an empty slot is mirrored as an empty slot.
    sets[0][1] = std::move(t);
    QxSDivMesh quad(2);
    QxMaterial* material = reinterpret_cast<QxMaterial*>(&quad); // only compared
    ASSERT_TRUE(quad.build(p, {{0, 1, 2, 3}}, {4}, std::move(sets), {{material, nullptr}}));

    for (const bool connect : {false, true}) {
        // Made for 0 texture kinds on purpose: the count of 2 has to come from the source.
        QxSDivMesh mirrored(0);
        mirrored.buildMirrored(quad, {0, 0, 0}, {0, 0, 0}, connect); // zero means (1, 0, 0)
        expectSoundTopology(mirrored);
        ASSERT_GE(mirrored.faceCount, 2);
        EXPECT_EQ(mirrored.textureKindCount, 2);
        // The source has one face, so its mirror image comes second in the list, ahead of any
        // bridges.
        const QxSDivFace* mirror = QxSDivMesh::sdivFace(mirrored.firstFace->next);
        EXPECT_EQ(mirror->material, material);
        std::vector<QxMeshVertex*> corners;
        collectFaceVertices(corners, const_cast<QxSDivFace*>(mirror));
        // Mirror corner j takes source corner order[j], so the first mirror edge is the image of
        // source edge 0->1 run backwards. Corner 0 therefore lies at (-2, 0, 0) with U 1 and V 11.
        const int order[] = {1, 0, 3, 2};
        ASSERT_EQ(corners.size(), 4u);
        ASSERT_TRUE(mirror->texCoords);
        EXPECT_EQ(mirror->texCoords[0], nullptr);
        const QxTexCoords* uv = mirror->texCoords[1].get();
        ASSERT_NE(uv, nullptr);
        EXPECT_EQ(uv->identifier, 9u);
        for (int j = 0; j < 4; ++j) {
            const Qx3DPoint& src = p[static_cast<std::size_t>(order[j])];
            const Qx3DPoint& got = QxPolygonMesh::positionOf(corners[static_cast<std::size_t>(j)]);
            EXPECT_DOUBLE_EQ(got.x, -src.x);
            EXPECT_DOUBLE_EQ(got.y, src.y);
            EXPECT_FLOAT_EQ(uv->getU()[j], static_cast<float>(order[j]));
            EXPECT_FLOAT_EQ(uv->getV()[j], static_cast<float>(10 + order[j]));
        }
        if (!connect) {
            EXPECT_EQ(mirrored.faceCount, 2);
            EXPECT_FALSE(isClosed(mirrored));
            continue;
        }
        // A box: the quad, its mirror and four bridges carrying the quad's data.
        EXPECT_EQ(mirrored.faceCount, 6);
        EXPECT_TRUE(isClosed(mirrored));
        const QxMeshEdge* e = mirrored.firstFace->edge; // corner 0 -> corner 1
        const QxSDivFace* bridge = QxSDivMesh::sdivFace(e->twin->face);
        EXPECT_EQ(bridge->material, material);
        ASSERT_TRUE(bridge->texCoords);
        const QxTexCoords* b = bridge->texCoords[1].get();
        ASSERT_NE(b, nullptr);
        // Corners b, a, a', b' from the bridge's edge (the twin of e).
        ASSERT_EQ(bridge->edge, e->twin);
        // Source corner 0 has U 0 and corner 1 has U 1; each image repeats the value of its source
        // corner, which gives 1, 0, 0, 1.
        const float expected[] = {1, 0, 0, 1};
        for (int j = 0; j < 4; ++j) {
            EXPECT_FLOAT_EQ(b->getU()[j], expected[j]);
        }
    }
}

} // namespace
