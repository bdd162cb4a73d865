// The simple DXF entities: colours and layers of every entity, the object
// coordinate system, POINT, LINE, 3DFACE, SOLID, CIRCLE, ARC, ELLIPSE, and
// entities the reader does not know.

#include "exchange/dxf/QxDxfColors.h"
#include "exchange/dxf/QxDxfOcs.h"

#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxArc.h"
#include "geometry/QxPointList.h"
#include "mesh/QxTriangleFigure.h"
#include "tests/exchange/dxf_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The tolerance holds for each coordinate by itself, not for the distance between the points.
void expectNearPoint(const Qx3DPoint& p, const Qx3DPoint& q, double tolerance = 1e-9) {
    EXPECT_NEAR(p.x, q.x, tolerance);
    EXPECT_NEAR(p.y, q.y, tolerance);
    EXPECT_NEAR(p.z, q.z, tolerance);
}

} // namespace

TEST(DxfColorTest, PaletteNumbersGiveTheirColours) {
    struct Row {
        int number;
        int r, g, b;
    };
    // Numbers 11 to 16 show the rounding: halves are cut off, so half of 255 is 127 and half of
    // 153 is 76. Even numbers are the pure shade and the odd ones after them its paler tint, as
    // with 12 (204, 0, 0) and 13 (204, 102, 102).
    for (const Row& row : std::vector<Row>{{1, 255, 0, 0},    {10, 255, 0, 0},   {2, 255, 255, 0},
                                           {3, 0, 255, 0},    {4, 0, 255, 255},  {5, 0, 0, 255},
                                           {6, 255, 0, 255},  {7, 255, 255, 255}, {8, 128, 128, 128},
                                           {9, 192, 192, 192}, {11, 255, 127, 127}, {12, 204, 0, 0},
                                           {13, 204, 102, 102}, {14, 153, 0, 0}, {15, 153, 76, 76},
                                           {16, 127, 0, 0},   {17, 255, 255, 255}, {256, 255, 255, 255}}) {
        const QxDxfRgb c = dxfColorToRgb(row.number);
        EXPECT_EQ(c.r, row.r) << row.number;
        EXPECT_EQ(c.g, row.g) << row.number;
        EXPECT_EQ(c.b, row.b) << row.number;
    }
}

TEST(DxfOcsTest, TheArbitraryAxisRuleGivesTheObjectAxes) {
    // For a normal along z the object axes are the world axes, so the point comes back unchanged.
    const QxDxfOcsMatrix identity = makeOcsMatrix(Qx3DPoint(0, 0, 1));
    expectNearPoint(applyOcsMatrix(Qx3DPoint(1, 2, 3), identity), Qx3DPoint(1, 2, 3));
    const QxDxfOcsMatrix down = makeOcsMatrix(Qx3DPoint(0, 0, -1));
    // The x axis is world y crossed with N: (0, 1, 0) x (0, 0, -1) = (-1, 0, 0). Then N crossed
    // with that gives y = (0, 1, 0). A downward extrusion thus mirrors x and leaves y alone, which
    // many tests here rely on.
    expectNearPoint(down.ax, Qx3DPoint(-1, 0, 0));
    expectNearPoint(down.ay, Qx3DPoint(0, 1, 0));
    // Both |Nx| and |Ny| below 1/64: the world y axis crossed with N.
    const QxDxfOcsMatrix nearZ = makeOcsMatrix(Qx3DPoint(0.01, 0, 1));
    const Qx3DPoint yAxisRule = Qx3DPoint(1, 0, -0.01).normalized();
    expectNearPoint(nearZ.ax, yAxisRule);
    // N is used as given, with a length of about 1.00005, and not normalised first. At a tolerance
    // of 1e-9 the difference would show.
    expectNearPoint(nearZ.ay, Qx3DPoint::cross(Qx3DPoint(0.01, 0, 1), yAxisRule));
    // Here |Nx| is far above 1/64, so the world z axis is crossed with N instead: (0, 0, 1) x (1,
    // 0, 0) = (0, 1, 0).
    const QxDxfOcsMatrix side = makeOcsMatrix(Qx3DPoint(1, 0, 0));
    expectNearPoint(side.ax, Qx3DPoint(0, 1, 0));
    expectNearPoint(side.ay, Qx3DPoint(0, 0, 1));
}

