// Segments on the crease and border edges of meshes, and the alignment of
// the front and back of mesh triangles.

#include "commands/document/QxAlignMeshFaceSidesCommand.h"
#include "commands/document/QxMeshEdgeSegmentsCommand.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "tests/commands/document/command_test_support.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/mesh/mesh_test_shapes.h"

#include <gtest/gtest.h>

#include <vector>

// Runs the edge-segment and side-alignment commands on small hand-built meshes, then checks the
// figures, messages and undo entries they leave behind. A test builds a shape, addMesh puts it
// into the document as a selected figure, the command is called on the document, and figuresOfType
// picks the results out of the figure list. The document, the recorded prompts and the view state
// come from CommandFixture, so tests that run a command more than once clear the recorded messages
// in between. Meshes whose edges must pair up in a certain way come from looseMesh, the others
// from makeMesh.
class MeshEdgeCommandsTest : public CommandFixture {
protected:
    // Selects the figure before adding it, since the tests call the commands without any further
    // selection step. The returned pointer serves later to tell the source mesh from figures the
    // command made. Smooth shading is the default because creases are told from flat edges only
    // then; the flat cube row turns it off.
    QxTriangleMeshFigure* addMesh(QxTriangleMeshShape* shape, bool smooth = true) {
        auto* mesh = new QxTriangleMeshFigure();
        mesh->setShape(shape);
        mesh->smoothShading = smooth;
        mesh->select(true);
        document->addFigure(mesh);
        return mesh;
    }
    // Triangles added one by one, so that edges are shared only where the
    // corners run opposite ways.
    static QxTriangleMeshShape* looseMesh(const std::vector<Qx3DPoint>& points,
                                          const std::vector<Tri>& tris) {
        auto* mesh = new QxTriangleMeshShape();
        // The corner numbers index points unchecked, so each must be below points.size().
        for (const Tri& t : tris)
            mesh->addTriangle(Qx3DTriangle(points[static_cast<std::size_t>(t[0])],
                                           points[static_cast<std::size_t>(t[1])],
                                           points[static_cast<std::size_t>(t[2])]),
                              1e-5);
        // Comes after the last addTriangle, so that the edges are worked out from the complete set
        // of triangles.
        mesh->buildTopology();
        return mesh;
    }
    // Keeps the order of the document's list. The test with three triangles on one edge depends on
    // that when it takes meshes[1] as the last mesh.
    std::vector<QxModelFigure*> figuresOfType(int type) const {
        std::vector<QxModelFigure*> out;
        for (QxModelFigure* f : document->getFigureList())
            if (f->getType() == type)
                out.push_back(f);
        return out;
    }
    // Adding figures through addMesh leaves no entry, so a count of 1 after a command means that
    // the command recorded exactly one.
    std::size_t historySize() const {
        return document->undoHistory().historyBox().recordEntryCount();
    }
};

namespace {

// A flat 2 x 2 grid of squares, two triangles each: 8 border edges.
QxTriangleMeshShape* meshEdgeFlatGrid() {
    std::vector<Qx3DPoint> points;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            points.emplace_back(x, y, 0);
    std::vector<Tri> tris;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            // Points are stored row by row, three to a row, so a is the lower left corner of
            // square (x, y). Square (1, 1) has a = 4 and yields {4, 5, 8} and {4, 8, 7}. The two
            // triangles run their diagonal a to a + 4 in opposite directions, and therefore face
            // the same side.
            const int a = 3 * y + x;
            tris.push_back({a, a + 1, a + 4});
            tris.push_back({a, a + 4, a + 3});
        }
    return makeMesh(points, tris);
}

// The sign follows the order of the corners, so turning a triangle over negates the result.
// Scaling to unit length lets triangles of different size be compared by direction alone.
Qx3DPoint meshEdgeUnitNormal(const QxTriangleMeshFigure& figure, int t) {
    Qx3DTriangle triangle;
    figure.getMesh()->getTriangle(t, triangle);
    return triangle.getNormal().normalized();
}

} // namespace

