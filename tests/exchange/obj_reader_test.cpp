// The OBJ reader on files written by the tests: corner forms, groups,
// material ranges, lines that end reading, precision, the up axis, the
// triangle-mesh option and failures.

#include "tests/exchange/obj_test_support.h"

#include "document/QxFileProgressSink.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "tests/exchange/stopping_progress_sink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The corners and texture slots of control face `face`.
struct ObjFaceView {
    // Copies of the points, so the view does not depend on the pointers the mesh hands out.
    std::vector<Qx3DPoint> corners;
    QxSDivFaceMaterial material;
    // Slot k's (u, v) per corner; empty when the slot is empty.
    std::vector<std::vector<std::pair<float, float>>> slots;
    // One entry per slot, null where the slot is empty.
    std::vector<const QxTexture*> slotTextures;
};

// Gathers what the mesh tells about one face into plain vectors that the tests compare with ==.
// `slots` and `slotTextures` have an entry for every texture kind, even when the face has no
// texture coordinates at all, so tests can index them freely.
ObjFaceView objFace(QxSDivSurfaceFigure& figure, int face) {
    ObjFaceView view;
    QxSDivFaceCorners corners;
    EXPECT_TRUE(figure.controlMesh()->getFaceVertices(face, corners));
    for (const Qx3DPoint* p : corners.corners)
        view.corners.push_back(*p);
    view.material = corners.material;
    view.slots.resize(QxSDivSurfaceFigure::kTextureKindCount);
    view.slotTextures.resize(QxSDivSurfaceFigure::kTextureKindCount, nullptr);
    for (int k = 0; corners.texCoords != nullptr && k < QxSDivSurfaceFigure::kTextureKindCount; ++k) {
        const QxTexCoords* set = corners.texCoords[k].get();
        if (set == nullptr)
            continue;
        for (int i = 0; i < set->getLength(); ++i)
            view.slots[k].emplace_back(set->getU()[i], set->getV()[i]);
        // The start of the set's identifier is read as a texture address by copying its bytes.
        // Tests compare the result with the address of a texture in the batch.
        std::memcpy(&view.slotTextures[k], &set->identifier, sizeof(const QxTexture*));
    }
    return view;
}

// A unit square in the plane z = 0, its corners in counterclockwise order. Tests that put it first
// can rely on vertices 1 to 4; directly after it, the relative number -1 means vertex 4.
const std::string kObjSquare = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";

// A library "m.mtl" with material "T" mapping "t.png" (standard kind) and
// material "P" without maps.
void writeObjTexturedLibrary(const ObjReadRun& run) {
    writeObjTestPng(run.folder.file("t.png"));
    run.write("m.mtl", "newmtl T\nmap_Kd t.png\nnewmtl P\nKd 1 0 0\n");
}

TEST(ObjReader, VerticesAndFacesGiveOneLevelZeroSurfaceWithoutGroup) {
    ObjReadRun run;
    run.write("a.obj", kObjSquare + "f 1 2 3 4\n");
    ASSERT_TRUE(run.read("a.obj"));
    ASSERT_EQ(run.batch.figures.size(), 1u);
    QxSDivSurfaceFigure* figure = run.surface(0);
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->level, 0);
    EXPECT_EQ(figure->getMaterial(), &run.firstMaterial);
    EXPECT_EQ(figure->getGroup(), nullptr);
    EXPECT_TRUE(run.batch.groups.empty());
    ASSERT_EQ(figure->controlMesh()->faceCount, 1);
    const ObjFaceView face = objFace(*figure, 0);
    ASSERT_EQ(face.corners.size(), 4u);
    // Corner index 2 is the file's vertex 3, since OBJ numbers start at 1.
    EXPECT_EQ(face.corners[2], Qx3DPoint(1, 1, 0));
    EXPECT_TRUE(run.messages.empty());
}

