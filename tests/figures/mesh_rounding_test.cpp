/*
 * Checks bump reduction, which pulls selected vertices toward their Catmull-Clark points, and mesh
 * rounding. Both are tested first on plain arrays and then on a figure. For rounding,
 * roundTriangleMeshData runs a replaceable subdivision step on a QxRoundingMeshData and writes
 * triangles, textures and materials back into it, and buildRoundedMesh makes a mesh from such
 * data. Expected values come from a separate calculation in catmullClarkPoint or from a flat
 * square whose texture values equal its positions. The figure tests add selection, normals, undo
 * and redo.
 */
#include "figures/trimesh/QxMeshRounding.h"
#include "figures/sdiv/QxSDivSubdivisionSteps.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace {

using Triangles = std::vector<std::array<std::int32_t, 3>>;

// Octahedron with two vertices pulled out of shape.
const std::vector<Qx3DPoint> kBumpy = {{1.5, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                       {0, -1, 0.2}, {0, 0, 1},  {0.1, 0, -1}};
// Vertices 0 and 1, 2 and 3, 4 and 5 are opposite each other, and every vertex belongs to four
// triangles.
const Triangles kOctahedron = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4},
                               {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};

// Catmull-Clark vertex point on the triangles, computed from the triangle list:
// (F + 2 M + (n - 3) P) / n with F the mean face centre and M the mean edge
// midpoint.
Qx3DPoint catmullClarkPoint(int v) {
    Qx3DPoint faces;
    int n = 0;
    // A set, because each neighbour turns up in two of the triangles around v while its edge may
    // count once.
    std::set<int> neighbours;
    for (const auto& t : kOctahedron) {
        for (int c = 0; c < 3; ++c) {
            if (t[c] != v) {
                continue;
            }
            faces += (kBumpy[t[0]] + kBumpy[t[1]] + kBumpy[t[2]]) * (1.0 / 3.0);
            ++n;
            neighbours.insert(t[(c + 1) % 3]);
            neighbours.insert(t[(c + 2) % 3]);
        }
    }
    Qx3DPoint mids;
    for (int q : neighbours) {
        mids += (kBumpy[v] + kBumpy[q]) * 0.5;
    }
    const Qx3DPoint f = faces * (1.0 / n);
    const Qx3DPoint m = mids * (1.0 / static_cast<double>(neighbours.size()));
    // Here n is 4, so the weights are F / 4, M / 2 and P / 4. A vertex without triangles would
    // divide by zero; the octahedron has none.
    return (f + m * 2.0 + kBumpy[v] * (n - 3.0)) * (1.0 / n);
}

TEST(BumpReduction, OneStepMovesSelectedVerticesHalfWayToCatmullClark) {
    std::vector<Qx3DPoint> offsets;
    // The repeated 3 must not move its vertex twice, and 99 lies beyond the six positions and is
    // ignored.
    computeBumpReductionOffsets(offsets, kBumpy, kOctahedron, {0, 3, 3, 99}, 1, false, 10.0);
    ASSERT_EQ(offsets.size(), kBumpy.size());
    for (int v = 0; v < 6; ++v) {
        // Vertex 0, for example, sits at x = 1.5 and its Catmull-Clark point at about x = 0.8854,
        // so its offset on x is about -0.3073. Vertices that are not selected get exactly zero.
        const Qx3DPoint expected =
            (v == 0 || v == 3) ? (catmullClarkPoint(v) - kBumpy[v]) * 0.5 : Qx3DPoint();
        EXPECT_TRUE(offsets[v].equals(expected, 1e-12)) << v;
    }
    // A second step starts from the moved vertices and the unmoved rest.
    std::vector<Qx3DPoint> two;
    computeBumpReductionOffsets(two, kBumpy, kOctahedron, {0, 3}, 2, false, 10.0);
    EXPECT_FALSE(two[0].equals(offsets[0], 1e-6));
    EXPECT_TRUE(two[1].equals(Qx3DPoint(), 0.0));
    // Triangles that do not index the positions move nothing.
    computeBumpReductionOffsets(two, kBumpy, {{0, 1, 6}}, {0}, 1, false, 10.0);
    // Index 6 is one past the last position. The result still has one offset per position, all
    // zero, and replaces what the previous call left in `two`.
    EXPECT_EQ(two.size(), kBumpy.size());
    EXPECT_TRUE(two[0].equals(Qx3DPoint(), 0.0));
}

