/*
 * Turns a NURBS surface figure into Bezier patch primitives. Knots are inserted into a copy of the
 * surface until its control grid falls into blocks of (pU + 1) x (pV + 1) points, and each block
 * with a nonempty knot span can become one primitive. For a trimmed figure, the boxes and ends of
 * the trim pieces are first gathered per row and then decide for each patch whether it is dropped,
 * kept whole or kept and marked. Trim tests use parameters scaled to 0..1, while the knots keep
 * their own range.
 */
#include "render/engine/QxNurbsPatchBuild.h"

#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/curves/QxTrimRegion.h"
#include "geometry/QxGeometryConstants.h"
#include "nurbs/QxKnotInsertion.h"
#include "nurbs/QxNurbsSurface.h"
#include "render/engine/QxRenderSceneContext.h"
#include "render/primitives/QxNurbsPatchRayPrimitive.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Every span of the direction becomes a Bezier span (a closed direction's
// wrapping span included); then each span between two different knot values
// is cut into `pieces` equal Bezier spans.
void refineForPatches(QxNurbsSurface& copy, const QxNurbsSurface& surface, int direction,
                      int pieces) {
    // Read from the unrefined surface, so the indices in the loop do not shift while knots go into
    // `copy`. For degree 3 and knots 0 0 0 0 1 2 2 2 2, the knot 1 occurs once and is inserted
    // twice more; the end knots already have enough copies.
    const std::vector<double> knots = surface.getKnotVector(direction);
    const int p = surface.getDegree(direction);
    const int m = static_cast<int>(knots.size());
    const int last = surface.isClosed(direction) ? m - p : m - p - 1;
    for (int i = p + 1; i <= last && i < m; ++i) {
        const int multiplicity = surface.getKnotMultiplicity(knots[static_cast<std::size_t>(i)],
                                                             direction);
        if (multiplicity < p) {
            insertSurfaceKnot(copy, knots[static_cast<std::size_t>(i)], p - multiplicity,
                              direction);
        }
    }
    double low = 0.0;
    double high = 0.0;
    if (pieces < 2 || !surface.getParameterRange(low, high, direction)) {
        return;
    }
    std::vector<double> values;
    for (const double k : knots) {
        // Keeps the distinct knot values inside the parameter range in ascending order, so no
        // empty span is cut below.
        if (k >= low && k <= high && (values.empty() || k > values.back())) {
            values.push_back(k);
        }
    }
    for (std::size_t s = 0; s + 1 < values.size(); ++s) {
        const double a = values[s];
        const double b = values[s + 1];
        for (int k = 1; k < pieces; ++k) {
            // Inserting a knot p times at once makes it a Bezier border. A span from 0 to 1 with
            // four pieces is cut at 0.25, 0.5 and 0.75.
            insertSurfaceKnot(copy, a + k * (b - a) / pieces, p, direction);
        }
    }
}

// The first and last control points' v of a trim piece.
void pieceEnds(const std::vector<Qx3DPoint>& piece, double& first, double& last) {
    // The points are homogeneous with the weight in z, so v is y / z. The piece must not be empty;
    // trimRow skips those with fewer than two points before calling this.
    first = piece.front().y / piece.front().z;
    last = piece.back().y / piece.back().z;
}

// How the pieces of the trim curves treat the patches of one row.
struct TrimRow {
    std::vector<std::size_t> pieces; // pieces whose boxes meet the row
    bool pieceEndsInside = false;
};

// Done once per row of patches, so classifyPatch looks only at pieces that can matter. A box that
// merely touches v0 or v1 still counts as meeting the row.
TrimRow trimRow(const QxTrimRegion& region, double v0, double v1) {
    TrimRow row;
    for (std::size_t k = 0; k < region.segments.size(); ++k) {
        if (region.segments[k].size() < 2 || region.segmentMaxV[k] < v0 ||
            region.segmentMinV[k] > v1) {
            continue;
        }
        row.pieces.push_back(k);
        double first = 0.0;
        double last = 0.0;
        pieceEnds(region.segments[k], first, last);
        if ((first >= v0 && first <= v1) || (last >= v0 && last <= v1)) {
            row.pieceEndsInside = true;
        }
    }
    return row;
}