TEST_F(MeshEdgeCommandsTest, SegmentsOnCreasesAndBorders) {
    struct Case {
        const char* name;
        QxTriangleMeshShape* (*shape)();
        bool smooth;
        int segments;
        const char16_t* message;
    };
    // The triangulated cube has 18 edges: 12 along the cube and 6 diagonals inside its faces.
    // Smooth shading leaves out the diagonals, whose two triangles are coplanar, while flat
    // shading counts them too. The flat grid has 16 edges, but its 8 inner ones are no creases, so
    // only the border remains.
    const Case cases[] = {
        {"smooth cube", [] { return makeMesh(mesh_test::cubePoints, mesh_test::cubeTris); }, true, 12, u"12本の線分を追加"},
        {"flat cube", [] { return makeMesh(mesh_test::cubePoints, mesh_test::cubeTris); }, false, 18, u"18本の線分を追加"},
        {"smooth flat grid", meshEdgeFlatGrid, true, 8, u"8本の線分を追加"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from an empty figure list and history; otherwise the counts below would
        // include the previous row.
        document->clearDocument();
        document->resetMaterials();
        prompts.messages.clear();
        QxTriangleMeshFigure* mesh = addMesh(c.shape(), c.smooth);
        mesh->setMaterial(document->getMaterialList().front());
        onMakeSegmentsAtMeshEdges(*document);
        const std::vector<QxModelFigure*> segments = figuresOfType(kFigureLineSegment);
        ASSERT_EQ(static_cast<int>(segments.size()), c.segments);
        for (QxModelFigure* s : segments) {
            EXPECT_FALSE(s->isSelected());
            EXPECT_EQ(s->getMaterial(), mesh->getMaterial());
        }
        EXPECT_TRUE(mesh->isSelected());
        EXPECT_EQ(prompts.messages, std::vector<std::u16string>{c.message});
        ASSERT_EQ(historySize(), 1u);
        EXPECT_EQ(historyEntry(0), u"1 辺の位置に線分を作成");
        ASSERT_TRUE(document->undoLastEdit());
        // One undo takes away all the segments together and leaves the very same mesh object, so
        // the command adds to the document without replacing its source.
        EXPECT_EQ(document->getFigureList(), std::vector<QxModelFigure*>{mesh});
    }
}

TEST_F(MeshEdgeCommandsTest, SmoothingAngleDecidesWhichFoldIsACrease) {
    // Two triangles folded by about 4 degrees across their shared edge: a
    // crease at 1 degree, none at 60; the four border edges always count.
    QxTriangleMeshFigure* mesh =
        addMesh(makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.05}}, {{0, 1, 2}, {1, 3, 2}}));
    // The fourth point lies 0.05 above the plane and about 0.707 from the shared edge, which gives
    // a fold of atan(0.05 / 0.707), roughly 4 degrees.
    mesh->smoothingAngle = 60.0f;
    onMakeSegmentsAtMeshEdges(*document);
    EXPECT_EQ(figuresOfType(kFigureLineSegment).size(), 4u);
    mesh->smoothingAngle = 1.0f;
    prompts.messages.clear();
    onMakeSegmentsAtMeshEdges(*document);
    // The four segments of the first run are still there. The second run adds the four borders
    // again plus the crease, 4 + 5 = 9, and its message counts just the new five.
    EXPECT_EQ(figuresOfType(kFigureLineSegment).size(), 9u);
    EXPECT_EQ(prompts.messages, std::vector<std::u16string>{u"5本の線分を追加"});
}

TEST_F(MeshEdgeCommandsTest, OneTurnedTriangleOfTwoComesOutFacingTheFirstsSide) {
    // Both triangles run the edge from (1, 0, 0) to (0, 1, 0).
    QxTriangleMeshFigure* source = addMesh(
        looseMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {1, 2, 3}}));
    // Taken before the command runs, as the reference for both result triangles. The first source
    // triangle faces +z and the second -z, so only the second has to turn.
    const Qx3DPoint firstSide = meshEdgeUnitNormal(*source, 0);
    onAlignMeshFaceSides(*document);
    const std::vector<QxModelFigure*> meshes = figuresOfType(kFigureTriangleMesh);
    ASSERT_EQ(meshes.size(), 1u);
    const auto& aligned = static_cast<const QxTriangleMeshFigure&>(*meshes[0]);
    ASSERT_EQ(aligned.getTriangleCount(), 2);
    EXPECT_TRUE(meshEdgeUnitNormal(aligned, 0) == firstSide);
    EXPECT_TRUE(meshEdgeUnitNormal(aligned, 1) == firstSide);
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 表・裏の整列");
    // Both depths must be back at zero, which shows that each drawing lock and wait cursor taken
    // by the command was also released.
    EXPECT_EQ(views.lockDepth, 0);
    EXPECT_EQ(prompts.waitCursorDepth, 0);

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(document->getFigureList(), std::vector<QxModelFigure*>{source});
    ASSERT_TRUE(document->redoNextEdit());
    ASSERT_EQ(figuresOfType(kFigureTriangleMesh).size(), 1u);
    // Redo puts the aligned mesh back in the list, not the source.
    EXPECT_NE(document->getFigureList().front(), source);
}

TEST_F(MeshEdgeCommandsTest, ThreeTrianglesOnOneEdgeLeaveTheSharingPairLastAndUnturned) {
    const std::vector<Qx3DPoint> points{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}};
    // The edge between points 0 and 1 is run forwards, backwards and forwards again. The first two
    // triangles pair up on it; the third finds no free opposite partner and ends up in a mesh of
    // its own, which comes first in the list.
    addMesh(looseMesh(points, {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}}));
    onAlignMeshFaceSides(*document);
    const std::vector<QxModelFigure*> meshes = figuresOfType(kFigureTriangleMesh);
    ASSERT_EQ(meshes.size(), 2u);
    const auto& last = static_cast<const QxTriangleMeshFigure&>(*meshes[1]);
    ASSERT_EQ(last.getTriangleCount(), 2);
    // Unturned: the normals of the first two source triangles.
    EXPECT_TRUE(meshEdgeUnitNormal(last, 0) == Qx3DPoint(0, 0, 1));
    EXPECT_TRUE(meshEdgeUnitNormal(last, 1) == Qx3DPoint(0, 0, 1));
    EXPECT_EQ(static_cast<const QxTriangleMeshFigure&>(*meshes[0]).getTriangleCount(), 1);
}

TEST_F(MeshEdgeCommandsTest, NoQualifyingEdgeReportsItAndKeepsTheEmptyEntry) {
    // A mesh without triangles has no edge at all.
    addMesh(new QxTriangleMeshShape());
    onMakeSegmentsAtMeshEdges(*document);
    EXPECT_TRUE(figuresOfType(kFigureLineSegment).empty());
    EXPECT_EQ(prompts.messages, std::vector<std::u16string>{u"線分は追加されませんでした。"});
    // The entry is recorded even though nothing was added, so the history grows on this path as
    // well.
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 辺の位置に線分を作成");
}
