// Polylines resampled along curves through their points, and polylines traced
// along the open borders of triangle meshes.

#include "commands/document/QxBorderPolylinesCommand.h"
#include "commands/document/QxConnectSectionLoopsCommand.h"
#include "commands/document/QxMeshBetweenPolylinesCommand.h"
#include "commands/document/QxMeshInsidePolylinesCommand.h"
#include "commands/document/QxInterpolatePolylinesCommand.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxCurveInterpolationForm.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxPointList.h"
#include "interaction/QxMakeMeshInPolylineForm.h"
#include "tests/commands/document/command_test_support.h"
#include "tests/document/fake_view_manager.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Records the drawing-lock depth at every message.
class CurveBorderLockPrompts : public FakeDocumentPrompts {
public:
    // Keeps a reference rather than a copy, so every message reads the depth of that moment. The
    // view manager must outlive this object.
    explicit CurveBorderLockPrompts(const FakeViewManager& views) : views_(views) {}
    void showMessage(const std::u16string& text) override {
        // One depth is stored per message, so depths can be compared entry by entry with the texts
        // the base class keeps. A depth of 0 means the text was shown while drawing was not
        // locked.
        depths.push_back(views_.lockDepth);
        FakeDocumentPrompts::showMessage(text);
    }
    std::vector<int> depths;

private:
    const FakeViewManager& views_;
};

// A mesh of quads (corner indexes into `points`, counter-clockwise seen from
// outside), each split into two triangles.
QxTriangleMesh* curveBorderQuadMesh(const std::vector<Qx3DPoint>& points,
                                    const std::vector<std::array<int, 4>>& quads) {
    // Returned as a raw pointer; the tests pass it straight to addMesh, which gives it to a
    // figure.
    auto* mesh = new QxTriangleMesh;
    for (const auto& q : quads) {
        // Both triangles share the diagonal from q[0] to q[2] and keep the quad's winding: {0, 3,
        // 2, 1} becomes 0-3-2 and 0-2-1. Changing the corner order of one of them would make the
        // pair face opposite ways.
        mesh->addTriangle(Qx3DTriangle(points[q[0]], points[q[1]], points[q[2]]), 1e-05);
        mesh->addTriangle(Qx3DTriangle(points[q[0]], points[q[2]], points[q[3]]), 1e-05);
    }
    // Runs once, after the last triangle, so that it covers the whole mesh.
    mesh->buildTopology();
    return mesh;
}

// Corners 0 to 3 go round the bottom and corner k + 4 lies straight above corner k. The face lists
// below depend on this order.
std::vector<Qx3DPoint> curveBorderCubePoints() {
    return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
}

// Five faces of the unit cube: open at the top.
QxTriangleMesh* curveBorderOpenBox() {
    // The face left out is {4, 5, 6, 7}. Its four edges then belong to one side face each, which
    // makes the border a single loop of four segments at z = 1.
    return curveBorderQuadMesh(curveBorderCubePoints(),
                               {{0, 3, 2, 1}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}});
}

QxTriangleMesh* curveBorderCube() {
    // With the sixth face every edge is shared by two triangles, so no border is left.
    return curveBorderQuadMesh(curveBorderCubePoints(), {{0, 3, 2, 1},
                                                         {0, 1, 5, 4},
                                                         {1, 2, 6, 5},
                                                         {2, 3, 7, 6},
                                                         {3, 0, 4, 7},
                                                         {4, 5, 6, 7}});
}

// A flat 3 x 3 grid of unit squares without its middle one.
QxTriangleMesh* curveBorderFrame() {
    // Points are stored row by row, so grid point (i, j) has index j * 4 + i; point (2, 1) is
    // number 6.
    std::vector<Qx3DPoint> points;
    for (int j = 0; j <= 3; ++j)
        for (int i = 0; i <= 3; ++i)
            points.push_back({double(i), double(j), 0.0});
    std::vector<std::array<int, 4>> quads;
    // Leaving out cell (1, 1) gives eight quads and two separate borders: 12 edges round the
    // outside and 4 round the hole. Cell (0, 0) uses corners 0, 1, 5, 4, which is
    // counter-clockwise seen from above.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (i != 1 || j != 1)
                quads.push_back({j * 4 + i, j * 4 + i + 1, (j + 1) * 4 + i + 1, (j + 1) * 4 + i});
    return curveBorderQuadMesh(points, quads);
}

bool curveBorderIsChainClosed(const QxPointList& shape) {
    return shape.isClosed();
}

} // namespace

