// A chain of mesh edits and subdivision steps whose every result is pinned by a digest of vertex
// positions (exact bits), face corner lists and face attributes: two spheres
// booleaned (union), the kept piece subdivided along smoothed edges, cut by a
// view line into pieces, then triangles removed with their undo record and
// restored by undo. Any change in element order, position or topology shows
// here. The boolean's cut faces are filled by the constrained Delaunay
// triangulation on exact predicates; the digests of the boolean and of every
// step after it were recorded with it.

#include "figures/sdiv/QxSDivMesh.h"
#include "figures/trimesh/QxBooleanMesh.h"
#include "figures/trimesh/QxMeshBoolean.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshCut.h"
#include "figures/trimesh/QxTriangleMeshFacesUndoRecord.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DSegment.h"
#include "mesh/QxMeshTriangleSubdivision.h"
#include "tests/support/test_digest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Digest = test_digest::MeshDigest;
using test_digest::mix;
using test_digest::text;

// Digests the counts and then, in index order, every vertex position and every face. Values are
// fed one after another into a running hash, so a mesh of the same shape with reordered elements
// is meant to give another digest. Works for mesh classes offering these accessors.
template <typename Mesh> Digest digestOf(const Mesh& mesh) {
    Digest d{mesh.getVertexCount(), mesh.getEdgeCount(), mesh.getFaceCount(), 14695981039346656037ull};
    for (int i = 0; i < mesh.getVertexCount(); ++i) {
        Qx3DPoint p;
        mesh.getVertex(p, i);
        for (double c : {p.x, p.y, p.z}) {
            std::uint64_t bits = 0;
            // Copies the bit pattern instead of comparing values, so a change in the last bit
            // counts, as does 0.0 turning into -0.0.
            std::memcpy(&bits, &c, sizeof bits);
            mix(d.hash, bits);
        }
    }
    std::vector<std::int32_t> c0, c1, c2;
    mesh.getFaceCorners(c0, c1, c2);
    for (std::size_t f = 0; f < c0.size(); ++f) {
        mix(d.hash, static_cast<std::uint32_t>(c0[f]));
        mix(d.hash, static_cast<std::uint32_t>(c1[f]));
        mix(d.hash, static_cast<std::uint32_t>(c2[f]));
        // Relies on getFaces() and the corner lists using the same face order, so that an
        // attribute is hashed right after the corners it belongs to.
        mix(d.hash, static_cast<std::uint64_t>(mesh.getFaces()[f]->attribute));
    }
    return d;
}

