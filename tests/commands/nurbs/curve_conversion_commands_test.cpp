// Curves become polylines sampled per knot span and surfaces triangle
// meshes, each run one entry replacing its sources; the counts asked for are
// preset from the first figure's drawing precision.

#include "commands/nurbs/QxCurveConversionCommands.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "interaction/QxMakeMeshFromSurfaceForm.h"
#include "interaction/QxMakePolylineFromCurveForm.h"
#include "nurbs/QxArcCurve.h"
#include "tests/commands/nurbs/curve_command_test_support.h"
#include "tests/nurbs/tessellation_shapes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The polyline's vertices along its single strand, head first.
std::vector<Qx3DPoint> conversionStrandVertices(const QxPointList& shape) {
    // The segments are gathered into chains, and the result is each segment's start followed by
    // the end of the last one, so 8 segments give 9 vertices.
    std::vector<std::vector<QxPointListSegmentRef>> chains;
    shape.collectChains(chains);
    std::vector<Qx3DPoint> out;
    // More or fewer than one strand yields an empty list, which the caller's check on the vertex
    // count then catches.
    if (chains.size() != 1)
        return out;
    for (const QxPointListSegmentRef& ref : chains[0])
        out.push_back(ref.getSegment().segment.getStart());
    out.push_back(chains[0].back().getSegment().segment.getEnd());
    return out;
}

class CurveConversionCommandTest : public CurveCommandFixture {
protected:
    // The counts accepted in one test would otherwise be remembered by the forms of the next, so
    // both forms are reset on entry and again on exit.
    CurveConversionCommandTest() {
        QxMakePolylineFromCurveForm::resetRemembered();
        QxMakeMeshFromSurfaceForm::resetRemembered();
    }
    ~CurveConversionCommandTest() override {
        QxMakePolylineFromCurveForm::resetRemembered();
        QxMakeMeshFromSurfaceForm::resetRemembered();
    }
};

TEST(CurveSamples, EveryKnotIntervalGivesItsDivisionsAndTheEndIsIncluded) {
    // 0,0,0,0,1,2,2,2,2 and D = 4: 4 + 5 samples, 8 segments.
    const std::unique_ptr<QxNurbsCurve> curve(curve_test::openCubic(2));
    QxPointListShape out;
    addCurveSamples(*curve, 4, out);
    EXPECT_EQ(out.getSegmentCount(), 8);
    EXPECT_EQ(out.getVertexCount(), 9);
    const std::vector<Qx3DPoint> vertices = conversionStrandVertices(out);
    ASSERT_EQ(vertices.size(), 9u);
    Qx3DPoint start, end, quarter;
    curve->getPosition3D(0.0, start);
    curve->getPosition3D(2.0, end);
    curve->getPosition3D(1.25, quarter);
    document_test::expectPoint(vertices.front(), start.x, start.y, start.z);
    document_test::expectPoint(vertices.back(), end.x, end.y, end.z);
    // With four divisions per interval the samples lie 0.25 apart: indices 0 to 3 cover 0 to 0.75,
    // index 4 is knot 1, and index 5 is therefore 1.25.
    document_test::expectPoint(vertices[5], quarter.x, quarter.y, quarter.z);
}

TEST(CurveSamples, AnEmptyIntervalAddsNoVertex) {
    // The interior knot 1 doubled: the interval [1, 1] samples one point twice.
    std::vector<Qx4DPoint> points;
    for (int i = 0; i < 6; ++i)
        points.emplace_back(i, i % 2, 0, 1);
    const QxNurbsCurve curve({0, 0, 0, 0, 1, 1, 2, 2, 2, 2}, 3, points, false);
    QxPointListShape out;
    addCurveSamples(curve, 3, out);
    // The two intervals with length, [0, 1] and [1, 2], give three segments each. The empty one
    // between them adds neither a segment nor a duplicate vertex.
    EXPECT_EQ(out.getSegmentCount(), 6);
    EXPECT_EQ(out.getVertexCount(), 7);
}

TEST(CurveSamples, AClosedCurveGivesAClosedPolyline) {
    QxNurbsCurve circle;
    // A full turn of 2π about the z axis through the origin, starting at (2, 0, 0), brings the arc
    // back to its start.
    ASSERT_TRUE(makeArcCurve({2, 0, 0}, circle, {0, 0, 0}, {0, 0, 1}, 2 * 3.14159265358979323846));
    ASSERT_TRUE(circle.isClosed());
    QxPointListShape out;
    addCurveSamples(circle, 3, out);
    EXPECT_TRUE(out.isClosed());
    // A closed strand has as many vertices as segments, while an open one has one more. Equality
    // shows that the last sample shares the first vertex instead of doubling it.
    EXPECT_EQ(out.getVertexCount(), out.getSegmentCount());
}