// Two coplanar triangles of the unit square, kind 0 mapped with u = x, v = y.
QxRoundingMeshData squareData() {
    QxRoundingMeshData d;
    d.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    d.triangles = {{0, 1, 2}, {1, 3, 2}};
    // Fills kind 0 alone; the optional lists of the other kinds stay empty.
    auto& list = d.textureCoords[0].emplace();
    for (const auto& t : d.triangles) {
        QxTriangleTextureCoords c;
        for (int j = 0; j < 3; ++j) {
            // With u = x and v = y, any split that keeps the surface flat must again give corners
            // whose u and v equal their position. That makes the result easy to check for every
            // new triangle.
            c.u[j] = static_cast<float>(d.positions[t[j]].x);
            c.v[j] = static_cast<float>(d.positions[t[j]].y);
        }
        // A mark for comparison, not an object; it must not be dereferenced.
        c.texture = reinterpret_cast<QxTexture*>(std::uintptr_t{0x40});
        list.push_back(c);
    }
    return d;
}

TEST(MeshRounding, FrameAroundTheStepCarriesTexturesAndMaterials) {
    // The split stands in for the subdivision step: it keeps the surface flat.
    int calls = 0;
    const QxSubdivisionStep split = [&](QxSDivMesh& mesh, int kind, std::vector<bool>&) {
        EXPECT_EQ(kind, 0);
        // All seven kinds are announced although one has a list. Without texture lists the count
        // is 0, as `check` expects below.
        EXPECT_EQ(mesh.textureKindCount, 7);
        std::vector<std::int32_t> parents;
        mesh.splitFaces(parents);
        ++calls;
    };
    QxRoundingMeshData d = squareData();
    ASSERT_TRUE(roundTriangleMeshData(d, {}, 0, 2, true, 10.0, split));
    // The step runs once per requested round, and the conversion to and from triangles happens
    // around the whole series.
    EXPECT_EQ(calls, 2);
    // One merged quad, split twice: 16 quads, 32 fan triangles.
    ASSERT_EQ(d.triangles.size(), 32u);
    // The quad has become a 4 by 4 grid, which has 5 * 5 points. More would mean that neighbouring
    // quads no longer share theirs.
    EXPECT_EQ(d.positions.size(), 25u);
    EXPECT_FALSE(d.materials);
    ASSERT_TRUE(d.textureCoords[0]);
    for (int k = 1; k < 7; ++k) {
        EXPECT_FALSE(d.textureCoords[k]) << k;
    }
    ASSERT_EQ(d.textureCoords[0]->size(), 32u);
    for (std::size_t t = 0; t < d.triangles.size(); ++t) {
        const auto& c = (*d.textureCoords[0])[t];
        ASSERT_TRUE(c);
        EXPECT_EQ(c->texture, reinterpret_cast<QxTexture*>(std::uintptr_t{0x40}));
        for (int j = 0; j < 3; ++j) {
            const Qx3DPoint& p = d.positions[d.triangles[t][j]];
            EXPECT_FLOAT_EQ(c->u[j], static_cast<float>(p.x));
            EXPECT_FLOAT_EQ(c->v[j], static_cast<float>(p.y));
        }
    }

    // Materials travel with their faces; kind 2 skips the merge and hands the
    // step the selection padded to the triangle count.
    QxRoundingMeshData m = squareData();
    // Leaves the materials as the sole data to carry.
    m.textureCoords[0].reset();
    auto* material = reinterpret_cast<QxMaterial*>(std::uintptr_t{0x80});
    m.materials = std::vector<QxMaterial*>{material, nullptr};
    const QxSubdivisionStep check = [&](QxSDivMesh& mesh, int kind, std::vector<bool>& sel) {
        EXPECT_EQ(kind, 2);
        EXPECT_EQ(mesh.textureKindCount, 0);
        // Merging the coplanar pair would have left one face.
        EXPECT_EQ(mesh.faceCount, 2);
        // The caller passed {true}; the missing flag is filled in as false.
        EXPECT_EQ(sel, (std::vector<bool>{true, false}));
    };
    ASSERT_TRUE(roundTriangleMeshData(m, {true}, 2, 1, true, 10.0, check));
    // As the step changes nothing, the triangles must come back in the same order and with the
    // same corners.
    EXPECT_EQ(m.triangles, (Triangles{{0, 1, 2}, {1, 3, 2}}));
    ASSERT_TRUE(m.materials);
    EXPECT_EQ(*m.materials, (std::vector<QxMaterial*>{material, nullptr}));
    for (const auto& list : m.textureCoords) {
        EXPECT_FALSE(list);
    }
}

