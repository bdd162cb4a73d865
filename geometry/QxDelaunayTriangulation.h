#pragma once
// Delaunay triangulation of planar points with exact predicates: the points
// are lifted onto the paraboloid w = 0.1 (u^2 + v^2), snapped to a 31-bit
// integer grid, and their convex hull is built by sorted beneath-beyond
// insertion with exact integer orientation tests. The hull facets that face
// downwards are the triangles.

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
        std::int64_t sequence = 0; // creation order = facet-list order
    };

    QxDelaunayContext();

    // Exact scratch numbers of the determinant fallback (dimension + 1 digits).
    std::array<QxBigInteger, dimension * dimension> exactPool;

    int sortAxis = 0;
    std::vector<std::int32_t> insertionOrder; // input indices, sorted on the sort axis
    std::vector<bool> used;                   // per insertion-order position
    std::int32_t visitStamp = 0;
    std::array<double, dimension> gridOrigin{};
    double gridScale = 0.0;

    std::vector<HullPoint> points; // in the order they were taken
    std::vector<Facet> facetPool;  // facet records by id, live or free
    std::vector<std::int32_t> freeFacets;
    std::int32_t firstFacet = -1; // the facet list
    std::int32_t lastFacet = -1;
    std::int32_t facetCount = 0;
    std::int64_t nextSequence = 0;
    // Facets where the visibility search starts: the newest facets, or, when
    // searchAllFacets is set, every facet in list order.
    std::vector<std::int32_t> candidates;
    bool searchAllFacets = false;
    std::int32_t probeCounter = 0;
    std::int32_t activeProbe = 0; // probe whose visibility results the search may reuse

    // Per-insertion work lists, kept to reuse their storage.
    std::vector<std::int32_t> stack;
    std::vector<std::int32_t> visible;
    std::vector<std::int32_t> horizon;       // side ids
    std::vector<std::int32_t> horizonOfSide; // side id -> horizon position, or -1
    std::vector<std::int32_t> horizonAcross; // 3 per horizon side: neighbours by position
    std::vector<std::int32_t> newFacetOfHorizon;
};

// Triangles (input indices, counter-clockwise for x right and y up) of the
// Delaunay triangulation of `points`, appended to `triangles`. False with no
// triangles when there are fewer than four points, a coordinate is not
// finite, all points coincide, or no four of them are affinely independent
// after lifting (all points on one line). Points that coincide on the grid
// with an earlier one are no vertex of any triangle.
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

// Inserts p into the hull; false (nothing changed) when no candidate facet
// sees it.
bool insertHullPoint(QxDelaunayContext& context, const QxDelaunayContext::HullPoint& p);

// Convex hull of the lifted points (3 per point) into the context's facet
// list; appends the facets' input indices to `facets`.
bool buildConvexHull(QxDelaunayContext& context, std::vector<std::array<std::int32_t, 3>>& facets,
                     const std::vector<double>& lifted);