// The helpers add figures already selected, so a handler called right afterwards has its input.
// Results are appended behind the inputs, which is why the tests look for them at the index after
// the last input.
class PolylineCurveBorderCommandTest : public CommandFixture {
protected:
    // The remembered dialog values start fresh and are reset after.
    PolylineCurveBorderCommandTest() {
        // The form keeps its values between instances, so a test that chose mode 1 would otherwise
        // change the defaults seen by the next one.
        QxCurveInterpolationForm::resetRemembered();
        // material() takes the front of this list, which must therefore not be empty.
        if (document->getMaterialList().empty())
            document->resetMaterials();
    }
    QxMaterial* material() { return document->getMaterialList().front(); }
    // Repeating the first point at the end makes the polyline closed. The returned pointer is for
    // further setup; the figure has already been handed to the document.
    QxPolylineFigure* addPolyline(const std::vector<Qx3DPoint>& points) {
        QxPointListShape shape;
        shape.setPoints(points);
        auto* figure = new QxPolylineFigure(shape, material());
        document->addFigure(figure);
        figure->select(true);
        return figure;
    }
    // The figure gets the first material of the document; a test that needs another one sets it
    // after this call.
    QxTriangleMeshFigure* addMesh(QxTriangleMesh* mesh) {
        auto* figure = new QxTriangleMeshFigure;
        figure->setShape(mesh);
        figure->setMaterial(material());
        document->addFigure(figure);
        figure->select(true);
        return figure;
    }
    const QxModelFigure* figureAt(std::size_t i) const { return document->getFigureList().at(i); }
    // The cast is unchecked, so the caller must know that figure i is a polyline. An index past
    // the end throws from at() instead of reading outside the list.
    const QxPointList* shapeAt(std::size_t i) const {
        return static_cast<const QxPolylineFigure*>(figureAt(i))->getPointList();
    }
    std::size_t figureCount() const { return document->getFigureList().size(); }
    // Edits recorded in the history (its box has a first line of its own).
    std::size_t entries() const {
        // The position is -1 while nothing is recorded, so adding one gives 0 for an empty history
        // and 1 after the first edit.
        return static_cast<std::size_t>(document->undoHistory().position() + 1);
    }
    ~PolylineCurveBorderCommandTest() override { QxCurveInterpolationForm::resetRemembered(); }
};

// ---- interpolation by curves ----------------------------------------------

