// Files written by Open CASCADE's IGES writer, read by ours: curves, B-spline
// surfaces, trimmed faces and B-rep solids arrive with the same counts and
// shapes (sampled points and boxes within tolerance).

#include "tests/exchange/iges_read_test_support.h"

#include "tests/document/document_test_support.h"

#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/QxArc.h"
#include "nurbs/QxNurbsSurface.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <Bnd_Box.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeSegment.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Writer.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <gp_Circ.hxx>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Writes what `add` gives the writer (faces mode 0, B-rep mode 1) in mm.
std::string occtWrittenIges(const WqzTestFolder& folder, int mode,
                            const std::function<void(IGESControl_Writer&)>& add) {
    IGESControl_Controller::Init();
    IGESControl_Writer writer("MM", mode);
    add(writer);
    writer.ComputeModel();
    const std::string path = folder.file("occt.igs");
    EXPECT_TRUE(writer.Write(path.c_str()));
    return path;
}

Handle(Geom_BSplineCurve) occtWavyCurve() {
    TColgp_Array1OfPnt poles(1, 5);
    poles(1) = gp_Pnt(0, 0, 0);
    poles(2) = gp_Pnt(1, 2, 0);
    poles(3) = gp_Pnt(2, -1, 1);
    poles(4) = gp_Pnt(3, 1, 2);
    poles(5) = gp_Pnt(4, 0, 0);
    TColStd_Array1OfReal knots(1, 3);
    knots(1) = 0;
    knots(2) = 0.4;
    knots(3) = 1;
    TColStd_Array1OfInteger mults(1, 3);
    mults(1) = 4;
    mults(2) = 1;
    mults(3) = 4;
    return new Geom_BSplineCurve(poles, knots, mults, 3);
}

Handle(Geom_BSplineSurface) occtBumpSurface() {
    TColgp_Array2OfPnt poles(1, 4, 1, 4);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j)
            poles(i, j) = gp_Pnt(i, j, (i == 2 || i == 3) && (j == 2 || j == 3) ? 1.5 : 0.0);
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0;
    knots(2) = 1;
    TColStd_Array1OfInteger mults(1, 2);
    mults(1) = 4;
    mults(2) = 4;
    return new Geom_BSplineSurface(poles, knots, knots, mults, mults, 3, 3);
}

// The box of a figure's tessellated triangles: max x, y, z, min x, y, z.
std::array<double, 6> occtTriangleBox(const QxNurbsSurfaceFigure& f) {
    std::array<double, 6> b{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL, HUGE_VAL, HUGE_VAL, HUGE_VAL};
    for (int i = 0; i < f.getTriangleCount(); ++i) {
        Qx3DPoint c[3], n[3];
        if (!f.getTriangle(i, c, n))
            continue;
        for (const Qx3DPoint& p : c) {
            const double v[3] = {p.x, p.y, p.z};
            for (int k = 0; k < 3; ++k) {
                b[k] = std::max(b[k], v[k]);
                b[3 + k] = std::min(b[3 + k], v[k]);
            }
        }
    }
    return b;
}

void occtExpectBox(const std::array<double, 6>& ours, const TopoDS_Shape& shape, double tolerance) {
    Bnd_Box box;
    BRepBndLib::AddOptimal(shape, box, false, false);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    EXPECT_NEAR(ours[0], x1, tolerance);
    EXPECT_NEAR(ours[1], y1, tolerance);
    EXPECT_NEAR(ours[2], z1, tolerance);
    EXPECT_NEAR(ours[3], x0, tolerance);
    EXPECT_NEAR(ours[4], y0, tolerance);
    EXPECT_NEAR(ours[5], z0, tolerance);
}

template <typename T> std::vector<T*> occtFiguresOf(const IgesReadRun& run) {
    std::vector<T*> out;
    for (const auto& f : run.batch.figures)
        if (auto* t = dynamic_cast<T*>(f.get()))
            out.push_back(t);
    return out;
}

