// The line intersection command and the cut of lines by faces: which
// figures are cut where, what replaces them, the one history entry and its
// undo, and the refusals.

#include "commands/document/QxCutLinesByFacesCommand.h"
#include "commands/document/QxLineCommandRules.h"
#include "commands/document/QxLineIntersectionCommand.h"
#include "commands/document/QxLineCrossings.h"
#include "commands/document/QxLinePieces.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxArc.h"
#include "geometry/QxBoxTree.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxPointList.h"
#include "mesh/QxTriangleFigure.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "tests/commands/document/command_test_support.h"
#include "tests/figures/triangle_mesh_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

// Runs the two line-cutting commands on a small document and reads the outcome back from its
// figure list and undo history. The fixture's adders put figures into the document, selected
// unless told otherwise, a test calls the command, and figuresOf or segmentShapes collects what is
// left. Source figures are compared by pointer, so a kept original can be told from an equal copy.
// The plain LinePieces tests need no document: they call the arc cutting, the octree and the pair
// search directly, the search being checked against brute force.
class LineCrossingCommandsTest : public CommandFixture {
protected:
    // The flag is set before the figure joins the document, and the same pointer comes back so a
    // test can compare it with the list later. Selected is the default because the face cut works
    // from the selection.
    template <typename Figure> Figure* add(Figure* figure, bool selected = true) {
        figure->select(selected);
        document->addFigure(figure);
        return figure;
    }
    // Start and end keep the order given here, which matters later because lineCrossingHasSegment
    // compares pieces with their direction.
    QxLineSegmentFigure* addSegment(const Qx3DPoint& a, const Qx3DPoint& b, bool selected = true) {
        return add(new QxLineSegmentFigure(Qx3DSegment(a, b)), selected);
    }
    // A list that setPoints turns down fails the test at this point, rather than showing up later
    // as a wrong number of pieces.
    QxPolylineFigure* addPolyline(const std::vector<Qx3DPoint>& points) {
        QxPointListShape list;
        EXPECT_TRUE(list.setPoints(points));
        return add(new QxPolylineFigure(list, nullptr));
    }
    // The arc has radius 1 about the origin and starts at (1, 0, 0). A positive sweep turns
    // counterclockwise seen from +z, a negative one clockwise, so -pi/2 ends at (0, -1, 0).
    QxArcFigure* addArc(double sweep) {
        return add(new QxArcFigure(
            QxArc(Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 1), Qx3DPoint(1, 0, 0), sweep), nullptr));
    }
    // A clamped curve through the control points (weights 1).
    QxNurbsCurveFigure* addCurve(const std::vector<Qx3DPoint>& points, int degree) {
        // Builds the knot vector in three parts: degree zeros, the evenly spaced values 0 to 1,
        // then degree ones. Three points of degree 2 give one span and {0, 0, 0, 1, 1, 1}, which
        // is the required points + degree + 1 = 6 knots. There must be more points than the
        // degree, as the spacing divides by the number of spans.
        std::vector<double> knots(static_cast<std::size_t>(degree), 0.0);
        const int spans = static_cast<int>(points.size()) - degree;
        for (int i = 0; i <= spans; ++i)
            knots.push_back(static_cast<double>(i) / spans);
        knots.resize(knots.size() + static_cast<std::size_t>(degree), 1.0);
        std::vector<Qx4DPoint> h;
        for (const Qx3DPoint& p : points)
            h.emplace_back(p.x, p.y, p.z, 1.0);
        return add(new QxNurbsCurveFigure(new QxNurbsCurve(knots, degree, h, false), nullptr));
    }
    // The square [0, 2] x [0, 2] at z = 0 as a two-triangle mesh.
    QxTriangleMeshFigure* addSquareMesh() {
        auto* mesh = new QxTriangleMeshFigure();
        // The triangles share the diagonal from (0, 0) to (2, 2). A line through (0.5, 0.7)
        // therefore meets the inside of one triangle only, while one through (0.5, 0.5) meets the
        // common edge of both.
        mesh->setShape(makeMesh({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}}, {{0, 1, 3}, {0, 3, 2}}));
        return add(mesh);
    }

    // The cast is unchecked, so the type code passed in must belong to the class given as Figure.
    // Results keep the order of the document's list, which is what lets tests speak of curves[0]
    // and arcs[1].
    template <typename Figure> std::vector<Figure*> figuresOf(int type) const {
        std::vector<Figure*> out;
        for (QxModelFigure* f : document->getFigureList())
            if (f->getType() == type)
                out.push_back(static_cast<Figure*>(f));
        return out;
    }
    // Returns the shapes by value, so the result can still be read after a later command, undo or
    // redo has exchanged the figures.
    std::vector<Qx3DSegment> segmentShapes() const {
        std::vector<Qx3DSegment> out;
        for (QxLineSegmentFigure* f : figuresOf<QxLineSegmentFigure>(kFigureLineSegment))
            out.push_back(f->getSegment());
        return out;
    }
    std::size_t historySize() const {
        return document->undoHistory().historyBox().recordEntryCount();
    }
};

