#include "geometry/QxDelaunayTriangulation.h"

#include "geometry/QxTriangleOrientationRepair.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int D = QxDelaunayContext::dimension;
constexpr double boxStart = 1e13;

using Grid = std::array<std::uint32_t, D>;

std::int32_t gridDifference(std::uint32_t a, std::uint32_t b) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(a) - static_cast<std::int64_t>(b));
}

std::int8_t signOf(long double v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// Rows p1 - p0, p2 - p0, q - p0.
std::int8_t orientation(QxDelaunayContext& context, const Grid& p0, const Grid& p1, const Grid& p2,
                        const Grid& q) {
    std::int32_t m[D * D];
    for (int k = 0; k < D; ++k) {
        m[k] = gridDifference(p1[k], p0[k]);
        m[D + k] = gridDifference(p2[k], p0[k]);
        m[2 * D + k] = gridDifference(q[k], p0[k]);
    }
    return determinantSign3(m, context);
}

// c := x * y - z * w in the exact pool (x, y, z, w use pool slots 0 ... 3 and
// the products 4 and 5).
void exactProductDifference(QxDelaunayContext& context, QxBigInteger& c, std::int32_t x,
                            std::int32_t y, std::int32_t z, std::int32_t w) {
    auto& pool = context.exactPool;
    pool[0].setInt(x);
    pool[1].setInt(y);
    pool[2].setInt(z);
    pool[3].setInt(w);
    bigMultiply(pool[4], pool[0], pool[1]);
    bigMultiply(pool[5], pool[2], pool[3]);
    bigSubtract(c, pool[5], pool[4]);
}

void appendFacet(QxDelaunayContext& c, std::int32_t f) {
    QxDelaunayContext::Facet& facet = c.facetPool[f];
    facet.prev = c.lastFacet;
    facet.next = -1;
    if (c.lastFacet >= 0) {
        c.facetPool[c.lastFacet].next = f;
    } else {
        c.firstFacet = f;
    }
    c.lastFacet = f;
    facet.live = true;
    ++c.facetCount;
}

void removeFacet(QxDelaunayContext& c, std::int32_t f) {
    QxDelaunayContext::Facet& facet = c.facetPool[f];
    (facet.prev >= 0 ? c.facetPool[facet.prev].next : c.firstFacet) = facet.next;
    (facet.next >= 0 ? c.facetPool[facet.next].prev : c.lastFacet) = facet.prev;
    facet.live = false;
    --c.facetCount;
    c.freeFacets.push_back(f);
}

// A fresh facet record (reusing a deleted one when possible), not yet listed.
std::int32_t makeFacet(QxDelaunayContext& c) {
    std::int32_t f;
    if (!c.freeFacets.empty()) {
        f = c.freeFacets.back();
        c.freeFacets.pop_back();
    } else {
        f = static_cast<std::int32_t>(c.facetPool.size());
        c.facetPool.emplace_back();
    }
    QxDelaunayContext::Facet& facet = c.facetPool[f];
    facet.twin = {-1, -1, -1};
    facet.stamp = -1;
    facet.probeMark = 0;
    return f;
}

// Sign of the cross product (b - a) x (q - a) of the grid points' first two
// coordinates: 1 when q lies left of the line a -> b. Exact: the products of
// 32-bit differences need 64 bits and their difference one more.
int orientation2D(const Grid& a, const Grid& b, const Grid& q) {
    using Wide = __int128;
    const Wide abx = gridDifference(b[0], a[0]);
    const Wide aby = gridDifference(b[1], a[1]);
    const Wide aqx = gridDifference(q[0], a[0]);
    const Wide aqy = gridDifference(q[1], a[1]);
    const Wide cross = abx * aqy - aby * aqx;
    return cross > 0 ? 1 : (cross < 0 ? -1 : 0);
}

const Grid& vertexGrid(const QxDelaunayContext& c, std::int32_t f, int k) {
    return c.points[c.facetPool[f].vertex[k]].grid;
}

// Facets with their inside above them run counter-clockwise seen from above
// (sense 1), those with their inside below clockwise (sense -1); vertical
// facets are flat (0).
int facetSense(const QxDelaunayContext& c, std::int32_t f) {
    return orientation2D(vertexGrid(c, f, 0), vertexGrid(c, f, 1), vertexGrid(c, f, 2));
}

std::int32_t firstVisibleFacetOfList(QxDelaunayContext& c, const Grid& q) {
    for (std::int32_t f = c.firstFacet; f >= 0; f = c.facetPool[f].next) {
        if (isFacetVisible(c, f, q)) {
            return f;
        }
    }
    return -1;
}

// A facet of the given sense: `hint` when it still is one, else one of the
// newest facets, else the first of the list; -1 when there is none.
std::int32_t walkStart(const QxDelaunayContext& c, int sense, std::int32_t hint) {
    if (hint >= 0 && c.facetPool[hint].live && facetSense(c, hint) == sense) {
        return hint;
    }
    for (std::int32_t g : c.candidates) {
        if (facetSense(c, g) == sense) {
            return g;
        }
    }
    for (std::int32_t g = c.firstFacet; g >= 0; g = c.facetPool[g].next) {
        if (facetSense(c, g) == sense) {
            return g;
        }
    }
    return -1;
}

enum class WalkEnd { Over, Beyond, Lost };

// The lower (sense 1) or the upper (sense -1) facets each project onto a
// triangulation of the points' convex hull in the plane. Walks over them
// from f towards the projection of q: Over when f ends as a facet whose
// projection holds q's (border included); Beyond when q lies beyond a ridge
// of the planar hull, f then the facet inside and `across` the one outside
// that ridge; Lost when the walk does not end (coplanar grid points; a walk
// over a lower or upper hull in general position never cycles).
WalkEnd walkTowards(QxDelaunayContext& c, std::int32_t& f, std::int32_t& across, const Grid& q,
                    int sense) {
    const std::int64_t stepLimit = 4 * static_cast<std::int64_t>(c.facetCount) + 16;
    for (std::int64_t step = 0; step < stepLimit; ++step) {
        // Trying the sides from a varying first one keeps degenerate walks
        // from circling.
        const int first = static_cast<int>(c.walkCounter++ % D);
        int beyond = -1;
        for (int i = 0; i < D && beyond < 0; ++i) {
            const int k = (first + i) % D;
            if (orientation2D(vertexGrid(c, f, (k + 1) % D), vertexGrid(c, f, (k + 2) % D), q) ==
                -sense) {
                beyond = k;
            }
        }
        if (beyond < 0) {
            return WalkEnd::Over;
        }
        const std::int32_t nb = c.facetPool[f].twin[beyond] / D;
        if (facetSense(c, nb) != sense) {
            across = nb;
            return WalkEnd::Beyond;
        }
        f = nb;
    }
    return WalkEnd::Lost;
}

// A facet that sees q, or -1 when none does.
//
// The lower facet over or under q sees q exactly when q lies below the hull.
// Otherwise q is outside the hull only when it lies above it, which the upper
// facet over q tells. When q lies beyond the planar hull, of the two facets
// of the hull ridge it lies beyond at least one sees it: both planes pass
// through the ridge and the hull lies in the wedge between them, inside the
// vertical plane through the ridge. The walks start at the newest facets, so
// with points in spatial order they are short; the facet list is searched
// only when a walk cannot decide.
std::int32_t locateVisibleFacet(QxDelaunayContext& c, const Grid& q) {
    std::int32_t f = walkStart(c, 1, -1);
    std::int32_t across = -1;
    if (f < 0) {
        return firstVisibleFacetOfList(c, q);
    }
    switch (walkTowards(c, f, across, q, 1)) {
    case WalkEnd::Over:
        if (isFacetVisible(c, f, q)) {
            return f;
        }
        break;
    case WalkEnd::Beyond:
        if (isFacetVisible(c, f, q)) {
            return f;
        }
        if (isFacetVisible(c, across, q)) {
            return across;
        }
        return firstVisibleFacetOfList(c, q);
    case WalkEnd::Lost:
        return firstVisibleFacetOfList(c, q);
    }

    // q lies on or above the lower hull.
    std::int32_t u = walkStart(c, -1, c.upperHint);
    if (u < 0 || walkTowards(c, u, across, q, -1) != WalkEnd::Over) {
        return firstVisibleFacetOfList(c, q);
    }
    c.upperHint = u;
    return isFacetVisible(c, u, q) ? u : -1;
}

// isFacetVisible, remembered per facet for the active probe: the search
// meets most facets from several sides.
bool seesFacet(QxDelaunayContext& c, std::int32_t f, const Grid& q) {
    std::int32_t& seen = c.facetPool[f].probeMark;
    if (seen == c.activeProbe || seen == -c.activeProbe) {
        return seen > 0;
    }
    const bool visible = isFacetVisible(c, f, q);
    seen = visible ? c.activeProbe : -c.activeProbe;
    return visible;
}

void resetContext(QxDelaunayContext& c) {
    c.sortAxis = 0;
    c.insertionOrder.clear();
    c.used.clear();
    c.visitStamp = 0;
    c.gridOrigin = {};
    c.gridScale = 0.0;
    c.points.clear();
    c.facetPool.clear();
    c.freeFacets.clear();
    c.firstFacet = c.lastFacet = -1;
    c.facetCount = 0;
    c.candidates.clear();
    c.probeCounter = 0;
    c.activeProbe = 0;
    c.walkCounter = 0;
    c.upperHint = -1;
}

// Position of grid point (x, y), both in 0 ... 2^31 - 1, along a Hilbert
// curve through the 2^31 x 2^31 grid.
std::uint64_t hilbertIndex(std::uint32_t x, std::uint32_t y) {
    std::uint64_t d = 0;
    for (std::uint32_t s = 1u << 30; s > 0; s >>= 1) {
        const std::uint32_t rx = (x & s) != 0 ? 1 : 0;
        const std::uint32_t ry = (y & s) != 0 ? 1 : 0;
        d += static_cast<std::uint64_t>(s) * s * ((3 * rx) ^ ry);
        if (ry == 0) {
            if (rx == 1) {
                x = ~x; // only the bits below s matter from here on
                y = ~y;
            }
            std::swap(x, y);
        }
    }
    return d;
}

// A well-mixed 64-bit value of a grid point: equal points, equal values.
std::uint64_t gridHash(const Grid& g) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (int k = 0; k < D; ++k) {
        h ^= g[k];
        h += 0x9E3779B97F4A7C15ull;
        h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
        h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
        h ^= h >> 31;
    }
    return h;
}

