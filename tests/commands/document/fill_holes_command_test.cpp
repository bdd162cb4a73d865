// Holes of triangle meshes and subdivision surfaces closed next to the
// faces considered.

#include "commands/document/QxFillHolesCommand.h"
#include "document/CMy3DViewDoc.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/commands/document/command_test_support.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/mesh/mesh_test_shapes.h"
#include "tests/subdivision/sdiv_figure_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The unit cube of mesh_test without its top (z = 1): ten triangles, the
// square opening at z = 1.
QxTriangleMeshShape* fillHolesOpenBox() {
    std::vector<Tri> tris;
    for (const Tri& t : mesh_test::cubeTris) {
        // The flag survives only if all three corners lie at z = 1, so a side triangle with two
        // corners on the rim is kept. Of the cube's twelve triangles, just the two of the top are
        // dropped.
        bool top = true;
        for (const int i : t)
            top = top && mesh_test::cubePoints[static_cast<std::size_t>(i)].z == 1.0;
        if (!top)
            tris.push_back(t);
    }
    // The point list goes in whole: the top's corners are also corners of the sides, so no point
    // is left without a face.
    return makeMesh(mesh_test::cubePoints, tris);
}

// The unit normal of one face. Normalizing takes the triangle's area out of the comparison; `face`
// must be an existing index and the triangle must not be degenerate.
Qx3DPoint fillHolesUnitNormal(const QxTriangleMesh& mesh, int face) {
    Qx3DTriangle t;
    mesh.getTriangle(face, t);
    return t.getNormal().normalized();
}

} // namespace

TEST(FillHoleLoopTest, TheLoopPlaneNormalFollowsTheLoopsTurnAndFallsBackToZ) {
    struct Case {
        const char* name;
        std::vector<Qx3DPoint> loop;
        Qx3DPoint normal;
    };
    // The expected normals follow the right-hand rule. In the first square the edges (2, 0, 0) and
    // (0, 2, 0) have the cross product (0, 0, 4), which becomes (0, 0, 1) at unit length; running
    // the same corners backwards flips the sign. Collinear points span no area and so give no
    // direction, hence the fixed answer +z.
    const Case cases[] = {
        {"counter-clockwise square", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {0, 0, 1}},
        {"clockwise square", {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}}, {0, 0, -1}},
        {"upright square", {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}}, {1, 0, 0}},
        {"collinear", {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document_test::expectPoint(holeLoopNormal(c.loop), c.normal.x, c.normal.y, c.normal.z,
                                   1e-12);
    }
}

TEST(FillHoleLoopTest, APatchSitsOnTheLoopsOwnPointsFacingAgainstItsTurn) {
    // A saddle: the corners of a square lifted alternately.
    const std::vector<Qx3DPoint> saddle = {
        {0, 0, 0.3}, {1, 0, -0.3}, {2, 0, 0.3}, {2, 1, -0.3}, {2, 2, 0.3}, {1, 2, -0.3},
        {0, 2, 0.3}, {0, 1, -0.3}};
    const std::vector<Qx3DTriangle> patch = fillHoleLoop(saddle);
    // A loop of n points takes n - 2 triangles when no point is added inside it: 8 points give 6.
    ASSERT_EQ(patch.size(), saddle.size() - 2);
    for (const Qx3DTriangle& t : patch) {
        // Corners are compared exactly, without a tolerance, because a patch corner that is merely
        // near the rim would not be the same point as the rim's.
        for (const Qx3DPoint* corner : {&t.getVertex0(), &t.getVertex1(), &t.getVertex2()}) {
            bool onLoop = false;
            for (const Qx3DPoint& p : saddle)
                onLoop = onLoop || p == *corner;
            EXPECT_TRUE(onLoop);
        }
        // Two neighbouring faces that are oriented alike run their shared edge in opposite
        // directions, so a patch for a loop must turn against it. Just the sign is checked, since
        // the triangles of a saddle tilt differently.
        EXPECT_LT(Qx3DPoint::dot(t.getNormal(), holeLoopNormal(saddle)), 0.0);
    }
    // Points on one line yield no triangle at all rather than one without area.
    EXPECT_TRUE(fillHoleLoop({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}).empty()) << "collinear";
}

