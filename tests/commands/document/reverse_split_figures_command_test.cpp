// Reversing figures in place with one self-inverse entry, and making
// figures finer: halved segments and arcs, quartered triangles, polylines
// with their segment selection, NURBS nets with midpoints and uniform knots.

#include "commands/document/QxCommandEnableRules.h"
#include "commands/document/QxReverseFiguresCommand.h"
#include "commands/document/QxSplitFiguresCommand.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "figures/materials/QxMaterial.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxArc.h"
#include "geometry/QxPointList.h"
#include "mesh/QxTriangleFigure.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/commands/document/command_test_support.h"
#include "tests/mesh/mesh_test_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Reads through the base class, so one helper serves every figure kind. Callers compare the points
// exactly, which works because their coordinates are whole numbers or halves.
std::vector<Qx3DPoint> splitCmdVertices(const QxModelFigure* figure) {
    std::vector<Qx3DPoint> vertices;
    figure->getVertices(vertices);
    return vertices;
}

// Segment i runs from x = i to x = i + 1, so a halved segment is recognised by its middle at i +
// 0.5. The caller takes over the returned figure.
QxPolylineFigure* splitCmdPolyline(int segments) {
    auto shape = std::make_unique<QxPointListShape>();
    for (int i = 0; i < segments; ++i)
        shape->addSegment(Qx3DSegment({double(i), 0, 0}, {double(i + 1), 0, 0}), nullptr);
    auto* polyline = new QxPolylineFigure();
    polyline->setShape(shape.release());
    return polyline;
}

} // namespace

TEST(SplitFigureKnots, UniformKnotsAndMidpointsFollowTheCountsOfEachDirection) {
    struct Case {
        int points;
        int degree;
        bool closed;
        std::size_t refinedPoints;
        std::vector<double> knots;
    };
    // An open row of n points gains n - 1 midpoints, 4 becoming 7; a closed one gains n, 4
    // becoming 8. Open knots number points + degree + 1, here 7 + 3 + 1 = 11, with 7 - 3 = 4 equal
    // spans of 0.25. Closed knots allow for the wrapped points, 8 + 2 * 3 + 1 = 15, in 14 equal
    // steps without repeated ends.
    const Case cases[] = {
        {4, 3, false, 7, {0, 0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1, 1}},
        {2, 1, false, 3, {0, 0, 0.5, 1, 1}},
        {4, 3, true, 8, {0, 1. / 14, 2. / 14, 3. / 14, 4. / 14, 5. / 14, 6. / 14, 7. / 14, 8. / 14,
                         9. / 14, 10. / 14, 11. / 14, 12. / 14, 13. / 14, 1}},
    };
    for (const Case& c : cases) {
        std::vector<Qx4DPoint> points;
        for (int i = 0; i < c.points; ++i)
            points.emplace_back(2.0 * i, 0, 0, 1);
        const std::vector<Qx4DPoint> refined = insertControlMidpoints(points, c.closed);
        ASSERT_EQ(refined.size(), c.refinedPoints);
        // The points stand 2 apart on the x axis, so the first midpoint is at x = 1.
        EXPECT_DOUBLE_EQ(refined[1].x, 1.0);
        if (c.closed) {
            // A closed row ends with the midpoint between its last and first points: for four
            // points, (6 + 0) / 2 = 3.
            EXPECT_DOUBLE_EQ(refined.back().x, (2.0 * (c.points - 1)) / 2.0);
        }
        const std::vector<double> knots =
            uniformSplitKnots(static_cast<int>(refined.size()), c.degree, c.closed);
        // The sizes have to agree before the loop, which indexes the expected knots by the
        // positions of the computed ones.
        ASSERT_EQ(knots.size(), c.knots.size());
        for (std::size_t k = 0; k < knots.size(); ++k)
            EXPECT_NEAR(knots[k], c.knots[k], 1e-15) << k;
    }
    // Midpoints are taken in homogeneous coordinates.
    const std::vector<Qx4DPoint> weighted =
        insertControlMidpoints({{0, 0, 0, 1}, {4, 0, 0, 2}}, false);
    // Averaging all four components gives x = 2 and w = 1.5, a point at 2 / 1.5 = 1.33 in space.
    // Averaging the projected points 0 and 2 would give 1 instead.
    EXPECT_DOUBLE_EQ(weighted[1].x, 2.0);
    EXPECT_DOUBLE_EQ(weighted[1].w, 1.5);
}

