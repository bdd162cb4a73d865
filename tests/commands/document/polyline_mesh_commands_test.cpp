// Meshes made from polylines: filling closed polylines, the band between two
// polylines and the bands joining stacked section loops.

#include "commands/document/QxConnectSectionLoopsCommand.h"
#include "commands/document/QxMeshBetweenPolylinesCommand.h"
#include "commands/document/QxMeshInsidePolylinesCommand.h"
#include "commands/document/QxPolylineBands.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxPointList.h"
#include "interaction/QxMakeMeshInPolylineForm.h"
#include "tests/commands/document/command_test_support.h"
#include "tests/document/fake_view_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A polyline figure through the points (a loop when the last equals the first).
QxPolylineFigure* polyMeshPolyline(const std::vector<Qx3DPoint>& points, QxMaterial* material) {
    QxPointListShape shape;
    // An empty list skips setPoints and leaves the shape without segments. The tests that need an
    // empty polyline pass {} to get this.
    if (!points.empty())
        shape.setPoints(points);
    return new QxPolylineFigure(shape, material);
}

// Five points for four segments, the last one closing the loop. Squares at different z lie exactly
// above each other, so the walls between them are upright.
std::vector<Qx3DPoint> polyMeshSquare(double z) {
    return {{0, 0, z}, {1, 0, z}, {1, 1, z}, {0, 1, z}, {0, 0, z}};
}

// Every vertex coordinate of the polyline, as raw bytes.
std::vector<unsigned char> polyMeshVertexBytes(const QxModelFigure* figure) {
    // Valid for polyline figures only, as the cast is not checked.
    const QxPointList* shape = static_cast<const QxPolylineFigure*>(figure)->getPointList();
    std::vector<unsigned char> bytes;
    for (int i = 0; i < shape->getVertexCount(); ++i) {
        Qx3DPoint p;
        shape->getVertex(p, i);
        // The coordinates are copied into a plain array first, so nothing but the three doubles
        // enters the bytes. Comparing bytes catches a change in the last bit and also tells 0.0
        // from -0.0, which == on doubles does not.
        const double xyz[3] = {p.x, p.y, p.z};
        const auto* raw = reinterpret_cast<const unsigned char*>(xyz);
        bytes.insert(bytes.end(), raw, raw + sizeof xyz);
    }
    return bytes;
}

const QxTriangleMesh* polyMeshMeshOf(const QxModelFigure* figure) {
    // Type 3 is a triangle mesh. Any other figure gives null, so the tests assert on the pointer
    // before they use it.
    return figure->getType() == 3 ? static_cast<const QxTriangleMeshFigure*>(figure)->getMesh()
                                  : nullptr;
}

// Turns the out-parameter of getVertex into a return value, for use inside expressions; k runs
// from 0 to 2.
Qx3DPoint polyMeshCorner(const Qx3DTriangle& t, int k) {
    Qx3DPoint p;
    t.getVertex(p, k);
    return p;
}

bool polyMeshSamePoint(const Qx3DPoint& a, const Qx3DPoint& b) {
    return a == b;
}

// Records the drawing-lock depth at every message.
class PolyMeshLockPrompts : public FakeDocumentPrompts {
public:
    // Holds on to the live view manager, whose depth may change between two messages. It must
    // outlive this object.
    explicit PolyMeshLockPrompts(const FakeViewManager& views) : views_(views) {}
    void showMessage(const std::u16string& text) override {
        // Noted before the base class handles the text, giving one depth per message in the same
        // order.
        depths.push_back(views_.lockDepth);
        FakeDocumentPrompts::showMessage(text);
    }
    std::vector<int> depths;

private:
    const FakeViewManager& views_;
};

} // namespace

// Inputs are added to the document and selected, a handler is called, and the new mesh is read
// from the index after the inputs. Tests that loop over several cases call resetScene so that
// indexes, messages and history start again from zero.
class PolylineMeshCommandTest : public CommandFixture {
protected:
    PolylineMeshCommandTest() {
        if (document->getMaterialList().empty())
            document->resetMaterials();
    }
    // An empty scene and history for the next case of a table.
    void resetScene() {
        // The materials are set up again after clearing, because material() needs a non-empty
        // list. Messages and recorded calls are kept by the fakes, not by the document, so they
        // are cleared separately.
        document->clearDocument();
        document->resetMaterials();
        prompts.messages.clear();
        views.clearCalls();
    }
    QxMaterial* material() { return document->getMaterialList().front(); }

