// The Loop surface of a triangle mesh: creases and flags, the fit of the
// control points, the refinement rules and the triangulation, on small
// hand-made meshes.

#include "geometry/QxParallelTeam.h"
#include "subdivision/QxLoopSurface.h"
#include "subdivision/QxSDivFitSolve.h"
#include "tests/subdivision/loop_surface_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace {

using loopTest::gridPoint;
using loopTest::vertexPoint;

void expectNearPoint(const Qx3DPoint& a, const Qx3DPoint& b, double tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Two triangles on the x axis from the origin to (1, 0, 0): one in z = 0,
// the other folded up about the axis so that their normals differ by `bend`
// degrees.
std::unique_ptr<QxTriangleMeshFigure> loopFoldedPair(double bend, bool smooth, float angle) {
    // The constant is pi / 180, turning degrees into radians. With b = 0 the fourth point is (0.5,
    // -1, 0) and both triangles are coplanar; with b = 90 degrees it stands at (0.5, 0, 1). The
    // second triangle's normal works out as (0, sin b, cos b) against (0, 0, 1) for the first, so
    // the angle between them is exactly `bend`.
    const double b = bend * 0.017453292519943295;
    // The second triangle lists the shared edge as 1 to 0, against 0 to 1 in the first. This
    // opposite order gives both the same winding and lets the two half-edges pair up as twins.
    return loopTest::figure({{0, 0, 0}, {1, 0, 0}, {0.5, 1, 0}, {0.5, -std::cos(b), std::sin(b)}},
                            {{0, 1, 2}, {1, 0, 3}}, smooth, angle);
}

// The crease flag of the half-edges that have a twin (all equal here).
bool loopInteriorCrease(const QxLoopSurface& surface) {
    // The loop keeps the value of the last half-edge with a twin, so the result speaks for the
    // whole mesh only while all interior half-edges agree. A mesh without any twin gives false.
    bool crease = false;
    for (const QxLoopSurfaceEdge* e : surface.edges())
        if (e->twin)
            crease = e->crease;
    return crease;
}

// One row of the crease table: `bend` and `angle` are in degrees, and `crease` is the flag
// expected on the shared edge.
struct LoopCreaseCase {
    const char* name;
    double bend;
    bool smooth;
    float angle;
    bool crease;
};

// The comparison with the figure's angle is inclusive: a bend of 60 at an angle of 60 creases,
// 59.99 does not. Flat shading ignores the figure's 60 degrees and uses a far smaller limit, which
// these rows pin between 0.5 (still smooth) and 1 degree (already creased).
TEST(LoopSurfaceControl, TheFigureAngleDecidesCreases) {
    const LoopCreaseCase cases[] = {
        {"flat shaded, one degree", 1.0, false, 60.0f, true},
        {"flat shaded, half a degree", 0.5, false, 60.0f, false},
        {"smooth, exactly the angle", 60.0, true, 60.0f, true},
        {"smooth, just below the angle", 59.99, true, 60.0f, false},
    };
    for (const LoopCreaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto figure = loopFoldedPair(c.bend, c.smooth, c.angle);
        const QxLoopSurface surface(*figure);
        ASSERT_EQ(surface.faces().size(), 2u);
        EXPECT_EQ(loopInteriorCrease(surface), c.crease);
        for (const QxLoopSurfaceEdge* e : surface.edges()) {
            if (!e->twin) {
                EXPECT_TRUE(e->crease); // a border is always sharp
            }
        }
    }
}

TEST(LoopSurfaceControl, FlatShadingMakesTurningBorderVerticesCusps) {
    // The fan's rim turns by 60 degrees at every border vertex: below a
    // smoothing angle of 89 degrees, above the flat-shading angle.
    for (bool smooth : {true, false}) {
        const auto figure = loopTest::fan(6, 0.0, 89.0f);
        // The shading has to be set before the surface is built, because the constructor is what
        // derives the cusp flags read below.
        figure->smoothShading = smooth;
        const QxLoopSurface surface(*figure);
        // Vertex 0 is the fan's centre and lies inside the mesh, so it must stay free of a cusp
        // under both shadings; the other numbers are the rim.
        for (const QxLoopSurfaceVertex* v : surface.vertices())
            EXPECT_EQ(v->cusp, v->number != 0 && !smooth) << v->number;
    }
}

TEST(LoopSurfaceControl, FlagsLandOnTheElementsOfTheSameListPosition) {
    // Fold a fan so that creases and cusps mix, then compare with the
    // analysis of the control mesh, element by element.
    std::vector<Qx3DPoint> points{{0, 0, 0.3}};
    loopTest::Triangles triangles;
    // Vertex 0 is the centre and 1 to 5 form the rim, with only vertex 3 (i = 2) lifted to 0.9 so
    // that the folds differ from spoke to spoke. The modulo closes the ring: i = 4 gives the
    // triangle {0, 5, 1}.
    for (int i = 0; i < 5; ++i) {
        const double a = 6.283185307179586 * i / 5;
        points.push_back({std::cos(a), std::sin(a), i == 2 ? 0.9 : 0.0});
        triangles.push_back({0, 1 + i, 1 + (i + 1) % 5});
    }
    const auto figure = loopTest::figure(points, triangles, true, 30.0f);
    // `creases` holds one entry per half-edge and `cusps` one per vertex, in the order of the
    // surface's own lists. The size checks below must hold before the loops index both sides with
    // the same k.
    const QxLoopSurface::ControlAnalysis control = QxLoopSurface::analyseControlMesh(*figure);
    const QxLoopSurface surface(*figure);
    ASSERT_TRUE(control.valid);
    ASSERT_EQ(surface.edges().size(), control.creases.size());
    ASSERT_EQ(surface.vertices().size(), control.cusps.size());
    bool someCrease = false, someSmooth = false, someCusp = false;
    for (std::size_t k = 0; k < control.creases.size(); ++k) {
        EXPECT_EQ(surface.edges()[k]->crease, control.creases[k]) << k;
        // Border half-edges are skipped here: they are sharp in any case and would set
        // `someCrease` even if no interior edge were creased.
        if (surface.edges()[k]->twin)
            (control.creases[k] ? someCrease : someSmooth) = true;
    }
    for (std::size_t k = 0; k < control.cusps.size(); ++k) {
        EXPECT_EQ(surface.vertices()[k]->cusp, control.cusps[k]) << k;
        someCusp = someCusp || control.cusps[k];
    }
    // Without this check the comparisons could pass on a mesh where every flag has the same value,
    // and a shift in the list positions would go unnoticed.
    EXPECT_TRUE(someCrease && someSmooth && someCusp);
    // Corner k of face i is triangle i's vertex k.
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        // Following `next` from the face's first edge visits the corners in the order of the
        // triangle's indices, so the start edge must be the one leaving vertex 0 of the triangle.
        const QxMeshEdge* e = surface.faces()[i]->edge;
        for (int k = 0; k < 3; ++k, e = e->next)
            EXPECT_EQ(static_cast<const QxLoopSurfaceVertex*>(e->origin)->number,
                      triangles[i][static_cast<std::size_t>(k)]);
    }
}