// A latitude-longitude sphere, faces counter-clockwise seen from outside.
std::unique_ptr<QxBooleanMesh> sphere(int slices, const Qx3DPoint& centre, double radius,
                                      double tilt) {
    // The recorded digests rest on the exact bits of the points, so writing this constant with
    // more digits could change them.
    const double pi = 3.14159265358979;
    // For 14 slices this gives 15 stacks: 14 rings of 14 points and two poles, 198 vertices. Each
    // slice contributes 2 pole triangles and 13 split quads, 28 faces, which makes 392 in all.
    const int stacks = slices + 1;
    std::vector<Qx3DPoint> points;
    const double ct = std::cos(tilt), st = std::sin(tilt);
    auto put = [&](double x, double y, double z) {
        // Turns the point about the x axis by tilt and then moves it to the centre.
        points.emplace_back(centre.x + x, centre.y + y * ct - z * st, centre.z + y * st + z * ct);
    };
    put(0.0, 0.0, radius);
    for (int i = 1; i < stacks; ++i) {
        const double theta = pi * i / stacks;
        for (int j = 0; j < slices; ++j) {
            const double phi = 2.0 * pi * j / slices;
            put(radius * std::sin(theta) * std::cos(phi), radius * std::sin(theta) * std::sin(phi),
                radius * std::cos(theta));
        }
    }
    put(0.0, 0.0, -radius);
    const auto south = static_cast<int>(points.size() - 1);
    // Index of a ring point, counted after the north pole at 0. The modulo closes the ring: for 14
    // slices, ring(1, 14) is ring(1, 0), which is 1.
    auto ring = [slices](int i, int j) { return 1 + (i - 1) * slices + (j % slices); };
    auto mesh = std::make_unique<QxBooleanMesh>();
    // Passes coordinates, not indices; corners closer than the tolerance have to be merged by the
    // mesh, or 392 triangles would not end up with 198 vertices.
    auto tri = [&](int a, int b, int c) {
        mesh->addTriangle(Qx3DTriangle(points[static_cast<std::size_t>(a)],
                                       points[static_cast<std::size_t>(b)],
                                       points[static_cast<std::size_t>(c)]),
                          0.00005);
    };
    for (int j = 0; j < slices; ++j) {
        tri(0, ring(1, j), ring(1, j + 1));
        for (int i = 1; i + 1 < stacks; ++i) {
            tri(ring(i, j), ring(i + 1, j), ring(i + 1, j + 1));
            tri(ring(i, j), ring(i + 1, j + 1), ring(i, j + 1));
        }
        // Takes the ring points in the opposite order to the north cap, which keeps the face
        // counter-clockwise when seen from below.
        tri(south, ring(stacks - 1, j + 1), ring(stacks - 1, j));
    }
    mesh->buildTopology();
    return mesh;
}

// Set KM_PRINT_MESH_DIGESTS=1 to print the digests for recording.
void check(const char* stage, const Digest& actual, const Digest& expected) {
    // The presence of the variable is what counts, so any value turns printing on. It comes before
    // the comparison, so a digest is printed whether or not it matches.
    if (std::getenv("KM_PRINT_MESH_DIGESTS") != nullptr)
        std::printf("%s: %s\n", stage, text(actual).c_str());
    // Compares the text form, so a failure shows counts and hash together.
    EXPECT_EQ(text(actual), text(expected)) << stage;
}

