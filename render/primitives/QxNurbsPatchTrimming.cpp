// The in/out test of a hit on a trimmed surface: the trim curves' crossings
// of the half-line from (U, V) towards increasing u, counted by clipping each
// rational Bezier piece against the line.
#include "render/primitives/QxNurbsPatchRayPrimitive.h"

#include "figures/curves/QxTrimRegion.h"
#include "nurbs/QxScratchBuffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Pieces of ordinary degree stay on the stack.
using QxTrimPiece = QxScratchBuffer<Qx3DPoint, 8>;

// How near the line a piece's box or end must come to count as meeting it.
constexpr double lineTolerance = 1e-8;
// A clip that keeps more than this share of the piece halves it instead.
constexpr double effectiveShare = 0.8;
// Clipping ends here whatever the piece looks like; the end test decides.
constexpr int deepestClip = 64;

// de Casteljau on homogeneous points: the part of the curve over [0, a]
// (left) or [a, 1] (right), written in place.
void keepLeft(Qx3DPoint* p, int n, double a) {
    for (int r = 1; r <= n; ++r) {
        for (int i = n; i >= r; --i) {
            p[i] = p[i - 1] + (p[i] - p[i - 1]) * a;
        }
    }
}

void keepRight(Qx3DPoint* p, int n, double a) {
    for (int r = 1; r <= n; ++r) {
        for (int i = 0; i <= n - r; ++i) {
            p[i] = p[i] + (p[i + 1] - p[i]) * a;
        }
    }
}

// The part over [a, b] of the curve, in place.
void keepInterval(Qx3DPoint* p, int n, double a, double b) {
    if (b < 1.0) {
        keepLeft(p, n, b);
    }
    if (a > 0.0) {
        keepRight(p, n, b > 0.0 ? a / b : 0.0);
    }
}

// Where the convex hull of the points (i / n, y_i) meets y = 0: [low, high];
// false when it does not. The hull's section with the line is spanned by the
// crossings of the segments between points on opposite sides.
bool hullInterval(const Qx3DPoint* p, int n, double& low, double& high) {
    low = std::numeric_limits<double>::infinity();
    high = -low;
    for (int i = 0; i <= n; ++i) {
        const double xi = static_cast<double>(i) / n;
        const double yi = p[i].y;
        if (yi == 0.0) {
            low = std::min(low, xi);
            high = std::max(high, xi);
            continue;
        }
        if (yi > 0.0) {
            continue;
        }
        for (int j = 0; j <= n; ++j) {
            const double yj = p[j].y;
            if (yj > 0.0) {
                const double xj = static_cast<double>(j) / n;
                const double x = xi + (xj - xi) * (-yi) / (yj - yi);
                low = std::min(low, x);
                high = std::max(high, x);
            }
        }
    }
    return low <= high;
}

struct PieceBox {
    double maxU = -std::numeric_limits<double>::infinity();
    double maxV = -std::numeric_limits<double>::infinity();
    double minU = std::numeric_limits<double>::infinity();
    double minV = std::numeric_limits<double>::infinity();
};

PieceBox cartesianBox(const Qx3DPoint* p, int n) {
    PieceBox box;
    for (int i = 0; i <= n; ++i) {
        const double u = p[i].x / p[i].z;
        const double v = p[i].y / p[i].z;
        box.maxU = std::max(box.maxU, u);
        box.maxV = std::max(box.maxV, v);
        box.minU = std::min(box.minU, u);
        box.minV = std::min(box.minV, v);
    }
    return box;
}

// One crossing when the homogeneous end values lie on opposite sides of the
// line (within the tolerance).
int endCrossing(const Qx3DPoint* p, int n) {
    return (p[0].y <= lineTolerance) == (p[n].y >= -lineTolerance) ? 1 : 0;
}

int countClippedCrossings(const Qx3DPoint* points, int n, double U, int depth);

// A piece left by a clip: counted by its ends once it lies wholly right of
// U, clipped again while it still reaches U.
int countPiece(const Qx3DPoint* p, int n, double U, int depth) {
    const PieceBox box = cartesianBox(p, n);
    if (!(box.maxU >= U && box.minV <= lineTolerance && box.maxV >= -lineTolerance)) {
        return 0;
    }
    if (box.minU > U || depth >= deepestClip) {
        return endCrossing(p, n);
    }
    return countClippedCrossings(p, n, U, depth + 1);
}

// Crossings right of U of the piece (homogeneous points, v shifted so that
// the half-line lies on v = 0) with the line.
int countClippedCrossings(const Qx3DPoint* points, int n, double U, int depth) {
    double low = 0.0;
    double high = 0.0;
    if (!hullInterval(points, n, low, high)) {
        return 0;
    }
    QxTrimPiece piece(static_cast<std::size_t>(n) + 1);
    if (high - low > effectiveShare) {
        const double middle = (low + high) / 2.0;
        std::copy(points, points + n + 1, piece.data());
        keepLeft(piece.data(), n, middle);
        int count = countPiece(piece.data(), n, U, depth);
        std::copy(points, points + n + 1, piece.data());
        keepRight(piece.data(), n, middle);
        count += countPiece(piece.data(), n, U, depth);
        return count;
    }
    std::copy(points, points + n + 1, piece.data());
    keepInterval(piece.data(), n, low, high);
    return countPiece(piece.data(), n, U, depth);
}

} // namespace

bool QxNurbsPatchRayPrimitive::isTrimmedAway(const QxTrimRegion& region, double U, double V) {
    if (U < region.minU || U > region.maxU) {
        return true;
    }
    int count = 0;
    for (std::size_t k = 0; k < region.segments.size(); ++k) {
        const std::vector<Qx3DPoint>& points = region.segments[k];
        const int n = static_cast<int>(points.size()) - 1;
        if (n < 1 || !(region.segmentMaxU[k] >= U) || !(region.segmentMinV[k] <= V) ||
            !(V <= region.segmentMaxV[k])) {
            continue;
        }
        const double firstV = points.front().y / points.front().z;
        const double lastV = points.back().y / points.back().z;
        if (region.segmentMinU[k] > U && (firstV < V) != (lastV < V)) {
            ++count; // wholly right, running from one side of V to the other
            continue;
        }
        QxTrimPiece shifted(points.size());
        for (int i = 0; i <= n; ++i) {
            const Qx3DPoint& p = points[static_cast<std::size_t>(i)];
            shifted[static_cast<std::size_t>(i)] = Qx3DPoint(p.x, p.y - p.z * V, p.z);
        }
        count += countClippedCrossings(shifted.data(), n, U, 0);
    }
    return count % 2 == 0;
}