namespace {

// Start must match a and end must match b. A piece running the other way is not accepted, so the
// checks also prove that pieces keep the direction of the line they were cut from.
bool lineCrossingHasSegment(const std::vector<Qx3DSegment>& segments, const Qx3DPoint& a,
                            const Qx3DPoint& b) {
    return std::any_of(segments.begin(), segments.end(), [&](const Qx3DSegment& s) {
        return (s.getStart() - a).length() < 1e-9 && (s.getEnd() - b).length() < 1e-9;
    });
}

// Evaluates the curve at the end of its own parameter range instead of assuming 0 to 1, since a
// piece cut from a longer curve may cover only part of that range.
Qx3DPoint lineCrossingCurveEnd(const QxNurbsCurveFigure& figure, bool last) {
    double t0 = 0.0;
    double t1 = 0.0;
    Qx3DPoint p;
    EXPECT_TRUE(figure.getCurve()->getParameterRange(t0, t1));
    EXPECT_TRUE(figure.getCurve()->getPosition3D(last ? t1 : t0, p));
    return p;
}

} // namespace

// ---- The intersection command --------------------------------------------

TEST_F(LineCrossingCommandsTest, TwoCrossingSegmentsBecomeFourAndOneUndoGivesTwo) {
    // These are the diagonals of a 2 by 2 square, so both are cut at their common middle (1, 1, 0)
    // and each gives two pieces.
    QxLineSegmentFigure* a = addSegment({0, 0, 0}, {2, 2, 0});
    QxLineSegmentFigure* b = addSegment({0, 2, 0}, {2, 0, 0});
    onComputeLineIntersections(*document);
    const std::vector<Qx3DSegment> pieces = segmentShapes();
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_TRUE(lineCrossingHasSegment(pieces, {0, 0, 0}, {1, 1, 0}));
    EXPECT_TRUE(lineCrossingHasSegment(pieces, {1, 1, 0}, {2, 2, 0}));
    EXPECT_TRUE(lineCrossingHasSegment(pieces, {0, 2, 0}, {1, 1, 0}));
    EXPECT_TRUE(lineCrossingHasSegment(pieces, {1, 1, 0}, {2, 0, 0}));
    // The sources were selected, yet neither they nor the pieces may be left selected afterwards.
    for (QxModelFigure* f : document->getFigureList())
        EXPECT_FALSE(f->isSelected());
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 線の交差計算");
    ASSERT_TRUE(document->undoLastEdit());
    // Undo has to bring back the very same figure objects in their old order; equal copies would
    // fail this pointer comparison.
    EXPECT_EQ(document->getFigureList(), (std::vector<QxModelFigure*>{a, b}));
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(segmentShapes().size(), 4u);
}

