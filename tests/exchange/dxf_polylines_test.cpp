// DXF polylines: bulges as arcs or chains of segments, elevation and object
// coordinates, polygon meshes, polyface meshes and Bézier surfaces.

#include "exchange/dxf/QxDxfBulges.h"

#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxArc.h"
#include "geometry/QxPointList.h"
#include "tests/exchange/dxf_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks how DXF polylines turn into figures. One test calls the bulge helpers directly; the
// others build DXF text with small builders, import it and then count or measure the resulting
// figures. Imports within one test add to the same document, so the loops compare with a count
// taken just before each import. The arc options are set on the document and must be in place
// before the import they are meant for.
constexpr double dxfTestPi = 3.14159265358979;

// The first corner is not repeated at the end, so the closing edge depends on flag 70 alone: four
// segments when closed, three when open. `extra` is appended as raw text after the last vertex and
// must consist of whole code and value lines.
DxfText lwSquare(bool closed, const std::string& extra = "") {
    DxfText t;
    t.pair(0, "LWPOLYLINE").pair(70, closed ? "1" : "0");
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {1, 0}, {1, 1}, {0, 1}})
        t.pair(10, x).pair(20, y).pair(42, 0.0);
    t.raw(extra);
    return t;
}

// Neighbouring segments share an end, so a start is taken from the first segment and an end from
// each one: three segments give four points. A closed outline would list its first point again at
// the end, and a list without segments gives nothing.
std::vector<Qx3DPoint> polylinePoints(const QxPolylineFigure& f) {
    std::vector<Qx3DPoint> out;
    const QxPointList* list = f.getPointList();
    for (int i = 0; i < list->getSegmentCount(); ++i) {
        const Qx3DSegment s = list->getSegment(i).segment;
        if (i == 0)
            out.push_back(s.getStart());
        out.push_back(s.getEnd());
    }
    return out;
}

} // namespace

TEST(DxfBulgeTest, HalfCirclesRunAsTheSignSays) {
    QxDxfBulgeArc arc;
    // A bulge is the tangent of a quarter of the arc's angle, so 1 or -1 is a half circle. The
    // negative sign runs clockwise: seen from the centre (1, 0), the arc goes from pi at (0, 0)
    // down to 0 at (2, 0), which leaves start greater than end.
    ASSERT_TRUE(bulgeToArc(Qx3DPoint(0, 0, 0), Qx3DPoint(2, 0, 0), -1.0, arc));
    EXPECT_NEAR(arc.centre.x, 1.0, 1e-12);
    EXPECT_NEAR(arc.centre.y, 0.0, 1e-12);
    EXPECT_NEAR(arc.start, dxfTestPi, 1e-12);
    EXPECT_NEAR(arc.end, 0.0, 1e-12);
    EXPECT_NEAR(arc.radius, 1.0, 1e-12);
    ASSERT_TRUE(bulgeToArc(Qx3DPoint(0, 0, 0), Qx3DPoint(2, 0, 0), 1.0, arc));
    EXPECT_NEAR(arc.end - arc.start, dxfTestPi, 1e-12);
    std::vector<Qx3DPoint> points;
    // A half circle in steps of 10 degrees has 180 / 10 = 18 steps and so 19 points, both ends
    // included. Index 9 is the middle, the lowest point (1, -1).
    bulgeToPoints(Qx3DPoint(0, 0, 0), Qx3DPoint(2, 0, 0), 1.0, 10 * 0.0174532925199433, points);
    ASSERT_EQ(points.size(), 19u);
    EXPECT_NEAR(points[9].y, -1.0, 1e-12) << "counter-clockwise from (0, 0) passes below";
    // Two equal ends give no chord to build a circle on, and a zero bulge is a straight segment;
    // both are reported as no arc.
    EXPECT_FALSE(bulgeToArc(Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 0), 1.0, arc));
    EXPECT_FALSE(bulgeToArc(Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0), 0.0, arc));
    // `points` still holds the 19 points of the earlier call, so this also shows that the output
    // is emptied when there is no arc to divide.
    bulgeToPoints(Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 0), 1.0, 0.1, points);
    EXPECT_TRUE(points.empty());
    // Dividing an angle by a step of 1e-300 would ask for more points than memory can hold, so the
    // count must be capped rather than follow the step.
    bulgeToPoints(Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0), 1e300, 1e-300, points);
    EXPECT_LE(points.size(), 3602u) << "hostile bulges and steps stay bounded";
}

