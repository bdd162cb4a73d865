/*
 * Builds control nets and knot vectors for closed solids and a flat plane. A solid is the product
 * of a twelve-entry row around the z axis and a profile of (rho, z) entries: placedNurbsNet scales
 * the row by each profile entry, places the point by the matrix and only then multiplies by the
 * weight. Curved outlines start as homogeneous quadratic arcs, are raised to cubics and divided
 * back to Cartesian entries. The functions share no state; a caller must pair each list with the
 * knot vector that fits its length.
 */
#include "nurbs/QxNurbsPrimitiveNets.h"

#include "geometry/QxTransforms.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The weight of the quadratic circle's corner points.
double cornerWeight() {
    // This is cos 45 degrees, the middle weight that makes a quadratic rational arc an exact
    // quarter circle.
    return std::sqrt(2.0) * 0.5;
}

// A Cartesian point (x, y) with weight w as the homogeneous point of the
// plane z = 0 (the second coordinate kept in y).
Qx4DPoint weighted(double x, double y, double w) {
    return {x * w, y * w, 0.0, w};
}

// Divides the weight back out and drops z, so every weight must be nonzero. The weight stays
// beside x and y because placedNurbsNet multiplies it in again after placement.
std::vector<QxNurbsRowEntry> cartesianEntries(const std::vector<Qx4DPoint>& points) {
    std::vector<QxNurbsRowEntry> entries;
    entries.reserve(points.size());
    for (const Qx4DPoint& p : points)
        entries.push_back({p.x / p.w, p.y / p.w, p.w});
    return entries;
}

// Builds a polyline profile of weight 1 from (rho, z) pairs. The list must not be empty, since its
// first and last entries are marked as poles.
std::vector<QxNurbsProfileEntry> straightProfile(std::initializer_list<std::array<double, 2>> entries) {
    std::vector<QxNurbsProfileEntry> profile;
    for (const auto& e : entries)
        profile.push_back({e[0], e[1], 1.0, false});
    // The first and last rows are the poles: twelve equal points of weight 1.
    profile.front().unitWeight = true;
    profile.back().unitWeight = true;
    return profile;
}

} // namespace

// Works on homogeneous points, since raising Cartesian points while ignoring their weights would
// change a rational curve. Fewer than three points give an empty list.
std::vector<Qx4DPoint> raiseQuadraticArcs(const std::vector<Qx4DPoint>& quadratic, bool keepFirst) {
    std::vector<Qx4DPoint> raised;
    if (quadratic.size() < 3)
        return raised;
    // Adjacent arcs share an end point, so nine points make four arcs and 12 raised points, or 13
    // with the first kept. A trailing point that completes no arc is ignored.
    const std::size_t arcs = (quadratic.size() - 1) / 2;
    raised.reserve(3 * arcs + 1);
    if (keepFirst)
        raised.push_back(quadratic.front());
    const double third = 1.0 / 3.0;
    for (std::size_t k = 0; k < arcs; ++k) {
        const Qx4DPoint& p0 = quadratic[2 * k];
        const Qx4DPoint& p1 = quadratic[2 * k + 1];
        const Qx4DPoint& p2 = quadratic[2 * k + 2];
        raised.push_back((p0 + p1 * 2.0) * third);
        raised.push_back((p1 * 2.0 + p2) * third);
        // The arc's end is also the next arc's start, so it is stored once.
        raised.push_back(p2);
    }
    return raised;
}

std::vector<QxNurbsRowEntry> nurbsCircleRow() {
    const double s = cornerWeight();
    const std::vector<Qx4DPoint> quadratic{
        weighted(0, -1, 1), weighted(1, -1, s),  weighted(1, 0, 1),   weighted(1, 1, s),  weighted(0, 1, 1),
        weighted(-1, 1, s), weighted(-1, 0, 1), weighted(-1, -1, s), weighted(0, -1, 1)};
    // The arc from (0, -1) to (1, 0) yields (0.586, -1) and (1, -0.586), both of weight (1 + 2s) /
    // 3, about 0.805, then (1, 0) of weight 1. The dropped start returns as entry 11.
    return cartesianEntries(raiseQuadraticArcs(quadratic, false));
}