    QxPolylineFigure* addPolyline(const std::vector<Qx3DPoint>& points, bool selected = true) {
        QxPolylineFigure* figure = polyMeshPolyline(points, material());
        document->addFigure(figure);
        figure->select(selected);
        return figure;
    }
    const QxModelFigure* figureAt(std::size_t i) const { return document->getFigureList().at(i); }
    std::size_t figureCount() const { return document->getFigureList().size(); }
    // Edits recorded in the history (its box has a first line of its own).
    std::size_t entries() const {
        // An empty history has position -1 and so counts as 0 entries.
        return static_cast<std::size_t>(document->undoHistory().position() + 1);
    }
};

// ---- inside closed polylines ----------------------------------------------

TEST_F(PolylineMeshCommandTest, SquaresGiveTwoTrianglesAndThePolylinesStayBitIdentical) {
    struct Case {
        const char* name;
        std::vector<Qx3DPoint> points;
        int plane;
    };
    // Coordinates such as 0.1 and 0.7 have no exact binary form, so a polyline that was projected
    // and moved back would differ in its last bits. The XZ squares lie at y = 3, away from the
    // coordinate plane, so a mesh left on the projected points would be noticed.
    const Case cases[] = {
        {"XY automatic", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}}, 0},
        {"XZ automatic", {{0.1, 3, 0.7}, {2.1, 3, 0.7}, {2.1, 3, 2.7}, {0.1, 3, 2.7}, {0.1, 3, 0.7}}, 0},
        {"XZ on ZX", {{0.1, 3, 0.7}, {2.1, 3, 0.7}, {2.1, 3, 2.7}, {0.1, 3, 2.7}, {0.1, 3, 0.7}}, 3},
        {"tilted automatic", {{0.3, 0.1, 0.7}, {1.3, 0.4, 1.1}, {1.1, 1.3, 1.9}, {0.1, 1.0, 1.5}, {0.3, 0.1, 0.7}}, 0},
        {"XY given normal", {{0, 0, 5}, {2, 0, 5}, {2, 2, 5}, {0, 2, 5}, {0, 0, 5}}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetScene();
        QxPolylineFigure* polyline = addPolyline(c.points);
        // Taken before the command, as filling may use projected points but must not write them
        // back into the source.
        const std::vector<unsigned char> before = polyMeshVertexBytes(polyline);
        ScriptedFormDialog<QxMakeMeshInPolylineForm> dialog([&](QxMakeMeshInPolylineForm& form) {
            // Holds in every pass, also right after a case that picked another plane, so the
            // earlier choice is not carried over.
            EXPECT_EQ(form.plane, QxMakeMeshInPolylineForm::Automatic);
            form.plane = c.plane;
            return true;
        });
        onMeshInsidePolylines(*document);
        ASSERT_EQ(figureCount(), 2u);
        EXPECT_EQ(polyMeshVertexBytes(polyline), before);
        const QxTriangleMesh* mesh = polyMeshMeshOf(figureAt(1));
        ASSERT_NE(mesh, nullptr);
        // A closed polyline of n corners fills with n - 2 triangles, here 4 - 2 = 2. The repeated
        // closing point adds no fifth vertex.
        EXPECT_EQ(mesh->getFaceCount(), 2);
        EXPECT_EQ(mesh->getVertexCount(), 4);
        // The triangles stand on the polyline's own points.
        for (int v = 0; v < mesh->getVertexCount(); ++v) {
            Qx3DPoint p;
            mesh->getVertex(p, v);
            // Compared with the input points, not with their projection: the mesh has to reuse the
            // original positions.
            EXPECT_TRUE(std::any_of(c.points.begin(), c.points.end(),
                                    [&](const Qx3DPoint& q) { return polyMeshSamePoint(p, q); }));
        }
        EXPECT_FALSE(figureAt(1)->isSelected());
        EXPECT_EQ(figureAt(1)->getMaterial(), polyline->getMaterial());
        EXPECT_EQ(historyEntry(0), u"1 ポリラインの内部に面を作成");
    }
}