TEST(ObjReader, CornerFormsNameVerticesAndTextureCoordinates) {
    struct Case {
        const char* name;
        std::string face;
        std::vector<Qx3DPoint> corners;
        // Per corner (u, v) of the standard slot; empty: no slot.
        std::vector<std::pair<float, float>> uv;
    };
    // Four vertices and three texture points are read before the face. "-3 -2 -1" therefore means
    // vertices 2, 3 and 4, and "/-3" means texture point 1. The numbers 9, 0 and -7 name no
    // texture point; those corners get (0, 0) and the face is still built.
    const Case cases[] = {
        {"relative", "f -3 -2 -1", {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 0}, {0, 0}, {0, 0}}},
        {"with texture points", "f 1/1 2/2 3/3", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}},
         {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 1}}},
        {"normals only", "f 1//1 2//2 3//3", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}},
         {{0, 0}, {0, 0}, {0, 0}}},
        {"relative texture points", "f 1/-3 2/-2 3/-1", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}},
         {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 1}}},
        {"texture point outside the list", "f 1/9 2/0 3/-7", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}},
         {{0, 0}, {0, 0}, {0, 0}}},
        {"extra fields ignored", "f 1/1/1/5 2/2/2/5 3/3/3/5", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}},
         {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjReadRun run;
        writeObjTexturedLibrary(run);
        // "usemtl T" matters here: its map fills the standard slot. That is why corners without a
        // texture point are expected as (0, 0) and not as an empty slot.
        run.write("a.obj", "mtllib m.mtl\n" + kObjSquare +
                               "vt 0.25 0.5\nvt 0.75 0.5\nvt 0.5 1\nvn 0 0 1\nvn 0 0 1\nvn 0 0 1\n"
                               "usemtl T\n" +
                               c.face + "\n");
        ASSERT_TRUE(run.read("a.obj"));
        ASSERT_EQ(run.batch.figures.size(), 1u);
        const ObjFaceView face = objFace(*run.surface(0), 0);
        EXPECT_EQ(face.corners, c.corners);
        EXPECT_EQ(face.slots[0], c.uv);
        ASSERT_EQ(run.batch.textures.size(), 1u);
        EXPECT_EQ(face.slotTextures[0], run.batch.textures[0].get());
        for (int k = 1; k < QxSDivSurfaceFigure::kTextureKindCount; ++k)
            EXPECT_TRUE(face.slots[k].empty()) << k;
    }
}