TEST(LoopSurfaceControl, EmptyMeshGivesAnEmptySurface) {
    const auto figure = loopTest::figure({}, {});
    QxLoopSurface surface(*figure);
    EXPECT_EQ(surface.faceCount, 0);
    EXPECT_EQ(surface.vertexCount, 0);
    // With no faces, refining leaves the grid size at its starting value of 2; a mesh with faces
    // would go to 3.
    surface.refine();
    EXPECT_EQ(surface.gridSize(), 2);
    std::vector<Qx3DTriangle> triangles;
    surface.getTriangles(triangles);
    EXPECT_TRUE(triangles.empty());
    // An empty mesh counts as success with no triangles, not as a failure.
    EXPECT_TRUE(fitLoopSurfaceToMesh(*figure, triangles));
    EXPECT_TRUE(triangles.empty());
}

// The masks applied to the surface's control points.
Qx3DPoint loopLimitOf(const QxLoopSurface& surface,
                      const std::vector<QxLoopMaskEntry>& mask) {
    // The sum relies on a default-constructed point being the origin. `entry.vertex` is an index
    // into the surface's vertex list, so the mask must come from the analysis of the same figure.
    Qx3DPoint sum;
    for (const QxLoopMaskEntry& entry : mask)
        sum += entry.weight *
               vertexPoint(surface, surface.vertices()[static_cast<std::size_t>(entry.vertex)]);
    return sum;
}

