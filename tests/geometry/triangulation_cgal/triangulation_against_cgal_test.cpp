// Our constrained and point-set Delaunay triangulations against CGAL's on
// random polygons with holes, thin spikes and slits, on outlines with spikes,
// slits and keyholes down to 1e-9 of their size wide, and on clustered,
// gridded and co-circular point sets. Both sides decide by exact predicates on
// the same doubles, so where no unconstrained edge has its four corners on one
// circle the triangulation is unique and the two must give the same triangles;
// elsewhere they must agree on the count and the area, and ours must have no
// corner strictly inside the circle across an unconstrained edge (checked by
// CGAL's exact in-circle predicate).

#include "figures/trimesh/QxPolygonFilling.h"
#include "geometry/QxDelaunayTriangulation.h"
#include "geometry/QxPointSetTriangulation.h"
#include "geometry/QxPolygonTriangulation.h"
#include "tests/geometry/planar_mesh_checks.h"
#include "tests/geometry/triangulation_cgal/cgal_nesting_depth.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double cgalComparisonPi = 3.14159265358979323846;

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using CgalPoint = Kernel::Point_2;

struct FaceDepth {
    int depth = -1;
};
using CdtVb = CGAL::Triangulation_vertex_base_with_info_2<std::int32_t, Kernel>;
using CdtFb = CGAL::Constrained_triangulation_face_base_2<
    Kernel, CGAL::Triangulation_face_base_with_info_2<FaceDepth, Kernel>>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<
    Kernel, CGAL::Triangulation_data_structure_2<CdtVb, CdtFb>, CGAL::Exact_predicates_tag>;
using DtVb = CGAL::Triangulation_vertex_base_with_info_2<std::int32_t, Kernel>;
using Dt = CGAL::Delaunay_triangulation_2<Kernel, CGAL::Triangulation_data_structure_2<DtVb>>;

using Triple = std::array<std::int32_t, 3>;

// Rotated so that the smallest index comes first; the orientation is kept.
Triple canonicalTriple(Triple t) {
    std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
    return t;
}

CgalPoint cgalPoint(const Qx2DVector& p) {
    return CgalPoint(p.x, p.y);
}

// +1 when d lies strictly inside the circle through a, b, c (counter-clockwise),
// 0 on it, -1 outside: CGAL's exact predicate.
int cgalInCircle(const Qx2DVector& a, const Qx2DVector& b, const Qx2DVector& c,
                 const Qx2DVector& d) {
    const CGAL::Oriented_side side = Kernel().side_of_oriented_circle_2_object()(
        cgalPoint(a), cgalPoint(b), cgalPoint(c), cgalPoint(d));
    return side == CGAL::ON_POSITIVE_SIDE ? 1 : side == CGAL::ON_NEGATIVE_SIDE ? -1 : 0;
}

// Triangles that are not counter-clockwise by CGAL's exact orientation test.
int notCounterClockwise(const std::vector<Qx2DVector>& p, const std::vector<Triple>& ts) {
    int count = 0;
    for (const Triple& t : ts) {
        count += Kernel().orientation_2_object()(cgalPoint(p[t[0]]), cgalPoint(p[t[1]]),
                                                 cgalPoint(p[t[2]])) != CGAL::LEFT_TURN
                     ? 1
                     : 0;
    }
    return count;
}