TEST(ObjReader, MaterialRangesGiveFigureOrFaceMaterials) {
    ObjReadRun run;
    run.write("m.mtl", "newmtl A\nKd 0 1 0\nnewmtl B\n");
    run.write("a.obj", "mtllib m.mtl\n" + kObjSquare +
                           // Group 1: "usemtl A" before every face.
                           "g one\nusemtl A\nf 1 2 3\nf 1 3 4\n"
                           // Group 2: two faces, then A for the later one.
                           "g two\nusemtl B\nusemtl\nf 1 2 3\nf 1 3 4\nusemtl A\nf 2 3 4\n"
                           // Group 3: a name no library defines.
                           "g three\nusemtl Nowhere\nf 1 2 3\n");
    ASSERT_TRUE(run.read("a.obj"));
    ASSERT_EQ(run.batch.figures.size(), 3u);
    QxMaterial* a = run.material(u"A");
    QxMaterial* b = run.material(u"B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // One range: the figure takes the material, no face has its own.
    EXPECT_EQ(run.surface(0)->getMaterial(), a);
    // A null face material means the face has none of its own and the figure's applies.
    EXPECT_EQ(objFace(*run.surface(0), 0).material.material, nullptr);
    EXPECT_EQ(objFace(*run.surface(0), 1).material.material, nullptr);
    // The current name is not reset by "g": group 2's first range is "B"
    // ("usemtl" without a name keeps it); the later face gets A.
    QxSDivSurfaceFigure* second = run.surface(1);
    // With more than one range the materials go to the faces, and the figure itself keeps the
    // reader's first material.
    EXPECT_EQ(second->getMaterial(), &run.firstMaterial);
    EXPECT_EQ(objFace(*second, 0).material.material, b);
    EXPECT_EQ(objFace(*second, 1).material.material, b);
    EXPECT_EQ(objFace(*second, 2).material.material, a);
    // An unknown name keeps the first material.
    EXPECT_EQ(run.surface(2)->getMaterial(), &run.firstMaterial);
}

TEST(ObjReader, FacesBeforeAnyUsemtlKeepTheFirstMaterialBesideLaterOnes) {
    ObjReadRun run;
    run.write("m.mtl", "newmtl A\n");
    run.write("a.obj", "mtllib m.mtl\n" + kObjSquare + "f 1 2 3\nusemtl A\nf 1 3 4\n");
    ASSERT_TRUE(run.read("a.obj"));
    QxSDivSurfaceFigure* figure = run.surface(0);
    // The face before "usemtl A" has no name to look up, so it takes the figure's material. Were A
    // set on the figure because it is the only name in the file, that first face would change too.
    EXPECT_EQ(figure->getMaterial(), &run.firstMaterial);
    EXPECT_EQ(objFace(*figure, 0).material.material, nullptr);
    EXPECT_EQ(objFace(*figure, 1).material.material, run.material(u"A"));
}

TEST(ObjReader, EveryGroupLineMakesANode) {
    ObjReadRun run;
    // Three "g" lines give three nodes, but only two figures come out: one from the face before
    // any group and one from "second". "first" and the unnamed last group have no faces and stay
    // as empty nodes.
    run.write("a.obj", kObjSquare + "f 1 2 3\ng first\ng second\nf 1 3 4\ng\n");
    ASSERT_TRUE(run.read("a.obj"));
    ASSERT_EQ(run.batch.groups.size(), 3u);
    EXPECT_EQ(run.batch.groups[0]->name, u"first");
    EXPECT_EQ(run.batch.groups[1]->name, u"second");
    EXPECT_EQ(run.batch.groups[2]->name, u"");
    EXPECT_EQ(run.batch.groups[0]->getMemberCount(), 0);
    EXPECT_EQ(run.batch.groups[2]->getMemberCount(), 0);
    ASSERT_EQ(run.batch.figures.size(), 2u);
    EXPECT_EQ(run.batch.figures[0]->getGroup(), nullptr);
    EXPECT_EQ(run.batch.figures[1]->getGroup(), run.batch.groups[1].get());
    EXPECT_TRUE(run.batch.groups[1]->isMember(run.batch.figures[1].get()));
    for (const auto& group : run.batch.groups)
        EXPECT_EQ(group->getParent(), nullptr);
}

TEST(ObjReader, ShortLinesStopReadingWithSuccess) {
    // Each line has one field too few: "v" and "vn" need three numbers, "vt" two, and a face three
    // corners.
    for (const char* line : {"v 1 2", "vt 1", "vn 1 2", "f 1 2"}) {
        SCOPED_TRACE(line);
        ObjReadRun run;
        // Had reading gone on, the figure would have a second face and there would be a group "b".
        // The checks below look for just these traces.
        run.write("a.obj", kObjSquare + "g a\nf 1 2 3\n" + line + "\nf 1 3 4\ng b\nv 5 5 5\n");
        ASSERT_TRUE(run.read("a.obj"));
        // The faces before the line made their figure; nothing after it was read.
        ASSERT_EQ(run.batch.figures.size(), 1u);
        EXPECT_EQ(run.surface(0)->controlMesh()->faceCount, 1);
        EXPECT_EQ(run.batch.groups.size(), 1u);
    }
}

TEST(ObjReader, KeywordsAreCaseSensitiveAndOtherLinesIgnored) {
    ObjReadRun run;
    // If "V" counted as a vertex, vertex 1 would be (9, 9, 9) and the check on the first point
    // would fail. If "F 1 2" counted as a face, it would be too short and end reading before the
    // real face.
    run.write("a.obj", "# comment\n\n   \t\nV 9 9 9\no thing\ns 1\n" + kObjSquare +
                           "F 1 2\nf 1 2 3\n");
    ASSERT_TRUE(run.read("a.obj"));
    ASSERT_EQ(run.batch.figures.size(), 1u);
    EXPECT_EQ(run.points(0).front(), Qx3DPoint(0, 0, 0));
}

TEST(ObjReader, CoordinatesKeepSinglePrecisionAndVerticesAreNeverMerged) {
    ObjReadRun run;
    // v 5 repeats v 1's place; v 4 is used by no face.
    run.write("a.obj", "v 0.123456789 0 0\nv 1 0 0\nv 1 1 0\nv 7 7 7\nv 0.123456789 0 0\n"
                       "f 1 2 3\nf 2 3 5\n");
    ASSERT_TRUE(run.read("a.obj"));
    const std::vector<Qx3DPoint> points = run.points(0);
    // Of the five vertices the faces use 1, 2, 3 and 5. Vertex 4 is left out, and vertex 5 stays
    // apart from vertex 1 although both lie at the same place.
    ASSERT_EQ(points.size(), 4u);
    // The number is rounded to float and then widened to double. The result differs from the
    // double nearest to 0.123456789, which the next line confirms.
    EXPECT_EQ(points[0].x, static_cast<double>(0.123456789f));
    EXPECT_NE(points[0].x, 0.123456789);
    EXPECT_EQ(points[3].x, points[0].x);
    EXPECT_EQ(points[1], Qx3DPoint(1, 0, 0));
    for (const Qx3DPoint& p : points)
        EXPECT_NE(p, Qx3DPoint(7, 7, 7));
}

TEST(ObjReader, FaceThatCannotBeBuiltIsDroppedAndCounted) {
    // Only the bad face is dropped: the rest of its group still reads.
    struct Case {
        const char* bad;
        const char* kind;
    };
    // There are four vertices, so 9, 0 and -9 name none of them, and 99999999999 does not even fit
    // in 32 bits. "f 1 2 1 3" has three different vertices, but its outline runs out and back
    // along two lines and bounds no area.
    const Case cases[] = {
        {"f 1 1 2", "degenerate faces"},       {"f 1 2 1 3", "degenerate faces"},
        {"f 2 2 2 2", "degenerate faces"},     {"f 1 2 9", "faces without vertices"},
        {"f 0 1 2", "faces without vertices"}, {"f 1 2 -9", "faces without vertices"},
        {"f 1 2 99999999999", "faces without vertices"},
    };
    for (const bool meshes : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.bad);
            ObjReadRun run;
            run.options.obj.inputPolygonsByTMesh = meshes;
            // The bad face shares group "b" with a good one. The group must still give a figure
            // with that one face, and groups "a" and "c" must not notice.
            run.write("a.obj", kObjSquare + "g a\nf 1 2 3\ng b\nf 1 3 4\n" + c.bad + "\ng c\nf 2 3 4\n");
            ASSERT_TRUE(run.read("a.obj"));
            ASSERT_EQ(run.batch.groups.size(), 3u);
            ASSERT_EQ(run.batch.figures.size(), 3u);
            EXPECT_EQ(run.batch.groups[1]->getMemberCount(), 1);
            EXPECT_EQ(run.batch.figures[1]->getGroup(), run.batch.groups[1].get());
            if (!meshes) {
                EXPECT_EQ(run.surface(1)->controlMesh()->faceCount, 1);
            }
            EXPECT_EQ(run.batch.skipped.count(c.kind), 1u);
            // One entry means that no other kind was counted for the same face.
            EXPECT_EQ(run.batch.skipped.entries().size(), 1u);
            EXPECT_TRUE(run.messages.empty());
        }
}