TEST_F(LineCrossingCommandsTest, SegmentsMeetingInThePlainCases) {
    struct Case {
        const char* name;
        std::vector<Qx3DSegment> segments;
        std::size_t pieces;
        bool sourcesStay;
    };
    // With c = 0.5 and s = 0.866 the second and third segments of the three-line case run at 60
    // and 120 degrees. Together with the one on the x axis they all pass through the origin, so
    // each segment is met there twice but may be cut only once: 3 x 2 = 6 pieces.
    const double c = std::cos(std::numbers::pi / 3);
    const double s = std::sin(std::numbers::pi / 3);
    // In the case called apart the extended lines would meet at (-1, 0, 0), which lies outside
    // both segments, so it is no crossing. In the last case the lines pass 4e-05 from each other
    // in z and both are still cut.
    const Case cases[] = {
        // Not parallel, meeting only at a shared end: equal copies.
        {"shared end", {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {1, 1, 0}}}, 2, false},
        // Each pair meets once at the origin; each segment is cut once there.
        {"three through one point",
         {{{-1, 0, 0}, {1, 0, 0}}, {{-c, -s, 0}, {c, s, 0}}, {{c, -s, 0}, {-c, s, 0}}},
         6,
         false},
        // Collinear overlap and parallel lines do not meet.
        {"collinear overlap", {{{0, 0, 0}, {2, 0, 0}}, {{1, 0, 0}, {3, 0, 0}}}, 2, true},
        {"apart", {{{0, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {1, 2, 0}}}, 2, true},
        // Lines passing within the tolerance count as crossing.
        {"within the tolerance", {{{0, 0, 0}, {2, 0, 0}}, {{1, -1, 4e-05}, {1, 1, 4e-05}}}, 4, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        document->clearDocument();
        std::vector<QxModelFigure*> sources;
        for (const Qx3DSegment& segment : k.segments)
            sources.push_back(addSegment(segment.getStart(), segment.getEnd()));
        // Counted afresh for each case, so the check holds whether or not clearing the document
        // also empties its history.
        const std::size_t entries = historySize();
        onComputeLineIntersections(*document);
        EXPECT_EQ(historySize(), entries + 1);
        EXPECT_EQ(segmentShapes().size(), k.pieces);
        // The piece count alone cannot tell the shared end from the overlap, as both leave two
        // segments. The pointers can: at a shared end the sources are replaced by new figures. The
        // old pointers are only compared here, never followed.
        EXPECT_EQ(document->getFigureList() == sources, k.sourcesStay);
        if (!k.sourcesStay) {
            // Each outer end of each source must survive as an end of some piece. A cut that
            // dropped or shortened an outer piece would fail here even if the count were right.
            for (const Qx3DSegment& segment : k.segments)
                for (const Qx3DPoint& end : {segment.getStart(), segment.getEnd()}) {
                    const std::vector<Qx3DSegment> pieces = segmentShapes();
                    EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(), [&](const Qx3DSegment& p) {
                        return (p.getStart() - end).length() < 1e-9 ||
                               (p.getEnd() - end).length() < 1e-9;
                    }));
                }
        }
    }
}

TEST_F(LineCrossingCommandsTest, NoCrossingStillPushesTheEmptyEntry) {
    // A polyline crossing itself is never intersected with itself.
    QxPolylineFigure* polyline = addPolyline({{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}});
    // The first and last parts of this polyline cross at (1, 1, 0), so the case would produce
    // pieces if a figure were tested against itself.
    onComputeLineIntersections(*document);
    EXPECT_EQ(document->getFigureList(), (std::vector<QxModelFigure*>{polyline}));
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 線の交差計算");
    // An entry without changes must still undo successfully and leave the list as it was.
    EXPECT_TRUE(document->undoLastEdit());
    EXPECT_EQ(document->getFigureList(), (std::vector<QxModelFigure*>{polyline}));
}

