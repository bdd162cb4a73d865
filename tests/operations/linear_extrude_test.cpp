// The linear extrusion: the outline caps, the sweep of every figure kind
// (counts, step placement, caps and orientation, materials), the window's
// rules and the operation driven through the scripted view.

#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxFigureListUndoRecord.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "geometry/QxArc.h"
#include "geometry/QxPointList.h"
#include "interaction/QxAxisManipulator.h"
#include "interaction/QxPointMarkerDrawer.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "operations/QxLinearExtrude.h"
#include "operations/QxLinearExtrudeHandler.h"
#include "geometry/QxOperationMatrices.h"
#include "operations/QxOutlineTriangulation.h"
#include "tests/operations/motion_test_support.h"

#include <cmath>

namespace {

using motion_test::expectNear;

// The square has side 2 in the plane z = 0 and runs counter-clockwise seen from +z. It is closed
// by repeating the first corner as a fifth point, not by a flag. Its area of 4 enters the expected
// volume further down.
std::unique_ptr<QxPointList> extrudeSquareOutline(bool closed) {
    auto list = std::make_unique<QxPointList>();
    std::vector<Qx3DPoint> corners = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    if (closed)
        corners.push_back(corners.front());
    list->setPoints(corners);
    return list;
}

// Uses the point type's own equality against a second copy of the corners, so a change to
// extrudeSquareOutline has to be made here too.
bool isOutlineCorner(const Qx3DPoint& p) {
    for (const Qx3DPoint& c : {Qx3DPoint(0, 0, 0), Qx3DPoint(2, 0, 0), Qx3DPoint(2, 2, 0),
                               Qx3DPoint(0, 2, 0)})
        if (p == c)
            return true;
    return false;
}

TEST(OutlineTriangulationTest, FillsClosedOutlinesAndRefusesOthersWithoutTouchingTheOutput) {
    // Lies at z = 9, away from the square, so it cannot be mistaken for a triangle of the filling.
    const Qx3DTriangle kept(Qx3DPoint(9, 9, 9), Qx3DPoint(8, 9, 9), Qx3DPoint(9, 8, 9));
    std::vector<Qx3DTriangle> triangles{kept};
    // A filling of four corners without extra points takes 4 - 2 = 2 triangles, so the list grows
    // from 1 to 3.
    ASSERT_TRUE(triangulateOutline(*extrudeSquareOutline(true), triangles));
    ASSERT_EQ(triangles.size(), 3u) << "two new triangles after the one already there";
    expectNear(triangles[0].getVertex0(), kept.getVertex0());
    // Starts at 1 to skip the kept triangle. Only membership of the corners is checked, because a
    // square may be split along either diagonal.
    for (std::size_t k = 1; k < 3; ++k)
        for (const Qx3DPoint& p :
             {triangles[k].getVertex0(), triangles[k].getVertex1(), triangles[k].getVertex2()})
            EXPECT_TRUE(isOutlineCorner(p)) << p.x << ", " << p.y;

    // The same four corners without the repeated first point count as open, and the refusal has to
    // leave the caller's list at its one triangle.
    std::vector<Qx3DTriangle> refused{kept};
    EXPECT_FALSE(triangulateOutline(*extrudeSquareOutline(false), refused));
    EXPECT_EQ(refused.size(), 1u);
}

// Gives each test a document with figures to sweep and a clean set of remembered window values.
// Those values are static and outlive a form, so without the resets one test's vector, scale or
// drag mode would show up in the next.
class LinearExtrudeFixture : public MotionFixture {
protected:
    // A form takes its starting values from kept(), so the reset has to come before the test body
    // creates a form or starts the operation.
    LinearExtrudeFixture() { QxLinearExtrudeForm::kept() = {}; }
    ~LinearExtrudeFixture() override {
        // Ending a running operation can still write the drag mode into kept(). The interaction is
        // therefore ended first and the values reset after it; the other way round would leak the
        // mode into the next test.
        views.installDefaultInteraction();
        QxLinearExtrudeForm::kept() = {};
    }

