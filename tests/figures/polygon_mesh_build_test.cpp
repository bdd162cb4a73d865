/*
 * Checks the life of a QxSDivMesh from index lists to links between half-edges and back. build()
 * takes positions, corner lists, corner counts, texture coordinates and materials;
 * mergeTrianglePairs() then joins neighbouring triangles into quads; copyTopologyAndData() reads
 * the result back for comparison. After merging or copying, most tests also walk the links with
 * polygonMeshBuildExpectSoundTopology(), because right corner lists alone do not prove right twins
 * and counts. The last tests compare computeSmoothingOffsets() with values worked out from the
 * positions alone.
 */
#include "figures/sdiv/QxSDivMesh.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using PolygonMeshBuildIndexLists = std::vector<std::vector<std::int32_t>>;

// Returns just the corner lists; the other three outputs are required by the call and dropped.
// Comparisons against the result are strict about the order of the faces and about the corner each
// face starts with.
std::vector<std::vector<std::int32_t>> polygonMeshBuildFaceCorners(const QxSDivMesh& mesh) {
    PolygonMeshBuildIndexLists lists;
    std::vector<std::int32_t> counts;
    std::vector<QxSDivFaceTexCoords> tex;
    std::vector<QxSDivFaceMaterial> materials;
    mesh.copyTopologyAndData(lists, counts, tex, materials);
    return lists;
}

// Every cycle closes, twins are mutual and run the other way, corner counts
// match the cycles.
void polygonMeshBuildExpectSoundTopology(const QxSDivMesh& mesh) {
    std::int32_t edges = 0;
    // Counts while walking, so the list length can be compared with edgeCount: an edge that
    // merging took away from one but not the other is noticed.
    for (const QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext, ++edges) {
        EXPECT_EQ(e->next->prev, e);
        // Edges on a border have no twin and skip the pair checks.
        if (e->twin) {
            EXPECT_EQ(e->twin->twin, e);
            // An edge from 1 to 2 needs a twin from 2 to 1, so the twin starts where this edge
            // ends, which is the origin of the next edge.
            EXPECT_EQ(e->twin->origin, e->next->origin);
        }
    }
    EXPECT_EQ(edges, mesh.edgeCount);
    for (const QxMeshFace* f = mesh.firstFace; f; f = f->next) {
        int n = 0;
        const QxMeshEdge* h = f->edge;
        do {
            EXPECT_EQ(h->face, f);
            ++n;
            h = h->next;
        } while (h != f->edge && n < 1000);
        EXPECT_EQ(n, QxSDivMesh::sdivFace(f)->cornerCount);
    }
}

// Builds the array of one face with a single kind filled; kind has to be below kinds. The values
// belong to the corners of the face, not to mesh vertices, and copy x and y. Two faces therefore
// agree on a shared edge, as merging requires.
QxSDivFaceTexCoords planarTexCoords(const std::vector<Qx3DPoint>& positions,
                                    const std::vector<std::int32_t>& corners, int kinds, int kind,
                                    std::uint64_t texture) {
    // make_unique clears the slots, so the kinds not set below are null, meaning that they are not
    // mapped.
    auto array = std::make_unique<std::unique_ptr<QxTexCoords>[]>(kinds);
    auto t = std::make_unique<QxTexCoords>(static_cast<std::int64_t>(corners.size()));
    t->identifier = texture;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        t->getU()[i] = static_cast<float>(positions[corners[i]].x);
        t->getV()[i] = static_cast<float>(positions[corners[i]].y);
    }
    array[kind] = std::move(t);
    return array;
}