TEST(SplitFigureTypes, ComplementListsTheOtherCodesAscending) {
    const std::vector<int> accepted = complementFigureTypes({0, 5, 17, 20});
    // The codes run from 0 to 23, so 24 less the four excluded leaves 20. With 0 excluded the list
    // starts at 1, and 23 stays as its end.
    ASSERT_EQ(accepted.size(), 20u);
    EXPECT_TRUE(std::is_sorted(accepted.begin(), accepted.end()));
    for (int excluded : {0, 5, 17, 20})
        EXPECT_EQ(std::count(accepted.begin(), accepted.end(), excluded), 0) << excluded;
    EXPECT_EQ(accepted.front(), 1);
    EXPECT_EQ(accepted.back(), 23);
}

class ReverseSplitFiguresTest : public CommandFixture {
protected:
    // Returns the figure with its own type, so a test can go on setting it up after the document
    // has it. Selection is on by default because the commands under test work on selected figures.
    template <class F> F* add(F* figure, bool selected = true) {
        document->addFigure(figure);
        figure->select(selected);
        return figure;
    }
    QxMaterial* addMaterial(const std::u16string& name) {
        auto* material = new QxMaterial(name);
        document->getMaterialList().push_back(material);
        return material;
    }
    // The type code is what makes the cast valid, so F and type have to name the same kind. It
    // looks only at the document's current list, so a source that a split has taken out is not
    // counted.
    template <class F> std::vector<F*> figuresOfType(int type) const {
        std::vector<F*> out;
        for (QxModelFigure* f : document->getFigureList())
            if (f->getType() == type)
                out.push_back(static_cast<F*>(f));
        return out;
    }
    std::size_t historySize() const {
        return document->undoHistory().historyBox().recordEntryCount();
    }
    // Covers the calls recorded so far; a test that expects no redraw clears them first.
    bool redrawn() const { return views.called("redrawAll"); }
};

TEST_F(ReverseSplitFiguresTest, ReverseUndoAndRedoFlipTheSameFigures) {
    auto* segment = add(new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {2, 0, 0})));
    auto* other = add(new QxLineSegmentFigure(Qx3DSegment({0, 1, 0}, {0, 3, 0})), false);
    const std::vector<Qx3DPoint> forward{{0, 0, 0}, {2, 0, 0}};
    const std::vector<Qx3DPoint> backward{{2, 0, 0}, {0, 0, 0}};

    // Only the first segment is selected; the second one shows that unselected figures keep their
    // direction.
    onReverseFigures(*document);
    EXPECT_EQ(splitCmdVertices(segment), backward);
    EXPECT_EQ(splitCmdVertices(other), (std::vector<Qx3DPoint>{{0, 1, 0}, {0, 3, 0}}));
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 図形の反転");
    EXPECT_TRUE(segment->isSelected());
    // A depth of zero means that the command released each view lock it took.
    EXPECT_EQ(views.lockDepth, 0);
    // Reversing twice gives the original order, so undo and redo can both apply the same step:
    // backward, forward, backward.
    document->undoLastEdit();
    EXPECT_EQ(splitCmdVertices(segment), forward);
    document->redoNextEdit();
    EXPECT_EQ(splitCmdVertices(segment), backward);
}

TEST_F(ReverseSplitFiguresTest, ReverseIsDisabledWhenOnlyUnreversedKindsAreShown) {
    add(new QxPointFigure(Qx3DPoint{}));
    add(new QxLightFigure());
    auto* part = new QxPart();
    // The part goes into the document's part list before a figure refers to it.
    document->getPartList().push_back(part);
    add(new QxPartFigure(new QxPartReference(part)));
    document->updateFigureStatistics();
    EXPECT_FALSE(onUpdateReverseFigures(*document));
    auto* segment = add(new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {1, 0, 0})));
    // The enable rule reads collected statistics and not the figures themselves, so they are
    // refreshed after each change and before each question.
    document->updateFigureStatistics();
    EXPECT_TRUE(onUpdateReverseFigures(*document));
    // The segment is still selected, but once hidden it no longer counts, and the remaining kinds
    // cannot enable the command.
    segment->setVisible(false);
    document->updateFigureStatistics();
    EXPECT_FALSE(onUpdateReverseFigures(*document));
}