TEST(PolylineCurveDivisions, CountsFollowTheModeAndStayWithinTheMaximum) {
    struct Case {
        int mode;
        unsigned count;
        double parameter;
        double chord;
        int expected;
    };
    // Mode 0 uses the count and mode 1 divides the chord by the parameter. A chord of 10.5 with
    // parameter 1.0 gives 11, and 10.0 with 2.0 gives 5. 1000 / 5e-05 would be 20 million and is
    // cut to 10000, as is the huge count in mode 0. A zero chord still gives 1, never 0.
    const Case cases[] = {
        {0, 20, 1.0, 10.5, 20},       {1, 20, 1.0, 10.5, 11},     {1, 20, 2.0, 10.0, 5},
        {1, 20, 5e-05, 1000.0, 10000}, {0, 100000000, 1.0, 1.0, 10000}, {1, 20, 1.0, 0.0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(interpolationDivisionCount(c.mode, c.count, c.parameter, c.chord), c.expected)
            << c.mode << " " << c.count << " " << c.parameter << " " << c.chord;
}

TEST_F(PolylineCurveBorderCommandTest, OneSegmentGivesNothing) {
    addPolyline({{0, 0, 0}, {1, 0, 0}});
    ScriptedFormDialog<QxCurveInterpolationForm> dialog([](QxCurveInterpolationForm&) { return true; });
    onInterpolatePolylinesByCurve(*document);
    // The dialog has run and been accepted, so the single segment is turned down afterwards: no
    // figure, no history entry, and a lock depth back at zero.
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(figureCount(), 1u);
    EXPECT_EQ(entries(), 0u);
    EXPECT_EQ(views.lockDepth, 0);
}

TEST_F(PolylineCurveBorderCommandTest, OpenStrandBecomesCountSegmentsEndToEnd) {
    // Four points that do not lie in one plane, giving three segments.
    const std::vector<Qx3DPoint> points{{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 0}};
    QxPolylineFigure* source = addPolyline(points);
    // Radius, group and material are set on the source before the command runs, because the checks
    // below expect the new polyline to take over all three.
    source->setRadius(0.25f);
    auto* group = new QxGroupNode(u"G", 0);
    document->getGroupList().push_back(group);
    group->addMember(source, false);
    ScriptedFormDialog<QxCurveInterpolationForm> dialog([](QxCurveInterpolationForm& form) {
        // These are the values after a reset. The script leaves them alone, so the result must
        // have 20 segments however many the source had.
        EXPECT_EQ(form.mode, 0);
        EXPECT_EQ(form.count, 20u);
        return true;
    });
    onInterpolatePolylinesByCurve(*document);
    ASSERT_EQ(figureCount(), 2u);
    const QxPointList* made = shapeAt(1);
    EXPECT_EQ(made->getSegmentCount(), 20);
    EXPECT_FALSE(curveBorderIsChainClosed(*made));
    // A segment count alone would not show gaps. One collected chain proves that all 20 segments
    // join up, and its first and last segments then give the true ends of the curve.
    std::vector<std::vector<QxPointListSegmentRef>> strands;
    made->collectChains(strands);
    ASSERT_EQ(strands.size(), 1u);
    const Qx3DSegment first = strands.front().front().getSegment().segment;
    const Qx3DSegment last = strands.front().back().getSegment().segment;
    // The curve has to begin and end on the source's end points, up to rounding.
    EXPECT_NEAR((first.getStart() - points.front()).length(), 0.0, 1e-9);
    EXPECT_NEAR((last.getEnd() - points.back()).length(), 0.0, 1e-9);
    const auto* figure = static_cast<const QxPolylineFigure*>(figureAt(1));
    EXPECT_FLOAT_EQ(figure->getRadius(), 0.25f);
    EXPECT_EQ(figure->getMaterial(), source->getMaterial());
    EXPECT_EQ(figure->getGroup(), group);
    EXPECT_FALSE(figure->isSelected());
    EXPECT_EQ(historyEntry(0), u"1 ポリラインの曲線補間");
    // A single undo must remove the new polyline and leave the source.
    document->undoLastEdit();
    EXPECT_EQ(figureCount(), 1u);
}

TEST_F(PolylineCurveBorderCommandTest, ClosedSquareBecomesAClosedRun) {
    // The fifth point repeats the first, which closes the square.
    addPolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}});
    ScriptedFormDialog<QxCurveInterpolationForm> dialog([](QxCurveInterpolationForm&) { return true; });
    onInterpolatePolylinesByCurve(*document);
    ASSERT_EQ(figureCount(), 2u);
    // The count covers the whole loop, not each side: 20 segments in total for four sides, with
    // the closing one included.
    EXPECT_EQ(shapeAt(1)->getSegmentCount(), 20);
    EXPECT_TRUE(shapeAt(1)->isClosed());
    // The curve passes through the square's corners.
    Qx3DPoint p;
    ASSERT_TRUE(shapeAt(1)->getVertex(p, 0));
    // The square lies in z = 0, so the curve's first vertex has to stay in that plane.
    EXPECT_NEAR(p.z, 0.0, 1e-12);
}

TEST_F(PolylineCurveBorderCommandTest, ParameterModeDividesByChordLength) {
    // Chord length 4 + 3 + 3.5 = 10.5.
    addPolyline({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {4, 3, 3.5}});
    // This script goes through the form's own accept, where the others just return true. The last
    // check needs that: a form built afterwards starts in mode 1, so the choice outlives the
    // dialog.
    ScriptedFormDialog<QxCurveInterpolationForm> dialog([](QxCurveInterpolationForm& form) {
        form.mode = 1;
        form.parameter = 1.0f;
        std::u16string message;
        return form.accept(message);
    });
    onInterpolatePolylinesByCurve(*document);
    ASSERT_EQ(figureCount(), 2u);
    // 10.5 divided by the parameter 1.0 is not a whole number, and the result has 11 segments
    // rather than 10.
    EXPECT_EQ(shapeAt(1)->getSegmentCount(), 11);
    EXPECT_EQ(QxCurveInterpolationForm().mode, 1);
}