// Two coplanar triangles (0 1 2) and (1 3 2) sharing the edge 1-2.
const std::vector<Qx3DPoint> kSquare = {
    {0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {1.0, 1.0, 0.0}};
// The first triangle runs along the shared edge from 1 to 2, the second from 2 to 1. These
// opposite directions are what lets the two edges become twins.
const PolygonMeshBuildIndexLists kTwoTriangles = {{0, 1, 2}, {1, 3, 2}};

TEST(SDivMeshBuild, TwoCoplanarTrianglesMergeIntoOneQuadInCornerOrder) {
    // An angle of 0 must still allow a merge, since the faces lie in exactly one plane.
    for (const double angle : {0.0, 10.0}) {
        QxSDivMesh mesh(7);
        std::vector<QxSDivFaceTexCoords> tex;
        for (const auto& corners : kTwoTriangles) {
            tex.push_back(planarTexCoords(kSquare, corners, 7, 1, 42));
        }
        ASSERT_TRUE(mesh.build(kSquare, kTwoTriangles, {3, 3}, std::move(tex), {}));
        mesh.mergeTrianglePairs(angle, nullptr);
        // Stops here on failure, because the lines below read the first face as the merged quad.
        ASSERT_EQ(mesh.faceCount, 1) << angle;
        // Two triangles have six half-edges, and the two along the shared edge disappear.
        EXPECT_EQ(mesh.edgeCount, 4);
        polygonMeshBuildExpectSoundTopology(mesh);
        // Far corner of the first, shared start, far corner of the second, shared end.
        EXPECT_EQ(polygonMeshBuildFaceCorners(mesh), (PolygonMeshBuildIndexLists{{0, 1, 3, 2}}));
        const QxSDivFace* f = QxSDivMesh::sdivFace(mesh.firstFace);
        ASSERT_TRUE(f->texCoords && f->texCoords[1]);
        EXPECT_FALSE(f->texCoords[0]);
        const QxTexCoords& t = *f->texCoords[1];
        EXPECT_EQ(t.identifier, 42u);
        // The corner order of the quad. The coordinates have to be rearranged along with the
        // corners, or the texture would be twisted.
        const int order[4] = {0, 1, 3, 2};
        for (int c = 0; c < 4; ++c) {
            EXPECT_FLOAT_EQ(t.getU()[c], static_cast<float>(kSquare[order[c]].x));
            EXPECT_FLOAT_EQ(t.getV()[c], static_cast<float>(kSquare[order[c]].y));
        }
    }
}

// A face without an array maps no kind, as one whose array holds only null
// entries: every pairing merges into a quad that maps no kind.
TEST(SDivMeshBuild, FacesWithoutCoordinatesMergeWhateverTheirArrays) {
    for (const bool firstHasArray : {false, true}) {
        for (const bool secondHasArray : {false, true}) {
            QxSDivMesh mesh(7);
            std::vector<QxSDivFaceTexCoords> tex(2);
            if (firstHasArray)
                tex[0] = std::make_unique<std::unique_ptr<QxTexCoords>[]>(7);
            if (secondHasArray)
                tex[1] = std::make_unique<std::unique_ptr<QxTexCoords>[]>(7);
            ASSERT_TRUE(mesh.build(kSquare, kTwoTriangles, {3, 3}, std::move(tex), {}));
            mesh.mergeTrianglePairs(10.0, nullptr);
            ASSERT_EQ(mesh.faceCount, 1) << firstHasArray << secondHasArray;
            polygonMeshBuildExpectSoundTopology(mesh);
            const QxSDivFace* f = QxSDivMesh::sdivFace(mesh.firstFace);
            // The merged face may have no array at all or one with null entries; both mean that no
            // kind is mapped.
            for (int k = 0; f->texCoords && k < 7; ++k)
                EXPECT_FALSE(f->texCoords[k]);
        }
    }
}

TEST(SDivMeshBuild, StripOfThreeMergesOnlyAcrossTheLongerEdge) {
    // The middle triangle shares 1-2 (length 2.83) with the first and 3-2
    // (length 2.24) with the last.
    const std::vector<Qx3DPoint> p = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 1, 0}, {2, 3, 0}};
    const PolygonMeshBuildIndexLists faces = {{0, 1, 2}, {1, 3, 2}, {3, 4, 2}};
    // Zero texture kinds, so build() accepts empty lists for coordinates and materials.
    QxSDivMesh mesh(0);
    ASSERT_TRUE(mesh.build(p, faces, {3, 3, 3}, {}, {}));
    mesh.mergeTrianglePairs(10.0, nullptr);
    // Once the middle triangle is part of a quad, the last one has no triangle left to pair with
    // and stays as it is.
    EXPECT_EQ(polygonMeshBuildFaceCorners(mesh), (PolygonMeshBuildIndexLists{{0, 1, 3, 2}, {3, 4, 2}}));
    polygonMeshBuildExpectSoundTopology(mesh);
}