enum class PatchTrim { dropped, inside, crossed };

// Applies the even-odd rule to the pieces at lower u that run across the whole row. With such
// pieces at u = 0.1, 0.4, 0.6 and 0.9, a patch over 0.2..0.3 has one beside it and is inside,
// while one over 0.45..0.55 has two and is dropped as part of a hole.
PatchTrim classifyPatch(const QxTrimRegion& region, const TrimRow& row, double u0, double u1,
                        double v0) {
    if (u1 < region.minU || u0 > region.maxU) {
        return PatchTrim::dropped;
    }
    // A piece ending within the row makes the count of crossings unreliable, so the whole row is
    // treated as crossed, the answer that keeps the patch and marks it.
    if (row.pieceEndsInside) {
        return PatchTrim::crossed;
    }
    int beside = 0;
    for (const std::size_t k : row.pieces) {
        if (region.segmentMaxU[k] >= u0 && region.segmentMinU[k] <= u1) {
            return PatchTrim::crossed;
        }
        if (region.segmentMaxU[k] < u0) {
            // No end lies inside the row: the piece runs across it when its
            // ends lie on opposite sides.
            double first = 0.0;
            double last = 0.0;
            pieceEnds(region.segments[k], first, last);
            // Comparing with v0 alone is enough: an end that is not below v0 must be above v1
            // here.
            if ((first < v0) != (last < v0)) {
                ++beside;
            }
        }
    }
    return beside % 2 == 1 ? PatchTrim::inside : PatchTrim::dropped;
}

// A given part footprint wins over the scene. Otherwise the smallest spot size over the control
// points is used, so the part of the patch that needs the finest tolerance decides. Dividing by w
// turns the homogeneous points into positions.
double patchFootprint(const std::vector<Qx4DPoint>& points, const QxRenderSceneContext* scene,
                      const double* partFootprint) {
    if (partFootprint != nullptr) {
        return *partFootprint;
    }
    if (scene == nullptr) {
        return noPixelFootprint;
    }
    double footprint = std::numeric_limits<double>::infinity();
    for (const Qx4DPoint& p : points) {
        const double inverse = 1.0 / p.w;
        footprint = std::min(footprint,
                             scene->getSpotSizeAtPoint({p.x * inverse, p.y * inverse,
                                                        p.z * inverse}));
    }
    return footprint;
}

} // namespace