using DxfSimpleEntityTest = DxfImportTest;

TEST_F(DxfSimpleEntityTest, ColourAndLayerTakeTheLaterPair) {
    DxfText t;
    t.beginSection("TABLES").pair(0, "TABLE").pair(2, "LAYER");
    t.pair(0, "LAYER").pair(2, "Known").pair(62, "5").pair(0, "ENDTAB").endSection();
    t.beginSection("ENTITIES");
    // Five points, one for each case, differing in their colour and layer pairs and in the order
    // of these. No coordinates are given, as only materials and groups are checked.
    t.pair(0, "POINT").pair(62, "256");
    t.pair(0, "POINT").pair(62, "3").pair(8, "Known");
    t.pair(0, "POINT").pair(62, "3").pair(8, "Unknown");
    t.pair(0, "POINT").pair(8, "Known").pair(62, "1");
    t.pair(0, "POINT").pair(62, "-4");
    t.endSection().eof();
    ASSERT_TRUE(import(t.text()));
    const auto points = figuresOf<QxPointFigure>();
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points[0]->getMaterial()->name, u"赤255緑255青255");
    EXPECT_EQ(points[1]->getMaterial()->name, u"赤0緑0青255") << "the known layer's material";
    EXPECT_EQ(points[2]->getMaterial()->name, u"赤0緑255青0") << "a new layer keeps the colour";
    EXPECT_EQ(points[2]->getGroup(), groupNamed(u"Unknown"));
    // With the layer first and the colour after it, the colour wins: red 1 and not the layer's
    // blue 5. The second point has them the other way round and turns blue.
    EXPECT_EQ(points[3]->getMaterial()->name, u"赤255緑0青0");
    // A negative colour on an entity gives no colour material; the point takes the document's
    // first material.
    EXPECT_EQ(points[4]->getMaterial(), document->getMaterialList().front());
    // Counts the materials of colour 3, whose name has green at 255. Two points name this colour,
    // and the one that ends up with the layer's material must not cause a second copy.
    int reds = 0;
    for (QxMaterial* m : document->getMaterialList())
        reds += m->name == u"赤0緑255青0" ? 1 : 0;
    EXPECT_EQ(reds, 1) << "a colour material is made once";
}

TEST_F(DxfSimpleEntityTest, PointsAndLinesIgnoreExtrusion) {
    DxfText t;
    // Were the extrusion applied, x would come out as -1. The thickness in code 39 must not change
    // the point either.
    t.pair(0, "POINT").point(10, 1, 2, 3).point(210, 0, 0, -1).pair(39, 5.0);
    t.pair(0, "LINE").point(10, 1, 0, 0).point(11, 2, 3, 4).point(210, 0, 0, -1);
    ASSERT_TRUE(import(dxfEntities(t)));
    ASSERT_EQ(figuresOf<QxPointFigure>().size(), 1u);
    EXPECT_EQ(figuresOf<QxPointFigure>()[0]->getPoint(), Qx3DPoint(1, 2, 3));
    const auto lines = figuresOf<QxLineSegmentFigure>();
    ASSERT_EQ(lines.size(), 1u);
    const auto* segment = static_cast<const Qx3DSegment*>(lines[0]->getShape());
    EXPECT_EQ(segment->getStart(), Qx3DPoint(1, 0, 0));
    EXPECT_EQ(segment->getEnd(), Qx3DPoint(2, 3, 4));
}