// Biased randomised insertion order: every point falls into round r with
// probability 2^-(r+1) (the last round holds about half the points), drawn
// from a hash of its grid point so the order is reproducible; the rounds are
// inserted from the sparsest, each along a Hilbert curve whose direction
// alternates so that one round ends near where the next begins. Each
// insertion then changes only a few facets on average, and the walk that
// locates a point starts close to it. Points equal on the grid meet in one
// round at one curve position, where the lowest on the sort axis, then the
// lowest index, comes first and the others are dropped as repeats.
void orderForInsertion(QxDelaunayContext& c, const std::vector<double>& lifted) {
    struct Key {
        std::int32_t round;
        std::uint64_t curve;
        double sortCoordinate;
        std::int32_t index;
    };
    const std::size_t n = lifted.size() / D;
    std::vector<Key> keys(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double* l = &lifted[i * D];
        const Grid g = quantizePoint(c, l);
        const int round = std::countr_zero(gridHash(g) | (std::uint64_t{1} << 40));
        const std::uint64_t curve = hilbertIndex(g[0] - 1, g[1] - 1);
        keys[i] = {round, (round & 1) != 0 ? ~curve : curve, l[c.sortAxis],
                   static_cast<std::int32_t>(i)};
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.round != b.round) {
            return a.round > b.round;
        }
        if (a.curve != b.curve) {
            return a.curve < b.curve;
        }
        if (a.sortCoordinate != b.sortCoordinate) {
            return a.sortCoordinate < b.sortCoordinate;
        }
        return a.index < b.index;
    });
    c.insertionOrder.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        c.insertionOrder[i] = keys[i].index;
    }
}

} // namespace