// The radius 1.41281 follows from Loop's limit weights at valence 5: about 0.47142 for the vertex
// and 0.10572 for each neighbour. On the unit icosahedron a neighbour reaches 1 / sqrt(5) =
// 0.44721 along the vertex's ray, so the limit lies at 0.47142 + 5 * 0.10572 * 0.44721 = 0.7078.
// The fit has to undo that shrinking, and 1 / 0.7078 is about 1.4128.
TEST(LoopSurfaceFit, IcosahedronControlPointsAndLimits) {
    for (bool inward : {false, true}) {
        SCOPED_TRACE(inward ? "round inward" : "fitted");
        const auto figure = loopTest::icosahedronFigure(inward);
        const QxLoopSurface::ControlAnalysis control = QxLoopSurface::analyseControlMesh(*figure);
        const QxLoopSurface surface(*figure);
        ASSERT_EQ(surface.vertices().size(), 12u);
        ASSERT_EQ(surface.faces().size(), 20u);
        for (std::size_t i = 0; i < 12; ++i) {
            Qx3DPoint vertex;
            figure->getMesh()->getVertex(vertex, static_cast<int>(i));
            const Qx3DPoint point = vertexPoint(surface, surface.vertices()[i]);
            // Rounding inward takes the mesh vertices as control points without a fit. They are
            // stored as floats, so the expected value goes through float as well and can then be
            // compared exactly.
            if (inward) {
                EXPECT_EQ(point.x, double(float(vertex.x)));
                EXPECT_EQ(point.y, double(float(vertex.y)));
                EXPECT_EQ(point.z, double(float(vertex.z)));
            } else {
                // On the ray through the vertex, at radius 1.41281 ...
                expectNearPoint(point, 1.41281 * vertex, 1e-5);
                // ... and the limit of the control points is the vertex.
                expectNearPoint(loopLimitOf(surface, control.masks[i]), vertex, 1e-6);
            }
        }
    }
}

// A wavy 80 x 80 grid (6400 vertices, creases where the waves fold, a
// border): the three solves meet the stopping bound |A x - b|^2 <= n 1e-16
// |b|^2 for each coordinate, and the surface's control points are the
// solutions.
TEST(LoopSurfaceFit, LargeWavyGridMeetsTheResidualBound) {
    const int side = 80;
    std::vector<Qx3DPoint> points;
    loopTest::Triangles triangles;
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c)
            points.emplace_back(c, r, 0.8 * std::sin(0.9 * c) * std::cos(0.6 * r) + 0.01 * ((r * c) % 7));
    for (int r = 0; r + 1 < side; ++r)
        for (int c = 0; c + 1 < side; ++c) {
            // Points were added row by row, so r * side + c is the index of the point at column c
            // and row r. Each cell is split along the diagonal from v to v + side + 1: cell (0, 0)
            // gives {0, 1, 81} and {0, 81, 80}, both wound the same way.
            const std::int32_t v = r * side + c;
            triangles.push_back({v, v + 1, v + side + 1});
            triangles.push_back({v, v + side + 1, v + side});
        }
    const auto figure = loopTest::figure(points, triangles);
    const QxLoopSurface::ControlAnalysis control = QxLoopSurface::analyseControlMesh(*figure);
    const int n = static_cast<int>(control.positions.size());
    ASSERT_EQ(n, side * side);
    QxCompressedMatrix masks;
    masks.reset(n, n, 0);
    // Row i holds the mask of vertex i, so the matrix times the control points gives the limit
    // positions, which the fit wants equal to the mesh vertices. Rows must be added in vertex
    // order, as the right-hand sides below use the same index.
    for (const auto& mask : control.masks) {
        masks.startRow();
        for (const QxLoopMaskEntry& e : mask)
            masks.add(e.vertex, e.weight);
    }
    masks.finish();
    std::array<std::vector<double>, 3> sides;
    for (const Qx3DPoint& p : control.positions) {
        sides[0].push_back(p.x);
        sides[1].push_back(p.y);
        sides[2].push_back(p.z);
    }
    // The results start as a copy of the right-hand sides, which gives them the right length and
    // lets the check after the loop tell whether the solver changed anything.
    std::array<std::vector<double>, 3> results = sides;
    solveFitCoordinates(masks, sides, results);
    for (int c = 0; c < 3; ++c) {
        double r2 = 0.0;
        double b2 = 0.0;
        for (std::size_t i = 0; i < sides[c].size(); ++i) {
            // The residual is computed afresh from the matrix and the returned solution, so the
            // test does not depend on any error estimate kept by the solver.
            const double r = masks.rowTimes(i, results[c].data()) - sides[c][i];
            r2 += r * r;
            b2 += sides[c][i] * sides[c][i];
        }
        // For n = 6400 the factor is 6.4e-13 on the squared lengths, that is a residual of at most
        // 8e-7 of the length of b.
        EXPECT_LE(r2, n * 1e-16 * b2) << "coordinate " << c;
    }
    // If all masks were plain identity rows, the unchanged input would meet the residual bound
    // perfectly. This check rules that out, using the wavy z coordinate.
    EXPECT_NE(results[2], sides[2]) << "the fit moved the control points";

    const QxLoopSurface surface(*figure);
    ASSERT_EQ(surface.vertices().size(), static_cast<std::size_t>(n));
    // A step of 97 samples 66 of the 6400 vertices. As it shares no factor with the row length of
    // 80, the samples fall in different columns.
    for (std::size_t i = 0; i < surface.vertices().size(); i += 97) {
        const Qx3DPoint point = vertexPoint(surface, surface.vertices()[i]);
        expectNearPoint(point, Qx3DPoint(results[0][i], results[1][i], results[2][i]), 1e-4);
    }
}

