#pragma once
// Delaunay triangulation of planar points with exact predicates: the points
// are lifted onto the paraboloid w = 0.1 (u^2 + v^2), snapped to a 31-bit
// integer grid, and their convex hull is built by beneath-beyond insertion
// with exact integer orientation tests. The hull facets that face downwards
// are the triangles. Those that the grid's rounding left flat or clockwise on
// the input coordinates are dropped on the border and flipped inside.
//
// Insertion follows a biased randomised order (rounds of growing size, each
// along a Hilbert curve) and every point is located by a walk over the lower
// hull from the newest facets. Sorted (sweep) order would keep long thin
// triangles open at the sweep front: points along curves, such as outlines,
// then replace a large part of the hull per insertion.

#include "geometry/QxBigInteger.h"
#include "geometry/QxVectors.h"

#include <array>
#include <cstdint>
#include <vector>

// Working state of one triangulation; construct a fresh one per call.
class QxDelaunayContext {
public:
    static constexpr int dimension = 3; // coordinates of a lifted point

    // A point taken into the hull.
    struct HullPoint {
        std::int32_t inputIndex = -1;
        std::array<std::uint32_t, dimension> grid{};
    };

    // A hull facet. Its side k stands for the ridge opposite vertex k; the
    // side's id is 3 * facet id + k, and twin[k] is the id of the matching
    // side of the neighbouring facet.
    struct Facet {
        std::array<std::int32_t, dimension> vertex{}; // into `points`
        std::array<std::int32_t, dimension> twin{};
        std::int32_t stamp = -1;    // visit stamp of the visibility search
        std::int32_t probeMark = 0; // +probe / -probe: seen / not seen in that probe
        std::int32_t prev = -1;     // facet list links (facet ids)
        std::int32_t next = -1;
        bool live = false; // in the facet list (not a freed record)
    };

    QxDelaunayContext();

    // Exact scratch numbers of the determinant fallback (dimension + 1 digits).
    std::array<QxBigInteger, dimension * dimension> exactPool;

    // Axis of the largest lifted extent; among points that meet on the grid
    // the one lowest on it (then the lowest index) is inserted first.
    int sortAxis = 0;
    std::vector<std::int32_t> insertionOrder; // input indices, in insertion order
    std::vector<bool> used;                   // per insertion-order position
    std::int32_t visitStamp = 0;
    std::array<double, dimension> gridOrigin{};
    double gridScale = 0.0;

    std::vector<HullPoint> points; // in the order they were taken
    std::vector<Facet> facetPool;  // facet records by id, live or free
    std::vector<std::int32_t> freeFacets;
    std::int32_t firstFacet = -1; // the facet list, in creation order
    std::int32_t lastFacet = -1;
    std::int32_t facetCount = 0;
    // The newest facets (those of the last inserted point): the walk that
    // locates the next point starts at one of them.
    std::vector<std::int32_t> candidates;
    std::int32_t probeCounter = 0;
    std::int32_t activeProbe = 0;  // probe whose visibility results the search may reuse
    std::uint32_t walkCounter = 0; // varies the first side the walk tries
    std::int32_t upperHint = -1;   // where the last walk over the upper facets ended

    // Per-insertion work lists, kept to reuse their storage.
    std::vector<std::int32_t> stack;
    std::vector<std::int32_t> visible;
    std::vector<std::int32_t> horizon;       // side ids
    std::vector<std::int32_t> horizonOfSide; // side id -> horizon position, or -1
    std::vector<std::int32_t> horizonAcross; // 3 per horizon side: neighbours by position
    std::vector<std::int32_t> newFacetOfHorizon;
};

// Triangles (input indices, counter-clockwise for x right and y up by an
// exact test on `points`) of the Delaunay triangulation of `points`, appended
// to `triangles`. False with no
// triangles when there are fewer than four points, a coordinate is not
// finite, all points coincide, or no four of them are affinely independent
// after lifting (all points on one line). Of points that coincide on the
// grid only the one lowest on the sort axis (then the lowest index) can be a
// vertex. The triangle order follows the insertion history and is
// deterministic, but carries no meaning.
bool triangulateDelaunay(QxDelaunayContext& context,
                         std::vector<std::array<std::int32_t, 3>>& triangles,
                         const std::vector<Qx2DVector>& points);

// Signs (1, 0, -1) of the determinants of integer matrices in row order, exact
// (only a floating filter with a safe bound may decide without the exact
// fallback).
std::int8_t determinantSign2(const std::int32_t* m, QxDelaunayContext& context);
std::int8_t determinantSign3(const std::int32_t* m, QxDelaunayContext& context);

// Grid origin and scale from the lifted box; false when its largest extent is
// below 1e-8.
bool setupIntegerGrid(QxDelaunayContext& context, const double* liftedMin, const double* liftedMax);

// Grid coordinates floor((c - origin) * scale + 0.5) + 1, in 1 ... 2^31.
std::array<std::uint32_t, QxDelaunayContext::dimension>
quantizePoint(const QxDelaunayContext& context, const double* lifted);

// True when grid point p lies on the line through pi and pj (within 1e-6).
bool areCollinear(const QxDelaunayContext& context, const QxDelaunayContext::HullPoint& p,
                  const QxDelaunayContext::HullPoint& pi, const QxDelaunayContext::HullPoint& pj);

// Whether facet `facet` (an id) is seen from grid point q, i.e. q lies
// strictly on its outer side.
bool isFacetVisible(QxDelaunayContext& context, std::int32_t facet,
                    const std::array<std::uint32_t, QxDelaunayContext::dimension>& q);

// Offers p to the start-up simplex; appends it to the points when accepted.
bool addInitialPoint(QxDelaunayContext& context, const QxDelaunayContext::HullPoint& p);

// Inserts p into the hull; false (nothing changed) when no facet sees it: p
// lies inside the hull or on it, or repeats a grid point already taken.
bool insertHullPoint(QxDelaunayContext& context, const QxDelaunayContext::HullPoint& p);

// Convex hull of the lifted points (3 per point) into the context's facet
// list; appends the facets' input indices to `facets`.
bool buildConvexHull(QxDelaunayContext& context, std::vector<std::array<std::int32_t, 3>>& facets,
                     const std::vector<double>& lifted);