QxDelaunayContext::QxDelaunayContext() {
    exactPool.fill(QxBigInteger(dimension + 1));
}

std::int8_t determinantSign2(const std::int32_t* m, QxDelaunayContext& context) {
    exactProductDifference(context, context.exactPool[6], m[0], m[3], m[1], m[2]);
    return context.exactPool[6].getSign();
}

std::int8_t determinantSign3(const std::int32_t* m, QxDelaunayContext& context) {
    using L = long double;
    const L a00 = m[0], a01 = m[1], a02 = m[2];
    const L a10 = m[3], a11 = m[4], a12 = m[5];
    const L a20 = m[6], a21 = m[7], a22 = m[8];
    const L det = a00 * (a11 * a22 - a12 * a21) + a01 * (a12 * a20 - a10 * a22) +
                  a02 * (a10 * a21 - a11 * a20);
    const L row0 = std::max({std::fabs(a00), std::fabs(a01), std::fabs(a02)});
    const L products = std::max({std::fabs(a10 * a21), std::fabs(a10 * a22), std::fabs(a11 * a20),
                                 std::fabs(a11 * a22), std::fabs(a12 * a20), std::fabs(a12 * a21)});
    const L bound = 1.8e-14L * row0 * products;
    if (std::fabs(det) > bound) {
        return signOf(det);
    }
    // Cofactor expansion along row 0; slot 8 accumulates, 6 and 7 hold the
    // minor and the row entry.
    auto& pool = context.exactPool;
    pool[8].setInt(0);
    const std::int32_t minors[3][4] = {
        {m[4], m[8], m[5], m[7]}, {m[5], m[6], m[3], m[8]}, {m[3], m[7], m[4], m[6]}};
    for (int i = 0; i < 3; ++i) {
        exactProductDifference(context, pool[6], minors[i][0], minors[i][1], minors[i][2],
                               minors[i][3]);
        pool[7].setInt(m[i]);
        bigMultiply(pool[6], pool[7], pool[6]);
        bigAdd(pool[8], pool[8], pool[6]);
    }
    return pool[8].getSign();
}