// Two triangles that must stay apart, each for its own reason.
struct KeptApartCase {
    std::string name;
    std::function<void(QxSDivMesh&, std::vector<bool>&)> change;
    int kinds;
};

TEST(SDivMeshBuild, TrianglePairsThatNeverMerge) {
    // Made-up addresses that differ from each other. There is no object behind them, so they can
    // be compared but not followed.
    auto* m1 = reinterpret_cast<QxMaterial*>(std::uintptr_t{0x100});
    auto* m2 = reinterpret_cast<QxMaterial*>(std::uintptr_t{0x200});
    // Faces are listed in the order given to build(), so the last face is the second triangle.
    const auto second = [](QxSDivMesh& m) { return QxSDivMesh::sdivFace(m.lastFace); };
    // Corner 0 of the second triangle is vertex 1, an end of the shared edge. Shifting its U value
    // thus breaks the match on that edge; a shift at corner 1, the far vertex 3, would not touch
    // it.
    const std::vector<KeptApartCase> cases = {
        {"different materials",
         [&](QxSDivMesh& m, std::vector<bool>&) {
             QxSDivMesh::sdivFace(m.firstFace)->material = m1;
             second(m)->material = m2;
         },
         0},
        {"different textures",
         [&](QxSDivMesh& m, std::vector<bool>&) { second(m)->texCoords[1]->identifier = 7; }, 7},
        {"coordinates apart by 1e-4 on the shared edge",
         [&](QxSDivMesh& m, std::vector<bool>&) { second(m)->texCoords[1]->getU()[0] += 1e-4f; },
         7},
        {"one face maps a kind the other does not",
         [&](QxSDivMesh& m, std::vector<bool>&) { second(m)->texCoords[1].reset(); }, 7},
        {"one face has no array beside a mapped face",
         [&](QxSDivMesh& m, std::vector<bool>&) { second(m)->texCoords.reset(); }, 7},
        {"selected beside unselected",
         [&](QxSDivMesh&, std::vector<bool>& selection) {
             selection = {true, false};
         },
         0},
        {"sharp edge",
         [&](QxSDivMesh& m, std::vector<bool>&) {
             for (QxMeshEdge* e = m.firstEdge; e; e = e->listNext) {
                 // Here just the two halves of the shared edge have a twin, so they become sharp
                 // and the border edges stay unmarked.
                 QxSDivMesh::sdivEdge(e)->crease = e->twin != nullptr;
             }
         },
         0},
        {"bent by more than the angle",
         [&](QxSDivMesh& m, std::vector<bool>&) {
             // The normal of the second face becomes (-0.5, -0.5, 1), about 35 degrees away from
             // the first, well above the limit of 10.
             QxPolygonMesh::positionOf(m.lastVertex).z = 0.5; // vertex 3 lifts the second face
         },
         0},
    };
    for (const KeptApartCase& c : cases) {
        QxSDivMesh mesh(c.kinds);
        std::vector<QxSDivFaceTexCoords> tex;
        if (c.kinds > 0) {
            for (const auto& corners : kTwoTriangles) {
                tex.push_back(planarTexCoords(kSquare, corners, 7, 1, 42));
            }
        }
        ASSERT_TRUE(mesh.build(kSquare, kTwoTriangles, {3, 3}, std::move(tex), {}));
        std::vector<bool> selection;
        c.change(mesh, selection);
        // An empty vector has no bit for the faces, so cases without a selection pass null
        // instead.
        mesh.mergeTrianglePairs(10.0, selection.empty() ? nullptr : &selection);
        EXPECT_EQ(mesh.faceCount, 2) << c.name;
        polygonMeshBuildExpectSoundTopology(mesh);
    }
}