// A face that names two vertices twice as the bridge to an inner loop (a
// keyhole, as exporters write a face with a hole) is the region between the
// loops; only a face that bounds no area is dropped.
TEST(ObjReader, BridgedFacesBecomeTheTrianglesOfTheRegionTheyBound) {
    struct Case {
        const char* what;
        const char* face;
        // A polygon of n corners splits into n - 2 triangles, with the bridge's repeated corners
        // counted each time: 10 corners give 8, 9 give 7 and the spur's 6 give 4.
        int triangles; // 0: the face is dropped
        // The outer square has area 16. Taking out the 2 x 2 square leaves 12, and the triangle,
        // with base 1 and height 1, leaves 15.5. A spur encloses nothing, so 16 remains.
        double area;
    };
    // v 1-4: a 4 x 4 square; v 5-8: a 2 x 2 square inside it; v 9-11: a
    // triangle inside it; v 12-13 on the line of v 1 and v 2.
    const std::string vertices = "v 0 0 0\nv 4 0 0\nv 4 4 0\nv 0 4 0\n"
                                 "v 1 1 0\nv 3 1 0\nv 3 3 0\nv 1 3 0\n"
                                 "v 2 2.5 0\nv 1.5 3.5 0\nv 2.5 3.5 0\n"
                                 "v 5 0 0\nv 6 0 0\n";
    const Case cases[] = {
        {"a square hole bridged from a corner", "f 1 2 3 4 1 5 8 7 6 5", 8, 12.0},
        {"the walk starting on the hole", "f 5 8 7 6 5 1 2 3 4 1", 8, 12.0},
        {"the bridge from the middle of a side", "f 1 2 6 5 8 7 6 2 3 4", 8, 12.0},
        {"a triangle hole bridged from a corner", "f 1 2 3 11 9 10 11 3 4", 7, 15.5},
        {"a spur walked there and back (its tip stays a corner)", "f 1 2 3 7 3 4", 4, 16.0},
        {"a bridge in the plane x = 0", nullptr, 8, 12.0},
        {"a bridge to nothing but itself", "f 1 2 1 2", 0, 0.0},
        {"all corners on one line", "f 1 12 2 13 12", 0, 0.0},
    };
    for (const bool meshes : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (meshes ? ", as triangles" : ", as a surface"));
            ObjReadRun run;
            run.options.obj.inputPolygonsByTMesh = meshes;
            // A plain triangle comes first, so there is a figure even when the case's face is
            // dropped. It is face 0, and the triangles of the case start at face 1.
            std::string text = vertices + "f 1 2 3\n";
            if (c.face != nullptr) {
                text += std::string(c.face) + "\n";
            } else {
                // The first case in the plane x = 0.
                text = "v 0 0 0\nv 0 0 4\nv 0 4 4\nv 0 4 0\nv 0 1 1\nv 0 1 3\nv 0 3 3\n"
                       "v 0 3 1\nf 1 2 3\nf 1 4 3 2 1 5 6 7 8 5\n";
            }
            run.write("a.obj", text);
            ASSERT_TRUE(run.read("a.obj"));
            ASSERT_EQ(run.batch.figures.size(), 1u);
            EXPECT_EQ(run.batch.skipped.count("degenerate faces"), c.triangles == 0 ? 1u : 0u);
            if (meshes) {
                auto* mesh = dynamic_cast<QxTriangleMeshFigure*>(run.batch.figures[0].get());
                ASSERT_NE(mesh, nullptr);
                EXPECT_EQ(mesh->getTriangleCount(), 1 + c.triangles);
                continue;
            }
            QxSDivSurfaceFigure* figure = run.surface(0);
            ASSERT_NE(figure, nullptr);
            ASSERT_EQ(figure->controlMesh()->faceCount, 1 + c.triangles);
            double area = 0.0;
            Qx3DPoint normalSum(0, 0, 0);
            for (int f = 1; f <= c.triangles; ++f) {
                const std::vector<Qx3DPoint> t = objFace(*figure, f).corners;
                ASSERT_EQ(t.size(), 3u);
                const Qx3DPoint u = t[1] - t[0];
                const Qx3DPoint v = t[2] - t[0];
                // The cross product of two sides. Its length is twice the triangle's area and its
                // direction is the way the triangle faces.
                const Qx3DPoint n(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
                area += 0.5 * std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
                // Adding the vectors makes a flipped triangle show. With a region of area 12,
                // triangles that all face one way sum to a length of 24; if one of area 1 were
                // flipped, its 2 would be subtracted instead of added and leave 20.
                normalSum = normalSum + n;
            }
            EXPECT_NEAR(area, c.area, 1e-9);
            // Every triangle faces the way the face's outline turns.
            const double twiceArea =
                std::sqrt(normalSum.x * normalSum.x + normalSum.y * normalSum.y + normalSum.z * normalSum.z);
            EXPECT_NEAR(twiceArea, 2.0 * c.area, 1e-9);
            if (c.face == nullptr) {
                EXPECT_GT(normalSum.x, 0.0);
            } else if (c.triangles > 0) {
                EXPECT_GT(normalSum.z, 0.0);
            }
        }
}