bool setupIntegerGrid(QxDelaunayContext& context, const double* liftedMin,
                      const double* liftedMax) {
    double extent = 0.0;
    for (int k = 0; k < D; ++k) {
        context.gridOrigin[k] = liftedMin[k];
        extent = std::max(extent, liftedMax[k] - liftedMin[k]);
    }
    if (!(extent >= 1e-8)) {
        return false;
    }
    context.gridScale = 2147483647.0 / extent;
    return true;
}

Grid quantizePoint(const QxDelaunayContext& context, const double* lifted) {
    Grid g{};
    for (int k = 0; k < D; ++k) {
        const double v =
            std::floor((lifted[k] - context.gridOrigin[k]) * context.gridScale + 0.5) + 1.0;
        // Finite input keeps v in 1 ... 2^31; the clamp only guards the cast.
        g[k] = static_cast<std::uint32_t>(std::clamp(v, 1.0, 2147483648.0));
    }
    return g;
}

bool areCollinear(const QxDelaunayContext&, const QxDelaunayContext::HullPoint& p,
                  const QxDelaunayContext::HullPoint& pi, const QxDelaunayContext::HullPoint& pj) {
    constexpr int n = std::min(D, 3);
    double e[n];
    double d[n];
    int pivot = -1;
    for (int k = 0; k < n; ++k) {
        e[k] = static_cast<double>(pj.grid[k]) - static_cast<double>(pi.grid[k]);
        d[k] = static_cast<double>(p.grid[k]) - static_cast<double>(pi.grid[k]);
        if (std::fabs(e[k]) > 1e-6 && (pivot < 0 || std::fabs(e[k]) > std::fabs(e[pivot]))) {
            pivot = k;
        }
    }
    const double ratio = pivot >= 0 ? d[pivot] / e[pivot] : 1e-6;
    for (int k = 0; k < n; ++k) {
        if (std::fabs(ratio * e[k] - d[k]) > 1e-6) {
            return false;
        }
    }
    return true;
}