class FillHolesCommandTest : public CommandFixture {
protected:
    // The figure is handed to the document as a raw pointer and the same pointer is returned, so a
    // test can go on asking it after the command has run.
    QxTriangleMeshFigure* addMesh(QxTriangleMeshShape* shape, bool selected = true) {
        auto* figure = new QxTriangleMeshFigure();
        figure->setShape(shape);
        figure->select(selected);
        document->addFigure(figure);
        return figure;
    }
    // Tells a refused command (0 entries) from one that was carried out (1 entry, however many
    // figures it changed).
    std::size_t historySize() const {
        return document->undoHistory().historyBox().recordEntryCount();
    }
};

TEST_F(FillHolesCommandTest, AnOpenBoxIsClosedByTwoSelectedTriangles) {
    QxTriangleMeshFigure* box = addMesh(fillHolesOpenBox());
    // This reference serves the checks before the command. Later checks ask the figure for its
    // mesh again and so do not depend on the mesh object staying the same.
    QxTriangleMesh& mesh = *box->getMesh();
    ASSERT_EQ(mesh.getFaceCount(), 10);
    const int vertices = mesh.getVertexCount();
    onFillHoles(*document);

    // The opening has four rim points and takes 4 - 2 = 2 triangles: 10 + 2 = 12. The vertex count
    // must not change, because the new faces use the rim's own vertices.
    ASSERT_EQ(box->getMesh()->getFaceCount(), 12);
    EXPECT_TRUE(box->getMesh()->isClosed()) << "welded to the rim";
    EXPECT_EQ(box->getMesh()->getVertexCount(), vertices);
    // New faces are appended, so the old ones keep the indices 0 to 9. The selection moves from
    // the whole figure to the new faces 10 and 11.
    for (int f = 0; f < 12; ++f)
        EXPECT_EQ(box->isPartSelected(f), f >= 10) << f;
    for (const int f : {10, 11}) {
        // +z points out of the box, in line with the orientation of the remaining cube faces.
        document_test::expectPoint(fillHolesUnitNormal(*box->getMesh(), f), 0, 0, 1, 1e-12);
        Qx3DTriangle t;
        box->getMesh()->getTriangle(f, t);
        EXPECT_EQ(t.getVertex0().z, 1.0);
    }
    EXPECT_EQ(historyEntry(0), u"1 穴をふさぐ");
    EXPECT_EQ(views.lockDepth, 0);

    // Undo has to clear the part selection too, since faces 10 and 11 no longer exist afterwards.
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(box->getMesh()->getFaceCount(), 10);
    EXPECT_FALSE(box->arePartsSelected());
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(box->getMesh()->getFaceCount(), 12);
}

TEST_F(FillHolesCommandTest, PerTriangleListsGrowWithEmptyEntriesAndUndoShrinksThem) {
    QxTriangleMeshFigure* box = addMesh(fillHolesOpenBox());
    auto* other = new QxMaterial(u"他");
    document->getMaterialList().push_back(other);
    // Giving a single triangle its own material and texture coordinates is enough for the figure
    // to hold both lists, which must then stay as long as the triangle count.
    box->setPartialMaterial(0, other);
    box->setTriangleTextureCoords(std::make_unique<QxTriangleTexCoords>(), 0, 0);
    onFillHoles(*document);
    ASSERT_EQ(box->getTriangleCount(), 12);
    ASSERT_EQ(box->getPartialMaterials()->size(), 12u);
    // Faces 10 and 11 are the new ones. Their null entries mean they have no material or
    // coordinates of their own.
    EXPECT_EQ((*box->getPartialMaterials())[11], nullptr);
    ASSERT_EQ(box->getTextureCoordsOfKind(0)->size(), 12u);
    EXPECT_EQ(box->getTriangleTextureCoords(0, 10), nullptr);
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(box->getPartialMaterials()->size(), 10u);
    EXPECT_EQ(box->getTextureCoordsOfKind(0)->size(), 10u);
}