TEST(MeshStorageGolden, BooleanSubdivisionCutRemovalAndUndoKeepTheirResults) {
    const auto a = sphere(14, {-12.0, 3.0, -2.0}, 40.0, 0.0);
    // The centres are about 26.9 apart with radii of 40, so the spheres overlap without one
    // containing the other.
    const auto b = sphere(14, {13.0, -4.0, 5.0}, 40.0, 0.8);
    check("sphere", digestOf(*a), {198, 588, 392, 0x1ccff9ca925df12eull});

    std::vector<std::unique_ptr<QxTriangleMesh32>> piecesOfA, piecesOfB;
    ASSERT_TRUE(meshBoolean(*b, *a, piecesOfA, piecesOfB, 2));
    // front() below needs a non-empty list.
    ASSERT_FALSE(piecesOfA.empty());
    ASSERT_FALSE(piecesOfB.empty());
    // Both pieces are open, with V - E + F = 1 each: 260 - 658 + 399 and 256 - 646 + 391. Counting
    // edge sides, 2 * 658 - 3 * 399 = 119 border edges here and 2 * 646 - 3 * 391 = 119 in the
    // other, so the borders match in number.
    check("union A", digestOf(*piecesOfA.front()), {260, 658, 399, 0xafe476134ca12359ull});
    check("union B", digestOf(*piecesOfB.front()), {256, 646, 391, 0xdad07929dd830f8eull});

    // The union's piece of A as an 8-bit mesh, every triangle subdivided.
    auto mesh = std::make_unique<QxTriangleMeshShape>();
    for (int f = 0; f < piecesOfA.front()->getFaceCount(); ++f) {
        Qx3DTriangle t;
        piecesOfA.front()->getTriangle(f, t);
        // Gives the faces the attributes 0 to 4 in turn, so that attributes lost or swapped by
        // later steps show up in the digest.
        const std::uint8_t attribute = static_cast<std::uint8_t>(f % 5);
        mesh->addTriangle(t, &attribute, 0.00005);
    }
    mesh->buildTopology();
    std::vector<float> weightsA, weightsB;
    std::vector<std::int32_t> pieceCounts;
    ASSERT_TRUE(subdivideMeshTriangles(*mesh, weightsA, weightsB, pieceCounts,
                                       std::vector<bool>(static_cast<std::size_t>(mesh->getFaceCount()), true),
                                       true, false, 40.0));
    // Each triangle becomes four, 4 * 399 = 1596, and each edge gains one new vertex, 260 + 658 =
    // 918. Edges are halved and three are added per face: 2 * 658 + 3 * 399 = 2513.
    check("subdivided", digestOf(*mesh), {918, 2513, 1596, 0xadc56a529eefb9b7ull});

    // Cut by a slanted view line through the middle.
    std::vector<std::unique_ptr<QxTriangleMesh>> pieces;
    // Two segments parallel to z; together they span an upright plane through (-60, -50) and (40,
    // 60), and their z range reaches past both spheres.
    const std::vector<Qx3DSegment> lines{
        Qx3DSegment(Qx3DPoint(-60.0, -50.0, 100.0), Qx3DPoint(-60.0, -50.0, -100.0)),
        Qx3DSegment(Qx3DPoint(40.0, 60.0, 100.0), Qx3DPoint(40.0, 60.0, -100.0))};
    ASSERT_TRUE(cutMeshByLines(pieces, *mesh, lines, false));
    ASSERT_GE(pieces.size(), 2u);
    // The two pieces have 816 + 1026 = 1842 faces, more than the 1596 before the cut, because
    // triangles crossed by the plane are split.
    check("cut piece 0", digestOf(*pieces[0]), {555, 1370, 816, 0xa98c2a4926c6d188ull});
    check("cut piece 1", digestOf(*pieces[1]), {611, 1636, 1026, 0x595bfd15732f3ddaull});

    // Every third triangle of the first piece removed with its record, then undone.
    QxTriangleMeshFigure figure;
    // release() leaves pieces[0] empty; from here on the mesh is reached through the figure.
    figure.setShape(pieces[0].release());
    // This reference is kept through removal, undo and redo, so these must change the mesh in
    // place and not replace the object.
    QxTriangleMesh& edited = *figure.getMesh();
    const Digest before = digestOf(edited);
    std::vector<bool> flags(static_cast<std::size_t>(edited.getFaceCount()), false);
    // Marks faces 0, 3, 6 and so on: 272 of 816, which leaves the 544 expected after removal.
    for (std::size_t i = 0; i < flags.size(); i += 3)
        flags[i] = true;
    QxTriangleMeshFacesUndoRecord record(false, &figure);
    record.valid = true;
    ASSERT_TRUE(removeSelectedTriangles(flags, record, false));
    check("removed", digestOf(edited), {547, 1205, 544, 0xd28537d7ce6b709full});
    // Undo has to bring back the element order as well as the shape, since the digest depends on
    // both. Undoing once more after the redo shows that the record can be used repeatedly.
    ASSERT_TRUE(record.undo());
    check("undone", digestOf(edited), before);
    ASSERT_TRUE(record.redo());
    check("redone", digestOf(edited), {547, 1205, 544, 0xd28537d7ce6b709full});
    ASSERT_TRUE(record.undo());
    check("undone again", digestOf(edited), before);
}

