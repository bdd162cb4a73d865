// Open CASCADE's IGES reader, independent of ours, reads the files of our
// IGES writer: for every kind of figure the entity types and counts it
// finds and the shapes it transfers (edges, faces, boxes, points on arcs)
// agree with what the document holds.

#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "geometry/QxPointList.h"
#include "exchange/iges/QxIgesWriteFigures.h"
#include "tests/exchange/iges_write_scene.h"
#include "tests/exchange/iges_write_test_support.h"

#include <BRepBndLib.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom_Curve.hxx>
#include <IGESBasic_SubfigureDef.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESData_IGESEntity.hxx>
#include <IGESData_IGESModel.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

#include <gtest/gtest.h>

#include <map>
#include <numbers>

namespace {

// What one reading by Open CASCADE gives. A file that can't be read leaves every default in place.
// A file that reads but yields no shape has its counts and names filled, with faces, edges and box
// still zero.
struct OcctIgesRead {
    bool read = false;
    std::map<int, int> typeCounts;
    TopoDS_Shape shape;
    int faces = 0;
    int edges = 0;
    double box[6] = {0, 0, 0, 0, 0, 0}; // min x, y, z, max x, y, z
    std::vector<std::string> subfigureNames; // of the 308s, in file order
};

// Entities are tallied on the loaded model before any transfer, so typeCounts and subfigureNames
// tell what the file holds, and shape, faces, edges and box what Open CASCADE made of it.
OcctIgesRead occtReadIges(const std::string& path) {
    OcctIgesRead out;
    IGESControl_Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
        return out;
    out.read = true;
    const Handle(IGESData_IGESModel) model = reader.IGESModel();
    // Entities are numbered from 1. The model lists dependent entities too, not just roots, so the
    // matrix (124) an arc refers to is counted beside the arc.
    for (Standard_Integer i = 1; i <= model->NbEntities(); ++i) {
        ++out.typeCounts[model->Entity(i)->TypeNumber()];
        // DownCast gives a null handle for an entity that is not a subfigure definition, and the
        // name is itself a handle that may be null, so both are checked.
        const Handle(IGESBasic_SubfigureDef) def = Handle(IGESBasic_SubfigureDef)::DownCast(model->Entity(i));
        if (!def.IsNull() && !def->Name().IsNull())
            out.subfigureNames.emplace_back(def->Name()->ToCString());
    }
    // Only roots are transferred, and what they refer to comes with them. OneShape then joins the
    // results into one shape, null when nothing was transferred.
    reader.TransferRoots();
    out.shape = reader.OneShape();
    if (out.shape.IsNull())
        return out;
    // An indexed map keeps a shape once, so an edge shared by two faces counts once, while the
    // same edge at two placements counts twice.
    TopTools_IndexedMapOfShape faces, edges;
    TopExp::MapShapes(out.shape, TopAbs_FACE, faces);
    TopExp::MapShapes(out.shape, TopAbs_EDGE, edges);
    out.faces = faces.Extent();
    out.edges = edges.Extent();
    // The two false flags below keep triangulations and shape tolerances out of the box, which
    // would otherwise shift or widen it against the expected values.
    Bnd_Box b;
    // The exact box of the trimmed shapes, not of their control points.
    BRepBndLib::AddOptimal(out.shape, b, false, false);
    // Get throws on a void box, so a shape without extent keeps the zeros.
    if (!b.IsVoid())
        b.Get(out.box[0], out.box[1], out.box[2], out.box[3], out.box[4], out.box[5]);
    return out;
}

// Both boxes run min x, y, z, then max x, y, z. The index is printed on failure, so 4 means max y.
void occtExpectBox(const OcctIgesRead& r, const std::array<double, 6>& expected, double tolerance) {
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(r.box[i], expected[i], tolerance) << i;
}

class IgesOcctWriteTest : public IgesWriteFixture {
protected:
    // A failed read is reported here but does not stop the test. The caller then compares the
    // default result and fails on its counts as well.
    OcctIgesRead exportAndRead(const std::string& name = "occt.igs") {
        writeIges(name);
        OcctIgesRead r = occtReadIges(lastPath);
        EXPECT_TRUE(r.read);
        return r;
    }
};

TEST_F(IgesOcctWriteTest, SegmentPolylineAndCurveArriveAsEdges) {
    add(new QxLineSegmentFigure(Qx3DSegment(Qx3DPoint(0, 0, 0), Qx3DPoint(1, 2, 3))));
    QxPointList list;
    list.addSegment(Qx3DSegment(Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0)), nullptr);
    list.addSegment(Qx3DSegment(Qx3DPoint(1, 0, 0), Qx3DPoint(1, 1, 0)), nullptr);
    list.addSegment(Qx3DSegment(Qx3DPoint(1, 1, 0), Qx3DPoint(-1, 1, -1)), nullptr);
    add(new QxPolylineFigure(list, nullptr));
    const QxNurbsCurveFigure* open = add(igesSceneCurve(1.5));
    const QxNurbsCurveFigure* closed = add(igesSceneClosedCurve());
    // The box of our shapes: the lines' ends and the curves sampled densely.
    std::array<double, 6> expected{-1, 0, -1, 1, 2, 3};
    // The start values cover the straight lines: x and z of -1 come from the polyline's last
    // point, y 2 and z 3 from the segment's end. The curves can only widen them.
    for (const QxNurbsCurveFigure* figure : {open, closed}) {
        double t0 = 0, t1 = 0;
        ASSERT_TRUE(figure->getCurve()->getParameterRange(t0, t1));
        // Samples never reach beyond the curve's true box, so the steps must be fine enough for
        // any shortfall to stay under the 1e-4 allowed below.
        for (int i = 0; i <= 20000; ++i) {
            Qx3DPoint p;
            figure->getCurve()->getPosition3D(t0 + (t1 - t0) * i / 20000.0, p);
            const double c[3] = {p.x, p.y, p.z};
            for (std::size_t k = 0; k < 3; ++k) {
                expected[k] = std::min(expected[k], c[k]);
                expected[k + 3] = std::max(expected[k + 3], c[k]);
            }
        }
    }
    const OcctIgesRead r = exportAndRead();
    // The polyline's three segments and the single one make four lines (110), and each curve is
    // one 126. Comparing whole maps also fails on an entity of any other type.
    EXPECT_EQ(r.typeCounts, (std::map<int, int>{{110, 4}, {126, 2}}));
    EXPECT_EQ(r.edges, 6);
    EXPECT_EQ(r.faces, 0);
    occtExpectBox(r, expected, 1e-4);
}