TEST(IgesOcctRead, SphereBandOfRevolutionKeepsItsTrims) {
    // Faces mode writes a sphere's face as a surface of revolution whose
    // generatrix is a circular arc: the trims' first coordinate is then an
    // angle on that arc. A band of latitudes -0.6 … 0.9 over four radians of
    // longitude must come out as that band, not the whole half circle.
    IgesReadRun run;
    const TopoDS_Face band =
        BRepPrimAPI_MakeSphere(gp_Ax2(gp_Pnt(1, 0, 0), gp_Dir(0, 0, 1)), 2.0, -0.6, 0.9, 4.0).Face();
    const std::string path =
        occtWrittenIges(run.folder, 0, [&](IGESControl_Writer& w) { w.AddShape(band); });
    ASSERT_TRUE(run.readPath(path));
    const auto surfaces = occtFiguresOf<QxNurbsSurfaceFigure>(run);
    ASSERT_FALSE(surfaces.empty());
    for (QxNurbsSurfaceFigure* s : surfaces) {
        EXPECT_TRUE(s->isTrimmed());
        ASSERT_GT(s->getTriangleCount(), 0);
        occtExpectBox(occtTriangleBox(*s), band, 0.05);
    }
}

} // namespace

TEST(IgesOcctRead, CurvesArriveWithTheirShapes) {
    IgesReadRun run;
    const Handle(Geom_BSplineCurve) spline = occtWavyCurve();
    const gp_Circ circle(gp_Ax2(gp_Pnt(1, 2, 0), gp_Dir(0, 0, 1)), 3.0);
    const std::string path = occtWrittenIges(run.folder, 0, [&](IGESControl_Writer& w) {
        w.AddGeom(GC_MakeSegment(gp_Pnt(0, 0, 0), gp_Pnt(1, 2, 3)).Value());
        w.AddGeom(GC_MakeArcOfCircle(circle, 0.0, 2.0, true).Value());
        w.AddGeom(spline);
    });
    ASSERT_TRUE(run.readPath(path));
    ASSERT_EQ(run.count(), 3u);
    auto* line = run.figure<QxLineSegmentFigure>(0);
    ASSERT_NE(line, nullptr);
    auto* segment = static_cast<Qx3DSegment*>(line->getShape());
    document_test::expectPoint(segment->getStart(), 0, 0, 0, 1e-9);
    document_test::expectPoint(segment->getEnd(), 1, 2, 3, 1e-9);

    auto* arcFigure = run.figure<QxArcFigure>(1);
    ASSERT_NE(arcFigure, nullptr);
    const QxArc* arc = arcFigure->getArc();
    document_test::expectPoint(arc->getCentre(), 1, 2, 0, 1e-9);
    EXPECT_NEAR(arc->getStartVector().length(), 3.0, 1e-9);
    EXPECT_NEAR(arc->getAngle(), 2.0, 1e-9);

    auto* curveFigure = run.figure<QxNurbsCurveFigure>(2);
    ASSERT_NE(curveFigure, nullptr);
    const QxNurbsCurve* curve = curveFigure->getCurve();
    double t0 = 0, t1 = 0;
    ASSERT_TRUE(curve->getParameterRange(t0, t1));
    for (int i = 0; i <= 40; ++i) {
        Qx3DPoint p;
        ASSERT_TRUE(curve->getPosition3D(t0 + (t1 - t0) * i / 40.0, p));
        GeomAPI_ProjectPointOnCurve projection(gp_Pnt(p.x, p.y, p.z), spline);
        ASSERT_GT(projection.NbPoints(), 0);
        EXPECT_LT(projection.LowerDistance(), 1e-7);
    }
}