using DxfPolylineTest = DxfImportTest;

TEST_F(DxfPolylineTest, ClosedSquaresGiveFourSegmentsInBothModes) {
    for (const int arcType : {0, 1}) {
        document->exchangeOptions.dxf.inputArcType = arcType;
        const std::size_t before = figuresOf<QxPolylineFigure>().size();
        ASSERT_TRUE(import(dxfEntities(lwSquare(true))));
        const auto lines = figuresOf<QxPolylineFigure>();
        ASSERT_EQ(lines.size(), before + 1) << arcType;
        EXPECT_EQ(lines.back()->getSegmentCount(), 4) << arcType;
        // All bulges of the square are 0, so its edges stay straight even in the mode that makes
        // arcs.
        EXPECT_TRUE(figuresOf<QxArcFigure>().empty());
    }
}

TEST_F(DxfPolylineTest, BulgesBecomeArcsOrChainsAsTheOptionSays) {
    DxfText half;
    // The bulge belongs to the vertex it follows and bends the segment to the next one, here a
    // half circle from (0, 0) to (2, 0).
    half.pair(0, "LWPOLYLINE").pair(10, 0.0).pair(20, 0.0).pair(42, 1.0).pair(10, 2.0).pair(20, 0.0);
    document->exchangeOptions.dxf.inputArcType = 1;
    ASSERT_TRUE(import(dxfEntities(half)));
    EXPECT_EQ(figuresOf<QxArcFigure>().size(), 1u);
    EXPECT_TRUE(figuresOf<QxPolylineFigure>().empty());
    // The arc of the first import stays in the document, but no polyline exists yet, so the one
    // found at index 0 below comes from this second import.
    document->exchangeOptions.dxf.inputArcType = 0;
    document->exchangeOptions.dxf.inputArcSegmentationAngle = 10.0;
    ASSERT_TRUE(import(dxfEntities(half)));
    ASSERT_EQ(figuresOf<QxPolylineFigure>().size(), 1u);
    EXPECT_EQ(figuresOf<QxPolylineFigure>()[0]->getSegmentCount(), 18);
}

TEST_F(DxfPolylineTest, ABulgeBeforeAnyVertexIsIgnored) {
    DxfText t;
    // Code 42 comes before the first code 10, so it has no vertex to belong to. Were it carried
    // over to the first vertex, arc mode would give a half circle instead of the straight polyline
    // expected below.
    t.pair(0, "LWPOLYLINE").pair(42, 1.0).pair(10, 0.0).pair(20, 0.0).pair(10, 2.0).pair(20, 0.0);
    document->exchangeOptions.dxf.inputArcType = 1;
    ASSERT_TRUE(import(dxfEntities(t)));
    EXPECT_TRUE(figuresOf<QxArcFigure>().empty());
    ASSERT_EQ(figuresOf<QxPolylineFigure>().size(), 1u);
}

TEST_F(DxfPolylineTest, ElevationAndExtrusionPlaceTheOutline) {
    ASSERT_TRUE(import(dxfEntities(lwSquare(false, "38\n5\n"))));
    // Code 38 is the elevation and 210 to 230 the normal, here (0, 0, -1). The object axes that
    // DXF derives from that normal have x reversed and y kept, so (1, 0) at elevation 5 lands on
    // (-1, 0, -5).
    ASSERT_TRUE(import(dxfEntities(lwSquare(false, "38\n5\n210\n0\n220\n0\n230\n-1\n"))));
    const auto lines = figuresOf<QxPolylineFigure>();
    ASSERT_EQ(lines.size(), 2u);
    const auto flat = polylinePoints(*lines[0]);
    const auto mirrored = polylinePoints(*lines[1]);
    ASSERT_EQ(flat.size(), 4u);
    ASSERT_EQ(mirrored.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(flat[i].z, 5.0);
        EXPECT_DOUBLE_EQ(mirrored[i].z, -5.0);
        EXPECT_DOUBLE_EQ(mirrored[i].x, -flat[i].x);
        EXPECT_DOUBLE_EQ(mirrored[i].y, flat[i].y);
    }
}