TEST_F(LineCrossingCommandsTest, PolylineFallsApartWhereAnotherLineCrossesIt) {
    // Figures point back to their group through getGroup, so this local object has to outlive the
    // figures placed in it.
    QxGroupNode group(u"グループ1", 0);
    QxPolylineFigure* polyline = addPolyline({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
    group.addMember(polyline, false);
    // Crosses the first part of the polyline at (1, 0, 0) and stops before the second. The pieces
    // are (0,0)-(1,0) with one segment and (1,0)-(2,0)-(2,2) with two, the corner staying joined.
    addSegment({1, -1, 0}, {1, 1, 0});
    onComputeLineIntersections(*document);
    const auto polylines = figuresOf<QxPolylineFigure>(kFigurePolyline);
    ASSERT_EQ(polylines.size(), 2u);
    std::vector<int> counts;
    for (QxPolylineFigure* p : polylines) {
        counts.push_back(p->getSegmentCount());
        EXPECT_EQ(p->getGroup(), &group);
    }
    // Sorted because the check concerns the sizes of the pieces, not their order in the document.
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<int>{1, 2}));
    EXPECT_EQ(segmentShapes().size(), 2u);
    // The members changed with the figures: the source left, the pieces joined.
    EXPECT_FALSE(group.isMember(polyline));
    for (QxPolylineFigure* p : polylines)
        EXPECT_TRUE(group.isMember(p));
    document->clearDocument(); // before the group goes
}

TEST_F(LineCrossingCommandsTest, CurveIsCutAtACrossingButNotAtItsEnd) {
    // At parameter 0.5 this parabola is at (2, 0.5 * 2, 0) = (2, 1, 0), its highest point, which
    // is where the vertical segment meets it.
    QxNurbsCurveFigure* curve = addCurve({{0, 0, 0}, {2, 2, 0}, {4, 0, 0}}, 2);
    addSegment({2, -1, 0}, {2, 3, 0});
    onComputeLineIntersections(*document);
    auto curves = figuresOf<QxNurbsCurveFigure>(kFigureNurbsCurve);
    ASSERT_EQ(curves.size(), 2u);
    // The outer ends are held to 1e-9, as cutting must not move them, while the two new ends get
    // 1e-7. Both new ends are compared with the same point, so no gap opens between the pieces.
    document_test::expectPoint(lineCrossingCurveEnd(*curves[0], false), 0, 0, 0, 1e-9);
    document_test::expectPoint(lineCrossingCurveEnd(*curves[0], true), 2, 1, 0, 1e-7);
    document_test::expectPoint(lineCrossingCurveEnd(*curves[1], false), 2, 1, 0, 1e-7);
    document_test::expectPoint(lineCrossingCurveEnd(*curves[1], true), 4, 0, 0, 1e-9);
    EXPECT_EQ(segmentShapes().size(), 2u);

    // Met at its start only: the curve stays, the segment is cut there.
    document->clearDocument();
    curve = addCurve({{0, 0, 0}, {2, 2, 0}, {4, 0, 0}}, 2);
    // The curve's start (0, 0, 0) is the middle of this segment. The same meeting point therefore
    // cuts one figure and not the other: each line judges for itself whether the point is one of
    // its ends.
    addSegment({0, -1, 0}, {0, 1, 0});
    onComputeLineIntersections(*document);
    curves = figuresOf<QxNurbsCurveFigure>(kFigureNurbsCurve);
    // The pointer comparison proves that the curve was left alone, not replaced by an equal copy.
    EXPECT_EQ(curves, std::vector<QxNurbsCurveFigure*>{curve});
    EXPECT_EQ(segmentShapes().size(), 2u);
}

TEST_F(LineCrossingCommandsTest, ClockwiseArcCrossedAtItsMiddleGivesTwoClockwiseHalves) {
    const double c = std::sqrt(0.5);
    addArc(-std::numbers::pi / 2);
    // A short radial segment from radius 0.5 to 1.5 at -45 degrees, which crosses the unit arc
    // halfway along its sweep, at (c, -c, 0).
    addSegment({0.5 * c, -0.5 * c, 0}, {1.5 * c, -1.5 * c, 0});
    onComputeLineIntersections(*document);
    const auto arcs = figuresOf<QxArcFigure>(kFigureArc);
    ASSERT_EQ(arcs.size(), 2u);
    // Both angles must stay negative: a half stored as +pi/4 would have the right length but run
    // over the wrong part of the circle. The start vectors below then show that the halves follow
    // each other in sweep order.
    EXPECT_NEAR(arcs[0]->getArc()->getAngle(), -std::numbers::pi / 4, 1e-7);
    EXPECT_NEAR(arcs[1]->getArc()->getAngle(), -std::numbers::pi / 4, 1e-7);
    document_test::expectPoint(arcs[0]->getArc()->getStartVector(), 1, 0, 0, 1e-9);
    document_test::expectPoint(arcs[1]->getArc()->getStartVector(), c, -c, 0, 1e-7);
    EXPECT_EQ(segmentShapes().size(), 2u);
}