TEST(IgesOcctRead, BSplineSurfaceArrivesWithItsShape) {
    IgesReadRun run;
    const Handle(Geom_BSplineSurface) bump = occtBumpSurface();
    const std::string path =
        occtWrittenIges(run.folder, 0, [&](IGESControl_Writer& w) { w.AddGeom(bump); });
    ASSERT_TRUE(run.readPath(path));
    ASSERT_EQ(run.count(), 1u);
    const QxNurbsSurface* s = run.figure<QxNurbsSurfaceFigure>(0)->getSurface();
    ASSERT_NE(s, nullptr);
    double u0, u1, v0, v1;
    ASSERT_TRUE(s->getParameterRange(u0, u1, 1));
    ASSERT_TRUE(s->getParameterRange(v0, v1, 2));
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j) {
            Qx3DPoint p;
            ASSERT_TRUE(s->getPosition3D(u0 + (u1 - u0) * i / 8, v0 + (v1 - v0) * j / 8, p));
            GeomAPI_ProjectPointOnSurf projection(gp_Pnt(p.x, p.y, p.z), bump);
            ASSERT_GT(projection.NbPoints(), 0);
            EXPECT_LT(projection.LowerDistance(), 1e-7);
        }
}

TEST(IgesOcctRead, TrimmedFacesArriveTrimmed) {
    IgesReadRun run;
    const TopoDS_Shape face =
        BRepBuilderAPI_MakeFace(occtBumpSurface(), 0.2, 0.8, 0.1, 0.9, 1e-7).Shape();
    const std::string path =
        occtWrittenIges(run.folder, 0, [&](IGESControl_Writer& w) { w.AddShape(face); });
    ASSERT_TRUE(run.readPath(path));
    const auto surfaces = occtFiguresOf<QxNurbsSurfaceFigure>(run);
    ASSERT_EQ(surfaces.size(), 1u);
    EXPECT_TRUE(surfaces[0]->isTrimmed());
    ASSERT_GT(surfaces[0]->getTriangleCount(), 0);
    occtExpectBox(occtTriangleBox(*surfaces[0]), face, 0.02);
}

TEST(IgesOcctRead, SolidsArriveAsTheirFaces) {
    struct Case {
        const char* what;
        TopoDS_Shape shape;
        std::size_t faces;
    };
    const std::vector<Case> cases = {
        {"box", BRepPrimAPI_MakeBox(gp_Pnt(1, 2, 3), 2.0, 3.0, 4.0).Shape(), 6},
        {"torus", BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(0, 0, 1), gp_Dir(0, 0, 1)), 5.0, 1.0).Shape(),
         1},
    };
    for (const Case& c : cases) {
        IgesReadRun run;
        const std::string path =
            occtWrittenIges(run.folder, 1, [&](IGESControl_Writer& w) { w.AddShape(c.shape); });
        ASSERT_TRUE(run.readPath(path)) << c.what;
        const auto surfaces = occtFiguresOf<QxNurbsSurfaceFigure>(run);
        ASSERT_EQ(surfaces.size(), c.faces) << c.what;
        std::array<double, 6> all{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL, HUGE_VAL, HUGE_VAL, HUGE_VAL};
        for (QxNurbsSurfaceFigure* s : surfaces) {
            ASSERT_NE(s->getSurface(), nullptr) << c.what;
            ASSERT_GT(s->getTriangleCount(), 0) << c.what;
            const auto b = occtTriangleBox(*s);
            for (int k = 0; k < 3; ++k) {
                all[k] = std::max(all[k], b[k]);
                all[3 + k] = std::min(all[3 + k], b[3 + k]);
            }
        }
        occtExpectBox(all, c.shape, 0.05);
    }
}

// The area and box of a surface sampled over its whole parameter range.
struct OcctSampledSurface {
    double area = 0.0;
    std::array<double, 6> box{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL, HUGE_VAL, HUGE_VAL, HUGE_VAL};
};