std::string shortNumber(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

double tripleArea(const std::vector<Qx2DVector>& p, const Triple& t) {
    const Qx2DVector& a = p[t[0]];
    const Qx2DVector& b = p[t[1]];
    const Qx2DVector& c = p[t[2]];
    return 0.5 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

double totalTripleArea(const std::vector<Qx2DVector>& p, const std::vector<Triple>& ts) {
    double sum = 0.0;
    for (const Triple& t : ts) {
        sum += tripleArea(p, t);
    }
    return sum;
}

// How the unconstrained interior edges of a triangulation (given as
// counter-clockwise triples) fare in the exact in-circle test: `violations`
// have the far corner strictly inside the circle of the near triangle, `ties`
// have all four corners on one circle (where more than one constrained
// Delaunay triangulation exists).
struct EmptyCircleCount {
    int violations = 0;
    int ties = 0;
};

EmptyCircleCount countEmptyCircle(const std::vector<Qx2DVector>& p,
                                  const std::vector<Triple>& triangles,
                                  const std::set<std::pair<std::int32_t, std::int32_t>>& fixed) {
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> opposite;
    for (const Triple& t : triangles) {
        for (int k = 0; k < 3; ++k) {
            opposite[{t[k], t[(k + 1) % 3]}] = t[(k + 2) % 3];
        }
    }
    EmptyCircleCount count;
    for (const auto& [edge, near] : opposite) {
        const auto [a, b] = edge;
        if (a > b || fixed.count({a, b}) != 0 || fixed.count({b, a}) != 0) {
            continue;
        }
        const auto twin = opposite.find({b, a});
        if (twin == opposite.end()) {
            continue;
        }
        const int side = cgalInCircle(p[a], p[b], p[near], p[twin->second]);
        count.violations += side > 0 ? 1 : 0;
        count.ties += side == 0 ? 1 : 0;
    }
    return count;
}

// ---------------------------------------------------------------------------
// Polygons with holes

struct Polygon {
    std::vector<std::vector<Qx2DVector>> loops; // the outer loop first
};

// Points and loop segments in the order of the loops; segment ids count from 0.
planar_mesh::PolygonInput polygonInput(const Polygon& polygon) {
    planar_mesh::PolygonInput in;
    for (const auto& loop : polygon.loops) {
        in.addLoop(loop);
    }
    return in;
}

// |outer| - sum of |hole| by the shoelace formula.
double polygonRegionArea(const Polygon& polygon) {
    double area = std::fabs(planar_mesh::polygonArea(polygon.loops[0]));
    for (std::size_t k = 1; k < polygon.loops.size(); ++k) {
        area -= std::fabs(planar_mesh::polygonArea(polygon.loops[k]));
    }
    return area;
}

double distanceToSide(const Qx2DVector& p, const Qx2DVector& a, const Qx2DVector& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double t =
        std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

bool insideLoop(const Qx2DVector& p, const std::vector<Qx2DVector>& loop) {
    bool inside = false;
    for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const Qx2DVector& a = loop[i];
        const Qx2DVector& b = loop[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

enum class Outline {
    Star,          // random radii, corners in order of angle round the origin
    Regular,       // a regular polygon (its corners nearly co-circular)
    LatticeCircle, // the integer points of x^2 + y^2 = 1105^2: exactly co-circular
};

struct PolygonCase {
    const char* name;
    Outline outline;
    int corners;          // of the outer loop before spikes and slits (Star, Regular)
    int spikes;           // thin spikes: two nearly collinear sides meeting at a sharp tip
    int slits;            // deep narrow notches reaching close to the centre
    int holeGrid;         // holes are tried in the cells of a holeGrid x holeGrid grid
    bool generalPosition; // no four corners on a circle: the triangles must match
};

void PrintTo(const PolygonCase& c, std::ostream* out) {
    *out << c.name;
}

// A loop of `corners` corners round `centre`: random radii up to `radius`
// (or all equal), counter-clockwise or not.
std::vector<Qx2DVector> roundLoop(std::mt19937& gen, Qx2DVector centre, double radius, int corners,
                                  bool regular, bool clockwise) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double turn = 2.0 * cgalComparisonPi * unit(gen);
    std::vector<Qx2DVector> loop;
    for (int k = 0; k < corners; ++k) {
        const double a =
            turn + 2.0 * cgalComparisonPi * (k + (regular ? 0.0 : 0.8 * unit(gen))) / corners;
        const double r = regular ? radius : radius * (0.5 + 0.5 * unit(gen));
        loop.emplace_back(centre.x + r * std::cos(a), centre.y + r * std::sin(a));
    }
    if (clockwise) {
        std::reverse(loop.begin(), loop.end());
    }
    return loop;
}

// The outer loop, about the unit disc round the origin, counter-clockwise.
std::vector<Qx2DVector> outerLoop(std::mt19937& gen, const PolygonCase& c) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    if (c.outline == Outline::LatticeCircle) {
        // Sorted by angle: a convex polygon of 108 co-circular corners.
        const int r = 1105;
        std::vector<std::pair<double, Qx2DVector>> byAngle;
        for (int x = -r; x <= r; ++x) {
            const int y2 = r * r - x * x;
            const int y = static_cast<int>(std::lround(std::sqrt(static_cast<double>(y2))));
            if (y * y != y2) {
                continue;
            }
            for (int s : {1, -1}) {
                if (y == 0 && s < 0) {
                    continue;
                }
                byAngle.push_back({std::atan2(s * y, x), Qx2DVector(x / 1024.0, s * y / 1024.0)});
            }
        }
        std::sort(byAngle.begin(), byAngle.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Qx2DVector> loop;
        for (const auto& entry : byAngle) {
            loop.push_back(entry.second);
        }
        return loop;
    }
    // Corners as (angle, radius); any such list in order of angle with gaps
    // below pi is a simple polygon, star-shaped round the origin. Spikes and
    // slits stay clear of angle 0, where the order wraps round, and of each
    // other; the rim has no corners among them, so that no two corners come
    // closer than 1e-4.
    std::vector<double> features;
    while (features.size() < static_cast<std::size_t>(c.spikes + c.slits)) {
        const double a = 0.01 + (2.0 * cgalComparisonPi - 0.02) * unit(gen);
        if (std::none_of(features.begin(), features.end(),
                         [&](double b) { return std::fabs(a - b) < 0.01; })) {
            features.push_back(a);
        }
    }
    std::vector<std::pair<double, double>> polar;
    const bool regular = c.outline == Outline::Regular;
    for (int k = 0; k < c.corners; ++k) {
        const double a =
            2.0 * cgalComparisonPi * (k + (regular ? 0.0 : 0.8 * unit(gen))) / c.corners;
        const double r = regular ? 1.0 : 0.75 + 0.25 * unit(gen);
        if (std::none_of(features.begin(), features.end(),
                         [&](double b) { return std::fabs(a - b) < 3e-3; })) {
            polar.emplace_back(a, r);
        }
    }
    for (int s = 0; s < c.spikes + c.slits; ++s) {
        const double a = features[static_cast<std::size_t>(s)];
        if (s < c.spikes) {
            // A tip at radius 2 ... 3 between two corners (1 ... 2) * 1e-4
            // apart in angle: its sides meet at an angle of about 1e-4.
            const double d = 1e-4 * (1.0 + unit(gen));
            polar.emplace_back(a - d, 0.8);
            polar.emplace_back(a, 2.0 + unit(gen));
            polar.emplace_back(a + d, 0.8);
        } else {
            // Walls from radius 0.75 down to 0.05 ... 0.1, 4e-3 apart in
            // angle at the top and 2e-3 at the bottom.
            const double bottom = 0.05 + 0.05 * unit(gen);
            polar.emplace_back(a - 2e-3, 0.75);
            polar.emplace_back(a - 1e-3, bottom);
            polar.emplace_back(a + 1e-3, bottom);
            polar.emplace_back(a + 2e-3, 0.75);
        }
    }
    std::sort(polar.begin(), polar.end());
    std::vector<Qx2DVector> loop;
    for (const auto& [a, r] : polar) {
        loop.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return loop;
}

// The outer loop and holes in the cells of a grid over it, each well clear
// of the outer loop's sides (its centre more than 0.45 of a cell from them,
// its radius at most 0.3 of a cell). Lattice-circle holes are axis-parallel squares on
// a 1/64 grid: their corners are co-circular in many fours.
Polygon makePolygon(std::mt19937& gen, const PolygonCase& c) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> holeCorners(3, 7);
    Polygon polygon;
    polygon.loops.push_back(outerLoop(gen, c));
    const std::vector<Qx2DVector> outer = polygon.loops[0];
    const double cell = 2.0 / c.holeGrid;
    for (int i = 0; i < c.holeGrid; ++i) {
        for (int j = 0; j < c.holeGrid; ++j) {
            Qx2DVector centre(-1.0 + cell * (i + 0.5), -1.0 + cell * (j + 0.5));
            if (c.outline == Outline::LatticeCircle) {
                centre = Qx2DVector(std::round(centre.x * 64.0) / 64.0,
                                    std::round(centre.y * 64.0) / 64.0);
            } else {
                centre = Qx2DVector(centre.x + 0.1 * cell * (unit(gen) - 0.5),
                                    centre.y + 0.1 * cell * (unit(gen) - 0.5));
            }
            bool clear = insideLoop(centre, outer);
            for (std::size_t k = 0; k < outer.size() && clear; ++k) {
                clear =
                    distanceToSide(centre, outer[k], outer[(k + 1) % outer.size()]) > 0.45 * cell;
            }
            if (!clear) {
                continue;
            }
            const bool clockwise = unit(gen) < 0.5;
            if (c.outline == Outline::LatticeCircle) {
                const double h = std::max(1.0, std::floor(0.2 * cell * 64.0)) / 64.0;
                std::vector<Qx2DVector> square = {{centre.x - h, centre.y - h},
                                                  {centre.x + h, centre.y - h},
                                                  {centre.x + h, centre.y + h},
                                                  {centre.x - h, centre.y + h}};
                if (clockwise) {
                    std::reverse(square.begin(), square.end());
                }
                polygon.loops.push_back(square);
            } else {
                polygon.loops.push_back(roundLoop(gen, centre, 0.3 * cell, holeCorners(gen),
                                                  c.outline == Outline::Regular, clockwise));
            }
        }
    }
    return polygon;
}

// A random turn, a scale of 10^lowest ... 10^highest and a shift of up to
// twice the scale; exactly co-circular polygons only get exact maps (quarter
// turns and powers of two), which keep them co-circular. Returns the scale.
double placePolygon(std::mt19937& gen, Polygon& polygon, bool exactOnly, double lowest,
                    double highest) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double exponent = lowest + (highest - lowest) * unit(gen);
    if (exactOnly) {
        const int quarter = static_cast<int>(unit(gen) * 4.0) % 4;
        const double scale = std::ldexp(1.0, static_cast<int>(std::floor(exponent * 3.3219)));
        for (auto& loop : polygon.loops) {
            for (Qx2DVector& p : loop) {
                Qx2DVector q = p;
                for (int k = 0; k < quarter; ++k) {
                    q = Qx2DVector(-q.y, q.x);
                }
                p = Qx2DVector(scale * q.x, scale * q.y);
            }
        }
        return scale;
    }
    const double angle = 2.0 * cgalComparisonPi * unit(gen);
    const double scale = std::pow(10.0, exponent);
    const double ca = scale * std::cos(angle);
    const double sa = scale * std::sin(angle);
    const Qx2DVector shift(scale * (4.0 * unit(gen) - 2.0), scale * (4.0 * unit(gen) - 2.0));
    for (auto& loop : polygon.loops) {
        for (Qx2DVector& p : loop) {
            p = Qx2DVector(ca * p.x - sa * p.y + shift.x, sa * p.x + ca * p.y + shift.y);
        }
    }
    return scale;
}

// CGAL's constrained Delaunay triangulation of the loops: the faces at odd
// nesting depth (flood fill from the infinite face across unconstrained
// edges), as counter-clockwise triples of point indices.
std::vector<Triple> cgalPolygonTriangles(const planar_mesh::PolygonInput& in) {
    std::vector<std::pair<CgalPoint, std::int32_t>> points;
    for (std::size_t i = 0; i < in.points.size(); ++i) {
        points.emplace_back(cgalPoint(in.points[i]), static_cast<std::int32_t>(i));
    }
    Cdt cdt;
    cdt.insert(points.begin(), points.end());
    std::vector<Cdt::Vertex_handle> handles(points.size());
    for (auto v = cdt.finite_vertices_begin(); v != cdt.finite_vertices_end(); ++v) {
        handles[static_cast<std::size_t>(v->info())] = v;
    }
    for (std::size_t k = 0; k < in.starts.size(); ++k) {
        cdt.insert_constraint(handles[static_cast<std::size_t>(in.starts[k])],
                              handles[static_cast<std::size_t>(in.ends[k])]);
    }
    markNestingDepths(cdt);
    std::vector<Triple> triangles;
    for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
        if (f->info().depth % 2 == 1) {
            triangles.push_back({f->vertex(0)->info(), f->vertex(1)->info(), f->vertex(2)->info()});
        }
    }
    return triangles;
}

// The index of the point at `p`, or of the nearest within `tolerance` in x
// and y; -1 when there is none. `byX` holds the point indices sorted by x.
std::int32_t pointAt(const std::vector<Qx2DVector>& points, const std::vector<std::int32_t>& byX,
                     const Qx2DVector& p, double tolerance) {
    auto it = std::lower_bound(byX.begin(), byX.end(), p.x - tolerance,
                               [&](std::int32_t i, double x) { return points[i].x < x; });
    std::int32_t best = -1;
    double bestDistance = 0.0;
    for (; it != byX.end() && points[*it].x <= p.x + tolerance; ++it) {
        const Qx2DVector& q = points[*it];
        const double d = std::hypot(q.x - p.x, q.y - p.y);
        if (std::fabs(q.y - p.y) <= tolerance && (best < 0 || d < bestDistance)) {
            best = *it;
            bestDistance = d;
        }
    }
    return best;
}

// Our triangles as triples of point indices (found by position: with the
// frame the vertices' indices mean nothing), with the edges' marks checked:
// an edge carries a segment's id exactly when it is that segment.
std::vector<Triple> ourPolygonTriangles(const planar_mesh::PolygonInput& in, bool frame) {
    QxMeshTopology2D t;
    EXPECT_TRUE(in.run(t, true, frame));
    EXPECT_TRUE(planar_mesh::isConsistent(t));
    std::vector<std::int32_t> byX(in.points.size());
    double extent = 0.0;
    for (std::size_t i = 0; i < byX.size(); ++i) {
        byX[i] = static_cast<std::int32_t>(i);
        extent = std::max({extent, std::fabs(in.points[i].x), std::fabs(in.points[i].y)});
    }
    std::sort(byX.begin(), byX.end(),
              [&](std::int32_t a, std::int32_t b) { return in.points[a].x < in.points[b].x; });
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> segmentId;
    for (std::size_t k = 0; k < in.starts.size(); ++k) {
        segmentId[{in.starts[k], in.ends[k]}] = in.ids[k];
        segmentId[{in.ends[k], in.starts[k]}] = in.ids[k];
    }
    int unknownVertices = 0;
    int wrongMarks = 0;
    std::vector<Triple> triangles;
    for (const QxMeshFace* f : planar_mesh::faces(t)) {
        if (!planar_mesh::isTriangleFace(f)) {
            ADD_FAILURE() << "a face that is no triangle";
            continue;
        }
        const QxMeshEdge* h = f->edge;
        Triple tri{};
        for (int k = 0; k < 3; ++k, h = h->next) {
            tri[k] = pointAt(in.points, byX, vertexPosition(h->origin), 1e-14 * extent);
            unknownVertices += tri[k] < 0 ? 1 : 0;
        }
        for (int k = 0; k < 3; ++k, h = h->next) {
            const auto s = segmentId.find({tri[k], tri[(k + 1) % 3]});
            wrongMarks += h->mark != (s == segmentId.end() ? -1 : s->second) ? 1 : 0;
        }
        if (tri[0] >= 0 && tri[1] >= 0 && tri[2] >= 0) {
            triangles.push_back(tri);
        }
    }
    EXPECT_EQ(unknownVertices, 0);
    EXPECT_EQ(wrongMarks, 0);
    return triangles;
}

std::set<Triple> canonicalSet(const std::vector<Triple>& ts) {
    std::set<Triple> s;
    for (const Triple& t : ts) {
        s.insert(canonicalTriple(t));
    }
    return s;
}

// How many triangles of `a` are missing from `b`, with the first few listed.
std::string missingTriangles(const std::set<Triple>& a, const std::set<Triple>& b) {
    std::string out;
    int missing = 0;
    for (const Triple& t : a) {
        if (b.count(t) == 0 && missing++ < 4) {
            out += " (" + std::to_string(t[0]) + " " + std::to_string(t[1]) + " " +
                   std::to_string(t[2]) + ")";
        }
    }
    return std::to_string(missing) + out;
}

// Four seeds of the case at scales 10^lowest ... 10^highest, with and
// without the frame.
void comparePolygonsWithCgal(const PolygonCase& c, double lowest, double highest) {
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        std::mt19937 gen(seed * 7741u + static_cast<std::uint32_t>(c.corners));
        Polygon polygon = makePolygon(gen, c);
        const double scale =
            placePolygon(gen, polygon, c.outline == Outline::LatticeCircle, lowest, highest);
        const planar_mesh::PolygonInput in = polygonInput(polygon);
        const int n = static_cast<int>(in.points.size());
        const int h = static_cast<int>(polygon.loops.size()) - 1;
        const bool frame = seed % 2 == 0;
        SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(n) + " corners, " +
                     std::to_string(h) + " holes, scale " + shortNumber(scale) +
                     (frame ? ", with frame" : ""));
        ASSERT_GT(h, 0);
        const double area = polygonRegionArea(polygon);

        seedTriangulationRandom(seed);
        const std::vector<Triple> ours = ourPolygonTriangles(in, frame);
        const std::vector<Triple> theirs = cgalPolygonTriangles(in);
        EXPECT_EQ(static_cast<int>(ours.size()), n + 2 * h - 2);
        EXPECT_EQ(static_cast<int>(theirs.size()), n + 2 * h - 2);
        EXPECT_NEAR(totalTripleArea(in.points, ours), area, 1e-9 * area);
        EXPECT_NEAR(totalTripleArea(in.points, theirs), area, 1e-9 * area);
        EXPECT_EQ(notCounterClockwise(in.points, ours), 0);

        std::set<std::pair<std::int32_t, std::int32_t>> segments;
        for (std::size_t k = 0; k < in.starts.size(); ++k) {
            segments.insert({in.starts[k], in.ends[k]});
        }
        const EmptyCircleCount circles = countEmptyCircle(in.points, ours, segments);
        EXPECT_EQ(circles.violations, 0);
        if (c.generalPosition) {
            EXPECT_EQ(circles.ties, 0);
        }
        if (circles.ties == 0) {
            const std::set<Triple> a = canonicalSet(ours);
            const std::set<Triple> b = canonicalSet(theirs);
            EXPECT_TRUE(a == b) << "ours not CGAL's: " << missingTriangles(a, b)
                                << "; CGAL's not ours: " << missingTriangles(b, a);
        }
    }
}