    // Positions stay valid while figures are only appended. The tests rely on this when they note
    // the position of a source and look for the results behind it.
    QxModelFigure* figure(int index) const {
        return document->getFigureList().at(static_cast<std::size_t>(index));
    }
    // The size is made signed before the subtraction, so an empty list gives -1 instead of
    // wrapping to a huge value.
    int lastIndex() const { return static_cast<int>(document->getFigureList().size()) - 1; }

    int addCubic(QxMaterial* material = nullptr) {
        // A single clamped cubic span: 4 points and degree 3 need 4 + 3 + 1 = 8 knots. All points
        // lie at z = 0, so any z found in the swept surface comes from the sweep.
        std::vector<Qx4DPoint> points = {
            {0, 0, 0, 1}, {1, 1, 0, 1}, {2, -1, 0, 1}, {3, 0, 0, 1}};
        auto* curve = new QxNurbsCurve({0, 0, 0, 0, 1, 1, 1, 1}, 3, points, false);
        document->addFigure(new QxNurbsCurveFigure(curve, material));
        return lastIndex();
    }
    int addPolyline(const QxPointList& list, QxMaterial* material = nullptr) {
        document->addFigure(new QxPolylineFigure(list, material));
        return lastIndex();
    }

    static QxLinearSweep sweepAlong(const Qx3DPoint& v, int divisions = 1) {
        // Sets just the vector and the step count. The callers depend on the defaults of the rest:
        // both caps on, scale 1 and no turn, as the volume of 4 × 3 below requires.
        QxLinearSweep sweep;
        sweep.vector = v;
        sweep.divisions = divisions;
        return sweep;
    }

    const QxTriangleMesh& meshOf(int index) const {
        // The cast is unchecked, so the index has to belong to a swept segment or polyline. The
        // mesh is reached through its figure; do not keep the reference across an undo.
        return *static_cast<QxTriangleMeshFigure*>(figure(index))->getMesh();
    }
    const QxNurbsSurface& surfaceOf(int index) const {
        // Unchecked like meshOf, and meant for the results of swept curves and arcs. Direction 1
        // of the surface runs along the source curve, direction 2 along the sweep.
        return *static_cast<QxNurbsSurfaceFigure*>(figure(index))->getSurface();
    }
};

// The counts of each kind with the defaults and with three steps; a curve's
// rows lie at r / (n + 2) of the vector.
TEST_F(LinearExtrudeFixture, EachKindSweepsIntoItsShapeWithItsCounts) {
    // With n steps a point gives n + 1 vertices, a segment 2n triangles and a curve n + 3 rows of
    // control points. For n = 3 that is 4, 6 and 6.
    struct Case {
        int divisions;
        std::size_t polylineVertices;
        int segmentTriangles;
        int curveRows;
    };
    for (const Case& c : {Case{1, 2, 2, 4}, Case{3, 4, 6, 6}}) {
        SCOPED_TRACE(c.divisions);
        // The sources are added again in every round and the earlier results stay in the list, so
        // all positions are taken afresh.
        const int point = addPoint({1, 2, 3});
        const int segment = addSegment({0, 0, 0}, {1, 0, 0});
        const int curve = addCubic();
        // The results are appended in the order of the indices passed, so the path lands at this
        // position, the mesh one after it and the surface two after it.
        const int before = static_cast<int>(document->getFigureList().size());
        ASSERT_EQ(linearExtrude(*document, {point, segment, curve},
                                sweepAlong({0, 0, 5}, c.divisions)),
                  3);
        ASSERT_EQ(lastIndex(), before + 2);
        auto* path = dynamic_cast<QxPolylineFigure*>(figure(before));
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->getPointList()->getVertexCount(), static_cast<int>(c.polylineVertices));
        EXPECT_FALSE(path->getPointList()->isClosed());
        // Each step of a segment is one quadrilateral split into two triangles, so three steps
        // give six.
        EXPECT_EQ(meshOf(before + 1).getFaceCount(), c.segmentTriangles);
        const QxNurbsSurface& surface = surfaceOf(before + 2);
        ASSERT_EQ(surface.getControlPointCount(2), c.curveRows);
        ASSERT_EQ(surface.getControlPointCount(1), 4);
        EXPECT_EQ(surface.getDegree(2), 3);
        for (int r = 0; r < c.curveRows; ++r) {
            Qx3DPoint p;
            // Column 0 is the curve's first control point, at z = 0. With six rows, row 2 is
            // expected at 5 · 2 / 5 = 2.
            ASSERT_TRUE(surface.getControlPoint3D(0, static_cast<unsigned>(r), p));
            EXPECT_NEAR(p.z, 5.0 * r / (c.curveRows - 1), 1e-9) << "row " << r;
        }
    }
    // The two-vertex path runs from the point to the point plus the vector.
    const int point = addPoint({1, 2, 3});
    linearExtrude(*document, {point}, sweepAlong({0, 0, 5}));
    std::vector<Qx3DPoint> ends;
    // The point was the last figure before the sweep, so its path is the next one.
    figure(point + 1)->getVertices(ends);
    ASSERT_EQ(ends.size(), 2u);
    expectNear(ends[0], {1, 2, 3});
    expectNear(ends[1], {1, 2, 8});
}