TEST_F(LineCrossingCommandsTest, LinesShownFollowsTheVisibleCounts) {
    // The counts are refreshed by hand before each group of checks, because setting up or hiding a
    // figure here is not followed by any command.
    document->updateFigureStatistics();
    EXPECT_FALSE(onUpdateLinesShown(*document));
    EXPECT_FALSE(onUpdateLinesAndFacesShown(*document));
    QxArcFigure* arc = addArc(1.0);
    document->updateFigureStatistics();
    EXPECT_TRUE(onUpdateLinesShown(*document));
    EXPECT_FALSE(onUpdateLinesAndFacesShown(*document));
    addSquareMesh();
    document->updateFigureStatistics();
    EXPECT_TRUE(onUpdateLinesAndFacesShown(*document));
    // The mesh is still visible at this point, so the second rule turns false for want of a line
    // alone: it needs both kinds.
    arc->setVisible(false);
    document->updateFigureStatistics();
    EXPECT_FALSE(onUpdateLinesShown(*document));
    EXPECT_FALSE(onUpdateLinesAndFacesShown(*document));
}

// ---- The cut by faces ------------------------------------------------------

TEST_F(LineCrossingCommandsTest, SegmentThroughAMeshTriangleBecomesTwoPiecesMeshUnchanged) {
    QxTriangleMeshFigure* mesh = addSquareMesh();
    // Runs through the inside of one triangle, away from the shared diagonal, and meets z = 0
    // exactly at its middle.
    QxLineSegmentFigure* segment = addSegment({0.5, 0.7, -1}, {0.5, 0.7, 1});
    onCutLinesByFaces(*document);
    const std::vector<Qx3DSegment> pieces = segmentShapes();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_TRUE(lineCrossingHasSegment(pieces, {0.5, 0.7, -1}, {0.5, 0.7, 0}));
    EXPECT_TRUE(lineCrossingHasSegment(pieces, {0.5, 0.7, 0}, {0.5, 0.7, 1}));
    for (QxLineSegmentFigure* piece : figuresOf<QxLineSegmentFigure>(kFigureLineSegment))
        EXPECT_FALSE(piece->isSelected());
    // Faces only do the cutting. The mesh must remain the same object at the same place in the
    // list, still with two triangles.
    ASSERT_EQ(document->getFigureList().front(), mesh);
    EXPECT_EQ(mesh->getTriangleCount(), 2);
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 線を面で切断");

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(document->getFigureList(), (std::vector<QxModelFigure*>{mesh, segment}));
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(segmentShapes().size(), 2u);
    EXPECT_EQ(document->getFigureList().size(), 3u);
}

TEST_F(LineCrossingCommandsTest, SegmentEndingOnAFaceIsNotCutButTheEntryIsPushed) {
    QxTriangleMeshFigure* mesh = addSquareMesh();
    // Starts on the face itself. A cut there would leave a piece of zero length, so the segment
    // must stay as the same object.
    QxLineSegmentFigure* segment = addSegment({0.5, 0.7, 0}, {0.5, 0.7, 1});
    onCutLinesByFaces(*document);
    EXPECT_EQ(document->getFigureList(), (std::vector<QxModelFigure*>{mesh, segment}));
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 線を面で切断");
}