TEST(SDivMeshBuild, SelectionBitsFollowTheirFacesIntoLaterPasses) {
    // Faces T3, T2, T1, T4 of a strip: T1-T2 (longest shared edge) merge in
    // the first pass, T3-T4 lose to it there and merge in the second, where
    // the face list no longer matches the bit positions.
    const std::vector<Qx3DPoint> p = {{0, 0, 0}, {3, 0, 0},   {4, 0.5, 0},
                                      {0, 2, 0}, {3.5, 2, 0}, {5, 2, 0}};
    const PolygonMeshBuildIndexLists faces = {{1, 2, 4}, {1, 4, 3}, {0, 1, 3}, {2, 5, 4}};
    // One bit per face in build order: T2 and T1 are selected, T3 and T4 are not. T2 and T3 share
    // the edge 1-4, of length 2.06, but differ in selection and must not merge.
    const std::vector<bool> selection = {false, true, true, false};
    QxSDivMesh mesh(0);
    ASSERT_TRUE(mesh.build(p, faces, {3, 3, 3, 3}, {}, {}));
    mesh.mergeTrianglePairs(10.0, &selection);
    // After the first pass three faces remain, so T4 cannot be at position 3 any more. Looking up
    // its bit by list position would give it that of another face and could keep it from T3.
    EXPECT_EQ(polygonMeshBuildFaceCorners(mesh), (PolygonMeshBuildIndexLists{{1, 2, 5, 4}, {4, 3, 0, 1}}));
    polygonMeshBuildExpectSoundTopology(mesh);
}

TEST(SDivMeshBuild, UnpairedEdgesAndQuadsStayAsBuilt) {
    // The second triangle runs the other way: its shared edge finds no twin.
    {
        QxSDivMesh mesh(0);
        // Both triangles run along the shared edge from 1 to 2, so neither offers the opposite
        // direction that a twin needs.
        ASSERT_TRUE(mesh.build(kSquare, {{0, 1, 2}, {1, 2, 3}}, {3, 3}, {}, {}));
        for (const QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext) {
            EXPECT_EQ(e->twin, nullptr);
        }
        // Even a wide angle must not merge them, as pairs are found through twins.
        mesh.mergeTrianglePairs(90.0, nullptr);
        EXPECT_EQ(mesh.faceCount, 2);
    }
    // A third face on the edge 1-2 stays unpaired there.
    {
        std::vector<Qx3DPoint> p = kSquare;
        p.push_back({0.5, 0.5, 1.0});
        QxSDivMesh mesh(0);
        // The third face also runs from 2 to 1, but the matching edge from 1 to 2 is already
        // paired with the second face. An edge has room for one twin.
        ASSERT_TRUE(mesh.build(p, {{0, 1, 2}, {1, 3, 2}, {2, 1, 4}}, {3, 3, 3}, {}, {}));
        const QxMeshFace* third = mesh.lastFace;
        const QxMeshEdge* h = third->edge;
        EXPECT_EQ(h->twin, nullptr); // 2 -> 1 of the third face
        mesh.mergeTrianglePairs(10.0, nullptr);
        // The first two triangles become a quad and the third remains beside it.
        EXPECT_EQ(mesh.faceCount, 2);
        polygonMeshBuildExpectSoundTopology(mesh);
    }
    // Only quadrilaterals: nothing to merge.
    {
        const std::vector<Qx3DPoint> p = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0},
                                          {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
        QxSDivMesh mesh(0);
        ASSERT_TRUE(mesh.build(p, {{0, 1, 4, 3}, {1, 2, 5, 4}}, {4, 4}, {}, {}));
        // With 180 degrees no bend can be the reason for keeping the faces apart; they stay
        // because they are not triangles.
        mesh.mergeTrianglePairs(180.0, nullptr);
        EXPECT_EQ(polygonMeshBuildFaceCorners(mesh), (PolygonMeshBuildIndexLists{{0, 1, 4, 3}, {1, 2, 5, 4}}));
    }
}