class PolygonAgainstCgal : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(PolygonAgainstCgal, SameConstrainedDelaunayTrianglesOfTheRegion) {
    comparePolygonsWithCgal(GetParam(), 1.0, 4.0);
}

// Below a scale of 1 the corners of the spikes and slits lie closer than 5e-5
// (the former absolute snapping distance); the recovery's distances follow the
// extent, so they keep their own segments.
TEST_P(PolygonAgainstCgal, SameTrianglesAtScalesBelowOne) {
    comparePolygonsWithCgal(GetParam(), -3.0, 0.0);
}

const PolygonCase polygonCases[] = {
    {"Star", Outline::Star, 40, 0, 0, 3, true},
    {"Spikes", Outline::Star, 60, 3, 0, 4, true},
    {"Slits", Outline::Star, 60, 0, 2, 4, true},
    {"SpikesAndSlits", Outline::Star, 300, 4, 3, 10, true},
    {"ManyCornersAndHoles", Outline::Star, 2000, 6, 6, 22, true},
    {"RegularPolygons", Outline::Regular, 64, 0, 0, 6, false},
    {"RegularWithSpikesAndSlits", Outline::Regular, 500, 3, 3, 12, false},
    {"LatticeCircleWithSquareHoles", Outline::LatticeCircle, 0, 0, 0, 8, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, PolygonAgainstCgal, ::testing::ValuesIn(polygonCases),
                         [](const ::testing::TestParamInfo<PolygonCase>& info) {
                             return std::string(info.param.name);
                         });

// The smallest case of the former failures below a scale of 1: a unit square
// with a slit 4e-5 wide, whose bottom corners lay within the absolute 5e-5
// snapping distance of each other (the result came back empty). The slit is
// off the centre, so that its bottom corners and the square's lower corners
// are not co-circular and the constrained Delaunay triangulation is unique.
TEST(PolygonAgainstCgalAtSmallScales, CornersCloserThanTheToleranceKeepTheirSegments) {
    planar_mesh::PolygonInput in;
    const std::vector<Qx2DVector> loop = {
        {0, 0}, {1, 0}, {1, 1}, {0.40002, 1}, {0.40002, 0.3}, {0.39998, 0.3}, {0.39998, 1}, {0, 1}};
    in.addLoop(loop);
    const std::set<Triple> theirs = canonicalSet(cgalPolygonTriangles(in));
    EXPECT_EQ(theirs.size(), 6u);
    for (bool frame : {false, true}) {
        SCOPED_TRACE(frame ? "with frame" : "without frame");
        EXPECT_EQ(canonicalSet(ourPolygonTriangles(in, frame)), theirs);
    }
}

// The public fill of closed outlines takes the same polygons (at a scale
// where no two corners lie within the point list's snapping tolerance).
TEST(PolygonFillAgainstCgal, FillsPolygonsWithHolesSpikesAndSlits) {
    for (const PolygonCase& c : {polygonCases[3], polygonCases[6]}) {
        SCOPED_TRACE(c.name);
        std::mt19937 gen(12345u);
        Polygon polygon = makePolygon(gen, c);
        for (auto& loop : polygon.loops) {
            for (Qx2DVector& p : loop) {
                p = Qx2DVector(100.0 * p.x, 100.0 * p.y);
            }
        }
        QxPointList list;
        int n = 0;
        for (const auto& loop : polygon.loops) {
            for (std::size_t i = 0; i < loop.size(); ++i) {
                const Qx2DVector& a = loop[i];
                const Qx2DVector& b = loop[(i + 1) % loop.size()];
                ASSERT_TRUE(list.addSegment(
                    Qx3DSegment(Qx3DPoint(a.x, a.y, 0.0), Qx3DPoint(b.x, b.y, 0.0)), nullptr));
            }
            n += static_cast<int>(loop.size());
        }
        ASSERT_EQ(list.getVertexCount(), n);
        const int h = static_cast<int>(polygon.loops.size()) - 1;
        std::vector<std::int32_t> c0, c1, c2;
        ASSERT_TRUE(fillPolygonsWithTriangles(list, c0, c1, c2));
        EXPECT_EQ(static_cast<int>(c0.size()), n + 2 * h - 2);
        double area = 0.0;
        for (std::size_t k = 0; k < c0.size(); ++k) {
            Qx3DPoint a, b, d;
            ASSERT_TRUE(list.getVertex(a, c0[k]) && list.getVertex(b, c1[k]) &&
                        list.getVertex(d, c2[k]));
            area += 0.5 * std::fabs((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x));
        }
        const double expected = polygonRegionArea(polygon);
        EXPECT_NEAR(area, expected, 1e-9 * expected);
        // CGAL's triangulation of the same loops has as many triangles.
        const planar_mesh::PolygonInput in = polygonInput(polygon);
        EXPECT_EQ(cgalPolygonTriangles(in).size(), c0.size());
    }
}

// ---------------------------------------------------------------------------
// Thin features: spikes, slits and keyholes far narrower than any snapping
// distance, on a square's bottom and top sides

enum class ThinFeature { Spike, Slit, Keyhole };

// The corners of one feature on the bottom side (walked towards +x) at x, of
// base width w: a spike out of the square, a slit into it, or a slit that
// opens into a square room (a keyhole).
void appendThinFeature(std::vector<Qx2DVector>& loop, std::mt19937& gen, ThinFeature kind,
                       double x, double w) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double l = x - 0.5 * w;
    const double r = x + 0.5 * w;
    switch (kind) {
    case ThinFeature::Spike:
        loop.insert(loop.end(), {{l, 0.0}, {x + 0.3 * (unit(gen) - 0.5), -5.0 - 95.0 * unit(gen)},
                                 {r, 0.0}});
        break;
    case ThinFeature::Slit: {
        const double depth = 5.0 + 40.0 * unit(gen);
        loop.insert(loop.end(), {{l, 0.0}, {l, depth}, {r, depth}, {r, 0.0}});
        break;
    }
    case ThinFeature::Keyhole: {
        const double depth = 5.0 + 30.0 * unit(gen);
        const double half = 1.0 + 2.0 * unit(gen);
        loop.insert(loop.end(), {{l, 0.0},
                                 {l, depth},
                                 {x - half, depth},
                                 {x - half, depth + 2.0 * half},
                                 {x + half, depth + 2.0 * half},
                                 {x + half, depth},
                                 {r, depth},
                                 {r, 0.0}});
        break;
    }
    }
}