TEST_F(IgesOcctWriteTest, ArcsPassThroughTheirMidpoints) {
    const double pi = std::numbers::pi;
    // The last sweep leaves a gap of 0.00005 radians, 0.0001 long at radius 2. That is below the
    // 1e-3 tolerance of the end checks, so there the midpoint shows that the long way round was
    // kept.
    for (const double sweep : {-pi, pi / 2, -pi / 3, 2 * pi - 0.001, 2 * pi - 0.00005}) {
        SCOPED_TRACE(sweep);
        deleteFigures();
        add(igesSceneArc(sweep, Qx3DPoint(0, 0.6, 0.8)));
        const OcctIgesRead r = exportAndRead();
        // A circular arc entity (100) lies in a plane of constant z, so this tilted normal needs a
        // transformation matrix (124).
        EXPECT_EQ(r.typeCounts, (std::map<int, int>{{100, 1}, {124, 1}}));
        ASSERT_EQ(r.edges, 1);
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(r.shape, TopAbs_EDGE, edges);
        Standard_Real first = 0, last = 0;
        const Handle(Geom_Curve) curve = BRep_Tool::Curve(TopoDS::Edge(edges(1)), first, last);
        ASSERT_FALSE(curve.IsNull());
        // The arc's points: centre (1, 0, 0), start vector (2, 0, 0), turned about n.
        const Qx3DPoint n(0, 0.6, 0.8), s(2, 0, 0);
        // n is a unit vector square to s, so t = (0, 1.6, -1.2) has the radius 2 as its length,
        // and s cos a + t sin a stays on the circle. A quarter turn gives the point (1, 1.6,
        // -1.2).
        const Qx3DPoint t = Qx3DPoint::cross(n, s);
        auto along = [&](double a) {
            return gp_Pnt(1 + s.x * std::cos(a) + t.x * std::sin(a), s.y * std::cos(a) + t.y * std::sin(a),
                          s.z * std::cos(a) + t.z * std::sin(a));
        };
        // Its ends and midpoint lie on OCCT's edge (in whichever direction).
        const gp_Pnt mid = curve->Value((first + last) / 2);
        const gp_Pnt a = curve->Value(first), b = curve->Value(last);
        // The midpoint is the same whichever way the edge runs, and it tells apart arcs with equal
        // ends: for sweeps of -pi and pi the midpoints lie 4 apart.
        EXPECT_LT(mid.Distance(along(sweep / 2)), 1e-3);
        const gp_Pnt start = along(0), end = along(sweep);
        EXPECT_LT(std::min(a.Distance(start), a.Distance(end)), 1e-3);
        EXPECT_LT(std::min(b.Distance(start), b.Distance(end)), 1e-3);
    }
}