// Refinement ------------------------------------------------------------------

TEST(LoopSurfaceRefine, LoneTriangleMovesCornersByTheBorderRule) {
    // An equilateral triangle turns by 120 degrees at its corners: below the
    // smoothing angle of 130, so no corner is a cusp.
    const std::vector<Qx3DPoint> p{{0, 0, 0}, {1, 0, 0}, {0.5, 0.8, 0.1}};
    const auto figure = loopTest::figure(p, {{0, 1, 2}}, true, 130.0f);
    // Skipping the fit makes the control points equal to p, so the refinement rules can be written
    // out directly in p below.
    figure->roundInward = true;
    QxLoopSurface surface(*figure);
    for (const QxLoopSurfaceVertex* v : surface.vertices())
        ASSERT_FALSE(v->cusp);
    surface.refine();
    ASSERT_EQ(surface.gridSize(), 3);
    const QxLoopSurfaceFace& f = *surface.faces()[0];
    // The grid is a triangle in which row r has r + 1 points, so size n needs n (n + 1) / 2 of
    // them: 6 for n = 3. Corner 0 of the face sits at (0, 0), corner 1 at (n - 1, 0) and corner 2
    // at (n - 1, n - 1).
    ASSERT_EQ(f.grid[0].size(), 6u);
    // Every edge here is a border, so a corner takes 6/8 of itself and 1/8 of each border
    // neighbour. Corner 0 moves to (0.1875, 0.1, 0.0125). The new points in the sides are plain
    // midpoints.
    expectNearPoint(gridPoint(f, 0, 0), (6.0 * p[0] + p[1] + p[2]) * 0.125, 1e-7);
    expectNearPoint(gridPoint(f, 2, 0), (6.0 * p[1] + p[0] + p[2]) * 0.125, 1e-7);
    expectNearPoint(gridPoint(f, 2, 2), (6.0 * p[2] + p[0] + p[1]) * 0.125, 1e-7);
    expectNearPoint(gridPoint(f, 1, 0), (p[0] + p[1]) * 0.5, 1e-7);
    expectNearPoint(gridPoint(f, 2, 1), (p[1] + p[2]) * 0.5, 1e-7);
    expectNearPoint(gridPoint(f, 1, 1), (p[2] + p[0]) * 0.5, 1e-7);
}

// The fan's centre after one step, for the fan's own points.
Qx3DPoint loopCentreAfterStep(QxLoopSurface& surface) {
    // This refines the caller's surface, so a second call on it would give the centre after two
    // steps. The tests build a fresh surface for each case.
    surface.refine();
    return vertexPoint(surface, surface.vertices()[0]);
}

// The result is indexed by mesh vertex number: 0 is the centre and the rim starts at 1.
std::vector<Qx3DPoint> loopFanPoints(const QxTriangleMeshFigure& figure) {
    std::vector<Qx3DPoint> out(static_cast<std::size_t>(figure.getMesh()->getVertexCount()));
    for (std::size_t i = 0; i < out.size(); ++i)
        figure.getMesh()->getVertex(out[i], static_cast<int>(i));
    return out;
}