// The outlines' extent at most: spikes of up to 100 out of both sides of
// the square.
constexpr double thinFeatureExtent = 300.0;

// A 100 x 100 square (counter-clockwise) with features in some of the slots
// 8 apart along its bottom and top sides, each of its own kind and of a width
// of 1e-9 ... 1e-3 of the outlines' extent (log-uniform): a simple polygon.
std::vector<Qx2DVector> thinFeatureOutline(std::mt19937& gen) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> kindOf(0, 2);
    std::vector<Qx2DVector> loop = {{0.0, 0.0}};
    std::vector<Qx2DVector> top;
    for (int side = 0; side < 2; ++side) {
        std::vector<Qx2DVector>& out = side == 0 ? loop : top;
        for (double x = 10.0; x <= 90.0; x += 8.0) {
            if (unit(gen) < 0.4) {
                continue;
            }
            const double w = thinFeatureExtent * std::pow(10.0, -9.0 + 6.0 * unit(gen));
            appendThinFeature(out, gen, static_cast<ThinFeature>(kindOf(gen)), x, w);
        }
    }
    loop.emplace_back(100.0, 0.0);
    loop.emplace_back(100.0, 100.0);
    // The top side's features, built along the bottom and turned half round
    // the centre.
    for (const Qx2DVector& p : top) {
        loop.emplace_back(100.0 - p.x, 100.0 - p.y);
    }
    loop.emplace_back(0.0, 100.0);
    return loop;
}