// Scale 2 and 90 degrees in 4 steps about the axis through the centre: the
// section of step i is scaled by 1 + i/4 and turned by 22.5·i degrees.
TEST_F(LinearExtrudeFixture, StepsScaleAndTurnTheSectionAboutTheAxisThroughTheCentre) {
    // stepMatrix takes the fraction of the sweep from 0 to 1, not the step number. At i = 2 the
    // fraction is 0.5, which gives a scale of 1.5, a turn of 45 degrees and a height of 2.
    QxLinearSweep sweep = sweepAlong({0, 0, 4}, 4);
    sweep.centre = Qx3DPoint(1, 1, 0);
    sweep.scale = 2.0;
    sweep.angleDegrees = 90.0;
    // One unit from the centre along +x, so its distance from the axis equals the scale and its
    // direction equals the turn.
    const Qx3DPoint p(2, 1, 0);
    for (int i = 0; i <= 4; ++i) {
        const Qx3DPoint q = transformPoint(sweep.stepMatrix(i / 4.0), p);
        const double radius = 1.0 + i / 4.0;
        const double turn = 22.5 * i * 3.14159265358979 / 180.0;
        expectNear(q, {1 + radius * std::cos(turn), 1 + radius * std::sin(turn), static_cast<double>(i)},
                   1e-9);
    }
    // A slanted vector: the axis point itself only moves along the vector.
    QxLinearSweep slanted = sweepAlong({3, 4, 0}, 1);
    // The centre is the fixed point of both the scaling and the turn. Halfway it has moved by
    // (1.5, 2, 0), from (5, 5, 5) to (6.5, 7, 5); a scaling or turn about any other point would
    // show up as an extra shift.
    slanted.centre = Qx3DPoint(5, 5, 5);
    slanted.scale = 3.0;
    slanted.angleDegrees = 45.0;
    expectNear(transformPoint(slanted.stepMatrix(0.5), {5, 5, 5}), {6.5, 7, 5}, 1e-9);
}