bool isFacetVisible(QxDelaunayContext& context, std::int32_t facet, const Grid& q) {
    const QxDelaunayContext::Facet& f = context.facetPool[facet];
    return orientation(context, context.points[f.vertex[0]].grid, context.points[f.vertex[1]].grid,
                       context.points[f.vertex[2]].grid, q) < 0;
}

bool addInitialPoint(QxDelaunayContext& context, const QxDelaunayContext::HullPoint& p) {
    const auto& pts = context.points;
    bool accept = false;
    switch (pts.size()) {
    case 0:
        accept = true;
        break;
    case 1:
        accept = p.grid != pts[0].grid;
        break;
    case 2:
        accept = !areCollinear(context, p, pts[0], pts[1]);
        break;
    case 3:
        accept = orientation(context, pts[0].grid, pts[1].grid, pts[2].grid, p.grid) != 0;
        break;
    default:
        break;
    }
    if (accept) {
        context.points.push_back(p);
    }
    return accept;
}

bool insertHullPoint(QxDelaunayContext& c, const QxDelaunayContext::HullPoint& p) {
    // 1. A facet that sees p.
    const std::int32_t start = locateVisibleFacet(c, p.grid);
    if (start < 0) {
        return false;
    }
    c.activeProbe = ++c.probeCounter;

    // 2. The visible region and its horizon, depth first.
    // Entries are -1 except during an insertion.
    c.horizonOfSide.resize(c.facetPool.size() * D, -1);
    c.visible.clear();
    c.horizon.clear();
    c.stack.clear();
    c.stack.push_back(start);
    while (!c.stack.empty()) {
        const std::int32_t f = c.stack.back();
        c.stack.pop_back();
        if (c.facetPool[f].stamp == c.visitStamp) {
            continue;
        }
        c.facetPool[f].stamp = c.visitStamp;
        c.visible.push_back(f);
        for (int k = 0; k < D; ++k) {
            const std::int32_t nb = c.facetPool[f].twin[k] / D;
            if (c.facetPool[nb].stamp == c.visitStamp) {
                continue;
            }
            if (seesFacet(c, nb, p.grid)) {
                c.stack.push_back(nb);
            } else {
                const std::int32_t side = f * D + k;
                c.horizonOfSide[side] = static_cast<std::int32_t>(c.horizon.size());
                c.horizon.push_back(side);
            }
        }
    }

    c.activeProbe = 0;

    // 3. The new facets become the candidates.
    c.candidates.clear();

    // 4. For every horizon side and every other vertex x of its facet, the
    // horizon side across the new ridge opposite x: turn about the ridge's
    // other end through the visible facets until a horizon side is met.
    const std::size_t horizonCount = c.horizon.size();
    c.horizonAcross.assign(horizonCount * D, -1);
    for (std::size_t h = 0; h < horizonCount; ++h) {
        const std::int32_t hs = c.horizon[h];
        const int hk = hs % D;
        const auto recorded = c.facetPool[hs / D].vertex;
        for (int k = 0; k < D; ++k) {
            if (k == hk) {
                continue;
            }
            std::int32_t current = hs;
            std::int32_t x = recorded[k];
            for (;;) {
                const std::int32_t f = current / D;
                const auto& facet = c.facetPool[f];
                int j = 0;
                while (j < D && facet.vertex[j] != x) {
                    ++j;
                }
                const std::int32_t side = f * D + j;
                if (c.horizonOfSide[side] >= 0) {
                    c.horizonAcross[h * D + k] = c.horizonOfSide[side];
                    break;
                }
                x = facet.vertex[current % D];
                current = facet.twin[j];
            }
        }
    }

    // 5. One new facet per horizon side: its facet with p in place of the
    // side's own vertex, keeping the twin across the horizon ridge.
    const std::int32_t pid = static_cast<std::int32_t>(c.points.size());
    c.newFacetOfHorizon.resize(horizonCount);
    for (std::size_t h = 0; h < horizonCount; ++h) {
        const std::int32_t hs = c.horizon[h];
        const int hk = hs % D;
        const std::int32_t nf = makeFacet(c); // may move facetPool
        const QxDelaunayContext::Facet& old = c.facetPool[hs / D];
        QxDelaunayContext::Facet& facet = c.facetPool[nf];
        facet.vertex = old.vertex;
        facet.vertex[hk] = pid;
        const std::int32_t outer = old.twin[hk];
        facet.twin[hk] = outer;
        c.facetPool[outer / D].twin[outer % D] = nf * D + hk;
        appendFacet(c, nf);
        c.candidates.push_back(nf);
        c.newFacetOfHorizon[h] = nf;
    }

    // 6. Link the new facets with each other.
    for (std::size_t h = 0; h < horizonCount; ++h) {
        const std::int32_t nf = c.newFacetOfHorizon[h];
        for (int k = 0; k < D; ++k) {
            if (c.facetPool[nf].twin[k] >= 0) {
                continue;
            }
            const std::int32_t other = c.newFacetOfHorizon[c.horizonAcross[h * D + k]];
            const auto& ov = c.facetPool[other].vertex;
            const auto& nv = c.facetPool[nf].vertex;
            for (int j = 0; j < D; ++j) {
                if (ov[j] != pid && std::find(nv.begin(), nv.end(), ov[j]) == nv.end()) {
                    c.facetPool[nf].twin[k] = other * D + j;
                    c.facetPool[other].twin[j] = nf * D + k;
                    break;
                }
            }
        }
    }

    // 7, 8.
    c.points.push_back(p);
    for (std::int32_t f : c.visible) {
        removeFacet(c, f);
    }
    for (std::int32_t side : c.horizon) {
        c.horizonOfSide[side] = -1;
    }
    return true;
}