// Ours against CGAL's constrained Delaunay triangulation of the same simple
// outline: n - 2 triangles of its area (the features' slivers included), no
// unconstrained edge with a corner inside the circle across it, and, where
// no four corners share a circle, the same triangles. Half the seeds turn the
// outline by a random angle; all scale it (1e-3 ... 1e4).
TEST(ThinFeaturesAgainstCgal, SpikesSlitsAndKeyholesFillAsCgalFillsThem) {
    for (std::uint32_t seed = 1; seed <= 48; ++seed) {
        std::mt19937 gen(seed * 2654435761u);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        Polygon polygon;
        polygon.loops.push_back(thinFeatureOutline(gen));
        const bool turned = seed % 2 == 1;
        const double scale = std::pow(10.0, -3.0 + 7.0 * unit(gen));
        const double angle = turned ? 2.0 * cgalComparisonPi * unit(gen) : 0.0;
        const double ca = scale * std::cos(angle);
        const double sa = scale * std::sin(angle);
        const Qx2DVector shift(scale * (400.0 * unit(gen) - 200.0),
                               scale * (400.0 * unit(gen) - 200.0));
        for (Qx2DVector& p : polygon.loops[0]) {
            p = turned ? Qx2DVector(ca * p.x - sa * p.y + shift.x, sa * p.x + ca * p.y + shift.y)
                       : Qx2DVector(scale * p.x + shift.x, scale * p.y + shift.y);
        }
        // The box starts at 0, so that ours (which moves the box there) decides
        // on exactly the coordinates CGAL gets: thin features make corners
        // nearly co-circular, where the rounding of a move could flip a test.
        double minX = polygon.loops[0][0].x, minY = polygon.loops[0][0].y;
        for (const Qx2DVector& p : polygon.loops[0]) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
        }
        for (Qx2DVector& p : polygon.loops[0]) {
            p = Qx2DVector(p.x - minX, p.y - minY);
        }
        const planar_mesh::PolygonInput in = polygonInput(polygon);
        const int n = static_cast<int>(in.points.size());
        const bool frame = seed % 4 >= 2;
        SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(n) + " corners, scale " +
                     shortNumber(scale) + (turned ? ", turned" : "") +
                     (frame ? ", with frame" : ""));
        const double area = polygonRegionArea(polygon);
        // An 80th of the smallest feature's area (a base of 3e-7 by a
        // length of 5 in the square's units), well above the rounding.
        const double areaTolerance = 1e-12 * area;

        seedTriangulationRandom(seed);
        const std::vector<Triple> theirs = cgalPolygonTriangles(in);
        const std::vector<Triple> ours = ourPolygonTriangles(in, frame);
        EXPECT_EQ(static_cast<int>(theirs.size()), n - 2);
        EXPECT_EQ(ours.size(), theirs.size());
        EXPECT_NEAR(totalTripleArea(in.points, theirs), area, areaTolerance);
        EXPECT_NEAR(totalTripleArea(in.points, ours), area, areaTolerance);
        EXPECT_EQ(notCounterClockwise(in.points, ours), 0);

        std::set<std::pair<std::int32_t, std::int32_t>> segments;
        for (std::size_t k = 0; k < in.starts.size(); ++k) {
            segments.insert({in.starts[k], in.ends[k]});
        }
        const EmptyCircleCount circles = countEmptyCircle(in.points, ours, segments);
        EXPECT_EQ(circles.violations, 0);
        if (circles.ties == 0) {
            const std::set<Triple> a = canonicalSet(ours);
            const std::set<Triple> b = canonicalSet(theirs);
            EXPECT_TRUE(a == b) << "ours not CGAL's: " << missingTriangles(a, b)
                                << "; CGAL's not ours: " << missingTriangles(b, a);
        }

        // The triangulation on index arrays, where it takes the outline.
        std::vector<std::int32_t> c0, c1, c2;
        if (triangulatePolygonInterior(in.points, in.starts, in.ends, c0, c1, c2)) {
            std::vector<Triple> interior;
            for (std::size_t k = 0; k < c0.size(); ++k) {
                interior.push_back({c0[k], c1[k], c2[k]});
            }
            EXPECT_EQ(interior.size(), theirs.size());
            EXPECT_EQ(countEmptyCircle(in.points, interior, segments).violations, 0);
            EXPECT_NEAR(totalTripleArea(in.points, interior), area, areaTolerance);
        }
    }
}