TEST(MeshRounding, BadTrianglesLeaveTheDataAlone) {
    QxRoundingMeshData d = squareData();
    // The positions end at index 3, so this triangle is invalid.
    d.triangles.push_back({3, 2, 4});
    // The check of the triangles has to come before the step, which fails the test if it is
    // called.
    const QxSubdivisionStep never = [](QxSDivMesh&, int, std::vector<bool>&) { FAIL(); };
    EXPECT_FALSE(roundTriangleMeshData(d, {}, 0, 1, true, 10.0, never));
    EXPECT_EQ(d.triangles.size(), 3u);
    EXPECT_EQ(d.textureCoords[0]->size(), 2u);
}

TEST(MeshRounding, RebuiltMeshKeepsTheDataOfItsOwnFacesOnly) {
    QxRoundingMeshData d = squareData();
    // A triangle touching the square only at point 0 sends the build down its
    // tolerant path, which refuses the triangle of the coincident points 6, 7.
    d.positions.insert(d.positions.end(),
                       {{-1, 0, 0}, {-1, -1, 0}, {5, 5, 0}, {5, 5, 0}, {6, 5, 0}});
    // The refused triangle stands before the last good one, so the data of triangle 3 has to move
    // down to index 2.
    d.triangles.push_back({6, 7, 8});
    d.triangles.push_back({0, 4, 5});
    auto& list = *d.textureCoords[0];
    list.resize(4);
    std::vector<QxMaterial*> materials;
    for (std::size_t t = 0; t < 4; ++t) {
        // Each slot is filled anew with its own triangle number in u[0], and the material address
        // carries the same number.
        list[t].emplace().u[0] = static_cast<float>(t); // marks the triangle
        materials.push_back(reinterpret_cast<QxMaterial*>(std::uintptr_t{0x100 + t}));
    }
    d.materials = materials;

    QxTriangleMesh mesh;
    ASSERT_TRUE(buildRoundedMesh(mesh, d));
    ASSERT_EQ(mesh.getFaceCount(), 3);
    // The triangle list in the data shrinks together with the texture and material lists, so index
    // f means the same face in the mesh and in all of them.
    EXPECT_EQ(d.triangles, (Triangles{{0, 1, 2}, {1, 3, 2}, {0, 4, 5}}));
    ASSERT_EQ(d.textureCoords[0]->size(), 3u);
    ASSERT_EQ(d.materials->size(), 3u);
    // The third face has the mark of triangle 3, since triangle 2 was refused.
    const float marks[3] = {0.0f, 1.0f, 3.0f};
    for (int f = 0; f < 3; ++f) {
        const auto t = static_cast<std::size_t>(f);
        EXPECT_EQ((*d.textureCoords[0])[t]->u[0], marks[f]);
        EXPECT_EQ((*d.materials)[t], materials[static_cast<std::size_t>(marks[f])]);
        Qx3DTriangle face;
        mesh.getTriangle(f, face);
        EXPECT_TRUE(face.getVertex1().equals(d.positions[static_cast<std::size_t>(d.triangles[t][1])], 0.0));
    }

    QxRoundingMeshData empty;
    // Empty data is refused, and the mesh keeps the three faces built before.
    EXPECT_FALSE(buildRoundedMesh(mesh, empty));
    EXPECT_EQ(mesh.getFaceCount(), 3);
}