TEST_F(LineCrossingCommandsTest, OnlyFacesOrOnlyLinesAreRefused) {
    const std::u16string refusal = u"この操作は、線とそれを切断する面を選択してから行ってください。";
    QxTriangleMeshFigure* mesh = addSquareMesh();
    // Only the mesh is selected for this first call. For the second call the segment is selected
    // and the mesh is not, so each kind is missing once and the same refusal is expected twice.
    onCutLinesByFaces(*document);
    QxLineSegmentFigure* segment = addSegment({0.5, 0.7, -1}, {0.5, 0.7, 1});
    mesh->select(false);
    onCutLinesByFaces(*document);
    EXPECT_EQ(prompts.messages, (std::vector<std::u16string>{refusal, refusal}));
    // A refusal leaves no history entry, unlike a run that finds nothing to cut.
    EXPECT_EQ(historySize(), 0u);
    EXPECT_EQ(document->getFigureList(), (std::vector<QxModelFigure*>{mesh, segment}));

    // The faces of a bone alone: the bone message instead.
    QxGroupNode bone(u"関節1", 1);
    bone.isBone = true;
    // Makes sure the group really counts as a bone. Otherwise the next call would have a usable
    // face and a line, and the message check would fail for an unrelated reason.
    ASSERT_TRUE(bone.isBoneJoint());
    bone.addMember(mesh, false);
    // The segment is still selected from above, so a line is available and the bone's mesh is the
    // only face offered.
    mesh->select(true);
    prompts.messages.clear();
    onCutLinesByFaces(*document);
    EXPECT_EQ(prompts.messages,
              std::vector<std::u16string>{u"ボーンに属している図形の頂点は編集できません。"});
    document->clearDocument(); // before the bone goes
}

TEST_F(LineCrossingCommandsTest, PolylineThroughAFaceTwiceFallsIntoThreeDeselectedPolylines) {
    addSquareMesh();
    // Goes up through the square at (0.5, 0.5), across at z = 1 and down at (1.5, 0.5). The first
    // passage hits the diagonal shared by both triangles, yet must give one cut. The pieces have
    // 1, 3 and 1 segments.
    addPolyline({{0.5, 0.5, -1}, {0.5, 0.5, 1}, {1.5, 0.5, 1}, {1.5, 0.5, -1}});
    onCutLinesByFaces(*document);
    const auto polylines = figuresOf<QxPolylineFigure>(kFigurePolyline);
    ASSERT_EQ(polylines.size(), 3u);
    std::vector<int> counts;
    for (QxPolylineFigure* p : polylines) {
        counts.push_back(p->getSegmentCount());
        EXPECT_FALSE(p->isSelected());
        // An empty list and a list of all false both mean that no segment is selected, so either
        // is accepted.
        EXPECT_TRUE(p->getSegmentSelection().empty() ||
                    std::none_of(p->getSegmentSelection().begin(), p->getSegmentSelection().end(),
                                 [](bool b) { return b; }));
    }
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 3}));
}

TEST_F(LineCrossingCommandsTest, ClockwiseArcCutByATriangleAtItsMiddle) {
    const double c = std::sqrt(0.5);
    addArc(-std::numbers::pi / 2);
    // This upright triangle contains the direction (c, -c). At z = 0 it reaches from radius 0.5 to
    // 1.5, so the unit arc passes through it at (c, -c, 0), well inside its edges.
    add(new QxTriangleFigure(
        Qx3DTriangle(Qx3DPoint(0, 0, -1), Qx3DPoint(2 * c, -2 * c, -1), Qx3DPoint(c, -c, 1)),
        nullptr));
    onCutLinesByFaces(*document);
    const auto arcs = figuresOf<QxArcFigure>(kFigureArc);
    ASSERT_EQ(arcs.size(), 2u);
    for (QxArcFigure* arc : arcs) {
        EXPECT_NEAR(arc->getArc()->getAngle(), -std::numbers::pi / 4, 1e-7);
        EXPECT_FALSE(arc->isSelected());
    }
    document_test::expectPoint(arcs[1]->getArc()->getStartVector(), c, -c, 0, 1e-7);
}