// A closed polyline with both caps becomes a closed mesh facing outward,
// whichever way the outline runs; without caps the wall stays open.
TEST_F(LinearExtrudeFixture, ClosedPolylinesWithCapsGiveOutwardClosedMeshes) {
    // The same square run clockwise seen from +z. Walls and caps that merely followed the outline
    // would face inward for one of the two directions.
    QxPointList reversed;
    reversed.setPoints({{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}, {0, 0, 0}});
    const std::unique_ptr<QxPointList> square = extrudeSquareOutline(true);
    for (const QxPointList* list : {static_cast<const QxPointList*>(square.get()),
                                    static_cast<const QxPointList*>(&reversed)}) {
        const int source = addPolyline(*list);
        linearExtrude(*document, {source}, sweepAlong({0, 0, 3}, 2));
        const QxTriangleMesh& mesh = meshOf(lastIndex());
        EXPECT_TRUE(mesh.isClosed());
        // Four sides by two steps by two triangles make 16 for the wall, and each cap adds two, 20
        // in all.
        EXPECT_EQ(mesh.getFaceCount(), 4 * 2 * 2 + 2 + 2);
        double volume = 0.0;
        Qx3DPoint centre;
        ASSERT_TRUE(computeVolume(mesh, volume, centre));
        // Area 4 times height 3. The same positive value is demanded for both directions of the
        // outline.
        EXPECT_NEAR(volume, 12.0, 1e-9);
    }
    QxLinearSweep open = sweepAlong({0, 0, 3});
    open.topCap = open.bottomCap = false;
    linearExtrude(*document, {addPolyline(*extrudeSquareOutline(true))}, open);
    EXPECT_FALSE(meshOf(lastIndex()).isClosed());
    // Only the wall is left: four sides, one step, two triangles each.
    EXPECT_EQ(meshOf(lastIndex()).getFaceCount(), 8);
    // An open outline cannot be filled: its caps are simply missing.
    linearExtrude(*document, {addPolyline(*extrudeSquareOutline(false))}, sweepAlong({0, 0, 3}));
    // Without the closing point there are three sides, so the wall has 3 · 1 · 2 = 6 triangles and
    // the caps requested by default add none.
    EXPECT_EQ(meshOf(lastIndex()).getFaceCount(), 6);
}

// Meshes and paths keep the source's material, surfaces take the document's
// first; the whole execution is one step that undo takes back, also when
// nothing was built.
TEST_F(LinearExtrudeFixture, OneNamedStepWithTheMaterialsOfTheRules) {
    // Appended at the end of the list, while surfaces take the front entry. The checks below can
    // tell the two rules apart as long as the document already holds another material.
    auto* red = new QxMaterial(u"赤");
    document->getMaterialList().push_back(red);
    const int segment = addSegment({0, 0, 0}, {1, 0, 0});
    figure(segment)->setMaterial(red);
    const int curve = addCubic(red);
    auto* arc = new QxArcFigure(QxArc(Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 1), Qx3DPoint(1, 0, 0), 1.0),
                                red);
    document->addFigure(arc);
    const int arcIndex = lastIndex();
    // Taken after the sources were added, so the difference counts the extrusion alone: three
    // figures, one entry.
    const int steps = historyCount();
    ASSERT_EQ(linearExtrude(*document, {segment, curve, arcIndex}, sweepAlong({0, 0, 1})), 3);
    EXPECT_EQ(historyCount(), steps + 1);
    EXPECT_EQ(lastStepName(), u"直線押し出し");
    EXPECT_EQ(figure(arcIndex + 1)->getMaterial(), red);
    // The mesh of a segment is shaded flat, which the sweep has to set on the figure it creates.
    EXPECT_FALSE(static_cast<QxTriangleMeshFigure*>(figure(arcIndex + 1))->smoothShading);
    EXPECT_EQ(figure(arcIndex + 2)->getMaterial(), document->getMaterialList().front());
    EXPECT_EQ(figure(arcIndex + 3)->getMaterial(), document->getMaterialList().front());
    EXPECT_EQ(surfaceOf(arcIndex + 3).getDegree(1), 3) << "the arc is raised to a cubic";
    EXPECT_TRUE(document->isModified());

    // A single undo has to remove all three results together and a single redo has to bring them
    // back, hence the jumps between arcIndex and arcIndex + 3.
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(lastIndex(), arcIndex);
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(lastIndex(), arcIndex + 3);

    const int count = static_cast<int>(document->getFigureList().size());
    // The index lies beyond the end of the list. It is skipped rather than treated as an error,
    // and the return value 0 says that nothing was built.
    EXPECT_EQ(linearExtrude(*document, {count + 5}, sweepAlong({0, 0, 1})), 0);
    EXPECT_EQ(lastStepName(), u"直線押し出し") << "an empty execution still leaves its step";
    // The first check shows that the views were locked at some time, the second that every lock
    // was released again, also on the run that built nothing.
    EXPECT_GE(views.maxLockDepth, 1);
    EXPECT_EQ(views.lockDepth, 0);
}