TEST_F(DxfSimpleEntityTest, FacesGiveOneTriangleUnlessTheFourthCornerStandsApart) {
    DxfText t;
    t.pair(0, "3DFACE").point(10, 0, 0, 0).point(11, 1, 0, 0).point(12, 1, 1, 0);
    // The fourth corner is 0.00001 away from the third, which counts as the same point. This face
    // gives one triangle, like the one above that has no fourth corner.
    t.pair(0, "3DFACE").point(10, 0, 0, 0).point(11, 1, 0, 0).point(12, 1, 1, 0).point(13, 1.00001, 1, 0);
    t.pair(0, "3DFACE").point(10, 0, 0, 0).point(11, 1, 0, 0).point(12, 1, 1, 0).point(13, 0, 1, 0);
    ASSERT_TRUE(import(dxfEntities(t)));
    const auto triangles = figuresOf<QxTriangleFigure>();
    // 1 + 1 + 2 triangles, so index 3 is the second half of the last face. It is made of the
    // corners 1, 3 and 4, which keeps the turning sense of the first half.
    ASSERT_EQ(triangles.size(), 4u);
    const auto* last = static_cast<const Qx3DTriangle*>(triangles[3]->getShape());
    EXPECT_EQ(last->getVertex0(), Qx3DPoint(0, 0, 0));
    EXPECT_EQ(last->getVertex1(), Qx3DPoint(1, 1, 0));
    EXPECT_EQ(last->getVertex2(), Qx3DPoint(0, 1, 0));
}

// Exporters write the corners in any order: a fourth corner read before the
// third stays the fourth corner.
TEST_F(DxfSimpleEntityTest, AFourthCornerBeforeTheThirdIsKept) {
    struct Row {
        const char* entity;
        std::size_t triangles; // 3DFACE: triangle figures; SOLID: mesh faces
    };
    for (const Row& row : {Row{"3DFACE", 2}, Row{"SOLID", 2}}) {
        SCOPED_TRACE(row.entity);
        DxfText t;
        // Code 13 comes before code 12. A reader that sets the fourth corner equal to the third
        // whenever it reads a third would overwrite it here and make a single triangle.
        t.pair(0, row.entity).point(10, 0, 0, 0).point(11, 1, 0, 0).point(13, 1, 1, 0)
            .point(12, 0, 1, 0);
        // The second round adds to the figures of the first, so counting starts where the document
        // ended before this import.
        const std::size_t mark = document->getFigureList().size();
        ASSERT_TRUE(import(dxfEntities(t)));
        std::size_t made = 0;
        const auto& figures = document->getFigureList();
        // A 3DFACE gives separate triangle figures and a SOLID gives one mesh, so the figures are
        // counted for the one and the faces for the other. Both must come to 2.
        for (std::size_t i = mark; i < figures.size(); ++i) {
            if (dynamic_cast<QxTriangleFigure*>(figures[i]) != nullptr)
                ++made;
            else if (auto* mesh = dynamic_cast<QxTriangleMeshFigure*>(figures[i]))
                made += static_cast<std::size_t>(mesh->getMesh()->getFaceCount());
        }
        EXPECT_EQ(made, row.triangles) << "a quad, not one triangle";
    }
}

TEST_F(DxfSimpleEntityTest, SolidsAreMeshesThickenedAndTurnedByTheirExtrusion) {
    DxfText t;
    // A SOLID names its corners in zigzag, not round the edge: the third is (0, 1) and the fourth
    // (1, 1). Joined in file order the outline would cross itself.
    t.pair(0, "SOLID").point(10, 0, 0, 0).point(11, 1, 0, 0).point(12, 0, 1, 0).point(13, 1, 1, 0);
    t.pair(0, "SOLID").point(10, 0, 0, 0).point(11, 1, 0, 0).point(12, 0, 1, 0).point(13, 1, 1, 0)
        .pair(39, 2.0);
    // No fourth corner is given, so this one is a triangle. Its x runs from 1 to 2 and lands
    // between -1 and -2 once mirrored.
    t.pair(0, "SOLID").point(10, 1, 0, 0).point(11, 2, 0, 0).point(12, 1, 1, 0).point(210, 0, 0, -1);
    ASSERT_TRUE(import(dxfEntities(t)));
    const auto meshes = figuresOf<QxTriangleMeshFigure>();
    ASSERT_EQ(meshes.size(), 3u);
    EXPECT_EQ(meshes[0]->getMesh()->getFaceCount(), 2);
    EXPECT_EQ(meshes[0]->getMesh()->getVertexCount(), 4) << "the two triangles share an edge";
    // Thickness 2 makes six sides of two triangles each, and the base goes up to z = 2 along the
    // default extrusion.
    EXPECT_EQ(meshes[1]->getMesh()->getFaceCount(), 12) << "a closed box";
    double top = -1;
    for (const auto& v : meshes[1]->getMesh()->getVertices())
        top = std::max(top, v->z);
    EXPECT_DOUBLE_EQ(top, 2.0);
    for (const auto& v : meshes[2]->getMesh()->getVertices())
        EXPECT_LE(v->x, -1.0 + 1e-12) << "x mirrored by the object coordinates";
}