TEST_F(PolylineMeshCommandTest, NonPlanarPolylineKeepsItsOwnPoints) {
    // The corner heights alternate 0, 1, 0, 1, so no single plane holds all four. Projected to XY
    // they still form a simple 2 x 2 square that can be triangulated.
    const std::vector<Qx3DPoint> points{{0, 0, 0}, {2, 0, 1}, {2, 2, 0}, {0, 2, 1}, {0, 0, 0}};
    addPolyline(points);
    ScriptedFormDialog<QxMakeMeshInPolylineForm> dialog(
        [](QxMakeMeshInPolylineForm& form) { form.plane = QxMakeMeshInPolylineForm::XY; return true; });
    onMeshInsidePolylines(*document);
    ASSERT_EQ(figureCount(), 2u);
    const QxTriangleMesh* mesh = polyMeshMeshOf(figureAt(1));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getFaceCount(), 2);
    bool lifted = false;
    for (int v = 0; v < mesh->getVertexCount(); ++v) {
        Qx3DPoint p;
        mesh->getVertex(p, v);
        // A mesh built on the flattened points would have the same z everywhere. One vertex at
        // exactly z = 1 shows that the original points were used.
        lifted = lifted || p.z == 1.0;
    }
    EXPECT_TRUE(lifted);
}

TEST_F(PolylineMeshCommandTest, OpenPolylinesAreReportedAfterTheLockAndOthersStillFilled) {
    PolyMeshLockPrompts lockPrompts(views);
    document->setPrompts(&lockPrompts);
    // The open polylines stand before and after the closed one, so stopping at the first bad
    // input, or at the last, would be noticed.
    addPolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    addPolyline(polyMeshSquare(0));
    addPolyline({{5, 0, 0}, {6, 0, 0}});
    ScriptedFormDialog<QxMakeMeshInPolylineForm> dialog([](QxMakeMeshInPolylineForm&) { return true; });
    onMeshInsidePolylines(*document);
    // Restored before the checks, since a failing ASSERT leaves the test and lockPrompts is
    // destroyed with it.
    document->setPrompts(&prompts);

    const std::u16string open =
        u"閉じていないポリラインがありました。このポリラインの内部には面を作成できません。";
    // One message per open polyline, not one for all. The extra parentheses keep the comma inside
    // the braces from splitting the macro's arguments.
    EXPECT_EQ(lockPrompts.messages, (std::vector<std::u16string>{open, open}));
    EXPECT_EQ(lockPrompts.depths, (std::vector<int>{0, 0}));
    EXPECT_EQ(views.lockDepth, 0);
    // Three inputs and one mesh, made from the closed square alone.
    ASSERT_EQ(figureCount(), 4u);
    EXPECT_EQ(figureAt(3)->getType(), 3);
    EXPECT_EQ(entries(), 1u);
}

TEST_F(PolylineMeshCommandTest, OnlyOpenOrDegeneratePolylinesLeaveNoEntry) {
    addPolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    // Closed, but flat as a line: nothing to fill.
    addPolyline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 0}});
    ScriptedFormDialog<QxMakeMeshInPolylineForm> dialog([](QxMakeMeshInPolylineForm&) { return true; });
    onMeshInsidePolylines(*document);
    EXPECT_EQ(figureCount(), 2u);
    // Nothing was made, so no empty edit is recorded, although the dialog had been accepted.
    EXPECT_EQ(entries(), 0u);
    EXPECT_EQ(views.lockDepth, 0);
    // One message per polyline in input order: the open one first, then the one whose points all
    // lie on a line. The assertion also makes the access to messages[1] valid.
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1],
              u"線が細かすぎるなどの理由で、面が作成できないポリラインがありました。");
}