TEST_F(LinearExtrudeFixture, TheWindowRefusesAZeroVectorAndKeepsValuesOnlyAtOk) {
    QxLinearExtrudeForm form;
    EXPECT_EQ(form.divisions, 1);
    EXPECT_TRUE(form.dragMode);
    int runs = 0;
    form.extrude = [&runs] { ++runs; };
    // Not exactly zero: a length of 1e-8 must be refused too, so the check needs a tolerance
    // instead of a comparison with zero.
    form.vector = {1e-8f, 0.0f, 0.0f};
    form.scale = 3.0f;
    std::u16string message;
    EXPECT_FALSE(form.pressOk(message));
    EXPECT_EQ(message, u"押し出す方向には、長さが0より大きいベクトルを指定して下さい。");
    EXPECT_EQ(runs, 0);
    // The scale was already 3 in the form when OK was refused. The kept value must still be the
    // default, because a refused OK stores nothing.
    EXPECT_EQ(QxLinearExtrudeForm::kept().scale, 1.0f);

    form.vector = {0.0f, 0.0f, 2.0f};
    // Set to 7 to show that the step count is not remembered: the next form starts at 1 again,
    // although the vector and the scale are kept.
    form.divisions = 7;
    form.dragMode = false;
    ASSERT_TRUE(form.pressOk(message));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(QxLinearExtrudeForm::kept().scale, 3.0f);
    EXPECT_TRUE(QxLinearExtrudeForm::kept().dragMode) << "the drag mode is kept when the window closes";
    // Closing is the second moment at which values are stored, and it covers the drag mode. OK on
    // its own left the kept mode at true.
    form.windowClosed();
    const QxLinearExtrudeForm next;
    EXPECT_EQ(next.divisions, 1);
    EXPECT_FALSE(next.dragMode);
    EXPECT_FLOAT_EQ(next.vector[2], 2.0f);

    // The accepted range is 1 to 10000, and values outside it move to the nearer end.
    EXPECT_EQ(QxLinearExtrudeForm::clampedDivisions(100000000), 10000);
    EXPECT_EQ(QxLinearExtrudeForm::clampedDivisions(0), 1);
}