std::vector<QxNurbsRowEntry> nurbsRectangleRow(double a, double b) {
    const double a3 = a / 3.0;
    const double b3 = b / 3.0;
    // Inner points lie at thirds of each side, so each cubic segment runs straight and at even
    // speed from corner to corner.
    return {{-a3, -b, 1}, {a3, -b, 1}, {a, -b, 1},  {a, -b3, 1},  {a, b3, 1},  {a, b, 1},
            {a3, b, 1},   {-a3, b, 1}, {-a, b, 1},  {-a, b3, 1},  {-a, -b3, 1}, {-a, -b, 1}};
}

std::vector<double> nurbsClosedCubicKnots() {
    // The 19 knots are 12 points plus 2 * 3 + 1. Each triple knot ends one cubic segment, which
    // lets a rectangle row keep sharp corners.
    return {0, 0, 0, 0.25, 0.25, 0.25, 0.5, 0.5, 0.5, 0.75, 0.75, 0.75, 1, 1, 1, 1.25, 1.25, 1.25, 1.5};
}

std::vector<double> nurbsTwoSegmentKnots() {
    // 11 = 7 + 3 + 1 knots, fitting the seven-entry sphere, cone and pyramid profiles.
    return {0, 0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1};
}

std::vector<double> nurbsThreeSegmentKnots() {
    // 14 = 10 + 3 + 1 knots, fitting the ten-entry cylinder and box profiles. The range ends at
    // 0.75, not 1.
    return {0, 0, 0, 0, 0.25, 0.25, 0.25, 0.5, 0.5, 0.5, 0.75, 0.75, 0.75, 0.75};
}

std::vector<QxNurbsProfileEntry> nurbsSphereProfile(double r) {
    const double s = cornerWeight();
    // The semicircle from the south pole over the equator to the north pole,
    // rho in x and z in y of the homogeneous points.
    const std::vector<Qx4DPoint> quadratic{weighted(0, -r, 1), weighted(r, -r, s), weighted(r, 0, 1),
                                           weighted(r, r, s), weighted(0, r, 1)};
    std::vector<QxNurbsProfileEntry> profile;
    // Two arcs with the first point kept give seven entries. The poles are not flagged, so their
    // points keep the row's weights.
    for (const QxNurbsRowEntry& e : cartesianEntries(raiseQuadraticArcs(quadratic, true)))
        profile.push_back({e.x, e.y, e.w, false});
    return profile;
}

std::vector<QxNurbsProfileEntry> nurbsTorusProfile(double inner, double outer) {
    const double centre = (outer + inner) / 2.0;
    const double tube = (outer - inner) / 2.0;
    std::vector<QxNurbsProfileEntry> profile;
    // Scaling and shifting Cartesian entries leaves the weights valid. With inner 1 and outer 3,
    // entry 2 lands at rho 3 and entry 8 at rho 1. The profile is closed, so v needs the closed
    // knots too.
    for (const QxNurbsRowEntry& e : nurbsCircleRow())
        profile.push_back({centre + tube * e.x, tube * e.y, e.w, false});
    return profile;
}

std::vector<QxNurbsProfileEntry> nurbsConeProfile(double radius, double height) {
    const double r = radius;
    const double h = height;
    // Runs from the base centre out to the rim, then up to the apex. For radius 3 and height 6,
    // rho is 0, 1, 2, 3, 2, 1, 0 and z is 0, 0, 0, 0, 2, 4, 6.
    return straightProfile({{0, 0}, {r / 3, 0}, {2 * r / 3, 0}, {r, 0}, {2 * r / 3, h / 3}, {r / 3, 2 * h / 3}, {0, h}});
}

std::vector<QxNurbsProfileEntry> nurbsCylinderProfile(double radius, double height) {
    const double r = radius;
    const double h2 = height / 2;
    const double h6 = height / 6;
    // Bottom disc, wall, top disc, centred on z = 0. Both rims fall on entries 3 and 6, where the
    // triple knots allow a sharp edge.
    return straightProfile({{0, -h2},
                            {r / 3, -h2},
                            {2 * r / 3, -h2},
                            {r, -h2},
                            {r, -h6},
                            {r, h6},
                            {r, h2},
                            {2 * r / 3, h2},
                            {r / 3, h2},
                            {0, h2}});
}