TEST_F(PolylineMeshCommandTest, TwoPolylinesOneEntryUndoneAtOnceAndGroupJoined) {
    auto* group = new QxGroupNode(u"G", 0);
    document->getGroupList().push_back(group);
    QxPolylineFigure* first = addPolyline(polyMeshSquare(0));
    // Only the first polyline joins the group, so the two meshes must end up with different
    // groups.
    ASSERT_TRUE(group->addMember(first, false));
    addPolyline(polyMeshSquare(3));
    ScriptedFormDialog<QxMakeMeshInPolylineForm> dialog([](QxMakeMeshInPolylineForm&) { return true; });
    onMeshInsidePolylines(*document);
    ASSERT_EQ(figureCount(), 4u);
    // Meshes follow the order of their polylines: figure 2 comes from the grouped one, figure 3
    // from the other.
    EXPECT_EQ(figureAt(2)->getGroup(), group);
    EXPECT_EQ(figureAt(3)->getGroup(), nullptr);
    EXPECT_EQ(entries(), 1u);
    // Kept before the undo, because the group is asked about this mesh after it has left the
    // document.
    const QxModelFigure* made = figureAt(2);
    document->undoLastEdit();
    // One undo takes back both meshes, from 4 figures to 2, and also the group membership gained
    // by the first.
    EXPECT_EQ(figureCount(), 2u);
    EXPECT_FALSE(group->isMember(made));
}

TEST_F(PolylineMeshCommandTest, CancelChangesNothing) {
    addPolyline(polyMeshSquare(0));
    ScriptedFormDialog<QxMakeMeshInPolylineForm> dialog([](QxMakeMeshInPolylineForm&) { return false; });
    onMeshInsidePolylines(*document);
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(figureCount(), 1u);
    EXPECT_EQ(entries(), 0u);
    // The lock must never have been requested, not merely released again.
    EXPECT_FALSE(views.called("lockDrawing"));
}

TEST(PolylineMeshProjection, EveryPlaneChoiceFlattensTheVertices) {
    QxPointListShape shape;
    // The fourth point repeats the first, so the closed shape has three distinct vertices and each
    // projection returns three points.
    shape.setPoints({{1, 2, 3}, {4, 1, 2}, {2, 5, 7}, {1, 2, 3}});
    // Deliberately not of unit length: (0, 3, 4) has length 5, and the expected plane uses (0,
    // 3/5, 4/5) = (0, 0.6, 0.8).
    const Qx3DPoint given(0, 3, 4);
    struct Case {
        int plane;
        Qx3DPoint normal;
        Qx3DPoint point;
    };
    // Choices 1, 2 and 3 flatten along z, x and y, and 4 uses the given normal; all four planes
    // pass through the origin. A point lies in its plane when the dot product with the normal is
    // zero, so for choice 1 the point (1, 2, 3) must end up with z = 0.
    const Case cases[] = {{1, {0, 0, 1}, {0, 0, 0}},
                          {2, {1, 0, 0}, {0, 0, 0}},
                          {3, {0, 1, 0}, {0, 0, 0}},
                          {4, {0, 0.6, 0.8}, {0, 0, 0}}};
    for (const Case& c : cases) {
        const std::vector<Qx3DPoint> flat = projectPolylineVertices(shape, c.plane, given);
        ASSERT_EQ(flat.size(), 3u);
        for (const Qx3DPoint& p : flat)
            EXPECT_NEAR(Qx3DPoint::dot(p - c.point, c.normal), 0.0, 1e-12) << c.plane;
    }
    // Automatic: a plane holding the triangle's points (they already lie in one).
    const std::vector<Qx3DPoint> automatic = projectPolylineVertices(shape, 0, given);
    // Three points always lie in one plane, so the automatic choice has to return them unmoved, up
    // to rounding.
    for (int i = 0; i < 3; ++i) {
        Qx3DPoint p;
        shape.getVertex(p, i);
        EXPECT_NEAR((automatic[std::size_t(i)] - p).length(), 0.0, 1e-12);
    }
}

// ---- between two polylines ------------------------------------------------