TEST(LoopSurfaceRefine, SmoothVertexWeightFollowsItsValence) {
    const struct {
        int valence;
        double beta;
    } cases[] = {{6, 1.0 / 16.0}, {3, 3.0 / 16.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.valence);
        const auto figure = loopTest::fan(c.valence, 0.25);
        figure->roundInward = true;
        QxLoopSurface surface(*figure);
        const std::vector<Qx3DPoint> p = loopFanPoints(*figure);
        Qx3DPoint rim;
        for (std::size_t i = 1; i < p.size(); ++i)
            rim += p[i];
        // The neighbours get beta each and the centre keeps the rest, so the weights add up to
        // one. Valence 6 leaves the centre 1 - 6/16 = 0.625, valence 3 leaves it 1 - 9/16 =
        // 0.4375.
        const Qx3DPoint expected = (1.0 - c.valence * c.beta) * p[0] + c.beta * rim;
        expectNearPoint(loopCentreAfterStep(surface), expected, 1e-7);
    }
}

// One creased spoke still follows the smooth rule. Two make the centre a point of a crease line,
// which ignores the other four neighbours and uses the weights 6/8, 1/8 and 1/8. Three or more
// sharp edges hold it in place, here shown with three.
TEST(LoopSurfaceRefine, CreaseCountDecidesTheVertexRule) {
    const auto figure = loopTest::fan(6, 0.25);
    figure->roundInward = true;
    const std::vector<Qx3DPoint> p = loopFanPoints(*figure);
    Qx3DPoint rim;
    for (std::size_t i = 1; i < p.size(); ++i)
        rim += p[i];
    const Qx3DPoint smooth = (1.0 - 6.0 / 16.0) * p[0] + rim * (1.0 / 16.0);
    const struct {
        const char* name;
        std::vector<int> spokes; // rim vertices whose spoke is creased
        Qx3DPoint expected;
    } cases[] = {
        {"a dart", {1}, smooth},
        {"a crease line", {1, 4}, (6.0 * p[0] + p[1] + p[4]) * 0.125},
        {"three creases", {1, 3, 5}, p[0]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QxLoopSurface surface(*figure);
        // Both directions of a spoke are matched so that the half-edge and its twin get the flag
        // together. The change must come after construction, which sets the flags from the mesh,
        // and before the refinement that reads them.
        for (QxLoopSurfaceEdge* e : surface.edges()) {
            const QxMeshVertex* a = e->origin;
            const QxMeshVertex* b = e->next->origin;
            for (int spoke : c.spokes)
                if ((a == surface.vertices()[0] && b == surface.vertices()[spoke]) ||
                    (b == surface.vertices()[0] && a == surface.vertices()[spoke]))
                    e->crease = true;
        }
        expectNearPoint(loopCentreAfterStep(surface), c.expected, 1e-7);
    }
}

TEST(LoopSurfaceRefine, BorderVertexWithACreaseKeepsItsPlace) {
    const auto figure = loopTest::fan(6, 0.25);
    figure->roundInward = true;
    const std::vector<Qx3DPoint> p = loopFanPoints(*figure);
    for (bool creased : {false, true}) {
        QxLoopSurface surface(*figure);
        const QxMeshVertex* rim = surface.vertices()[1];
        // A cusp would stay in place by itself, and the creased case would then pass without
        // testing the rule for creases that meet a border.
        ASSERT_FALSE(surface.vertices()[1]->cusp);
        if (creased)
            for (QxLoopSurfaceEdge* e : surface.edges())
                if (e->twin && (e->origin == rim || e->next->origin == rim))
                    e->crease = true;
        surface.refine();
        // Without the crease, vertex 1 follows the border rule with its rim neighbours 2 and 6.
        // The creased spoke is a third sharp edge at the vertex, which then stays at p[1].
        const Qx3DPoint expected = creased ? p[1] : (6.0 * p[1] + p[2] + p[6]) * 0.125;
        expectNearPoint(vertexPoint(surface, rim), expected, 1e-7);
    }
}

TEST(LoopSurfaceRefine, CuspNeverMoves) {
    const auto figure = loopTest::fan(6, 0.25);
    figure->roundInward = true;
    QxLoopSurface surface(*figure);
    // The flag is set by hand on the smooth centre, which would otherwise move in each step; two
    // steps also show that the flag keeps its effect after the first.
    surface.vertices()[0]->cusp = true;
    const Qx3DPoint before = vertexPoint(surface, surface.vertices()[0]);
    surface.refine();
    surface.refine();
    EXPECT_EQ(vertexPoint(surface, surface.vertices()[0]).z, before.z);
}

// Every shared edge and corner holds the same floats in all its faces.
void expectWatertight(const QxLoopSurface& surface) {
    // A half-edge's `mark` leads through `faceSide` to its side in its own face. The twin runs the
    // other way along the edge, so point k on one side is point n - 1 - k on the other: with n =
    // 5, k = 1 meets 3. The comparison is exact because even a difference in the last bit would
    // open a crack.
    const int n = surface.gridSize();
    for (const QxLoopSurfaceEdge* e : surface.edges()) {
        if (!e->twin)
            continue;
        const auto& f = *static_cast<const QxLoopSurfaceFace*>(e->face);
        const auto& g = *static_cast<const QxLoopSurfaceFace*>(e->twin->face);
        const int s = surface.faceSide(static_cast<std::size_t>(e->mark));
        const int t = surface.faceSide(static_cast<std::size_t>(e->twin->mark));
        for (int k = 0; k < n; ++k) {
            const auto a = QxLoopSurface::sidePlace(n, s, k);
            const auto b = QxLoopSurface::sidePlace(n, t, n - 1 - k);
            for (int axis = 0; axis < 3; ++axis)
                ASSERT_EQ(f.grid[axis][QxLoopSurface::gridIndex(a.r, a.c)],
                          g.grid[axis][QxLoopSurface::gridIndex(b.r, b.c)])
                    << "edge " << e->mark << " point " << k;
        }
    }
}

// Each step halves the grid spacing, so the size goes 2, 3, 5, 9. Size 5 gives 5 * 6 / 2 = 15
// points in a face, and the last loops run to 9 because of the third step.
TEST(LoopSurfaceRefine, TwoStepsGiveFivePointsPerEdgeAndSharedEdgesAgree) {
    const auto figure = loopTest::icosahedronFigure();
    QxLoopSurface surface(*figure);
    surface.refine();
    surface.refine();
    ASSERT_EQ(surface.gridSize(), 5);
    for (const QxLoopSurfaceFace* f : surface.faces())
        EXPECT_EQ(f->grid[0].size(), 15u);
    expectWatertight(surface);
    surface.refine();
    expectWatertight(surface);
    // The smooth limit of a fitted icosahedron stays near the unit sphere.
    for (const QxLoopSurfaceFace* f : surface.faces())
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c <= r; ++c)
                EXPECT_NEAR(gridPoint(*f, r, c).length(), 1.0, 0.15);
}