void buildNurbsPatchPrimitives(std::vector<QxRayPrimitivePtr>& out,
                               std::pmr::memory_resource* arena, QxNurbsSurfaceFigure& figure,
                               const QxRenderSceneContext* scene, const double* partFootprint) {
    const QxNurbsSurface* surface = figure.getSurface();
    if (surface == nullptr || surface->isEmpty()) {
        return;
    }
    const QxTrimRegion* region = figure.isTrimmed() ? figure.getTrimRegion() : nullptr;
    // Halved in whole numbers and at least 1: a precision of 5 gives 2 pieces, and 0 or 1 leaves
    // the Bezier spans uncut.
    const int pieces = std::max(1, figure.drawPrecision / 2);
    QxNurbsSurface copy(*surface);
    refineForPatches(copy, *surface, 1, pieces);
    refineForPatches(copy, *surface, 2, pieces);

    double uMin = 0.0;
    double uMax = 1.0;
    double vMin = 0.0;
    double vMax = 1.0;
    surface->getParameterRange(uMin, uMax, 1);
    surface->getParameterRange(vMin, vMax, 2);
    // An empty range falls back to the scale 1 instead of dividing by zero.
    const double uScale = uMax > uMin ? 1.0 / (uMax - uMin) : 1.0;
    const double vScale = vMax > vMin ? 1.0 / (vMax - vMin) : 1.0;

    const int pU = copy.getDegree(1);
    const int pV = copy.getDegree(2);
    const int nU = copy.getControlPointCount(1);
    const int nV = copy.getControlPointCount(2);
    const bool closedU = copy.isClosed(1);
    const bool closedV = copy.isClosed(2);
    // Taken after both refinements, since the grid and knots must describe the final Bezier form.
    const std::vector<double>& KU = copy.getKnotVector(1);
    const std::vector<double>& KV = copy.getKnotVector(2);
    const std::vector<Qx4DPoint>& grid = copy.getControlPoints();
    // A closed direction starts its patches at the point on the seam.
    const int offU = closedU ? pU - 1 : 0;
    const int offV = closedV ? pV - 1 : 0;
    // Neighbouring patches share a border row of points. An open direction of degree 3 with 7
    // points gives blocks 0..3 and 3..6; a closed one with 9 points gives three blocks, the last
    // of which wraps around.
    const int endU = closedU ? nU : nU - 1;
    const int endV = closedV ? nV : nV - 1;

    std::vector<Qx4DPoint> patch((static_cast<std::size_t>(pU) + 1) *
                                 (static_cast<std::size_t>(pV) + 1));
    for (int l = 0; l * pV < endV; ++l) {
        const std::size_t kv0 = static_cast<std::size_t>(pV + l * pV);
        if (kv0 + pV >= KV.size()) {
            break;
        }
        // Repeated knots make spans of zero length, which cover no surface.
        if (!(KV[kv0 + pV] > KV[kv0])) {
            continue;
        }
        const double v0 = (KV[kv0] - vMin) * vScale;
        const double v1 = (KV[kv0 + pV] - vMin) * vScale;
        TrimRow row;
        if (region != nullptr) {
            if (v1 < region->minV || v0 > region->maxV) {
                continue;
            }
            // Relies on v0 and v1 being scaled to 0..1 like the region's own bounds.
            row = trimRow(*region, v0, v1);
        }
        for (int k = 0; k * pU < endU; ++k) {
            const std::size_t ku0 = static_cast<std::size_t>(pU + k * pU);
            if (ku0 + pU >= KU.size()) {
                break;
            }
            if (!(KU[ku0 + pU] > KU[ku0])) {
                continue;
            }
            const double u0 = (KU[ku0] - uMin) * uScale;
            const double u1 = (KU[ku0 + pU] - uMin) * uScale;
            bool marked = false;
            if (region != nullptr) {
                const PatchTrim trim = classifyPatch(*region, row, u0, u1, v0);
                if (trim == PatchTrim::dropped) {
                    continue;
                }
                marked = trim == PatchTrim::crossed;
            }
            for (int j = 0; j <= pV; ++j) {
                // The remainder closes the seam. With 9 points of degree 3 the offset is 2, so the
                // last block takes the points 8, 0, 1 and 2, and the first block starts at 2
                // again.
                const int b = (l * pV + j + offV) % nV;
                for (int i = 0; i <= pU; ++i) {
                    const int a = (k * pU + i + offU) % nU;
                    patch[static_cast<std::size_t>(i) + static_cast<std::size_t>(pU + 1) * j] =
                        grid[static_cast<std::size_t>(a) + static_cast<std::size_t>(nU) * b];
                }
            }
            const double footprint = patchFootprint(patch, scene, partFootprint);
            // A quarter of the footprint, so 0.25 gives 0.0625. A footprint that is not finite
            // cannot be scaled and is replaced by the fixed geometric tolerance.
            const double tolerance =
                std::isfinite(footprint) ? static_cast<float>(footprint / 4.0) : geometricTolerance;
            out.push_back(makeRayPrimitive<QxNurbsPatchRayPrimitive>(
                arena, pU, pV, figure, tolerance, marked, u0, u1, v0, v1,
                std::span<const Qx4DPoint>(patch), arena));
        }
    }
}