TEST(PolylineMeshBand, TwoAndThreeSegmentsWalkByProgress) {
    // Both lines are 2 long and evenly divided, a into halves and b into thirds, so each step
    // along them has a simple fraction as its progress.
    QxPointListShape a;
    a.setPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    QxPointListShape b;
    b.setPoints({{0, 1, 0}, {2.0 / 3, 1, 0}, {4.0 / 3, 1, 0}, {2, 1, 0}});
    QxTriangleMesh mesh;
    ASSERT_TRUE(addPolylineBand(mesh, a, b));
    // Each segment of either line is the base of one triangle: 2 + 3 = 5.
    ASSERT_EQ(mesh.getFaceCount(), 5);
    const Qx3DPoint a0(0, 0, 0), a1(1, 0, 0), a2(2, 0, 0);
    const Qx3DPoint b0(0, 1, 0), b1(2.0 / 3, 1, 0), b2(4.0 / 3, 1, 0), b3(2, 1, 0);
    // The steps alternate b, a, b, a, b, reaching 1/3 on b, 1/2 on a, 2/3 on b, then the end of a
    // and the end of b. Neither line runs ahead of the other. Steps on a list their two points in
    // reverse, which keeps the winding the same as for steps on b.
    const Qx3DTriangle expected[5] = {{b0, b1, a0}, {a1, a0, b1}, {b1, b2, a1}, {a2, a1, b2},
                                      {b2, b3, a2}};
    for (int t = 0; t < 5; ++t) {
        Qx3DTriangle got;
        mesh.getTriangle(t, got);
        // Corners are compared position by position, so the winding and the starting corner matter
        // as well as the set of points.
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(polyMeshCorner(got, k) == polyMeshCorner(expected[t], k)) << t << " corner " << k;
    }
}

TEST(PolylineMeshBand, EmptyPolylineMakesNoBand) {
    QxPointListShape a;
    a.setPoints(polyMeshSquare(0));
    QxPointListShape empty;
    QxTriangleMesh mesh;
    // The empty shape is tried on either side. Both calls must return false and leave the mesh
    // without a triangle.
    EXPECT_FALSE(addPolylineBand(mesh, a, empty));
    EXPECT_FALSE(addPolylineBand(mesh, empty, a));
    EXPECT_EQ(mesh.getFaceCount(), 0);
}

TEST_F(PolylineMeshCommandTest, StackedSquaresGiveTheSidesOfATube) {
    addPolyline(polyMeshSquare(0));
    // The upper loop starts elsewhere: the lists are aligned first.
    addPolyline({{1, 1, 1}, {0, 1, 1}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}});
    onMeshBetweenPolylines(*document);
    ASSERT_EQ(figureCount(), 3u);
    const QxTriangleMesh* mesh = polyMeshMeshOf(figureAt(2));
    ASSERT_NE(mesh, nullptr);
    // Four segments on each loop give 4 + 4 = 8 triangles. Eight vertices mean that the band
    // closes on itself, with no doubled points where it starts and ends.
    EXPECT_EQ(mesh->getFaceCount(), 8);
    EXPECT_EQ(mesh->getVertexCount(), 8);
    for (int t = 0; t < mesh->getFaceCount(); ++t) {
        Qx3DTriangle tri;
        mesh->getTriangle(t, tri);
        // Each wall is a 1 x 1 square cut in two, so a triangle should have area 0.5; the limit of
        // 0.49 leaves room for rounding.
        EXPECT_GT(tri.getArea(), 0.49) << t; // no twisted sliver
    }
    EXPECT_FALSE(figureAt(2)->isSelected());
    EXPECT_EQ(historyEntry(0), u"1 2つのポリラインの間に面を作成");
    document->undoLastEdit();
    EXPECT_EQ(figureCount(), 2u);
}

TEST_F(PolylineMeshCommandTest, BandNeedsExactlyTwoPolylinesWithSegments) {
    struct Case {
        int polylines;
        bool withEmpty;
        bool message;
    };
    // One or three polylines are refused with a message. A square with an empty polyline has the
    // right number but nothing to join, so it ends silently; none of the cases adds a figure or a
    // history entry.
    const Case cases[] = {{1, false, true}, {3, false, true}, {1, true, false}};
    for (const Case& c : cases) {
        resetScene();
        for (int k = 0; k < c.polylines; ++k)
            addPolyline(polyMeshSquare(k));
        if (c.withEmpty)
            addPolyline({});
        // Counted after the setup, as the number of inputs differs from case to case.
        const std::size_t before = figureCount();
        onMeshBetweenPolylines(*document);
        EXPECT_EQ(figureCount(), before) << c.polylines;
        EXPECT_EQ(entries(), 0u);
        EXPECT_EQ(views.lockDepth, 0);
        if (c.message)
            EXPECT_EQ(prompts.messages,
                      std::vector<std::u16string>{u"この操作は、ポリラインを2つ選択してから行って下さい。"});
        else
            EXPECT_TRUE(prompts.messages.empty());
    }
}