TEST_F(ReverseSplitFiguresTest, SegmentHalvesKeepMaterialRadiusAndGroup) {
    QxMaterial* material = addMaterial(u"m");
    // The group is a local and is destroyed before the fixture's document, while figures in there
    // still point to it. That is why the test ends by clearing the document.
    QxGroupNode group(u"g", 0);
    auto* segment = add(new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {2, 0, 0}), material));
    segment->setRadius(0.5f);
    group.addMember(segment, false);

    onSplitFigures(*document);
    const auto halves = figuresOfType<QxLineSegmentFigure>(kFigureLineSegment);
    ASSERT_EQ(halves.size(), 2u);
    // The full list also holds just two figures, so the source segment has left the document.
    ASSERT_EQ(document->getFigureList().size(), 2u);
    const std::vector<Qx3DPoint> expected[2] = {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {2, 0, 0}}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(splitCmdVertices(halves[i]), expected[i]);
        EXPECT_TRUE(halves[i]->isSelected());
        EXPECT_EQ(halves[i]->getMaterial(), material);
        EXPECT_EQ(halves[i]->getRadius(), 0.5f);
        EXPECT_EQ(halves[i]->getGroup(), &group);
    }
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 分割");
    EXPECT_TRUE(prompts.messages.empty());
    document->undoLastEdit();
    // Undo brings back the very same figure object and not an equal copy, so pointers to the
    // source hold good across the split.
    EXPECT_EQ(document->getFigureList(), std::vector<QxModelFigure*>{segment});
    document->clearDocument(); // before the group goes
}

TEST_F(ReverseSplitFiguresTest, OpenCubicGetsSevenPointsAndUniformKnots) {
    std::vector<Qx4DPoint> points{{0, 0, 0, 1}, {1, 1, 0, 1}, {2, 1, 0, 1}, {3, 0, 0, 1}};
    add(new QxNurbsCurveFigure(
        new QxNurbsCurve({0, 0, 0, 0, 1, 1, 1, 1}, 3, std::move(points), false), nullptr));
    onSplitFigures(*document);
    const auto curves = figuresOfType<QxNurbsCurveFigure>(kFigureNurbsCurve);
    ASSERT_EQ(curves.size(), 1u);
    const QxNurbsCurve& curve = *curves[0]->getCurve();
    ASSERT_EQ(curve.getControlPointCount(), 7u);
    // Seven points of degree 3 leave 7 - 3 = 4 spans, so the inner knots are 0.25, 0.5 and 0.75,
    // between ends repeated four times.
    const std::vector<double> knots{0, 0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1, 1};
    ASSERT_EQ(curve.getKnotVector().size(), knots.size());
    for (std::size_t k = 0; k < knots.size(); ++k)
        EXPECT_NEAR(curve.getKnotVector()[k], knots[k], 1e-12) << k;
    Qx3DPoint p;
    curve.getControlPoint3D(1, p);
    // The old points stay at the even indices and index 1 is the first midpoint, halfway between
    // (0, 0) and (1, 1).
    document_test::expectPoint(p, 0.5, 0.5, 0, 1e-12);
    EXPECT_TRUE(curves[0]->isSelected());
}

TEST_F(ReverseSplitFiguresTest, SurfaceDirectionsOfFourBecomeEightClosedAndSevenOpen) {
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            // Four quarter turns place the points of direction 1 on a ring, which the closed flag
            // joins up; j raises the ring along the second direction. The index i runs fastest in
            // the grid.
            const double angle = i * 1.5707963267948966;
            grid.emplace_back(std::cos(angle), std::sin(angle), j, 1);
        }
    auto* surface = add(new QxNurbsSurfaceFigure());
    // Each direction needs knots to match its own kind: the closed one takes 4 + 2 * 3 + 1 = 11
    // uniform knots, the open one 4 + 3 + 1 = 8 with repeated ends.
    surface->setShape(new QxNurbsSurface(uniformSplitKnots(4, 3, true),
                                         {0, 0, 0, 0, 1, 1, 1, 1}, 4, 4, std::move(grid), 3, 3,
                                         true, false));
    // Makes sure that the source is a usable surface, so that a later failure points to the split
    // and not to this setup.
    ASSERT_FALSE(surface->getSurface()->isEmpty());
    onSplitFigures(*document);
    const auto surfaces = figuresOfType<QxNurbsSurfaceFigure>(kFigureNurbsSurface);
    ASSERT_EQ(surfaces.size(), 1u);
    ASSERT_NE(surfaces[0], surface);
    const QxNurbsSurface& refined = *surfaces[0]->getSurface();
    EXPECT_EQ(refined.getControlPointCount(1), 8);
    EXPECT_EQ(refined.getControlPointCount(2), 7);
    EXPECT_TRUE(refined.isClosed(1));
    EXPECT_FALSE(refined.isClosed(2));
    EXPECT_FALSE(refined.isEmpty());
}