// A wavy grid of 2 x side x side triangles, fitted (large enough for the
// parallel passes).
std::unique_ptr<QxTriangleMeshFigure> loopWavyGrid(int side) {
    std::vector<Qx3DPoint> points;
    loopTest::Triangles triangles;
    for (int j = 0; j <= side; ++j)
        for (int i = 0; i <= side; ++i)
            points.push_back({double(i), double(j), 0.3 * std::sin(0.7 * i) * std::cos(0.5 * j)});
    // Rows have side + 1 points, one more than the number of cells: for side = 48, point (1, 2)
    // has index 2 * 49 + 1 = 99.
    const auto at = [side](int i, int j) { return j * (side + 1) + i; };
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    return loopTest::figure(points, triangles, true, 30.0f);
}

TEST(LoopSurfaceRefine, ResultDoesNotDependOnTheThreadCount) {
    const auto figure = loopWavyGrid(48);
    std::vector<std::vector<std::array<std::vector<float>, 3>>> results;
    for (int threads : {1, 4}) {
        // The limit is declared ahead of the surface so that it covers the fit in the constructor
        // as well as the refinements, and it ends with each pass of the loop.
        const QxParallelTeam::ScopedLimit limit(threads);
        QxLoopSurface surface(*figure);
        surface.refine();
        surface.refine();
        surface.refine();
        std::vector<std::array<std::vector<float>, 3>> grids;
        // The grids are copied because the surface is destroyed at the end of this pass, before
        // the two runs are compared.
        for (const QxLoopSurfaceFace* f : surface.faces())
            grids.push_back(f->grid);
        results.push_back(std::move(grids));
    }
    ASSERT_EQ(results[0].size(), results[1].size());
    // The vectors are compared for exact equality: a result that varied with the split of the
    // work, even by rounding, would fail.
    for (std::size_t f = 0; f < results[0].size(); ++f)
        ASSERT_EQ(results[0][f], results[1][f]) << "face " << f;
}

// Triangulation -----------------------------------------------------------------