TEST_F(IgesOcctWriteTest, SurfacesTrimmedSurfacesAndHeightMapsArriveAsFaces) {
    // Each case holds a function, not a figure, so its figure is made only after the previous one
    // is deleted. The trimmed boxes start 0.6 inside the patch, more than the tolerance of 0.25,
    // so a lost trim would show.
    const struct {
        const char* what;
        QxModelFigure* (*make)();
        std::map<int, int> types;
        int faces;
        std::array<double, 6> box;
        double tolerance;
    } cases[] = {
        {"patch", []() -> QxModelFigure* { return igesSceneSurface(igesScenePatch()); }, {{128, 1}}, 1,
         {0, 0, 0, 3, 3, 0.3}, 0.25},
        {"trimmed patch", []() -> QxModelFigure* { return igesSceneTrimmedPatch(true); },
         {{126, 8}, {102, 2}, {128, 1}, {142, 1}, {144, 1}}, 1, {0.6, 0.6, 0, 2.4, 2.4, 0.3}, 0.25},
        {"trimmed by parameter curves only", []() -> QxModelFigure* { return igesSceneTrimmedPatch(false); },
         {{126, 4}, {102, 1}, {128, 1}, {142, 1}, {144, 1}}, 1, {0.6, 0.6, 0, 2.4, 2.4, 0.3}, 0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        deleteFigures();
        add(c.make());
        const OcctIgesRead r = exportAndRead();
        EXPECT_EQ(r.typeCounts, c.types);
        EXPECT_EQ(r.faces, c.faces);
        occtExpectBox(r, c.box, c.tolerance);
    }
}

TEST_F(IgesOcctWriteTest, TrimmedSurfaceWithAHoleArrivesAsAFaceOfTwoWires) {
    add(igesSceneHolePatch());
    const OcctIgesRead r = exportAndRead();
    // Each of the two boundaries has its own 142, and one 144 joins them to the surface.
    EXPECT_EQ(r.typeCounts, (std::map<int, int>{{126, 8}, {102, 2}, {128, 1}, {142, 2}, {144, 1}}));
    ASSERT_EQ(r.faces, 1);
    // The hole lies inside the outer boundary and leaves the box unchanged, so the wires are what
    // prove it arrived.
    TopTools_IndexedMapOfShape wires;
    TopExp::MapShapes(r.shape, TopAbs_WIRE, wires);
    EXPECT_EQ(wires.Extent(), 2);
    occtExpectBox(r, {0.6, 0.6, 0, 2.4, 2.4, 0.3}, 0.25);
}

TEST_F(IgesOcctWriteTest, HeightMapArrivesAsTheSurfaceOverItsSamples) {
    const QxHeightFieldFigure* map = add(igesSceneHeightMap(5, 4));
    QxNurbsSurface surface;
    ASSERT_TRUE(makeIgesHeightFieldSurface(*map->getHeightField(), surface));
    // The limits start inverted, so the first sample sets both ends.
    std::array<double, 6> expected{1e9, 1e9, 1e9, -1e9, -1e9, -1e9};
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    ASSERT_TRUE(surface.getParameterRange(u0, u1, 1));
    ASSERT_TRUE(surface.getParameterRange(v0, v1, 2));
    for (int i = 0; i <= 200; ++i)
        for (int j = 0; j <= 200; ++j) {
            Qx3DPoint p;
            surface.getPosition3D(u0 + (u1 - u0) * i / 200.0, v0 + (v1 - v0) * j / 200.0, p);
            const double c[3] = {p.x, p.y, p.z};
            for (std::size_t k = 0; k < 3; ++k) {
                expected[k] = std::min(expected[k], c[k]);
                expected[k + 3] = std::max(expected[k + 3], c[k]);
            }
        }
    // The corners are the map's own: columns along x, rows along y.
    EXPECT_NEAR(expected[3], 4.0, 1e-9);
    EXPECT_NEAR(expected[4], 3.0, 1e-9);
    const OcctIgesRead r = exportAndRead();
    EXPECT_EQ(r.typeCounts, (std::map<int, int>{{128, 1}}));
    EXPECT_EQ(r.faces, 1);
    occtExpectBox(r, expected, 1e-3);
}

TEST_F(IgesOcctWriteTest, ClosedSurfaceArrivesAsItsOpenPieces) {
    add(igesSceneSurface(igesSceneClosedSurface()));
    // The test needs the parsed text as well as the path, so it writes the file itself instead of
    // calling exportAndRead.
    const IgesWrittenFile ours = igesWriteParse(writeIges("closed.igs"));
    const OcctIgesRead r = occtReadIges(lastPath);
    ASSERT_TRUE(r.read);
    const int pieces = static_cast<int>(ours.ofType(128).size());
    // The expected count comes from the written file, so without this check a file with no surface
    // would agree with itself.
    EXPECT_GE(pieces, 1);
    EXPECT_EQ(r.typeCounts, (std::map<int, int>{{128, pieces}}));
    EXPECT_EQ(r.faces, pieces);
    occtExpectBox(r, {-4, -4, -1, 4, 4, 1}, 0.2);
}

TEST_F(IgesOcctWriteTest, MeshArrivesAsOneTrimmedFacePerTriangle) {
    add(igesSceneMesh(4));
    const OcctIgesRead r = exportAndRead();
    // Each triangle takes one surface, six lines in two loops of three (102), one 142 and one 144.
    // Four triangles thus give 24 lines and 8 loops.
    EXPECT_EQ(r.typeCounts, (std::map<int, int>{{128, 4}, {110, 24}, {102, 8}, {142, 4}, {144, 4}}));
    EXPECT_EQ(r.faces, 4);
    occtExpectBox(r, {0, 0, 0, 4, 1, 0.5}, 1e-3);
}

TEST_F(IgesOcctWriteTest, FileCutAtTheLineLimitReadsWithTheFiguresThatFit) {
    // Three meshes where the sections hold lines for two and a half: the
    // file holds the first two whole, and Open CASCADE reads them.
    add(igesSceneMesh(30));
    add(igesSceneMesh(30));
    const IgesWrittenFile two = igesWriteParse(writeIges("two.igs"));
    add(igesSceneMesh(30));
    const IgesWrittenFile three = igesWriteParse(writeIges("three.igs"));
    QxIgesLeftOut leftOut;
    // Half the sum of the line counts for two and three meshes is the count for two and a half:
    // 100 and 150 would give 125. Taking the larger section lets both sections of two meshes fit,
    // while the third overruns at least one.
    leftOut.maximumLines = static_cast<int>(std::max(two.section[2].size() + three.section[2].size(),
                                                     two.section[3].size() + three.section[3].size()) /
                                            2);
    const std::string path = root.file("cut.igs");
    {
        // The block ends before the file is read back. The output is declared after the
        // descriptor, so it is destroyed first.
        QxUniqueFd fd(::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644));
        QxExportOutput out(fd.get());
        ASSERT_TRUE(writeIgesFile(*document, options, out, path, igesWriteFixedTime(), &leftOut));
        ASSERT_TRUE(out.flush());
    }
    EXPECT_EQ(leftOut.figures, 1u);
    EXPECT_FALSE(leftOut.partDefinitions);
    const IgesWrittenFile cut = igesWriteParse(igesWriteReadText(path));
    EXPECT_TRUE(cut.everyLineEighty);
    // Equal parameter sections show that the third mesh left no partial records behind.
    EXPECT_EQ(cut.section[3], two.section[3]);
    const OcctIgesRead r = occtReadIges(path);
    ASSERT_TRUE(r.read);
    EXPECT_EQ(r.typeCounts, (std::map<int, int>{{128, 60}, {110, 360}, {102, 120}, {142, 60}, {144, 60}}));
    EXPECT_EQ(r.faces, 60);
}