TEST(SDivMeshBuild, BadIndexListsGiveFalseAndAnEmptyMesh) {
    struct Case {
        const char* name;
        PolygonMeshBuildIndexLists faces;
        std::vector<std::int32_t> counts;
    };
    // The square has four vertices, so valid indices run from 0 to 3 and 4 is the first one
    // beyond. In the last case the second count has no index list to go with it.
    const std::vector<Case> cases = {
        {"index equal to the vertex count", {{0, 1, 2}, {1, 3, 4}}, {3, 3}},
        {"negative index", {{0, 1, 2}, {1, -1, 2}}, {3, 3}},
        {"corner count 0", {{0, 1, 2}, {}}, {3, 0}},
        {"fewer index lists than counts", {{0, 1, 2}}, {3, 3}},
    };
    for (const Case& c : cases) {
        QxSDivMesh mesh(7);
        // Fills the mesh with a valid quad first. A failed build() must empty it, and on a fresh
        // mesh the zero counts below would prove nothing.
        ASSERT_TRUE(mesh.build(kSquare, {{0, 1, 3, 2}}, {4}, {}, {})); // something to replace
        std::vector<QxSDivFaceTexCoords> tex;
        for (std::size_t i = 0; i < c.counts.size(); ++i) {
            tex.push_back(planarTexCoords(kSquare, {0, 1, 2}, 7, 0, 1));
        }
        EXPECT_FALSE(mesh.build(kSquare, c.faces, c.counts, std::move(tex), {})) << c.name;
        EXPECT_EQ(mesh.vertexCount, 0) << c.name;
        EXPECT_EQ(mesh.edgeCount, 0) << c.name;
        EXPECT_EQ(mesh.faceCount, 0) << c.name;
        EXPECT_EQ(mesh.firstVertex, nullptr);
        EXPECT_EQ(mesh.firstFace, nullptr);
    }
}