// ---------------------------------------------------------------------------
// Point sets

enum class PointSetKind {
    Clusters,       // clusters of spacing 0.01 in a 200-unit box
    Uniform,        // uniform in a 200-unit box
    Grid,           // a square grid of spacing 2
    LatticeCircles, // the integer points of concentric circles, and the centre
    RegularRings,   // regular polygons round one centre (nearly co-circular)
};

struct PointSetCase {
    const char* name;
    PointSetKind kind;
    int count;    // clusters; points; grid side; rings
    int perGroup; // points per cluster or ring
    bool rotate;  // by a random angle about the box centre
    bool generalPosition;
};

void PrintTo(const PointSetCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<Qx2DVector> makePointSet(std::mt19937& gen, const PointSetCase& c) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Qx2DVector> points;
    switch (c.kind) {
    case PointSetKind::Clusters:
        for (int k = 0; k < c.count; ++k) {
            const Qx2DVector centre(200.0 * unit(gen), 200.0 * unit(gen));
            const int side =
                static_cast<int>(std::ceil(std::sqrt(static_cast<double>(c.perGroup))));
            for (int i = 0; i < c.perGroup; ++i) {
                // A jittered grid of spacing 0.01.
                points.emplace_back(centre.x + 0.01 * (i % side + 0.4 * unit(gen)),
                                    centre.y + 0.01 * (i / side + 0.4 * unit(gen)));
            }
        }
        break;
    case PointSetKind::Uniform:
        for (int k = 0; k < c.count; ++k) {
            points.emplace_back(200.0 * unit(gen), 200.0 * unit(gen));
        }
        break;
    case PointSetKind::Grid:
        for (int i = 0; i < c.count; ++i) {
            for (int j = 0; j < c.count; ++j) {
                points.emplace_back(100.0 + 2.0 * (i - c.count / 2),
                                    100.0 + 2.0 * (j - c.count / 2));
            }
        }
        break;
    case PointSetKind::LatticeCircles:
        // Radii 5^k * 13 ... have many integer points (x^2 + y^2 = r^2).
        points.emplace_back(100.0, 100.0);
        for (int r : {65, 325, 1105, 5525}) {
            for (int x = -r; x <= r; ++x) {
                const long long y2 = static_cast<long long>(r) * r - static_cast<long long>(x) * x;
                const long long y = std::llround(std::sqrt(static_cast<double>(y2)));
                if (y * y != y2) {
                    continue;
                }
                points.emplace_back(100.0 + x / 64.0, 100.0 + static_cast<double>(y) / 64.0);
                if (y != 0) {
                    points.emplace_back(100.0 + x / 64.0, 100.0 - static_cast<double>(y) / 64.0);
                }
            }
        }
        break;
    case PointSetKind::RegularRings:
        points.emplace_back(100.0, 100.0);
        for (int ring = 1; ring <= c.count; ++ring) {
            for (int k = 0; k < c.perGroup; ++k) {
                const double a = 2.0 * cgalComparisonPi * k / c.perGroup;
                points.emplace_back(100.0 + 10.0 * ring * std::cos(a),
                                    100.0 + 10.0 * ring * std::sin(a));
            }
        }
        break;
    }
    if (c.rotate) {
        const double angle = 2.0 * cgalComparisonPi * unit(gen);
        const double ca = std::cos(angle);
        const double sa = std::sin(angle);
        for (Qx2DVector& p : points) {
            const double x = p.x - 100.0;
            const double y = p.y - 100.0;
            p = Qx2DVector(100.0 + ca * x - sa * y, 100.0 + sa * x + ca * y);
        }
    }
    return points;
}