TEST_F(LineCrossingCommandsTest, CurveThroughASurfaceIsCutAndUndoRestoresIt) {
    auto* surface = new QxNurbsSurfaceFigure();
    const std::vector<double> knots{0, 0, 1, 1};
    // All four control points have z = 0.5, so the surface is a flat square over [0, 2] x [0, 2].
    surface->setShape(new QxNurbsSurface(
        knots, knots, 2, 2, {{0, 0, 0.5, 1}, {2, 0, 0.5, 1}, {0, 2, 0.5, 1}, {2, 2, 0.5, 1}}, 1, 1,
        false, false));
    add(surface);
    // The heights -1, 0.5 and 2 are evenly spaced, so z = -1 + 3t and the curve reaches 0.5 at t =
    // 0.5. There it is at (1.1, 1, 0.5), inside the square.
    QxNurbsCurveFigure* curve = addCurve({{1, 1, -1}, {1.2, 1, 0.5}, {1, 1, 2}}, 2);
    onCutLinesByFaces(*document);
    const auto curves = figuresOf<QxNurbsCurveFigure>(kFigureNurbsCurve);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_NEAR(lineCrossingCurveEnd(*curves[0], true).z, 0.5, 1e-7);
    EXPECT_NEAR(lineCrossingCurveEnd(*curves[1], false).z, 0.5, 1e-7);
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(document->getFigureList(), (std::vector<QxModelFigure*>{surface, curve}));
}

// ---- The shapes of the pieces --------------------------------------------

TEST(LinePieces, ArcAnglesAreMeasuredAlongTheSweep) {
    const double c = std::sqrt(0.5);
    struct Case {
        double sweep;
        Qx3DPoint point;
        double angle;
    };
    // The angle takes the sign of the sweep and may exceed it. For a sweep of +pi/2 the point at
    // -45 degrees is reached only after nearly a full turn, giving 7pi/4 and not -pi/4, so a point
    // off the arc is not mistaken for one on it.
    const Case cases[] = {
        {std::numbers::pi, {0, 1, 0}, std::numbers::pi / 2},
        {-std::numbers::pi, {0, -1, 0}, -std::numbers::pi / 2},
        {-std::numbers::pi / 2, {c, -c, 0}, -std::numbers::pi / 4},
        {std::numbers::pi / 2, {c, -c, 0}, 2 * std::numbers::pi - std::numbers::pi / 4},
        // Rounding above 1 in the cosine: clamped, not NaN.
        {1.0, {1 + 1e-15, 0, 0}, 0.0},
    };
    for (const Case& k : cases) {
        const QxArc arc(Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 1), Qx3DPoint(1, 0, 0), k.sweep);
        const double a = arcAngleAlongSweep(arc, k.point);
        EXPECT_FALSE(std::isnan(a));
        EXPECT_NEAR(a, k.angle, 1e-6) << k.sweep;
    }
}

TEST(LinePieces, ArcCutMakesNoPieceBelowTheTolerance) {
    const QxArc arc(Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 1), Qx3DPoint(1, 0, 0), -1.0);
    // At the ends and twice at one place: one cut, two pieces.
    const std::vector<QxArc> pieces = cutArcAtAngles(arc, {-1e-6, -0.4, -0.4 - 1e-6, -1.0 + 1e-6});
    // Of the four angles, the first and last lie within 1e-6 of the arc's ends and the third
    // repeats the second, so only -0.4 cuts. The narrow bound below shows that -0.4 itself is
    // used, not a mean of the two close values.
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(pieces[0].getAngle(), -0.4, 1e-12);
    EXPECT_NEAR(pieces[1].getAngle(), -0.6, 1e-12);
    // An empty result means that nothing is cut. The function does not return the whole arc as a
    // single piece.
    EXPECT_TRUE(cutArcAtAngles(arc, {-1e-6, -1.0}).empty());
    EXPECT_TRUE(cutArcAtAngles(arc, {}).empty());
}

// ---- The pair search -----------------------------------------------------