TEST_F(FillHolesCommandTest, OnlyHolesTouchingTheConsideredFacesAreFilled) {
    struct Case {
        const char* name;
        std::vector<int> selected; // faces of the open box
        bool fills;
    };
    // Faces 0 and 1 are the bottom (z = 0), 4 and 5 a side reaching the top.
    const Case cases[] = {{"bottom only", {0, 1}, false}, {"a side", {4}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a fresh document and an empty message list, the counts and messages of the
        // previous case would leak into this one.
        document->clearDocument();
        prompts.messages.clear();
        // The figure is not selected as a whole, so the faces chosen below decide what is
        // considered.
        QxTriangleMeshFigure* box = addMesh(fillHolesOpenBox(), false);
        for (const int f : c.selected)
            box->selectTriangle(f, true);
        onFillHoles(*document);
        // A single face at the rim is enough to have the whole opening closed with both triangles.
        EXPECT_EQ(box->getTriangleCount(), c.fills ? 12 : 10);
        EXPECT_EQ(historySize(), c.fills ? 1u : 0u);
        if (!c.fills) {
            EXPECT_EQ(prompts.messages,
                      std::vector<std::u16string>{u"穴のあいている図形がありませんでした。"});
        }
    }
}

TEST_F(FillHolesCommandTest, AClosedMeshBesideASurfaceWithAHoleMakesOneEntry) {
    QxTriangleMeshFigure* closed = addMesh(makeMesh(mesh_test::cubePoints, mesh_test::cubeTris));
    // A subdivision cube without its top face.
    sdivtest::IndexLists faces = sdivtest::cubeFaces();
    // Five faces of the cube remain. The surface is closed by one face, 5 + 1 = 6, where the
    // triangle mesh needs two.
    faces.erase(faces.begin() + 1);
    auto surface = sdivfig::makeFigure(sdivtest::cubePositions(), faces);
    surface->select(true);
    // The plain pointer has to be taken before `release()`, which empties the smart pointer as the
    // figure passes to the document.
    QxSDivSurfaceFigure* open = surface.get();
    document->addFigure(surface.release());
    onFillHoles(*document);
    EXPECT_EQ(closed->getTriangleCount(), 12);
    EXPECT_EQ(open->controlMesh()->faceCount, 6);
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 穴をふさぐ");
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(open->controlMesh()->faceCount, 5);
}

TEST_F(FillHolesCommandTest, ClosedFiguresOnlyOrBonesOnlyAreRefused) {
    addMesh(makeMesh(mesh_test::cubePoints, mesh_test::cubeTris));
    onFillHoles(*document);
    EXPECT_EQ(prompts.messages,
              std::vector<std::u16string>{u"穴のあいている図形がありませんでした。"});
    EXPECT_EQ(historySize(), 0u);
    EXPECT_EQ(views.lockDepth, 0);

    document->clearDocument();
    prompts.messages.clear();
    auto* bone = new QxGroupNode(u"骨", 1);
    bone->isBone = true;
    document->getGroupList().push_back(bone);
    QxTriangleMeshFigure* box = addMesh(fillHolesOpenBox());
    // The box is selected and has a hole, so its membership in the bone is what leads to the
    // refusal, and to a different message than for closed figures.
    bone->addMember(box, false);
    onFillHoles(*document);
    EXPECT_EQ(prompts.messages,
              std::vector<std::u16string>{
                  u"この操作は、穴のあいた三角形メッシュまたは細分割曲面を部分選択してから行って下さい。"});
    EXPECT_EQ(box->getTriangleCount(), 10);
}