TEST(ObjReader, RepeatedCornersCollapseIntoThePolygonTheyDescribe) {
    struct Case {
        const char* face;
        std::vector<Qx3DPoint> corners; // empty: the face is dropped
    };
    const Qx3DPoint p1(0, 0, 0), p2(1, 0, 0), p3(1, 1, 0), p4(0, 1, 0);
    // Only the vertex counts when corners are compared: "2/2 2/3" collapses although the texture
    // points differ. The last corner is also compared with the first, so "f 1 2 3 1" is a
    // triangle. "f 1 2 1" leaves two corners and is dropped.
    const Case cases[] = {
        {"f 1 2 3 3", {p1, p2, p3}},
        {"f 1 1 2 3", {p1, p2, p3}},
        {"f 1 2 2 3", {p1, p2, p3}},
        {"f 1 2 3 1", {p1, p2, p3}},
        {"f 1 1 2 3 4 4 1", {p1, p2, p3, p4}},
        {"f 1/1 2/2 2/3 3/3", {p1, p2, p3}},
        {"f 1 2 2", {}},
        {"f 1 2 1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        ObjReadRun run;
        // Three faces, the middle one the case's.
        run.write("a.obj", kObjSquare + "vt 0 0\nvt 1 0\nvt 1 1\ng a\nf 1 2 3\n" + c.face +
                               "\nf 2 3 4\n");
        ASSERT_TRUE(run.read("a.obj"));
        ASSERT_EQ(run.batch.figures.size(), 1u);
        QxSDivSurfaceFigure* figure = run.surface(0);
        ASSERT_NE(figure, nullptr);
        ASSERT_EQ(figure->controlMesh()->faceCount, c.corners.empty() ? 2 : 3);
        EXPECT_EQ(run.batch.skipped.count("degenerate faces"), c.corners.empty() ? 1u : 0u);
        if (!c.corners.empty()) {
            EXPECT_EQ(objFace(*figure, 1).corners, c.corners);
        }
        // The face after the case moves from index 1 to 2 when the case's face is kept. Its
        // corners show that leaving out corners did not shift those of the next face.
        EXPECT_EQ(objFace(*figure, c.corners.empty() ? 1 : 2).corners,
                  (std::vector<Qx3DPoint>{p2, p3, p4}));
    }
}

TEST(ObjReader, LineAndPointElementsAreCounted) {
    ObjReadRun run;
    run.write("a.obj", kObjSquare + "l 1 2 3\nf 1 2 3\np 4\nl 3 4\n");
    ASSERT_TRUE(run.read("a.obj"));
    ASSERT_EQ(run.batch.figures.size(), 1u);
    EXPECT_EQ(run.batch.skipped.count("l"), 2u);
    EXPECT_EQ(run.batch.skipped.count("p"), 1u);
}

TEST(ObjReader, GroupsOfAReadThatMadeNoFigureAreDropped) {
    ObjReadRun run;
    // Neither group makes a face: one holds a line element, the other a degenerate face. With no
    // figure at all the group nodes go as well, while empty groups beside a figure are kept. The
    // skipped counts stay, so the user can still be told why nothing came.
    run.write("a.obj", kObjSquare + "g a\nl 1 2\ng b\nf 1 1 2\n");
    ASSERT_TRUE(run.read("a.obj"));
    EXPECT_TRUE(run.batch.figures.empty());
    EXPECT_TRUE(run.batch.groups.empty());
    EXPECT_EQ(run.batch.skipped.count("l"), 1u);
    EXPECT_EQ(run.batch.skipped.count("degenerate faces"), 1u);
}

TEST(ObjReader, Utf16TextIsRefusedWithAMessage) {
    const std::string text = kObjSquare + "f 1 2 3\n";
    for (const bool bigEndian : {false, true}) {
        // The byte order mark comes first, then two bytes for each character with the zero byte in
        // front for big-endian order and behind for little-endian.
        std::string wide = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (const char c : text) {
            wide += bigEndian ? '\0' : c;
            wide += bigEndian ? c : '\0';
        }
        ObjReadRun run;
        run.write("a.obj", wide);
        EXPECT_FALSE(run.read("a.obj"));
        EXPECT_TRUE(run.batch.figures.empty());
        ASSERT_EQ(run.messages.size(), 1u);
        EXPECT_NE(run.messages[0].text.find(u"UTF-16"), std::u16string::npos);
    }
}

TEST(ObjReader, UpAxisOptionTurnsOnlyThisReadsFigures) {
    ObjReadRun run;
    run.options.obj.inputTopYtoZ = true;
    run.write("a.obj", "v 1 2 3\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    ASSERT_TRUE(run.read("a.obj"));
    // The axes move round in a cycle: the file's x becomes y, y becomes z and z becomes x, so (1,
    // 2, 3) is read as (3, 1, 2). Such a cycle is a rotation and does not mirror the figure.
    EXPECT_EQ(run.points(0)[0], Qx3DPoint(3, 1, 2));
}

TEST(ObjReader, TriangleMeshOptionGivesTriangleMeshFigures) {
    ObjReadRun run;
    run.options.obj.inputPolygonsByTMesh = true;
    run.write("a.obj", kObjSquare + "g q\nf 1 2 3 4\n");
    ASSERT_TRUE(run.read("a.obj"));
    ASSERT_EQ(run.batch.figures.size(), 1u);
    auto* mesh = dynamic_cast<QxTriangleMeshFigure*>(run.batch.figures[0].get());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getTriangleCount(), 2);
    EXPECT_EQ(mesh->getGroup(), run.batch.groups[0].get());
    EXPECT_EQ(mesh->getMaterial(), &run.firstMaterial);
}

TEST(ObjReader, LineEndsAndLongLinesReadAlike) {
    const std::string body = kObjSquare + "g a\nf 1 2 3 4\n";
    std::string crlf;
    for (const char c : body)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // A comment of 10^6 characters is one line.
    const std::string longLine = "#" + std::string(1000000, 'x') + "\n" + body;
    // The last text is the body without its final line feed, so the face must be read although the
    // file ends in the middle of its line.
    for (const std::string& text : {crlf, longLine, body.substr(0, body.size() - 1)}) {
        ObjReadRun run;
        run.write("a.obj", text);
        ASSERT_TRUE(run.read("a.obj"));
        ASSERT_EQ(run.batch.figures.size(), 1u);
        EXPECT_EQ(run.points(0).size(), 4u);
        // A carriage return left on a CR LF line would show up here as part of the name.
        EXPECT_EQ(run.batch.groups.at(0)->name, u"a");
    }
}

TEST(ObjReader, NamesAreUtf8WhenValidElseCp932) {
    ObjReadRun run;
    // "\x8c\x51" is 群 in CP932; the UTF-8 line holds 箱.
    run.write("a.obj", kObjSquare + "g \xe7\xae\xb1\nf 1 2 3\ng \x8c\x51\nf 1 3 4\n");
    ASSERT_TRUE(run.read("a.obj"));
    ASSERT_EQ(run.batch.groups.size(), 2u);
    EXPECT_EQ(run.batch.groups[0]->name, u"箱");
    EXPECT_EQ(run.batch.groups[1]->name, u"群");
}

TEST(ObjReader, FileThatCannotBeOpenedFailsWithAMessage) {
    ObjReadRun run;
    EXPECT_FALSE(run.read("missing.obj"));
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0].text, u"ファイルが開けません。");
    EXPECT_TRUE(run.batch.figures.empty());
}