namespace {

// Links from every node of the tree to stored items, covering links included.
std::size_t lineCrossingTreeLinks(const QxBoxTreeNode& node) {
    // An item linked into several nodes counts once for each, so the total measures how often the
    // tree stores items and not how many it holds.
    std::size_t n = node.links.size();
    for (int k = 0; k < 8; ++k)
        if (const QxBoxTreeNode* child = node.child(k))
            n += lineCrossingTreeLinks(*child);
    return n;
}

std::vector<Qx3DSegment> lineCrossingRandomSegments(int n, double z) {
    // The fixed seed gives the same plane positions on every call, so two calls that differ only
    // in z yield the same drawing at another height.
    std::mt19937 random(4242);
    // The area grows with n, keeping about one unit segment per unit square however many are asked
    // for. With 4000 segments the side is about 63.
    const double side = std::sqrt(static_cast<double>(n));
    std::uniform_real_distribution<double> where(0.0, side);
    std::uniform_real_distribution<double> turn(0.0, 2 * std::numbers::pi);
    std::vector<Qx3DSegment> segments;
    for (int i = 0; i < n; ++i) {
        const double x = where(random);
        const double y = where(random);
        const double a = turn(random);
        segments.emplace_back(Qx3DPoint(x, y, z), Qx3DPoint(x + std::cos(a), y + std::sin(a), z));
    }
    return segments;
}

} // namespace

TEST(LinePieces, OctreeOverAFlatDrawingLinksEachItemIntoFewNodes) {
    // Unit segments in one plane: over the drawing's own flat box every
    // segment would span the thin axis of every node and be linked into
    // both halves at every level.
    const std::vector<Qx3DSegment> segments = lineCrossingRandomSegments(4000, 0.0);
    // The largest x, y, z come first and the smallest last. The maxima start very low and the
    // minima very high, so the first segment replaces all six.
    std::array<double, 6> overall{-1e10, -1e10, -1e10, 1e10, 1e10, 1e10};
    std::vector<QxFloatBox> boxes;
    for (const Qx3DSegment& s : segments) {
        std::array<double, 6> b{};
        s.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
        for (std::size_t k = 0; k < 3; ++k) {
            overall[k] = std::max(overall[k], b[k]);
            overall[k + 3] = std::min(overall[k + 3], b[k + 3]);
        }
        boxes.push_back(grownFloatBox(b));
    }
    const QxFloatBox flat = grownFloatBox(overall);
    // The root has to enclose the flat box and be a cube on its longest side. In z it is then
    // about as thick as the drawing is wide, so halving in z no longer splits every segment.
    const QxFloatBox root = octreeRootBox(flat);
    double side = 0.0;
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_LE(root[k + 3], flat[k + 3]);
        EXPECT_GE(root[k], flat[k]);
        side = std::max(side, static_cast<double>(flat[k] - flat[k + 3]));
    }
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(root[k] - root[k + 3], side, side * 1e-5) << "a cube";

    QxBoxTree<int> tree(root[0], root[1], root[2], root[3], root[4], root[5]);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        ASSERT_TRUE(tree.insert(boxes[i], static_cast<int>(i)));
    // For 4000 segments this allows fewer than 24000 links, an average below six each. Linking
    // into both halves at each level would go far beyond it.
    EXPECT_LT(lineCrossingTreeLinks(tree.getRootNode()), 6 * segments.size());
}

TEST(LinePieces, PairSearchFindsEveryCrossingOfRandomSegments) {
    // Against every pair tested directly, in the plane z = 0 and in one away from it.
    for (const double z : {0.0, 3.5}) {
        const std::vector<Qx3DSegment> segments = lineCrossingRandomSegments(600, z);
        std::vector<QxLineCrossingItem> items;
        for (std::size_t i = 0; i < segments.size(); ++i)
            items.push_back(QxLineCrossingItem::straightItem(static_cast<int>(i), 0, segments[i]));
        findLineCrossings(items);
        std::size_t found = 0;
        for (const QxLineCrossingItem& item : items)
            found += item.points.size();

        // The search notes a crossing on both items, so each touching pair counts for two. A pair
        // met in several nodes of the tree but recorded more than once would make found too large,
        // and a missed pair too small.
        std::size_t expected = 0;
        for (std::size_t i = 0; i < segments.size(); ++i)
            for (std::size_t j = i + 1; j < segments.size(); ++j) {
                Qx3DPoint p;
                expected += segmentsTouch(segments[i], segments[j], p) ? 2 : 0;
            }
        // Guards against an empty comparison: without any crossings, 0 == 0 would pass and prove
        // nothing.
        EXPECT_GT(expected, 0u);
        EXPECT_EQ(found, expected) << "z " << z;
    }
}