TEST_F(PolylineMeshCommandTest, BandTakesTheSharedGroupAndMaterialElseNone) {
    auto* other = new QxMaterial(u"M2");
    document->getMaterialList().push_back(other);
    auto* group = new QxGroupNode(u"G", 0);
    document->getGroupList().push_back(group);
    QxPolylineFigure* a = addPolyline(polyMeshSquare(0));
    QxPolylineFigure* b = addPolyline(polyMeshSquare(1));
    // Both polylines get the same material, and one that is not first in the list, so the result
    // cannot match by falling back to the default.
    a->setMaterial(other);
    b->setMaterial(other);
    group->addMember(a, false);
    group->addMember(b, false);
    onMeshBetweenPolylines(*document);
    ASSERT_EQ(figureCount(), 3u);
    EXPECT_EQ(figureAt(2)->getMaterial(), other);
    EXPECT_EQ(figureAt(2)->getGroup(), group);

    // Now the two polylines differ in material and in group, while a keeps its old ones. They are
    // still selected, and the first mesh is not, so the command can run again without a new
    // selection.
    b->setMaterial(material());
    group->removeMember(b);
    onMeshBetweenPolylines(*document);
    ASSERT_EQ(figureCount(), 4u);
    // Without agreement the mesh takes the first material of the document and no group, rather
    // than those of either polyline.
    EXPECT_EQ(figureAt(3)->getMaterial(), document->getMaterialList().front());
    EXPECT_EQ(figureAt(3)->getGroup(), nullptr);
}

// ---- stacked section loops ------------------------------------------------

TEST_F(PolylineMeshCommandTest, LoopsAreBandedInHeightOrder) {
    // Added in the order 2, 0, 1, so banding them as they come would join heights 2 and 0.
    addPolyline(polyMeshSquare(2));
    addPolyline(polyMeshSquare(0));
    addPolyline(polyMeshSquare(1));
    onConnectSectionLoops(*document);
    ASSERT_EQ(figureCount(), 4u);
    const QxTriangleMesh* mesh = polyMeshMeshOf(figureAt(3));
    ASSERT_NE(mesh, nullptr);
    // Three loops make two bands, each with 4 + 4 triangles.
    EXPECT_EQ(mesh->getFaceCount(), 16);
    for (int t = 0; t < mesh->getFaceCount(); ++t) {
        Qx3DTriangle tri;
        mesh->getTriangle(t, tri);
        // Start values outside the range of the loops, so the first corner replaces both.
        double low = 1e9, high = -1e9;
        for (int k = 0; k < 3; ++k) {
            low = std::min(low, polyMeshCorner(tri, k).z);
            high = std::max(high, polyMeshCorner(tri, k).z);
        }
        EXPECT_DOUBLE_EQ(high - low, 1.0) << t; // 0-1 or 1-2, never 0-2
    }
    // The result takes the document's current material and no group, instead of copying from the
    // loops.
    EXPECT_EQ(figureAt(3)->getMaterial(), document->getCurrentMaterial());
    EXPECT_EQ(figureAt(3)->getGroup(), nullptr);
    EXPECT_FALSE(figureAt(3)->isSelected());
    EXPECT_EQ(historyEntry(0), u"1 高さ方向で連結");
    document->undoLastEdit();
    EXPECT_EQ(figureCount(), 3u);
}

TEST_F(PolylineMeshCommandTest, SingleOrEmptyLoopsGiveAnEmptyRecordedMesh) {
    // One loop alone, and one loop with an empty polyline: in neither case are there two loops to
    // join.
    const std::vector<std::vector<Qx3DPoint>> cases[] = {
        {polyMeshSquare(0)},
        {polyMeshSquare(0), {}},
    };
    for (const auto& polylines : cases) {
        resetScene();
        for (const auto& points : polylines)
            addPolyline(points);
        onConnectSectionLoops(*document);
        ASSERT_EQ(figureCount(), polylines.size() + 1);
        // The result follows the inputs, so its index equals their number.
        const QxTriangleMesh* mesh = polyMeshMeshOf(figureAt(polylines.size()));
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->getFaceCount(), 0);
        // Unlike the commands that fill polylines or join two of them, this one adds its mesh and
        // records the edit even when the mesh has no triangle.
        EXPECT_EQ(historyEntry(0), u"1 高さ方向で連結");
    }
}