TEST(ObjReader, StopRequestEndsTheReadWithoutMessage) {
    ObjReadRun run;
    // The sink gets the run's stop object and the run gets the sink, so the stop comes from inside
    // the read, at its first progress text.
    StopAtFirstTextSink sink(run.stop);
    run.progress = &sink;
    std::string text = "mtllib m.mtl\n";
    for (int i = 0; i < 3000; ++i)
        text += "v 1.000 2.000 3.000\n";
    run.write("m.mtl", "newmtl A\n");
    run.write("a.obj", text + "f 1 2 3\n");
    EXPECT_FALSE(run.read("a.obj"));
    EXPECT_TRUE(run.messages.empty());
    ASSERT_EQ(sink.texts.size(), 1u);
    // The first line's text: its bytes, line feed included.
    const std::string size = std::to_string(text.size() + 8);
    EXPECT_EQ(sink.texts[0], u"13 / " + std::u16string(size.begin(), size.end()) + u"バイト");
}

TEST(ObjReader, ProgressIsReportedAtEveryTenThousandCharacters) {
    class Recorder : public QxFileProgressSink {
    public:
        void setText(const std::u16string& text) override { texts.push_back(text); }
        void setProgress(int percent) override { percents.push_back(percent); }
        std::vector<std::u16string> texts;
        std::vector<int> percents;
    } sink;
    ObjReadRun run;
    run.progress = &sink;
    std::string text;
    for (int i = 0; i < 2500; ++i)
        text += "v 1.000 2.000 3.000\n"; // 20 bytes
    run.write("a.obj", text);
    ASSERT_TRUE(run.read("a.obj"));
    // 2500 × 20 = 50000 bytes, the file's size: steps past 0, 10000, ..., 40000,
    // never more than the file.
    EXPECT_EQ(sink.texts, (std::vector<std::u16string>{
                              u"20 / 50000バイト", u"10020 / 50000バイト", u"20020 / 50000バイト",
                              u"30020 / 50000バイト", u"40020 / 50000バイト"}));
    // The last report is at 40020 of 50000 bytes, or 80.04 percent, given as a whole number.
    EXPECT_EQ(sink.percents.back(), 80);
}

} // namespace