TEST_F(DxfSimpleEntityTest, CirclesAndArcsLieInTheirObjectCoordinates) {
    DxfText t;
    t.pair(0, "CIRCLE").point(10, 1, 0, 0).pair(40, 2.0).point(210, 0, 0, -1);
    t.pair(0, "ARC").point(10, 0, 0, 0).pair(40, 1.0).pair(50, 350.0).pair(51, 10.0);
    // Equal start and end angles give an arc of angle 0, not a full circle, and the figure is
    // still made.
    t.pair(0, "ARC").pair(40, 1.0).pair(50, 10.0).pair(51, 10.0);
    // Angles this large have lost any meaningful remainder of a turn. The arc may come out as
    // anything up to a full turn, but the comparison below would also fail on a NaN.
    t.pair(0, "ARC").pair(40, 1.0).pair(50, -1e300).pair(51, 1e300);
    ASSERT_TRUE(import(dxfEntities(t)));
    const auto arcs = figuresOf<QxArcFigure>();
    ASSERT_EQ(arcs.size(), 4u);
    const auto* circle = static_cast<const QxArc*>(arcs[0]->getShape());
    // The centre is given in object coordinates, so its x changes sign with the extrusion, unlike
    // the origin of an INSERT.
    expectNearPoint(circle->getCentre(), Qx3DPoint(-1, 0, 0));
    expectNearPoint(circle->getNormal(), Qx3DPoint(0, 0, -1));
    EXPECT_NEAR(circle->getAngle(), 6.28318530717959, 1e-12);
    EXPECT_NEAR(circle->getRadius(), 2.0, 1e-12);
    const auto* arc = static_cast<const QxArc*>(arcs[1]->getShape());
    EXPECT_NEAR(arc->getAngle(), 20 * 0.0174532925199433, 1e-9) << "350 to 10 counter-clockwise";
    // The start lies at 350 degrees, that is -10, and the arc runs from there through 0 to 10.
    expectNearPoint(arc->getStartVector(), Qx3DPoint(std::cos(-10 * 0.0174532925199433),
                                                     std::sin(-10 * 0.0174532925199433), 0));
    EXPECT_EQ(static_cast<const QxArc*>(arcs[2]->getShape())->getAngle(), 0.0);
    EXPECT_LE(static_cast<const QxArc*>(arcs[3]->getShape())->getAngle(), 6.28318530717959);
}