// Drag mode: the vector follows the mouse from the centre of the box; a
// drag over a manipulator axis keeps to that axis; OK builds and ends.
TEST_F(LinearExtrudeFixture, DraggingSetsTheVectorAndOkBuildsAndEnds) {
    const int a = addPoint({0, 0, 0});
    addPoint({2, 4, 6});
    // a + 1 is the second point, added right after the first. The box of the two runs from (0, 0,
    // 0) to (2, 4, 6), which puts the centre at (1, 2, 3).
    ASSERT_TRUE(startLinearExtrude(views, {a, a + 1}));
    auto* handler = dynamic_cast<QxLinearExtrudeHandler*>(views.handler);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(views.interactionMode, 63);
    expectNear(handler->centre(), {1, 2, 3});
    // In drag mode the manipulator is the one overlay; point mode starts with none.
    EXPECT_EQ(views.overlayDrawers.size(), 1u);
    view.routeCaptureTo(*handler);
    // Turns the pixel offset directly into a world vector. The z part is 1 unless the view is
    // restricted to the Z axis at the time of the call, so the result reveals whether the
    // restriction was in force during a drag.
    view.vectorFunction = [this](int dx, int dy, const Qx3DPoint&) {
        return Qx3DPoint(dx, dy, view.moveRestriction == QxAxisManipulator::axisZ ? 0.0 : 1.0);
    };
    QxMousePoint press{100, 100};
    handler->onLButtonDown(press, view);
    EXPECT_TRUE(handler->dragging());
    EXPECT_EQ(handler->getCursor(), QxLinearExtrudeHandler::closedHandCursorId);
    QxMousePoint move{103, 104};
    handler->onMouseMove(move, view);
    // The offset from (100, 100) to (103, 104) gives (3, 4, 1). The arrow starts at the centre, so
    // its tip is (1, 2, 3) + (3, 4, 1) = (4, 6, 4), and the manipulator travels with the tip.
    expectNear(handler->form().vectorWorld(), {3, 4, 1}, 1e-6);
    expectNear(handler->arrow().getSegment().getEnd(), {4, 6, 4}, 1e-6);
    expectNear(handler->manipulator().origin, {4, 6, 4}, 1e-6);
    handler->onLButtonUp(move, view);
    EXPECT_FALSE(handler->dragging());
    EXPECT_FALSE(view.captured);

    // A second drag over the Z axis of the manipulator, from the vector so far.
    handler->manipulator().highlightedPart = QxAxisManipulator::axisZ;
    // Read before the press, since the handler changes the view's restriction while it asks for
    // the vector and has to put it back.
    const int restriction = view.moveRestriction;
    handler->onLButtonDown(press, view);
    QxMousePoint step{101, 100};
    handler->onMouseMove(step, view);
    EXPECT_EQ(view.moveRestriction, restriction) << "the view's own restriction comes back";
    // The second drag adds to the vector so far: (3, 4, 1) + (1, 0, 0). Without the restriction
    // the added z would be 1 and the result (4, 4, 2).
    expectNear(handler->form().vectorWorld(), {4, 4, 1}, 1e-6);
    handler->onLButtonUp(step, view);

    const int before = static_cast<int>(document->getFigureList().size());
    std::u16string message;
    // OK ends the operation from inside the call, so the handler is not used after this line and
    // the checks go through the views.
    ASSERT_TRUE(handler->form().pressOk(message));
    EXPECT_EQ(views.interactionMode, 0) << "the execution ends the operation";
    EXPECT_EQ(views.handler, nullptr);
    EXPECT_TRUE(views.temporaryDrawers.empty());
    EXPECT_TRUE(views.overlayDrawers.empty());
    ASSERT_EQ(static_cast<int>(document->getFigureList().size()), before + 2);
    std::vector<Qx3DPoint> path;
    document->getFigureList().back()->getVertices(path);
    ASSERT_EQ(path.size(), 2u);
    // The last path belongs to the second point: (2, 4, 6) + (4, 4, 1) = (6, 8, 7). The tolerance
    // is wider here because the form holds the vector as floats.
    expectNear(path[1], {6, 8, 7}, 1e-5);
    EXPECT_FLOAT_EQ(QxLinearExtrudeForm::kept().vector[0], 4.0f);
}