OcctSampledSurface occtSampleSurface(const QxNurbsSurface& s) {
    constexpr int n = 96;
    double u0, u1, v0, v1;
    EXPECT_TRUE(s.getParameterRange(u0, u1, 1));
    EXPECT_TRUE(s.getParameterRange(v0, v1, 2));
    std::vector<Qx3DPoint> grid((n + 1) * (n + 1));
    OcctSampledSurface out;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            Qx3DPoint& p = grid[static_cast<std::size_t>(i * (n + 1) + j)];
            EXPECT_TRUE(s.getPosition3D(u0 + (u1 - u0) * i / n, v0 + (v1 - v0) * j / n, p));
            const double v[3] = {p.x, p.y, p.z};
            for (int k = 0; k < 3; ++k) {
                out.box[k] = std::max(out.box[k], v[k]);
                out.box[3 + k] = std::min(out.box[3 + k], v[k]);
            }
        }
    const auto cross = [](const Qx3DPoint& a, const Qx3DPoint& b) {
        return Qx3DPoint(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const auto at = [&](int a, int b) {
                return grid[static_cast<std::size_t>((i + a) * (n + 1) + j + b)];
            };
            out.area += 0.5 * cross(at(1, 0) - at(0, 0), at(0, 1) - at(0, 0)).length() +
                        0.5 * cross(at(1, 0) - at(1, 1), at(0, 1) - at(1, 1)).length();
        }
    return out;
}

TEST(IgesOcctRead, PlaneFacesArriveBoundedByTheirEdges) {
    // Faces mode writes a box's faces as trimmed surfaces on Plane entities
    // (108) bounded by model-space curves only: six trimmed faces that fill
    // the box, nothing passed over; each face comes once on its own and once
    // for the 402 group that holds every face.
    IgesReadRun run;
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(1, 2, 3), 2.0, 3.0, 4.0).Shape();
    const std::string path =
        occtWrittenIges(run.folder, 0, [&](IGESControl_Writer& w) { w.AddShape(box); });
    ASSERT_TRUE(run.readPath(path));
    EXPECT_TRUE(run.batch.skipped.empty());
    const auto surfaces = occtFiguresOf<QxNurbsSurfaceFigure>(run);
    ASSERT_EQ(surfaces.size(), 12u);
    std::array<double, 6> all{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL, HUGE_VAL, HUGE_VAL, HUGE_VAL};
    double area = 0.0;
    for (QxNurbsSurfaceFigure* s : surfaces) {
        EXPECT_TRUE(s->isTrimmed());
        ASSERT_GT(s->getTriangleCount(), 0);
        const auto b = occtTriangleBox(*s);
        for (int k = 0; k < 3; ++k) {
            all[k] = std::max(all[k], b[k]);
            all[3 + k] = std::min(all[3 + k], b[3 + k]);
        }
        for (int i = 0; i < s->getTriangleCount(); ++i) {
            Qx3DPoint c[3], n[3];
            ASSERT_TRUE(s->getTriangle(i, c, n));
            const Qx3DPoint a = c[1] - c[0], d = c[2] - c[0];
            area += 0.5 * Qx3DPoint(a.y * d.z - a.z * d.y, a.z * d.x - a.x * d.z,
                                    a.x * d.y - a.y * d.x)
                              .length();
        }
    }
    occtExpectBox(all, box, 1e-3);
    EXPECT_NEAR(area, 2.0 * 2.0 * (2 * 3 + 3 * 4 + 2 * 4), 0.1);
}