std::vector<Triple> cgalDelaunayTriangles(const std::vector<Qx2DVector>& points) {
    std::vector<std::pair<CgalPoint, std::int32_t>> input;
    for (std::size_t i = 0; i < points.size(); ++i) {
        input.emplace_back(cgalPoint(points[i]), static_cast<std::int32_t>(i));
    }
    Dt dt;
    dt.insert(input.begin(), input.end());
    EXPECT_EQ(dt.number_of_vertices(), points.size());
    std::vector<Triple> triangles;
    for (auto f = dt.finite_faces_begin(); f != dt.finite_faces_end(); ++f) {
        triangles.push_back({f->vertex(0)->info(), f->vertex(1)->info(), f->vertex(2)->info()});
    }
    return triangles;
}

class PointSetAgainstCgal : public ::testing::TestWithParam<PointSetCase> {};

TEST_P(PointSetAgainstCgal, SameDelaunayTriangles) {
    const PointSetCase& c = GetParam();
    for (std::uint32_t seed = 1; seed <= 2; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 gen(seed * 104729u + static_cast<std::uint32_t>(c.count));
        const std::vector<Qx2DVector> points = makePointSet(gen, c);
        const std::vector<Triple> theirs = cgalDelaunayTriangles(points);
        const double hullArea = totalTripleArea(points, theirs);

        QxDelaunayContext context;
        std::vector<Triple> ours;
        ASSERT_TRUE(triangulateDelaunay(context, ours, points));
        EXPECT_EQ(ours.size(), theirs.size());
        EXPECT_NEAR(totalTripleArea(points, ours), hullArea, 1e-9 * hullArea);
        EXPECT_EQ(notCounterClockwise(points, ours), 0);
        const EmptyCircleCount circles = countEmptyCircle(points, ours, {});
        EXPECT_EQ(circles.violations, 0);
        if (c.generalPosition) {
            EXPECT_EQ(circles.ties, 0);
        }
        if (circles.ties == 0) {
            const std::set<Triple> a = canonicalSet(ours);
            const std::set<Triple> b = canonicalSet(theirs);
            EXPECT_TRUE(a == b) << "ours not CGAL's: " << missingTriangles(a, b)
                                << "; CGAL's not ours: " << missingTriangles(b, a);
        }
    }
}

const PointSetCase pointSetCases[] = {
    {"Clusters", PointSetKind::Clusters, 20, 50, true, true},
    {"FewLargeClusters", PointSetKind::Clusters, 4, 500, true, true},
    {"Uniform", PointSetKind::Uniform, 2000, 0, true, true},
    {"Grid", PointSetKind::Grid, 30, 0, false, false},
    {"RotatedGrid", PointSetKind::Grid, 30, 0, true, false},
    {"LatticeCircles", PointSetKind::LatticeCircles, 0, 0, false, false},
    {"RegularRings", PointSetKind::RegularRings, 8, 48, true, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, PointSetAgainstCgal, ::testing::ValuesIn(pointSetCases),
                         [](const ::testing::TestParamInfo<PointSetCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