TEST(SDivMeshBuild, CopyOutThenBuildReproducesTheMesh) {
    const std::vector<Qx3DPoint> p = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0},
                                      {1, 1, 1}, {2, 1, 0}, {1, 2, 0}};
    const PolygonMeshBuildIndexLists faces = {{0, 1, 4, 3}, {1, 2, 5, 4}, {3, 4, 6}, {4, 5, 6}};
    auto* m = reinterpret_cast<QxMaterial*>(std::uintptr_t{0x300});
    auto* tx = reinterpret_cast<QxTexture*>(std::uintptr_t{0x400});
    // Faces 1 and 3 keep a null array, while faces 0 and 2 map different kinds, so the copy has to
    // preserve missing arrays as well as missing entries.
    std::vector<QxSDivFaceTexCoords> tex(faces.size());
    tex[0] = planarTexCoords(p, faces[0], 7, 3, 9);
    tex[2] = planarTexCoords(p, faces[2], 7, 6, 11);
    tex[2][0] = std::make_unique<QxTexCoords>(3);
    QxSDivMesh source(7);
    ASSERT_TRUE(
        source.build(p, faces, {4, 4, 3, 3}, std::move(tex), {{}, {m, nullptr}, {}, {m, tx}}));
    // Marks the source so that the check at the end can tell cleared flags from flags that were
    // never set.
    QxSDivMesh::sdivVertex(source.firstVertex)->cusp = true;
    QxSDivMesh::sdivEdge(source.firstEdge)->crease = true;

    const auto compare = [&](QxSDivMesh& copy) {
        PolygonMeshBuildIndexLists a, b;
        std::vector<std::int32_t> ca, cb;
        std::vector<QxSDivFaceTexCoords> ta, tb;
        std::vector<QxSDivFaceMaterial> ma, mb;
        // Reads the source anew for each comparison. Coordinates handed out earlier must have been
        // copies: had they been moved out, the source would now lack arrays that the copy has.
        source.copyTopologyAndData(a, ca, ta, ma);
        copy.copyTopologyAndData(b, cb, tb, mb);
        EXPECT_EQ(a, faces);
        EXPECT_EQ(b, faces);
        EXPECT_EQ(cb, (std::vector<std::int32_t>{4, 4, 3, 3}));
        EXPECT_EQ(mb, ma);
        // A fixed expected value, since comparing the two outputs with each other would also pass
        // if both had lost the texture.
        EXPECT_EQ(mb[3].texture, tx);
        ASSERT_EQ(tb.size(), ta.size());
        for (std::size_t f = 0; f < ta.size(); ++f) {
            // Compares presence first; the loops below may then read both sides once one is known
            // to be there.
            ASSERT_EQ(!tb[f], !ta[f]);
            for (int k = 0; tb[f] && k < 7; ++k) {
                ASSERT_EQ(!tb[f][k], !ta[f][k]) << f << " " << k;
                if (!tb[f][k]) {
                    continue;
                }
                EXPECT_EQ(tb[f][k]->identifier, ta[f][k]->identifier);
                for (int c = 0; c < cb[f]; ++c) {
                    EXPECT_EQ(tb[f][k]->getU()[c], ta[f][k]->getU()[c]);
                    EXPECT_EQ(tb[f][k]->getV()[c], ta[f][k]->getV()[c]);
                }
            }
        }
        std::vector<Qx3DPoint> pa, pb;
        source.getVertexPositions(pa);
        copy.getVertexPositions(pb);
        EXPECT_EQ(pa, pb);
        polygonMeshBuildExpectSoundTopology(copy);
    };

    // Extraction and a fresh build, as the callers do it.
    PolygonMeshBuildIndexLists lists;
    std::vector<std::int32_t> counts;
    std::vector<QxSDivFaceTexCoords> texOut;
    std::vector<QxSDivFaceMaterial> materials;
    std::vector<Qx3DPoint> positions;
    source.copyTopologyAndData(lists, counts, texOut, materials);
    source.getVertexPositions(positions);
    QxSDivMesh rebuilt(7);
    // The coordinates are moved into the new mesh, so texOut must not be read afterwards.
    ASSERT_TRUE(rebuilt.build(positions, lists, counts, std::move(texOut), materials));
    compare(rebuilt);

    // The copy constructor goes the same way; flags start cleared.
    QxSDivMesh copy(source);
    EXPECT_EQ(copy.textureKindCount, 7);
    compare(copy);
    EXPECT_FALSE(QxSDivMesh::sdivVertex(copy.firstVertex)->cusp);
    EXPECT_FALSE(QxSDivMesh::sdivEdge(copy.firstEdge)->crease);
}

// Unit cube, outward quads; vertex i at (i & 1, (i >> 1) & 1, (i >> 2) & 1).
std::vector<Qx3DPoint> cubePositions() {
    std::vector<Qx3DPoint> p;
    for (int i = 0; i < 8; ++i) {
        // The bits of i are the coordinates: 5 is binary 101 and gives (1, 0, 1).
        p.push_back({double(i & 1), double((i >> 1) & 1), double((i >> 2) & 1)});
    }
    return p;
}
// Every edge of the cube is run once in each direction, so the 24 half-edges form 12 twin pairs
// and there is no border.
const PolygonMeshBuildIndexLists kCubeFaces = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                               {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};