TEST(IgesOcctRead, SolidFacesOnUnknownSurfacesArePassedOverAndSaid) {
    // B-rep mode writes a sphere on a Spherical Surface (196), which this
    // reader does not know, with a vertex in place of each pole's edge: the
    // box beside it still arrives whole, and the sphere is said as skipped.
    IgesReadRun run;
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(1, 2, 3), 2.0, 3.0, 4.0).Shape();
    const TopoDS_Shape sphere = BRepPrimAPI_MakeSphere(gp_Pnt(10, 0, 0), 1.0).Shape();
    const std::string path = occtWrittenIges(run.folder, 1, [&](IGESControl_Writer& w) {
        w.AddShape(box);
        w.AddShape(sphere);
    });
    ASSERT_TRUE(run.readPath(path)) << (run.messages.empty() ? "" : "damaged");
    EXPECT_TRUE(run.messages.empty());
    EXPECT_EQ(occtFiguresOf<QxNurbsSurfaceFigure>(run).size(), 6u);
    EXPECT_EQ(run.batch.skipped.count("IGES 196 sphere"), 1u);
}

TEST(IgesOcctRead, SphereOfRevolutionArrivesWhole) {
    // A sphere is written as a surface of revolution of a half circle over a
    // full turn, alone or under a trimmed surface: the read surface covers
    // the whole sphere, not three quarters of the turn.
    const gp_Pnt centre(1, 2, 3);
    constexpr double radius = 2.0;
    const TopoDS_Shape sphere = BRepPrimAPI_MakeSphere(centre, radius).Shape();
    for (const bool face : {false, true}) {
        IgesReadRun run;
        const std::string path = occtWrittenIges(run.folder, 0, [&](IGESControl_Writer& w) {
            if (face)
                w.AddShape(sphere);
            else
                w.AddGeom(new Geom_SphericalSurface(gp_Ax3(centre, gp_Dir(0, 0, 1)), radius));
        });
        ASSERT_TRUE(run.readPath(path)) << face;
        const auto surfaces = occtFiguresOf<QxNurbsSurfaceFigure>(run);
        ASSERT_EQ(surfaces.size(), 1u) << face;
        ASSERT_NE(surfaces[0]->getSurface(), nullptr);
        const OcctSampledSurface sampled = occtSampleSurface(*surfaces[0]->getSurface());
        EXPECT_NEAR(sampled.area, 4.0 * std::numbers::pi * radius * radius, 0.2) << face;
        occtExpectBox(sampled.box, sphere, 1e-6);
        if (!face) {
            // The figure's own box (of the control points) follows the
            // surface to its place.
            const auto b = run.box(0);
            EXPECT_NEAR((b[0] + b[3]) / 2, centre.X(), 1e-6);
            EXPECT_NEAR((b[1] + b[4]) / 2, centre.Y(), 1e-6);
            EXPECT_NEAR((b[2] + b[5]) / 2, centre.Z(), 1e-6);
        }
    }
}

TEST(IgesOcctRead, FacesOfRevolutionKeepTheirTrims) {
    // Faces mode writes the side of a cylinder cut to four radians as a
    // surface of revolution trimmed in angle parameters, and its four plane
    // faces on Plane entities (108), once on its own and once for the 402
    // group that holds every face. The side spans the solid's whole box.
    IgesReadRun run;
    const TopoDS_Shape cylinder =
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(1, 0, 0), gp_Dir(0, 0, 1)), 2.0, 3.0, 4.0).Shape();
    const std::string path =
        occtWrittenIges(run.folder, 0, [&](IGESControl_Writer& w) { w.AddShape(cylinder); });
    ASSERT_TRUE(run.readPath(path));
    const auto surfaces = occtFiguresOf<QxNurbsSurfaceFigure>(run);
    ASSERT_EQ(surfaces.size(), 10u);
    std::size_t sides = 0;
    for (QxNurbsSurfaceFigure* s : surfaces) {
        EXPECT_TRUE(s->isTrimmed());
        ASSERT_GT(s->getTriangleCount(), 0);
        // Plane faces are bilinear patches.
        if (s->getSurface()->getDegree(1) == 1 && s->getSurface()->getDegree(2) == 1)
            continue;
        ++sides;
        occtExpectBox(occtTriangleBox(*s), cylinder, 0.05);
    }
    EXPECT_EQ(sides, 2u);
}