TEST_F(CurveConversionCommandTest, PolylineKeepsRadiusMaterialAndGroupAndUndoBringsTheCurveBack) {
    auto* group = new QxGroupNode(u"組", 0);
    document->getGroupList().push_back(group);
    QxNurbsCurveFigure* curve = addCurve(curve_test::openCubic(2), true);
    // The radius and precision are set to distinctive values, so that finding 0.25 on the polyline
    // and 7 in the form shows they were taken from this curve.
    curve->radius = 0.25f;
    curve->drawPrecision = 7;
    group->addMember(curve, false);
    // The value -1 cannot be mistaken for a division count, so it would reveal a dialog that never
    // ran. The script writes to this local by reference.
    int shown = -1;
    ScriptedFormDialog<QxMakePolylineFromCurveForm> dialog([&shown](QxMakePolylineFromCurveForm& f) {
        shown = f.divisions;
        f.divisions = 4;
        f.accept();
        return true;
    });

    onMakePolylineFromCurves(*document);
    EXPECT_EQ(shown, 7) << "preset from the first curve";
    ASSERT_EQ(figureCount(), 1u);
    auto* polyline = dynamic_cast<QxPolylineFigure*>(figureAt(0));
    ASSERT_NE(polyline, nullptr);
    // Two spans at the four divisions typed in give 8 segments; the preset of 7 would have given
    // 14.
    EXPECT_EQ(polyline->getPointList()->getSegmentCount(), 8);
    EXPECT_FLOAT_EQ(polyline->getRadius(), 0.25f);
    EXPECT_EQ(polyline->getMaterial(), material());
    EXPECT_EQ(polyline->getGroup(), group);
    EXPECT_TRUE(polyline->isSelected());
    ASSERT_EQ(historyCount(), 1);
    EXPECT_EQ(historyEntry(0), u"1 曲線からポリラインの作成");

    ASSERT_TRUE(document->undoLastEdit());
    ASSERT_EQ(figureCount(), 1u);
    // Undo brings back the very same figure object, not a copy, so the replaced curve must stay
    // alive while the history can still restore it.
    EXPECT_EQ(figureAt(0), curve);
}

TEST_F(CurveConversionCommandTest, CancelChangesNothing) {
    addCurve(curve_test::openCubic(2), true);
    // A null script still counts the run but answers as a cancel would, so the form is shown once
    // and the curve stays.
    ScriptedFormDialog<QxMakePolylineFromCurveForm> dialog(nullptr);
    onMakePolylineFromCurves(*document);
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(figureCount(), 1u);
    EXPECT_EQ(historyCount(), 0);
}

TEST_F(CurveConversionCommandTest, MeshesReplaceSurfacesWithTheCountsAsked) {
    QxNurbsSurfaceFigure* surface = addSurface(curve_test::bicubicSurface(1, 2), true);
    surface->drawPrecision = 5;
    std::vector<int> shown;
    ScriptedFormDialog<QxMakeMeshFromSurfaceForm> dialog([&shown](QxMakeMeshFromSurfaceForm& f) {
        shown = {f.horizontalDivisions, f.verticalDivisions};
        f.horizontalDivisions = 2;
        f.verticalDivisions = 3;
        f.accept();
        return true;
    });
    onMakeMeshFromSurfaces(*document);
    // The single precision of 5 fills both counts. The script then replaces them with 2 and 3,
    // different values, so that mixing up the directions would change the triangle count.
    EXPECT_EQ(shown, (std::vector<int>{5, 5}));
    ASSERT_EQ(figureCount(), 1u);
    auto* mesh = dynamic_cast<QxTriangleMeshFigure*>(figureAt(0));
    ASSERT_NE(mesh, nullptr);
    // 2 × 1 samples across u, 3 × 2 along v: 2 · 6 cells of two triangles.
    EXPECT_EQ(mesh->getTriangleCount(), 2 * 2 * 6);
    EXPECT_TRUE(mesh->isSelected());
    EXPECT_EQ(historyEntry(0), u"1 曲面から三角形メッシュの作成");
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(figureAt(0), surface);
}

TEST_F(CurveConversionCommandTest, OnlyTrimmedSurfacesConvertWithoutTheDialog) {
    auto* surface = new QxNurbsSurfaceFigure();
    surface->drawPrecision = 4;
    // The trim rectangle covers the middle half of each parameter range, since a surface of one
    // span in each direction runs from 0 to 1.
    surface->addTrimCurve(nullptr, new QxBSplineCurve(tess_test::rectangle(0.25, 0.25, 0.75, 0.75)));
    surface->setShape(curve_test::bicubicSurface(1, 1));
    surface->setMaterial(material());
    surface->select(true);
    document->addFigure(surface);
    ScriptedFormDialog<QxMakeMeshFromSurfaceForm> dialog(nullptr);
    onMakeMeshFromSurfaces(*document);
    // No division counts are asked for when every selected surface is trimmed. Had the form
    // appeared, the null script would have cancelled the run and left the surface in place.
    EXPECT_EQ(dialog.runs, 0);
    ASSERT_EQ(figureCount(), 1u);
    auto* mesh = dynamic_cast<QxTriangleMeshFigure*>(figureAt(0));
    ASSERT_NE(mesh, nullptr);
    // How many triangles a trimmed surface gives depends on how the trimmed region is divided, so
    // the test asks just for a mesh that is not empty.
    EXPECT_GT(mesh->getTriangleCount(), 0);
    EXPECT_EQ(historyEntry(0), u"1 曲面から三角形メッシュの作成");
}

} // namespace