bool buildConvexHull(QxDelaunayContext& c, std::vector<std::array<std::int32_t, 3>>& facets,
                     const std::vector<double>& lifted) {
    const std::size_t n = c.insertionOrder.size();
    c.used.assign(n, false);
    c.points.reserve(n);
    c.facetPool.reserve(2 * n + 64); // about the final hull's facet count
    const auto record = [&](std::size_t position) {
        QxDelaunayContext::HullPoint p;
        p.inputIndex = c.insertionOrder[position];
        p.grid = quantizePoint(c, &lifted[static_cast<std::size_t>(p.inputIndex) * D]);
        return p;
    };

    // Start-up simplex from the first four independent points.
    for (std::size_t pos = 0; pos < n && c.points.size() < 4; ++pos) {
        if (addInitialPoint(c, record(pos))) {
            c.used[pos] = true;
        }
    }
    if (c.points.size() < 4) {
        return false;
    }
    for (std::int32_t f = 0; f < 4; ++f) {
        const std::int32_t id = makeFacet(c);
        auto& facet = c.facetPool[id];
        int k = 0;
        for (std::int32_t v = 0; v < 4; ++v) {
            if (v != f) {
                facet.vertex[k++] = v;
            }
        }
        if (isFacetVisible(c, id, c.points[f].grid)) {
            std::swap(facet.vertex[0], facet.vertex[1]);
        }
        appendFacet(c, id);
        c.candidates.push_back(id);
    }
    // The side of facet f with vertex x faces facet x, whose side with
    // vertex f faces back.
    for (std::int32_t f = 0; f < 4; ++f) {
        for (int k = 0; k < D; ++k) {
            const std::int32_t x = c.facetPool[f].vertex[k];
            const auto& xv = c.facetPool[x].vertex;
            const int j = static_cast<int>(std::find(xv.begin(), xv.end(), f) - xv.begin());
            c.facetPool[f].twin[k] = x * D + j;
        }
    }
    for (std::size_t pos = 0; pos < n; ++pos) {
        if (c.used[pos]) {
            continue;
        }
        c.visitStamp = static_cast<std::int32_t>(pos);
        insertHullPoint(c, record(pos));
    }

    for (std::int32_t f = c.firstFacet; f >= 0; f = c.facetPool[f].next) {
        const auto& v = c.facetPool[f].vertex;
        facets.push_back(
            {c.points[v[0]].inputIndex, c.points[v[1]].inputIndex, c.points[v[2]].inputIndex});
    }
    return true;
}