namespace {

// The area of the triangles a read made (the triangle-mesh option).
double objReadTriangleArea(ObjReadRun& run, const std::string& text) {
    // Sets the option on the caller's run, where it stays. The area is taken from the figures in
    // the batch after the read.
    run.options.obj.inputPolygonsByTMesh = true;
    run.write("long.obj", text);
    EXPECT_TRUE(run.read("long.obj"));
    double area = 0;
    for (const auto& figure : run.batch.figures) {
        const auto* mesh = dynamic_cast<const QxTriangleMeshFigure*>(figure.get());
        // EXPECT only records a failure, so the null check that follows is still needed before the
        // mesh is used.
        EXPECT_NE(mesh, nullptr);
        if (mesh == nullptr)
            continue;
        for (int t = 0; t < mesh->getTriangleCount(); ++t) {
            Qx3DTriangle triangle;
            mesh->getMesh()->getTriangle(t, triangle);
            area += triangle.getArea();
        }
    }
    return area;
}

// The radius of objCircleFace's circle: its corners lie 0.006 apart, well
// beyond the distance at which points merge.
double objCircleRadius(int corners) {
    return corners / 1000.0;
}

// The area of objCircleFace's face.
double objCircleArea(int corners) {
    const double r = objCircleRadius(corners);
    // This is the polygon's own area, n / 2 * r * r * sin(2 pi / n), not the circle's. For 1000
    // corners the two differ by about 7 parts in a million, more than the tests' tolerance of one
    // in a million.
    return r * r * 0.5 * corners * std::sin(2 * M_PI / corners);
}

// A convex face of `corners` corners on a circle, on one line.
std::string objCircleFace(int corners) {
    std::string text;
    const double r = objCircleRadius(corners);
    for (int i = 0; i < corners; ++i) {
        const double angle = 2 * M_PI * i / corners;
        char line[64];
        // Nine significant digits are enough to give back any float exactly, so the text costs no
        // precision beyond that of the reader's own numbers.
        std::snprintf(line, sizeof line, "v %.9g %.9g 0\n", r * std::cos(angle), r * std::sin(angle));
        text += line;
    }
    text += "f";
    // The corners are numbered from 1, so this text has to hold the first vertices of its file.
    for (int i = 1; i <= corners; ++i)
        text += " " + std::to_string(i);
    return text + "\n";
}

} // namespace