// Point mode: two clicks give the vector in the current user system, a
// rubber band follows the mouse in between and a right click forgets the
// first point; a click that finds nothing is ignored.
TEST_F(LinearExtrudeFixture, PointModeTakesTheVectorFromTwoClicks) {
    useTurnedSystem();
    // Has to be set before the start, because the form reads the kept mode when it is created.
    QxLinearExtrudeForm::kept().dragMode = false;
    const int a = addPoint({0, 0, 0});
    ASSERT_TRUE(startLinearExtrude(views, {a}));
    auto* handler = dynamic_cast<QxLinearExtrudeHandler*>(views.handler);
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(views.overlayDrawers.empty());
    std::u16string help;
    handler->getHelpText(help);
    EXPECT_EQ(help, u"左クリック：押し出しの始点と終点を指定します。右クリック：始点を解除します。");
    EXPECT_EQ(handler->getCursor(), placementCursorId);

    QxMousePoint click{10, 10};
    // The answers form a queue from which each click takes the next one. This one reports that no
    // point was found.
    view.pointAnswers.push_back({false});
    handler->onLButtonDown(click, view);
    EXPECT_FALSE(handler->form().startPicked);
    view.pointAnswers.push_back({true, {10, 0, 0}});
    handler->onLButtonDown(click, view);
    ASSERT_TRUE(handler->form().startPicked);
    QxMousePoint move{40, 50};
    handler->onMouseMove(move, view);
    EXPECT_TRUE(handler->bandShown());
    handler->onRButtonDown(move, view);
    EXPECT_FALSE(handler->form().startPicked);
    // Forgetting the first point must also take the rubber band away; otherwise it would stay on
    // screen with nothing to follow.
    EXPECT_FALSE(handler->bandShown());

    view.pointAnswers.push_back({true, {10, 0, 0}});
    view.pointAnswers.push_back({true, {10, 3, 0}});
    handler->onLButtonDown(click, view);
    handler->onLButtonDown(click, view);
    // The second click completes the vector and clears the flag, so a further click would begin a
    // new vector.
    EXPECT_FALSE(handler->form().startPicked);
    // World +Y is the turned system's +X.
    EXPECT_NEAR(handler->form().vector[0], 3.0f, 1e-6);
    EXPECT_NEAR(handler->form().vector[1], 0.0f, 1e-6);
    // The clicks differ by (0, 3, 0) in world coordinates. The form stores this as (3, 0, 0) in
    // the turned system, and vectorWorld has to turn it back.
    expectNear(handler->form().vectorWorld(), {0, 3, 0}, 1e-6);
    // In point mode the arrow runs between the clicked points and not from the centre of the
    // selection.
    expectNear(handler->arrow().getSegment().getStart(), {10, 0, 0}, 1e-6);
    expectNear(handler->arrow().getSegment().getEnd(), {10, 3, 0}, 1e-6);

    // The double click confirms like OK (no window here: the form's OK).
    handler->onLButtonDblClk(click, view);
    EXPECT_EQ(views.interactionMode, 0);
    std::vector<Qx3DPoint> path;
    document->getFigureList().back()->getVertices(path);
    ASSERT_EQ(path.size(), 2u);
    // The source at the origin is swept by the difference of the clicks; their common x of 10 has
    // no influence.
    expectNear(path[1], {0, 3, 0}, 1e-6);
}

// Only closed polylines enable the caps; the drag-mode switch drops a
// picked start point and moves the manipulator in or out of the overlays.
TEST_F(LinearExtrudeFixture, CapsAndDragModeFollowTheSelection) {
    const int open = addPolyline(*extrudeSquareOutline(false));
    ASSERT_TRUE(startLinearExtrude(views, {open}));
    auto* handler = dynamic_cast<QxLinearExtrudeHandler*>(views.handler);
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(handler->form().capsDisabled);
    // Set by hand to imitate a first click, so that the mode switch has something to drop.
    handler->form().startPicked = true;
    handler->form().setDragMode(false);
    EXPECT_FALSE(handler->form().startPicked);
    EXPECT_TRUE(views.overlayDrawers.empty());
    handler->form().setDragMode(true);
    EXPECT_EQ(views.overlayDrawers.size(), 1u);
    views.resetToDefaultInteraction();
    // Ending the operation without OK still stores the drag mode, here the value after the last
    // switch.
    EXPECT_TRUE(QxLinearExtrudeForm::kept().dragMode);

    const int closed = addPolyline(*extrudeSquareOutline(true));
    // One closed polyline in the selection is enough to enable the caps, even beside an open one.
    ASSERT_TRUE(startLinearExtrude(views, {open, closed}));
    // Fetched again because the earlier operation has ended and its handler pointer no longer
    // counts.
    handler = dynamic_cast<QxLinearExtrudeHandler*>(views.handler);
    ASSERT_NE(handler, nullptr);
    EXPECT_FALSE(handler->form().capsDisabled);
    // The command given again ends the operation without a change.
    const int steps = historyCount();
    EXPECT_FALSE(startLinearExtrude(views, {open}));
    EXPECT_EQ(views.interactionMode, 0);
    EXPECT_EQ(historyCount(), steps);
}

} // namespace