bool triangulateDelaunay(QxDelaunayContext& context,
                         std::vector<std::array<std::int32_t, 3>>& triangles,
                         const std::vector<Qx2DVector>& points) {
    const std::size_t n = points.size();
    if (n < 4) {
        return false;
    }
    // Imported trim curves may carry NaN or infinity, which the grid
    // conversion cannot take.
    for (const Qx2DVector& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return false;
        }
    }
    resetContext(context);

    double minX = boxStart, minY = boxStart, maxX = -boxStart, maxY = -boxStart;
    for (const Qx2DVector& p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    const double extent = std::max(maxX - minX, maxY - minY);
    if (!(extent > 0.0) || !std::isfinite(extent)) {
        return false; // all points equal, or a spread beyond the double range
    }

    std::vector<double> lifted(n * D);
    double liftedMin[D] = {boxStart, boxStart, boxStart};
    double liftedMax[D] = {-boxStart, -boxStart, -boxStart};
    for (std::size_t i = 0; i < n; ++i) {
        const double u = (points[i].x - minX) / extent;
        const double v = (points[i].y - minY) / extent;
        const double l[D] = {u, v, 0.1 * (u * u + v * v)};
        for (int k = 0; k < D; ++k) {
            lifted[i * D + k] = l[k];
            liftedMin[k] = std::min(liftedMin[k], l[k]);
            liftedMax[k] = std::max(liftedMax[k], l[k]);
        }
    }
    context.sortAxis = 0;
    for (int k = 1; k < D; ++k) {
        if (liftedMax[k] - liftedMin[k] >
            liftedMax[context.sortAxis] - liftedMin[context.sortAxis]) {
            context.sortAxis = k;
        }
    }
    if (!setupIntegerGrid(context, liftedMin, liftedMax)) {
        return false;
    }

    orderForInsertion(context, lifted);

    std::vector<std::array<std::int32_t, 3>> hull;
    const bool ok = buildConvexHull(context, hull, lifted);
    if (ok) {
        const std::size_t first = triangles.size();
        // Lower hull: facets that see a point straight below their vertex 0.
        for (std::int32_t f = context.firstFacet; f >= 0; f = context.facetPool[f].next) {
            const auto& v = context.facetPool[f].vertex;
            const Grid& g = context.points[v[0]].grid;
            if (isFacetVisible(context, f, Grid{g[0], g[1], 0})) {
                triangles.push_back({context.points[v[0]].inputIndex,
                                     context.points[v[1]].inputIndex,
                                     context.points[v[2]].inputIndex});
            }
        }
        // The grid moves every point by up to half a unit, so nearly collinear
        // corners (rows of points, rounded collinear runs) can come out flat
        // or clockwise on the real coordinates.
        repairTriangleOrientation(triangles, first, points);
    }
    context = QxDelaunayContext(); // releases the hull's storage
    return ok;
}