TEST_F(IgesOcctWriteTest, PartsArriveAsSubfigureDefinitionsAndPlacedInstances) {
    // A name of 100 characters is longer than the 64 columns a parameter record has for data, so
    // it must continue on a second record and still come back whole.
    QxPart* inner = igesScenePart(std::u16string(100, u'N'),
                                  {new QxLineSegmentFigure(Qx3DSegment(Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0)))});
    QxPart* outer = igesScenePart(u"outer", {igesScenePlaced(inner, Qx3DPoint(0, 5, 0))});
    // The outer part is listed before the inner one it uses, yet the names are expected inner
    // first: a definition precedes its use in the file.
    document->getPartList().push_back(outer);
    document->getPartList().push_back(inner);
    add(igesScenePlaced(inner, Qx3DPoint(10, 0, 0)));
    add(igesScenePlaced(outer, Qx3DPoint(0, 0, 3)));
    const OcctIgesRead r = exportAndRead("部品.igs");
    // The line is stored once, in the inner definition. The three instances, each with its matrix,
    // are the two in the document and the one inside the outer part.
    EXPECT_EQ(r.typeCounts, (std::map<int, int>{{110, 1}, {308, 2}, {124, 3}, {408, 3}}));
    EXPECT_EQ(r.edges, 2);
    // The direct instance spans x 10 to 11. The nested one adds both offsets and runs from (0, 5,
    // 3) to (1, 5, 3).
    occtExpectBox(r, {0, 0, 0, 11, 5, 3}, 1e-3);
    EXPECT_EQ(r.subfigureNames, (std::vector<std::string>{std::string(100, 'N'), "outer"}));
}

TEST_F(IgesOcctWriteTest, PartCycleIsLeftOutAndTheRestReads) {
    QxPart* a = igesScenePart(u"A", {new QxPointFigure(Qx3DPoint(0, 0, 0))});
    QxPart* b = igesScenePart(u"B", {igesScenePlaced(a)});
    // B already places A, so placing B in A closes the cycle. It can only be done once both parts
    // exist.
    a->figures.push_back(igesScenePlaced(b));
    QxPart* plain = igesScenePart(u"C", {new QxLineSegmentFigure(Qx3DSegment(Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 2)))});
    document->getPartList().push_back(a);
    document->getPartList().push_back(b);
    document->getPartList().push_back(plain);
    add(igesScenePlaced(a));
    add(igesScenePlaced(plain, Qx3DPoint(1, 1, 1)));
    const OcctIgesRead r = exportAndRead();
    EXPECT_EQ(r.typeCounts.at(308), 1);
    EXPECT_EQ(r.typeCounts.at(408), 2);
    EXPECT_EQ(r.edges, 1);
    // This is the box of C's line alone, z 0 to 2 moved by (1, 1, 1).
    occtExpectBox(r, {1, 1, 1, 1, 1, 3}, 1e-3);
}

} // namespace