TEST_F(DxfSimpleEntityTest, EllipsesBecomePolylinesOfAtMostTenDegreeSteps) {
    DxfText t;
    // Without codes 41 and 42 the sweep is a full turn: 360 / 10 = 36 segments. The axis (2, 0, 0)
    // is measured from the centre (1, 1, 0), so the curve starts at (3, 1, 0).
    t.pair(0, "ELLIPSE").point(10, 1, 1, 0).point(11, 2, 0, 0).pair(40, 0.5);
    t.pair(0, "ELLIPSE").point(11, 1, 0, 0).pair(40, 0.5).pair(41, 0.0).pair(42, 1e12);
    t.pair(0, "ELLIPSE").point(11, 1, 0, 0); // no ratio
    // The start and end parameters are equal, so there is no sweep and no figure, whereas an ARC
    // with equal angles still gives one.
    t.pair(0, "ELLIPSE").point(11, 1, 0, 0).pair(40, 1.0).pair(41, 1.0).pair(42, 1.0);
    // Centre and axis are in world coordinates here, so the centre stays at x = 1. The extrusion
    // sets just the minor axis: (0, 0, -1) x (1, 0, 0) = (0, -1, 0), halved by the ratio. A
    // quarter turn in 9 steps therefore ends at (1, -0.5, 0).
    t.pair(0, "ELLIPSE").point(10, 1, 0, 0).point(11, 1, 0, 0).pair(40, 0.5).pair(41, 0.0)
        .pair(42, 1.5707963267948966).point(210, 0, 0, -1);
    ASSERT_TRUE(import(dxfEntities(t)));
    const auto lines = figuresOf<QxPolylineFigure>();
    ASSERT_EQ(lines.size(), 3u) << "no ratio, or no sweep, makes nothing";
    EXPECT_EQ(lines[0]->getSegmentCount(), 36);
    const QxPointList* full = lines[0]->getPointList();
    const Qx3DSegment first = full->getSegment(0).segment;
    const Qx3DSegment last = full->getSegment(35).segment;
    expectNearPoint(first.getStart(), Qx3DPoint(3, 1, 0));
    expectNearPoint(last.getEnd(), first.getStart(), 1e-9);
    EXPECT_EQ(lines[1]->getSegmentCount(), 36) << "one turn at most";
    // A mirrored quarter: world centre and axis, the minor axis along N × A.
    const QxPointList* quarter = lines[2]->getPointList();
    ASSERT_EQ(quarter->getSegmentCount(), 9);
    const Qx3DSegment end = quarter->getSegment(8).segment;
    expectNearPoint(end.getEnd(), Qx3DPoint(1, -0.5, 0));
}

TEST_F(DxfSimpleEntityTest, UnknownEntitiesAreSkippedToTheNextOne) {
    DxfText t;
    // The skipped entities carry code 10 values as well. None of them may leak into the POINT that
    // follows.
    t.pair(0, "VIEWPORT").pair(10, 5.0).pair(0, "TRACE").point(10, 1, 1, 1);
    t.pair(0, "POINT").point(10, 7, 0, 0);
    ASSERT_TRUE(import(dxfEntities(t)));
    ASSERT_EQ(document->getFigureList().size(), 1u);
    EXPECT_EQ(static_cast<QxPointFigure*>(document->getFigureList()[0])->getPoint(), Qx3DPoint(7, 0, 0));
}

// Entities with geometry the reader does not build are named after the read,
// with their counts, wherever they stand (a block's too); entities without
// geometry (viewports, stray attributes) pass silently.
TEST_F(DxfSimpleEntityTest, GeometryOfKindsNotReadIsNamedAfterTheRead) {
    DxfText blocks;
    blocks.beginSection("BLOCKS").pair(0, "BLOCK").pair(2, "B").point(10, 0, 0, 0);
    // The region stands in a block, which is read before ENTITIES. It is therefore the first kind
    // met and heads the message.
    blocks.pair(0, "REGION").pair(1, "ACIS data").pair(0, "ENDBLK").endSection();
    DxfText t;
    t.pair(0, "VIEWPORT").pair(10, 5.0).pair(0, "MESH").pair(71, "2").point(10, 1, 1, 1);
    t.pair(0, "3DSOLID").pair(1, "ACIS data").pair(0, "REGION").pair(1, "ACIS data");
    t.pair(0, "BODY").pair(1, "ACIS data").pair(0, "ACAD_PROXY_ENTITY").pair(90, "498");
    // A second 3DSOLID away from the first shows that kinds are added up over the whole file and
    // listed where they were first met.
    t.pair(0, "3DSOLID").pair(1, "ACIS data").pair(0, "ATTRIB").pair(2, "TAG");
    t.pair(0, "POINT").point(10, 7, 0, 0);
    ASSERT_TRUE(import(blocks.text() + dxfEntities(t)));
    // REGION counts one from the block and one from ENTITIES. VIEWPORT and ATTRIB do not appear,
    // and the import still succeeds with the POINT it could read.
    EXPECT_EQ(prompts.errors,
              std::vector<std::u16string>{u"読み込めなかった要素: REGION × 2, MESH × 1, "
                                          u"3DSOLID × 2, BODY × 1, ACAD_PROXY_ENTITY × 1"});
}