TEST(SDivMeshSmoothing, ClosedCubeVerticesMoveInwards) {
    std::vector<Qx3DPoint> p = cubePositions();
    p.push_back({5.0, 5.0, 5.0}); // used by no face
    QxSDivMesh mesh(0);
    ASSERT_TRUE(mesh.build(p, kCubeFaces, std::vector<std::int32_t>(6, 4), {}, {}));
    std::vector<Qx3DPoint> offsets(3); // replaced, not appended to
    mesh.computeSmoothingOffsets(offsets);
    // Nine vertices give nine offsets, whatever the size of the vector passed in.
    ASSERT_EQ(offsets.size(), 9u);
    for (int i = 0; i < 8; ++i) {
        const Qx3DPoint& v = p[i];
        // R = P + mean of the three neighbours; F = mean of the three face centres.
        Qx3DPoint neighbours, centres;
        // Flipping one coordinate gives the neighbour along that axis. The centre of the face
        // lying across the axis shares that coordinate with the vertex and has 0.5 in the others.
        for (int axis = 0; axis < 3; ++axis) {
            Qx3DPoint q = v;
            double* c[3] = {&q.x, &q.y, &q.z};
            *c[axis] = 1.0 - *c[axis];
            neighbours += q;
            Qx3DPoint centre(0.5, 0.5, 0.5);
            double* cc[3] = {&centre.x, &centre.y, &centre.z};
            const double* vc[3] = {&v.x, &v.y, &v.z};
            *cc[axis] = *vc[axis];
            centres += centre;
        }
        const Qx3DPoint r = v + neighbours * (1.0 / 3.0);
        const Qx3DPoint f = centres * (1.0 / 3.0);
        // Catmull-Clark's rule for a vertex with three faces, where the old position has the extra
        // weight 3 - 3 = 0, followed by half the way there. For vertex 0, r and f are both 1/3 in
        // each axis, so the target is 2/9 and the offset 1/9.
        const Qx3DPoint expected = ((r + f) * (1.0 / 3.0) - v) * 0.5;
        EXPECT_TRUE(offsets[i].equals(expected, 1e-12)) << i;
        // Inwards: towards the cube's centre.
        EXPECT_GT(Qx3DPoint::dot(offsets[i], Qx3DPoint(0.5, 0.5, 0.5) - v), 0.0);
    }
    EXPECT_TRUE(offsets[8].equals(Qx3DPoint(0, 0, 0), 0.0)); // no division by zero
}

TEST(SDivMeshSmoothing, BorderVertexUsesItsTwoBorderNeighbours) {
    // 3 x 2 grid of quads; vertex 1 sits on the lower border.
    std::vector<Qx3DPoint> p;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Lifts the middle vertex 4, the inner neighbour of vertex 1, so that counting it
            // among the neighbours would change the result.
            p.push_back({double(x), double(y), x == 1 && y == 1 ? 1.0 : 0.0});
        }
    }
    p[1].z = 0.25;
    const PolygonMeshBuildIndexLists faces = {{0, 1, 4, 3}, {1, 2, 5, 4}, {3, 4, 7, 6}, {4, 5, 8, 7}};
    QxSDivMesh mesh(0);
    ASSERT_TRUE(mesh.build(p, faces, {4, 4, 4, 4}, {}, {}));
    std::vector<Qx3DPoint> offsets;
    mesh.computeSmoothingOffsets(offsets);
    const Qx3DPoint& v = p[1];
    // Takes the mean of vertices 0 and 2 alone, the two that follow the border; vertex 4 is left
    // out although an edge leads to it.
    const Qx3DPoint r = v + (p[0] + p[2]) * 0.5;
    // The mean of the centres of the two faces at vertex 1. Each centre is a sum of four corners
    // divided by 4, and halving gives the factor 0.125; vertices 1 and 4 belong to both faces and
    // appear twice.
    const Qx3DPoint f = (p[0] + p[1] + p[4] + p[3] + p[1] + p[2] + p[5] + p[4]) * 0.125;
    // With these positions the offset is (0, 1/12, -1/32). For z, r is 0.25 and f is 0.3125, so
    // the target is 0.1875, and half the way from 0.25 is -0.03125.
    const Qx3DPoint expected = ((r + f) * (1.0 / 3.0) - v) * 0.5; // n = 2 counts as 3
    EXPECT_TRUE(offsets[1].equals(expected, 1e-12));
}

} // namespace