TEST(ObjReader, LongLinesAreReadWhole) {
    // Faces of many corners: every corner counts (the line is one line,
    // however long).
    for (const int corners : {1000, 5000}) {
        SCOPED_TRACE(corners);
        ObjReadRun run;
        // The tolerance is relative to the area, because the radius, and with it the area, grows
        // with the number of corners.
        EXPECT_NEAR(objReadTriangleArea(run, objCircleFace(corners)), objCircleArea(corners),
                    1e-6 * objCircleArea(corners));
    }
    // Blanks in the middle of a face line leave it one quadrilateral.
    {
        ObjReadRun run;
        // If the line were cut within the blanks, "f 1 2 3" would remain and the area would be
        // 0.5, not 1.
        EXPECT_NEAR(objReadTriangleArea(run, kObjSquare + "f 1 2 3" + std::string(5000, ' ') + "4\n"), 1.0,
                    1e-9);
    }
    // A long comment stays a comment to its end, whatever its tail reads.
    {
        ObjReadRun run;
        // The tail begins after 2047 characters. Read as a line of its own it would be a valid
        // face, triangle 1 2 4, and raise the area from 0.5 to 1.
        const std::string comment = "#" + std::string(2046, 'x') + "f 1 2 4\n";
        EXPECT_NEAR(objReadTriangleArea(run, kObjSquare + "f 1 2 3\n" + comment), 0.5, 1e-9);
        // This checks the opposite: the face after a long comment must not be lost. The run is
        // used a second time, and the expected 1.0 counts only this read's two triangles; with the
        // 0.5 of the read before it would be 1.5.
        EXPECT_NEAR(objReadTriangleArea(run, kObjSquare + "f 1 2 3\n" + "#" + std::string(5000, 'x') +
                                                 "\nf 1 3 4\n"),
                    1.0, 1e-9);
    }
}

TEST(ObjReader, FaceOfHundredsOfThousandsOfCornersIsReadWhole) {
    // The face line alone is about 2.7 million characters long. The radius is 400 and the area
    // about 502,655, so the tolerance comes to about 0.5.
    const int corners = 400000;
    ObjReadRun run;
    EXPECT_NEAR(objReadTriangleArea(run, objCircleFace(corners)), objCircleArea(corners),
                1e-6 * objCircleArea(corners));
}

TEST(ObjReader, LinesAfterALineLongerThanARunAreReadWhole) {
    // A comment longer than what the blocks take at once hands the rest of
    // the file to the line source, which reads its lines whole as well.
    ObjReadRun run;
    // 5 << 20 is 5,242,880 characters, all on one line.
    const std::string comment = "#" + std::string(5u << 20, 'x') + "\n";
    EXPECT_NEAR(objReadTriangleArea(run, comment + objCircleFace(3000)), objCircleArea(3000),
                1e-6 * objCircleArea(3000));
    // The long comment now comes before a second comment longer than 2046 characters and a face
    // with wide blanks. Cut within those blanks, the face would give 0.5 instead of 1.
    EXPECT_NEAR(objReadTriangleArea(run, comment + "#" + std::string(2046, 'x') + "f 1 2 4\n" + kObjSquare +
                                             "f 1 2 3" + std::string(5000, ' ') + "4\n"),
                1.0, 1e-9);
}