TEST(LoopSurfaceTriangles, OrderOfTheTrianglesOfAFace) {
    const std::vector<Qx3DPoint> p{{0, 0, 0}, {1, 0, 0}, {0.5, 0.8, 0.1}};
    const auto figure = loopTest::figure(p, {{0, 1, 2}}, true, 130.0f, true);
    QxLoopSurface surface(*figure);
    std::vector<Qx3DTriangle> triangles;
    surface.getTriangles(triangles);
    ASSERT_EQ(triangles.size(), 1u);
    EXPECT_EQ(triangles[0].getVertex0().x, double(float(p[0].x)));
    expectNearPoint(triangles[0].getVertex1(), p[1], 1e-7);
    expectNearPoint(triangles[0].getVertex2(), p[2], 1e-7);

    surface.refine();
    // Clearing first makes the count below cover this call alone.
    triangles.clear();
    surface.getTriangles(triangles);
    ASSERT_EQ(triangles.size(), 4u);
    const QxLoopSurfaceFace& f = *surface.faces()[0];
    // Upright triangles come first, row by row, each as (r, c), (r + 1, c), (r + 1, c + 1). The
    // inverted one follows, and its corner order gives it the same winding as the others.
    const int expected[4][3][2] = {{{0, 0}, {1, 0}, {1, 1}},
                                   {{1, 0}, {2, 0}, {2, 1}},
                                   {{1, 1}, {2, 1}, {2, 2}},
                                   {{1, 1}, {1, 0}, {2, 1}}};
    for (int t = 0; t < 4; ++t)
        for (int k = 0; k < 3; ++k) {
            Qx3DPoint corner;
            triangles[static_cast<std::size_t>(t)].getVertex(corner, k);
            const Qx3DPoint want = gridPoint(f, expected[t][k][0], expected[t][k][1]);
            EXPECT_EQ(corner.x, want.x) << t << " " << k;
            EXPECT_EQ(corner.y, want.y) << t << " " << k;
            EXPECT_EQ(corner.z, want.z) << t << " " << k;
        }
}

TEST(LoopSurfaceTriangles, ClosedMeshGivesFourTimesItsTrianglesFacingOut) {
    const auto figure = loopTest::icosahedronFigure();
    std::vector<Qx3DTriangle> triangles;
    ASSERT_TRUE(fitLoopSurfaceToMesh(*figure, triangles));
    ASSERT_EQ(triangles.size(), 80u);
    for (const Qx3DTriangle& t : triangles) {
        // The cross product points to the side from which the corners run counter-clockwise. The
        // icosahedron is centred on the origin, so the sum of the corners, three times the
        // centroid, points outward and the dot product must be positive.
        const Qx3DPoint n = Qx3DPoint::cross(t.getVertex1() - t.getVertex0(),
                                             t.getVertex2() - t.getVertex0());
        EXPECT_GT(Qx3DPoint::dot(n, t.getVertex0() + t.getVertex1() + t.getVertex2()), 0.0);
    }
}

TEST(LoopSurfaceTriangles, FittingCommandCornersLieOnTheVertexRays) {
    // One step with Loop's weight for valence 5, beta = 0.08409, takes a vertex of the unit
    // icosahedron to 1 - 5 * 0.08409 + 5 * 0.08409 * 0.44721 = 0.7676 on its ray. That is the
    // inward radius; the fitted control points start at 1.41281 instead, and 1.41281 * 0.76757 =
    // 1.08443.
    const struct {
        bool inward;
        double radius;
    } cases[] = {{false, 1.08443}, {true, 0.76757}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inward);
        const auto figure = loopTest::icosahedronFigure(c.inward);
        std::vector<Qx3DTriangle> triangles;
        ASSERT_TRUE(fitLoopSurfaceToMesh(*figure, triangles));
        ASSERT_EQ(triangles.size(), 80u);
        for (int i = 0; i < 12; ++i) {
            Qx3DPoint vertex;
            figure->getMesh()->getVertex(vertex, i);
            // Some triangle corner lies on the vertex's ray at the radius.
            int found = 0;
            for (const Qx3DTriangle& t : triangles)
                for (int k = 0; k < 3; ++k) {
                    Qx3DPoint corner;
                    t.getVertex(corner, k);
                    if ((corner - c.radius * vertex).length() < 1e-4)
                        ++found;
                }
            EXPECT_EQ(found, 5) << i; // one corner in each of its five faces
        }
    }
}

} // namespace