QxTriangleMeshShape* octahedronShape() {
    auto* mesh = new QxTriangleMeshShape();
    std::vector<std::int32_t> c0, c1, c2;
    for (const auto& t : kOctahedron) {
        c0.push_back(t[0]);
        c1.push_back(t[1]);
        c2.push_back(t[2]);
    }
    std::vector<bool> accepted;
    // Later checks count on the mesh keeping the triangle order and vertex numbers of these
    // arrays, for instance when triangle 0 stands for the corners 0, 2 and 4.
    mesh->build(accepted, kBumpy, c0, c1, c2);
    return mesh;
}

TEST(MeshRounding, FigureRoundingIsOneUndoableEdit) {
    QxTriangleMeshFigure figure;
    figure.setShape(octahedronShape());
    ASSERT_EQ(figure.getTriangleCount(), 8);
    auto* material = reinterpret_cast<QxMaterial*>(std::uintptr_t{0x80});
    ASSERT_TRUE(figure.setPartialMaterial(2, material));
    ASSERT_TRUE(figure.selectTriangle(0, true));
    std::unique_ptr<QxTriangleMeshEditUndoRecord> record =
        roundTriangleMesh(figure, 0, 1, true, 10.0, runSubdivisionStep);
    ASSERT_TRUE(record);
    // No pair merges on the octahedron: 8 triangles, 3 quads each (one
    // Catmull-Clark step), 2 triangles each.
    ASSERT_EQ(figure.getTriangleCount(), 48);
    // The bit set on triangle 0 is not passed on to the new triangles.
    EXPECT_TRUE(figure.partSelection.empty());
    ASSERT_TRUE(figure.getPartialMaterials());
    int withMaterial = 0;
    for (int t = 0; t < 48; ++t) {
        withMaterial += figure.getTrianglePartialMaterial(t) == material ? 1 : 0;
    }
    // One triangle gives 3 quads of 2 triangles each.
    EXPECT_EQ(withMaterial, 6); // the six triangles of the third face's quads
    EXPECT_FALSE(figure.hasTextureCoords());
    // Nine values per triangle, three components for each of three corners. The count follows the
    // new triangles here and returns to 72 after the undo.
    EXPECT_EQ(figure.getNormalCount(), 48u * 9u);

    // The record has to work in both directions: undo restores the triangles, material and
    // normals, and redo brings the rounded mesh back.
    ASSERT_TRUE(record->undo());
    EXPECT_EQ(figure.getTriangleCount(), 8);
    ASSERT_TRUE(figure.getPartialMaterials());
    EXPECT_EQ(figure.getTrianglePartialMaterial(2), material);
    EXPECT_EQ(figure.getNormalCount(), 8u * 9u);
    ASSERT_TRUE(record->redo());
    EXPECT_EQ(figure.getTriangleCount(), 48);
}

TEST(BumpReduction, FigureMovesTheVerticesOfSelectedTriangles) {
    QxTriangleMeshFigure figure;
    figure.setShape(octahedronShape());
    std::vector<Qx3DPoint> offsets;
    computeBumpReduction(figure, offsets, 1, false, 10.0);
    for (const Qx3DPoint& o : offsets) {
        EXPECT_TRUE(o.equals(Qx3DPoint(), 0.0)); // nothing selected
    }
    ASSERT_TRUE(figure.selectTriangle(0, true)); // corners 0, 2, 4
    computeBumpReduction(figure, offsets, 1, false, 10.0);
    ASSERT_EQ(offsets.size(), 6u);
    std::vector<Qx3DPoint> expected;
    // The figure version must turn the selected triangle into its corners and then give the same
    // result as the array version.
    computeBumpReductionOffsets(expected, kBumpy, kOctahedron, {0, 2, 4}, 1, false, 10.0);
    for (int v = 0; v < 6; ++v) {
        EXPECT_TRUE(offsets[v].equals(expected[v], 1e-12)) << v;
        // The unselected vertices stay exactly in place, and the selected ones really have to
        // move, so a result of nothing but zeros fails.
        EXPECT_EQ(offsets[v].isZero(), v == 1 || v == 3 || v == 5) << v;
    }
}

} // namespace