namespace {

// The counts `m` and `n` are written as given and need not match the vertices, which lets a test
// write wrong ones. `vertexFlags` may be shorter than `vertices`; a vertex without an entry gets
// no code 70.
DxfText dxfPolylineOf(int flags, int m, int n, const std::vector<Qx3DPoint>& vertices,
                      int surfaceType = 0, const std::vector<int>& vertexFlags = {}) {
    DxfText t;
    t.pair(0, "POLYLINE").pair(66, "1").pair(70, std::to_string(flags));
    t.pair(71, std::to_string(m)).pair(72, std::to_string(n)).pair(75, std::to_string(surfaceType));
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        t.pair(0, "VERTEX").point(10, vertices[i].x, vertices[i].y, vertices[i].z);
        if (i < vertexFlags.size())
            t.pair(70, std::to_string(vertexFlags[i]));
    }
    return t.pair(0, "SEQEND");
}

// Points run row by row with the column changing fastest, the order in which a mesh of m by n
// lists its vertices. The height alternates between 0 and 1 so that the grid is not flat.
std::vector<Qx3DPoint> dxfGrid(int m, int n) {
    std::vector<Qx3DPoint> out;
    for (int r = 0; r < m; ++r)
        for (int c = 0; c < n; ++c)
            out.emplace_back(c, r, (r + c) % 2);
    return out;
}

} // namespace

TEST_F(DxfPolylineTest, PolygonMeshesNeedMatchingCounts) {
    struct Case {
        int flags, m, n;
        std::size_t vertices;
        int triangles; // -1: nothing
    };
    // An open 2 x 3 grid has 1 x 2 = 2 quads, so 4 triangles; flag 32 closes it along n, which
    // gives 3 quads and 6 triangles. The other rows must make no mesh: 65537 x 65537 does not fit
    // in 32 bits, -2 x -3 equals the vertex count 6 although both counts are negative, 0 x 6 is
    // empty, and 3 x 3 needs 9 vertices.
    for (const Case& c : std::vector<Case>{{16, 2, 3, 6, 4},
                                           {16 + 32, 2, 3, 6, 6},
                                           {16, 65537, 65537, 6, -1},
                                           {16, -2, -3, 6, -1},
                                           {16, 0, 6, 6, -1},
                                           {16, 3, 3, 6, -1}}) {
        std::vector<Qx3DPoint> v = dxfGrid(2, 3);
        v.resize(c.vertices);
        const std::size_t before = figuresOf<QxTriangleMeshFigure>().size();
        DxfText t = dxfPolylineOf(c.flags, c.m, c.n, v);
        t.pair(0, "POINT").point(10, 9, 9, 9); // something to read in every case
        ASSERT_TRUE(import(dxfEntities(t)));
        const auto meshes = figuresOf<QxTriangleMeshFigure>();
        if (c.triangles < 0) {
            EXPECT_EQ(meshes.size(), before) << c.m << " x " << c.n;
        } else {
            ASSERT_EQ(meshes.size(), before + 1) << c.m << " x " << c.n;
            EXPECT_EQ(meshes.back()->getMesh()->getFaceCount(), c.triangles);
        }
    }
}

namespace {

// A polyface mesh: the points (vertex flags 192), then one face record
// (flags 128) per entry of `faces` with its corner indexes 71 … 74.
DxfText dxfPolyfaceOf(const std::vector<Qx3DPoint>& points,
                      const std::vector<std::vector<int>>& faces) {
    DxfText t;
    t.pair(0, "POLYLINE").pair(66, "1").pair(70, "64").pair(71, std::to_string(points.size()))
        .pair(72, std::to_string(faces.size()));
    for (const Qx3DPoint& p : points)
        t.pair(0, "VERTEX").point(10, p.x, p.y, p.z).pair(70, "192");
    for (const std::vector<int>& face : faces) {
        // Flag 128 without 64 marks a face record, so its position (0, 0, 0) is a filler and not
        // another point of the mesh. Corner indexes count from 1.
        t.pair(0, "VERTEX").point(10, 0, 0, 0).pair(70, "128");
        for (std::size_t k = 0; k < face.size(); ++k)
            t.pair(71 + static_cast<int>(k), std::to_string(face[k]));
    }
    return t.pair(0, "SEQEND");
}

} // namespace