TEST_F(ReverseSplitFiguresTest, PolylineHalvesOnlyItsSelectedSegments) {
    auto* polyline = add(splitCmdPolyline(5), false);
    // Selects single segments while the figure as a whole stays unselected; the command has to
    // accept such a partial selection too.
    ASSERT_TRUE(polyline->setSegmentSelected(1, true));
    ASSERT_TRUE(polyline->setSegmentSelected(3, true));
    ASSERT_TRUE(polyline->arePartsSelected());

    onSplitFigures(*document);
    const auto polylines = figuresOfType<QxPolylineFigure>(kFigurePolyline);
    ASSERT_EQ(polylines.size(), 1u);
    ASSERT_NE(polylines[0], polyline);
    EXPECT_EQ(polylines[0]->getSegmentCount(), 7);
    // Two of five segments are halved, giving 5 + 2 = 7. Segment 1 becomes pieces 1 and 2, segment
    // 3 becomes pieces 4 and 5, and both halves inherit the selection while the others keep theirs
    // at shifted places.
    EXPECT_EQ(polylines[0]->getSegmentSelection(),
              (std::vector<bool>{false, true, true, false, true, true, false}));
    EXPECT_FALSE(polylines[0]->isSelected());
    // Piece 2 is the second half of the old segment 1, which ran from x = 1 to x = 2.
    EXPECT_EQ(polylines[0]->getPointList()->getSegment(2).segment.getStart(), Qx3DPoint(1.5, 0, 0));
}

TEST_F(ReverseSplitFiguresTest, NothingSplittableGivesTheMessageWithoutEntryOrRedraw) {
    add(new QxPointFigure(Qx3DPoint{}));
    // Forgets calls made during the setup, so that the redraw check sees only what the command
    // does.
    views.clearCalls();
    onSplitFigures(*document);
    EXPECT_EQ(prompts.messages, std::vector<std::u16string>{u"分割されない図形がありました。"});
    EXPECT_EQ(historySize(), 0u);
    EXPECT_FALSE(redrawn());
    EXPECT_EQ(document->getFigureList().size(), 1u);

    // Beside a segment the point stays, the segment is split, and the
    // message follows the entry.
    add(new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {2, 0, 0})));
    // The point is still selected and brings up the same message again; clearing the list shows
    // that the second run gives it exactly once.
    prompts.messages.clear();
    onSplitFigures(*document);
    EXPECT_EQ(historySize(), 1u);
    EXPECT_EQ(prompts.messages, std::vector<std::u16string>{u"分割されない図形がありました。"});
    EXPECT_EQ(figuresOfType<QxPointFigure>(kFigurePoint).size(), 1u);
    EXPECT_EQ(figuresOfType<QxLineSegmentFigure>(kFigureLineSegment).size(), 2u);
    EXPECT_TRUE(redrawn());
}