TEST_F(PolylineCurveBorderCommandTest, TinyParameterIsCappedAtTheMaximum) {
    // The chord length is 400 + 300 + 300 = 1000. Divided by 5e-05 that asks for about 20 million
    // segments, far above the limit.
    addPolyline({{0, 0, 0}, {400, 0, 0}, {400, 300, 0}, {400, 300, 300}});
    ScriptedFormDialog<QxCurveInterpolationForm> dialog([](QxCurveInterpolationForm& form) {
        form.mode = 1;
        form.parameter = 5e-05f;
        return true;
    });
    onInterpolatePolylinesByCurve(*document);
    ASSERT_EQ(figureCount(), 2u);
    EXPECT_EQ(shapeAt(1)->getSegmentCount(), maximumInterpolationDivisions);
}

TEST_F(PolylineCurveBorderCommandTest, TwoStrandsGiveOnePolylineOfTwoStrands) {
    QxPointListShape shape;
    // setPoints makes the first strand and addSegment appends the second, which shares no point
    // with it. Each strand has two segments, since a strand of one segment gives no curve.
    shape.setPoints({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    shape.addSegment(Qx3DSegment({0, 5, 0}, {1, 6, 0}), nullptr);
    shape.addSegment(Qx3DSegment({1, 6, 0}, {2, 5, 0}), nullptr);
    auto* figure = new QxPolylineFigure(shape, material());
    document->addFigure(figure);
    figure->select(true);
    ScriptedFormDialog<QxCurveInterpolationForm> dialog([](QxCurveInterpolationForm& form) {
        form.count = 5;
        return true;
    });
    onInterpolatePolylinesByCurve(*document);
    ASSERT_EQ(figureCount(), 2u);
    // The count applies to each strand: 5 + 5 = 10 segments, all in one figure.
    EXPECT_EQ(shapeAt(1)->getSegmentCount(), 10);
    std::vector<std::vector<QxPointListSegmentRef>> strands;
    shapeAt(1)->collectChains(strands);
    EXPECT_EQ(strands.size(), 2u);
}

TEST_F(PolylineCurveBorderCommandTest, CancelChangesNothing) {
    addPolyline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    ScriptedFormDialog<QxCurveInterpolationForm> dialog([](QxCurveInterpolationForm&) { return false; });
    onInterpolatePolylinesByCurve(*document);
    EXPECT_EQ(figureCount(), 1u);
    EXPECT_EQ(entries(), 0u);
    // Stricter than a depth of zero, which would also hold if the lock had been taken and released
    // again.
    EXPECT_FALSE(views.called("lockDrawing"));
}

// ---- border polylines -----------------------------------------------------

TEST_F(PolylineCurveBorderCommandTest, OpenBoxGivesOneLoopAndTheCountAfterTheLock) {
    // Replaces the fixture's prompts for this one command, so that the lock depth can be seen at
    // the moment of the message.
    CurveBorderLockPrompts lockPrompts(views);
    document->setPrompts(&lockPrompts);
    addMesh(curveBorderOpenBox());
    onMakeBorderPolylines(*document);
    // The fixture's prompts go back before the first ASSERT. A failing ASSERT returns at once and
    // would leave the document pointing at the destroyed local object.
    document->setPrompts(&prompts);
    ASSERT_EQ(figureCount(), 2u);
    // Type 4 is a polyline. This has to hold before shapeAt is used, because shapeAt casts without
    // checking.
    ASSERT_EQ(figureAt(1)->getType(), 4);
    EXPECT_EQ(shapeAt(1)->getSegmentCount(), 4);
    EXPECT_TRUE(shapeAt(1)->isClosed());
    // All vertices at z = 1 show that the loop runs round the open top and not along some other
    // edges of the box.
    for (int v = 0; v < shapeAt(1)->getVertexCount(); ++v) {
        Qx3DPoint p;
        shapeAt(1)->getVertex(p, v);
        EXPECT_DOUBLE_EQ(p.z, 1.0);
    }
    EXPECT_EQ(lockPrompts.messages, std::vector<std::u16string>{u"1本のポリライン作成"});
    // Depth 0 at the only message: the count is reported after drawing has been unlocked.
    EXPECT_EQ(lockPrompts.depths, std::vector<int>{0});
    EXPECT_EQ(historyEntry(0), u"1 境界ポリラインの作成");
    document->undoLastEdit();
    EXPECT_EQ(figureCount(), 1u);
}

TEST_F(PolylineCurveBorderCommandTest, FrameGivesOuterAndInnerBorders) {
    addMesh(curveBorderFrame());
    onMakeBorderPolylines(*document);
    ASSERT_EQ(figureCount(), 3u);
    // Which of the two borders comes first is left open, so only the sum of their segments is
    // checked.
    const int lengths[2] = {shapeAt(1)->getSegmentCount(), shapeAt(2)->getSegmentCount()};
    EXPECT_EQ(lengths[0] + lengths[1], 12 + 4);
    EXPECT_EQ(prompts.messages, std::vector<std::u16string>{u"2本のポリライン作成"});
}

TEST_F(PolylineCurveBorderCommandTest, ClosedMeshHasNoBorder) {
    addMesh(curveBorderCube());
    onMakeBorderPolylines(*document);
    EXPECT_EQ(figureCount(), 1u);
    EXPECT_EQ(entries(), 0u);
    EXPECT_EQ(views.lockDepth, 0);
    // Finding no border is reported to the user but leaves no history entry, so there is nothing
    // to undo.
    EXPECT_EQ(prompts.messages, std::vector<std::u16string>{u"境界が見つかりませんでした。"});
}

TEST_F(PolylineCurveBorderCommandTest, EachBorderTakesItsMeshGroupAndMaterial) {
    auto* red = new QxMaterial(u"R");
    document->getMaterialList().push_back(red);
    auto* groupA = new QxGroupNode(u"A", 0);
    auto* groupB = new QxGroupNode(u"B", 0);
    document->getGroupList().push_back(groupA);
    document->getGroupList().push_back(groupB);
    QxTriangleMeshFigure* a = addMesh(curveBorderOpenBox());
    QxTriangleMeshFigure* b = addMesh(curveBorderFrame());
    // Set after addMesh, which had given the mesh the first material. The two meshes now differ in
    // both material and group.
    a->setMaterial(red);
    groupA->addMember(a, false);
    groupB->addMember(b, false);
    onMakeBorderPolylines(*document);
    // Two meshes plus one border from the box and two from the frame. They follow mesh order:
    // figure 2 belongs to the box, figures 3 and 4 to the frame.
    ASSERT_EQ(figureCount(), 5u);
    // All three borders share one history entry, although they come from two meshes.
    EXPECT_EQ(entries(), 1u);
    EXPECT_EQ(figureAt(2)->getMaterial(), red);
    EXPECT_EQ(figureAt(2)->getGroup(), groupA);
    for (std::size_t i = 3; i < 5; ++i) {
        EXPECT_EQ(figureAt(i)->getMaterial(), material());
        EXPECT_EQ(figureAt(i)->getGroup(), groupB);
        EXPECT_FALSE(figureAt(i)->isSelected());
    }
}

// ---- the selection step ---------------------------------------------------

TEST_F(PolylineCurveBorderCommandTest, EachCommandAsksForItsFigureTypeWholeFiguresOnly) {
    struct Case {
        void (*handler)(CMy3DViewDoc&);
        int command;
        int type;
    };
    // The type is 4 for the commands that work on polylines and 3 for the border command, which
    // works on triangle meshes.
    const Case cases[] = {{onMeshInsidePolylines, 32872, 4},
                          {onMeshBetweenPolylines, 32992, 4},
                          {onConnectSectionLoops, 33626, 4},
                          {onInterpolatePolylinesByCurve, 32886, 4},
                          {onMakeBorderPolylines, 32978, 3}};
    // Both dialogs would accept if opened. A command that went on past its selection step would
    // therefore show up in the run counts checked at the end.
    ScriptedFormDialog<QxMakeMeshInPolylineForm> planes([](QxMakeMeshInPolylineForm&) { return true; });
    ScriptedFormDialog<QxCurveInterpolationForm> divisions([](QxCurveInterpolationForm&) { return true; });
    // Nothing to pick: every command ends at its selection step.
    for (const Case& c : cases) {
        // Forgets the previous command's calls, so that the lockDrawing check concerns this
        // handler alone.
        views.clearCalls();
        c.handler(*document);
        EXPECT_EQ(views.lastSelectionCommand, c.command);
        EXPECT_EQ(views.lastSelectionRequest.figureTypes, std::vector<int>{c.type}) << c.command;
        EXPECT_FALSE(views.lastSelectionRequest.anyType) << c.command;
        EXPECT_TRUE(views.lastSelectionRequest.figures) << c.command;
        EXPECT_FALSE(views.lastSelectionRequest.parts) << c.command;
        EXPECT_FALSE(views.called("lockDrawing")) << c.command;
    }
    EXPECT_EQ(planes.runs + divisions.runs, 0);
    EXPECT_EQ(entries(), 0u);
    EXPECT_TRUE(prompts.messages.empty());
}