// A mixed control mesh (quads and triangles, a creased edge, a cusp) after
// two Catmull-Clark steps and one Loop step over every face.
TEST(MeshStorageGolden, SubdivisionStepsKeepTheirResults) {
    std::vector<Qx3DPoint> points;
    std::vector<std::vector<std::int32_t>> faces;
    constexpr int n = 5;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            points.emplace_back(x, y, 0.1 * ((x * 7 + y * 3) % 5));
    const auto at = [](int x, int y) { return y * (n + 1) + x; };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Cells alternate like a chessboard: 13 quads and 12 cells cut into two triangles
            // each, 37 faces in all. Neighbouring cells therefore mix face sizes along their
            // shared edges.
            if ((x + y) % 2 == 0) {
                faces.push_back({at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y + 1)});
            } else {
                faces.push_back({at(x, y), at(x + 1, y), at(x + 1, y + 1)});
                faces.push_back({at(x, y), at(x + 1, y + 1), at(x, y + 1)});
            }
        }
    std::vector<std::int32_t> counts;
    for (const auto& f : faces)
        counts.push_back(static_cast<std::int32_t>(f.size()));
    QxSDivMesh mesh(1);
    ASSERT_TRUE(mesh.build(points, faces, counts, {}, {}));
    // The list links base-class vertices, so the cast is needed to reach the flag.
    static_cast<QxSDivVertex*>(mesh.firstVertex->next->next)->cusp = true;
    static_cast<QxSDivEdge*>(mesh.firstEdge->next)->crease = true;
    // An inner edge is held as two opposite halves, and the crease must be set on both to agree. A
    // border edge has no twin.
    if (mesh.firstEdge->next->twin != nullptr)
        static_cast<QxSDivEdge*>(mesh.firstEdge->next->twin)->crease = true;

    // Counterpart of digestOf for this mesh class, which keeps its vertices in a linked list; they
    // are hashed in list order.
    const auto digest = [](const QxSDivMesh& m) {
        Digest d{m.vertexCount, m.edgeCount, m.faceCount, 14695981039346656037ull};
        for (const QxMeshVertex* v = m.firstVertex; v != nullptr; v = v->next) {
            const Qx3DPoint& p = static_cast<const QxSDivVertex*>(v)->position;
            for (double c : {p.x, p.y, p.z}) {
                std::uint64_t bits = 0;
                std::memcpy(&bits, &c, sizeof bits);
                mix(d.hash, bits);
            }
        }
        std::vector<std::vector<std::int32_t>> lists;
        std::vector<std::int32_t> corners;
        std::vector<QxSDivFaceTexCoords> texCoords;
        std::vector<QxSDivFaceMaterial> materials;
        m.copyTopologyAndData(lists, corners, texCoords, materials);
        for (const auto& list : lists) {
            // The length goes in before the corners because faces differ in size; without it,
            // differently divided lists could feed the same numbers to the hash.
            mix(d.hash, list.size());
            for (std::int32_t i : list)
                mix(d.hash, static_cast<std::uint32_t>(i));
        }
        return d;
    };
    mesh.subdivide();
    // Each face yields one quad per corner: 13 * 4 + 24 * 3 = 124. Edges are counted as halves, so
    // 4 * 124 = 496. The second step gives 496 quads and 1984 halves in the same way.
    check("catmull-clark 1", digest(mesh), {145, 496, 124, 0x5bd577f8b0367eecull});
    mesh.subdivide();
    check("catmull-clark 2", digest(mesh), {537, 1984, 496, 0x917864175b3abbf2ull});

    // Built from the triangular faces alone, as the Loop step is applied to triangles.
    QxSDivMesh triangles(1);
    std::vector<std::vector<std::int32_t>> triangleFaces;
    for (const auto& f : faces)
        if (f.size() == 3)
            triangleFaces.push_back(f);
    ASSERT_TRUE(triangles.build(points, triangleFaces,
                                std::vector<std::int32_t>(triangleFaces.size(), 3), {}, {}));
    std::vector<bool> all(triangleFaces.size(), true);
    triangles.loopSubdivideSelection(all);
    // 24 triangles become 96, with 288 edge halves. The 12 cells share no edges and have 5 each,
    // so 60 edge points join the 36 originals; the four outer grid corners are counted although no
    // triangle uses them.
    check("loop", digest(triangles), {96, 288, 96, 0x6fd70e86a84223efull});
}

} // namespace