TEST_F(ReverseSplitFiguresTest, TriangleQuartersKeepCoordinatesOnlyForTheStandardKind) {
    for (const int kind : {0, 1}) {
        // The split looks at the texture type of the main view: with 0 the pieces receive
        // interpolated coordinates, with 1 they have none stored.
        views.mainViewTextureType = kind;
        auto* triangle = add(new QxTriangleFigure(Qx3DTriangle({0, 0, 0}, {2, 0, 0}, {0, 2, 0}), nullptr));
        auto mapping = std::make_unique<QxTriangleTexCoords>();
        mapping->u[1] = 1.0f;
        mapping->v[2] = 1.0f;
        triangle->setTextureMapping(std::move(mapping));

        onSplitFigures(*document);
        const auto pieces = figuresOfType<QxTriangleFigure>(kFigureTriangle);
        ASSERT_EQ(pieces.size(), 4u);
        // Piece 0 is (V0, M01, M20); piece 2 is (M01, V1, M12).
        EXPECT_EQ(pieces[0]->getTriangle().getVertex1(), Qx3DPoint(1, 0, 0));
        EXPECT_EQ(pieces[2]->getTriangle().getVertex1(), Qx3DPoint(2, 0, 0));
        for (QxTriangleFigure* piece : pieces) {
            const Qx3DPoint normal = piece->getTriangle().getNormal();
            // A piece with its corners in the opposite order would cover the same area but face
            // away, giving a negative z.
            EXPECT_GT(normal.z, 0.0); // the source's orientation
            EXPECT_EQ(piece->getStoredTextureMapping() != nullptr, kind == 0);
        }
        if (kind == 0) {
            const QxTriangleTexCoords& m = *pieces[0]->getStoredTextureMapping();
            // M01 lies halfway between u = 0 at V0 and u = 1 at V1, and M20 likewise halves the v
            // of V2.
            EXPECT_EQ(m.u[1], 0.5f); // M01
            EXPECT_EQ(m.v[2], 0.5f); // M20
            // Piece 3 starts at M12, between V1 with (1, 0) and V2 with (0, 1), so both
            // coordinates are 0.5.
            const QxTriangleTexCoords& n = *pieces[3]->getStoredTextureMapping();
            EXPECT_EQ(n.u[0], 0.5f); // M12
            EXPECT_EQ(n.v[0], 0.5f);
        }
        // Empties the document for the next round; otherwise the pieces of both rounds would be
        // counted together, 8 instead of 4.
        document->clearDocument();
    }
}

TEST_F(ReverseSplitFiguresTest, ArcsAreHalvedAboutTheirAxis) {
    add(new QxArcFigure(QxArc({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 3.141592653589793), nullptr));
    onSplitFigures(*document);
    const auto arcs = figuresOfType<QxArcFigure>(kFigureArc);
    ASSERT_EQ(arcs.size(), 2u);
    // The half circle starts at +X and turns about +Z, so each half covers a quarter turn and the
    // second starts where the first ends, at +Y.
    EXPECT_NEAR(arcs[0]->getArc()->getAngle(), 1.5707963267948966, 1e-12);
    document_test::expectPoint(arcs[0]->getArc()->getStartVector(), 1, 0, 0, 1e-12);
    document_test::expectPoint(arcs[1]->getArc()->getStartVector(), 0, 1, 0, 1e-12);
}

TEST_F(ReverseSplitFiguresTest, MeshAndSubdivisionSurfaceAreReplacedByFinerCopies) {
    auto* mesh = add(new QxTriangleMeshFigure());
    mesh->setShape(mesh_test::makeGridShape(1));
    auto sdiv = std::make_unique<QxSDivSurfaceMesh>(7);
    sdiv->build({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}}, {4}, {}, {});
    // The arrays are rebuilt from the new faces before the figure takes over the mesh.
    sdiv->rebuildArrays();
    auto* surface = add(new QxSDivSurfaceFigure());
    surface->setShape(sdiv.release());

    onSplitFigures(*document);
    const auto meshes = figuresOfType<QxTriangleMeshFigure>(kFigureTriangleMesh);
    ASSERT_EQ(meshes.size(), 1u);
    ASSERT_NE(meshes[0], mesh);
    EXPECT_GT(meshes[0]->getTriangleCount(), 2);
    EXPECT_TRUE(meshes[0]->isSelected());
    const auto surfaces = figuresOfType<QxSDivSurfaceFigure>(kFigureSDivSurface);
    ASSERT_EQ(surfaces.size(), 1u);
    // The single quad becomes four faces, one for each of its corners.
    EXPECT_EQ(surfaces[0]->controlMesh()->faces.size(), 4u);
    EXPECT_TRUE(surfaces[0]->isSelected());
    // Both replacements share one entry, so a single undo covers them together.
    EXPECT_EQ(historySize(), 1u);
}