// Polyface meshes are triangle meshes of their face records: a quad gives
// two triangles, a negative index (an invisible edge) is still a corner, a 0
// ends the face, and faces with fewer than three usable corners make nothing.
TEST_F(DxfPolylineTest, PolyfaceMeshesAreTriangleMeshesOfTheirFaces) {
    const std::vector<Qx3DPoint> points{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 1}};
    struct Case {
        const char* name;
        std::vector<std::vector<int>> faces;
        int triangles; // -1: no mesh
    };
    // The pyramid has a quad base of 2 triangles and 4 sides, 6 in all. Index 99 is beyond the
    // five points and costs that face alone, so the second face still counts. In the two-corner
    // row the 0 ends the face before the 3 is reached.
    const Case cases[] = {
        {"quad", {{1, 2, 3, 4}}, 2},
        {"invisible edges", {{-1, 2, -5}}, 1},
        {"a zero ends the face", {{2, 3, 5, 0}}, 1},
        {"pyramid", {{4, 3, 2, 1}, {1, 2, -5}, {2, 3, -5}, {3, 4, -5}, {4, 1, -5}}, 6},
        {"outside the points", {{1, 2, 99}, {1, 2, 3}}, 1},
        {"two corners", {{1, 2, 0, 3}}, -1},
        {"no faces", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t meshesBefore = figuresOf<QxTriangleMeshFigure>().size();
        const std::size_t linesBefore = figuresOf<QxPolylineFigure>().size();
        DxfText t = dxfPolyfaceOf(points, c.faces);
        t.pair(0, "POINT").point(10, 9, 9, 9); // something to read in every case
        ASSERT_TRUE(import(dxfEntities(t)));
        EXPECT_EQ(figuresOf<QxPolylineFigure>().size(), linesBefore) << "no polyline";
        const auto meshes = figuresOf<QxTriangleMeshFigure>();
        if (c.triangles < 0) {
            EXPECT_EQ(meshes.size(), meshesBefore);
            // No mesh was added in this row, so the last one in the list, if there is one, belongs
            // to an earlier row.
            continue;
        }
        ASSERT_EQ(meshes.size(), meshesBefore + 1);
        EXPECT_EQ(meshes.back()->getMesh()->getFaceCount(), c.triangles);
    }
}

TEST_F(DxfPolylineTest, BezierSurfacesOfFourByFourAreOneCubicPatch) {
    // The flags are 0, so the surface type 8 in code 75 is what asks for a Bézier surface. A cubic
    // patch has four control points each way, which the 4 x 4 grid supplies exactly.
    ASSERT_TRUE(import(dxfEntities(dxfPolylineOf(0, 4, 4, dxfGrid(4, 4), 8))));
    EXPECT_EQ(figuresOf<QxNurbsSurfaceFigure>().size(), 1u);
}

TEST_F(DxfPolylineTest, APolylineCutOffByAnotherEntityMakesNothing) {
    DxfText t;
    // Two vertices would be enough for a segment, but the LINE arrives where the SEQEND should be.
    // The unfinished polyline is dropped without swallowing the entity that ended it.
    t.pair(0, "POLYLINE").pair(0, "VERTEX").point(10, 0, 0, 0).pair(0, "VERTEX").point(10, 1, 0, 0);
    t.pair(0, "LINE").point(11, 1, 1, 1);
    ASSERT_TRUE(import(dxfEntities(t)));
    EXPECT_TRUE(figuresOf<QxPolylineFigure>().empty());
    EXPECT_EQ(document->getFigureList().size(), 1u) << "the LINE after it is read";
}