std::vector<QxNurbsProfileEntry> nurbsBoxProfile(double sizeZ) {
    const double z2 = sizeZ / 2;
    const double z6 = sizeZ / 6;
    return straightProfile({{0, -z2},
                            {1.0 / 3, -z2},
                            {2.0 / 3, -z2},
                            {1, -z2},
                            {1, -z6},
                            {1, z6},
                            {1, z2},
                            {2.0 / 3, z2},
                            {1.0 / 3, z2},
                            {0, z2}});
}

std::vector<QxNurbsProfileEntry> nurbsPyramidProfile(double height) {
    const double h = height;
    return straightProfile({{0, 0}, {1.0 / 3, 0}, {2.0 / 3, 0}, {1, 0}, {2.0 / 3, h / 3}, {1.0 / 3, 2 * h / 3}, {0, h}});
}

Qx4DPoint placeWeightedPoint(const Qx3DTMatrix& placement, double x, double y, double z, double w) {
    const double local[4] = {x, y, z, 1.0};
    const std::array<double, 4> world = transformHomogeneousPoint(placement, local);
    // The weight goes in after the transform, so the matrix's translation is scaled with the
    // point. The fourth transformed component is not used.
    return {world[0] * w, world[1] * w, world[2] * w, w};
}

std::vector<Qx4DPoint> placedNurbsNet(const std::vector<QxNurbsRowEntry>& row,
                                      const std::vector<QxNurbsProfileEntry>& profile,
                                      const Qx3DTMatrix& placement) {
    std::vector<Qx4DPoint> net;
    net.reserve(row.size() * profile.size());
    // The profile must be the outer loop: the surface reads point (i, j) at i + countU * j. Two
    // raised weights multiply, 0.805 * 0.805 giving about 0.648.
    for (const QxNurbsProfileEntry& p : profile)
        for (const QxNurbsRowEntry& e : row)
            net.push_back(placeWeightedPoint(placement, p.rho * e.x, p.rho * e.y, p.z,
                                             p.unitWeight ? 1.0 : e.w * p.w));
    return net;
}

std::vector<double> nurbsPlaneKnots(unsigned n) {
    const int p = nurbsPlaneDegree(n);
    // Up to three divisions form a single span; the test also keeps n - 2 from wrapping below
    // zero.
    const unsigned s = n > 3 ? n - 2 : 1;
    std::vector<double> knots(static_cast<std::size_t>(p), 0.0);
    knots.reserve(2 * static_cast<std::size_t>(p) + s + 1);
    const double step = 1.0 / static_cast<double>(s);
    // The loop adds one more zero to the p already there, clamping the start. For n = 5 the result
    // is 0, 0, 0, 0, 1/3, 2/3, 1, 1, 1, 1: ten knots for six points of degree 3.
    for (unsigned k = 0; k <= s; ++k)
        knots.push_back(static_cast<double>(k) * step);
    knots.insert(knots.end(), static_cast<std::size_t>(p), 1.0);
    return knots;
}

// Interpolates bilinearly: first along the two edges a-c and b-d, then between them. Both nx and
// ny must be at least 1, as each is a divisor.
std::vector<Qx4DPoint> nurbsPlaneGrid(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c,
                                      const Qx3DPoint& d, unsigned nx, unsigned ny) {
    std::vector<Qx4DPoint> grid;
    // Widening before adding 1 keeps the count from wrapping in unsigned arithmetic.
    grid.reserve((static_cast<std::size_t>(nx) + 1) * (static_cast<std::size_t>(ny) + 1));
    const double byY = 1.0 / static_cast<double>(ny);
    const double byX = 1.0 / static_cast<double>(nx);
    for (unsigned i = 0; i <= ny; ++i) {
        const double below = static_cast<double>(ny - i);
        const double above = static_cast<double>(i);
        const Qx3DPoint left = (a * below + c * above) * byY;
        const Qx3DPoint right = (b * below + d * above) * byY;
        for (unsigned j = 0; j <= nx; ++j) {
            const Qx3DPoint point = (left * static_cast<double>(nx - j) + right * static_cast<double>(j)) * byX;
            grid.emplace_back(point.x, point.y, point.z, 1.0);
        }
    }
    return grid;
}
