#include "geometry/QxDelaunayTriangulation.h"

#include "geometry/QxMaxMinBox.h"
#include "geometry/QxRobustPredicates.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

using Context = QxDelaunayContext;

// One step of the Hilbert curve's recursion on four bits of each coordinate:
// indexed by the orientation (bit 0: x and y swapped, bit 1: both
// complemented) and the bits, it holds the eight index bits and the
// orientation after them. Decided one bit at a time, a walk down the 31
// levels branches on every bit; the table makes it eight lookups.
struct HilbertStep {
    std::uint8_t index;
    std::uint8_t orientation;
};

constexpr std::array<HilbertStep, 4 * 256> makeHilbertSteps() {
    std::array<HilbertStep, 4 * 256> table{};
    for (std::uint32_t orientation = 0; orientation < 4; ++orientation) {
        for (std::uint32_t bits = 0; bits < 256; ++bits) {
            std::uint32_t state = orientation;
            std::uint32_t index = 0;
            for (int level = 3; level >= 0; --level) {
                std::uint32_t bx = (bits >> (4 + level)) & 1;
                std::uint32_t by = (bits >> level) & 1;
                if ((state & 1) != 0) {
                    const std::uint32_t t = bx;
                    bx = by;
                    by = t;
                }
                const std::uint32_t rx = bx ^ (state >> 1);
                const std::uint32_t ry = by ^ (state >> 1);
                index = (index << 2) | ((3 * rx) ^ ry);
                if (ry == 0) {
                    state ^= rx != 0 ? 3 : 1;
                }
            }
            table[orientation * 256 + bits] = {static_cast<std::uint8_t>(index),
                                               static_cast<std::uint8_t>(state)};
        }
    }
    return table;
}

constexpr std::array<HilbertStep, 4 * 256> hilbertSteps = makeHilbertSteps();

// Position of grid point (x, y), both in 0 ... 2^31 - 1, along a Hilbert
// curve through the 2^31 x 2^31 grid (quadrant order (0,0), (0,1), (1,1),
// (1,0) at the top level).
std::uint64_t delaunayHilbertIndex(std::uint32_t x, std::uint32_t y) {
    // Bit 31 is clear: the 32 bits, read as eight groups of four, are the 31
    // levels after a leading level of zeros. That level adds nothing to the
    // index and swaps the axes, so starting swapped leaves them as they are.
    std::uint64_t d = 0;
    std::uint32_t state = 1;
    for (int shift = 28; shift >= 0; shift -= 4) {
        const std::uint32_t bits = (((x >> shift) & 15) << 4) | ((y >> shift) & 15);
        const HilbertStep step = hilbertSteps[state * 256 + bits];
        d = (d << 8) | step.index;
        state = step.orientation;
    }
    return d;
}

// A well-mixed 64-bit value of a point's coordinates: equal points, equal
// values, whatever their input positions.
std::uint64_t coordinateHash(const Qx2DVector& p) {
    std::uint64_t bits[2];
    // +0.0 and -0.0 are one point.
    const double x = p.x + 0.0, y = p.y + 0.0;
    std::memcpy(&bits[0], &x, sizeof x);
    std::memcpy(&bits[1], &y, sizeof y);
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (std::uint64_t b : bits) {
        h ^= b;
        h += 0x9E3779B97F4A7C15ull;
        h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
        h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
        h ^= h >> 31;
    }
    return h;
}

// Biased randomised insertion order: every point falls into round r with
// probability 2^-(r+1) (the last round holds about half the points), drawn
// from a hash of its coordinates; the rounds go from the sparsest, each along
// a Hilbert curve whose direction alternates so that one round ends near
// where the next begins. Equal points meet at one place, the lowest index
// first.
std::vector<std::int32_t> insertionOrder(const std::vector<Qx2DVector>& points, double minX,
                                         double minY, double extent) {
    struct Key {
        std::uint64_t curve;
        std::int32_t index;
    };
    constexpr int rounds = 21;
    const std::size_t n = points.size();
    std::vector<Key> keys(n);
    std::vector<std::uint8_t> roundOf(n);
    std::array<std::size_t, rounds + 1> roundStart{};
    const double scale = 2147483647.0 / extent;
    for (std::size_t i = 0; i < n; ++i) {
        const Qx2DVector& p = points[i];
        const auto gx = static_cast<std::uint32_t>(std::clamp((p.x - minX) * scale, 0.0, 2147483647.0));
        const auto gy = static_cast<std::uint32_t>(std::clamp((p.y - minY) * scale, 0.0, 2147483647.0));
        const int round = std::min(20, std::countr_zero(coordinateHash(p) | (std::uint64_t{1} << 40)));
        const std::uint64_t curve = delaunayHilbertIndex(gx, gy);
        keys[i] = {(round & 1) != 0 ? ~curve : curve, static_cast<std::int32_t>(i)};
        roundOf[i] = static_cast<std::uint8_t>(round);
        ++roundStart[static_cast<std::size_t>(rounds - 1 - round) + 1];
    }
    // The rounds from the sparsest, each in index order, then each round by
    // its curve key and index. The sort is by radix on the top 24 bits of the
    // 62 the curve uses (stable, so index order holds among equal digits);
    // the rare runs that share those bits are sorted on the whole key.
    for (int r = 0; r < rounds; ++r) {
        roundStart[static_cast<std::size_t>(r) + 1] += roundStart[static_cast<std::size_t>(r)];
    }
    std::vector<Key> sorted(n);
    {
        std::array<std::size_t, rounds> fill{};
        std::copy(roundStart.begin(), roundStart.end() - 1, fill.begin());
        for (std::size_t i = 0; i < n; ++i) {
            sorted[fill[static_cast<std::size_t>(rounds - 1 - roundOf[i])]++] = keys[i];
        }
    }
    const auto byKey = [](const Key& a, const Key& b) {
        return a.curve != b.curve ? a.curve < b.curve : a.index < b.index;
    };
    constexpr int lowBit = 38;
    for (int r = 0; r < rounds; ++r) {
        const std::size_t begin = roundStart[static_cast<std::size_t>(r)];
        const std::size_t end = roundStart[static_cast<std::size_t>(r) + 1];
        Key* const first = sorted.data() + begin;
        Key* const last = sorted.data() + end;
        if (end - begin < 256) {
            std::sort(first, last, byKey);
            continue;
        }
        Key* from = first;
        Key* to = keys.data() + begin;
        for (int shift = lowBit; shift < 62; shift += 8) {
            std::array<std::size_t, 257> count{};
            for (const Key* k = from; k != from + (end - begin); ++k) {
                ++count[((k->curve >> shift) & 255) + 1];
            }
            for (std::size_t d = 0; d < 256; ++d) {
                count[d + 1] += count[d];
            }
            for (const Key* k = from; k != from + (end - begin); ++k) {
                to[count[(k->curve >> shift) & 255]++] = *k;
            }
            std::swap(from, to);
        }
        // Three passes leave the keys in `keys`; copy them back in runs.
        std::size_t run = 0;
        for (std::size_t i = 1; i <= end - begin; ++i) {
            if (i == end - begin || (from[i].curve >> lowBit) != (from[run].curve >> lowBit)) {
                if (i - run > 1) {
                    std::sort(from + run, from + i, byKey);
                }
                run = i;
            }
        }
        std::copy(from, from + (end - begin), first);
    }
    std::vector<std::int32_t> order(n);
    for (std::size_t i = 0; i < n; ++i) {
        order[i] = sorted[i].index;
    }
    return order;
}

bool samePoint(const Qx2DVector& a, const Qx2DVector& b) {
    return a.x == b.x && a.y == b.y;
}

class Builder {
public:
    explicit Builder(Context& c) : c_(c), infinite_(c.vertexCount) {}

    bool isGhost(std::int32_t t) const {
        const std::int32_t* v = &c_.corner[3 * t];
        return v[0] == infinite_ || v[1] == infinite_ || v[2] == infinite_;
    }

    std::int32_t newTriangle(std::int32_t a, std::int32_t b, std::int32_t d) {
        std::int32_t t = 0;
        if (!c_.freeTriangles.empty()) {
            t = c_.freeTriangles.back();
            c_.freeTriangles.pop_back();
        } else {
            t = static_cast<std::int32_t>(c_.stamp.size());
            c_.corner.resize(c_.corner.size() + 3);
            c_.neighbour.resize(c_.neighbour.size() + 3);
            c_.stamp.push_back(0);
        }
        c_.corner[3 * t] = a;
        c_.corner[3 * t + 1] = b;
        c_.corner[3 * t + 2] = d;
        c_.stamp[t] = 0;
        return t;
    }

    // The first triangle a, b, d (counter-clockwise) with its three ghosts.
    void start(std::int32_t a, std::int32_t b, std::int32_t d) {
        const std::int32_t t = newTriangle(a, b, d);
        const std::int32_t v[3] = {a, b, d};
        std::int32_t ghost[3];
        for (int k = 0; k < 3; ++k) {
            // Across the side opposite corner k, which runs v[k+1] -> v[k+2].
            ghost[k] = newTriangle(v[(k + 2) % 3], v[(k + 1) % 3], infinite_);
        }
        for (int k = 0; k < 3; ++k) {
            c_.neighbour[3 * t + k] = ghost[k];
            // Ghost k: corners (v[k+2], v[k+1], inf); its side opposite inf
            // faces t, the side opposite v[k+2] (v[k+1] -> inf) faces the
            // ghost on side v[k+1] -> v[k+2]'s successor.
            const std::int32_t g = ghost[k];
            c_.neighbour[3 * g + 2] = t;
            c_.neighbour[3 * g + 0] = ghost[(k + 2) % 3];
            c_.neighbour[3 * g + 1] = ghost[(k + 1) % 3];
        }
        c_.lastTriangle = t;
    }

    // Inserts vertex `id`; false (nothing changed) when its point repeats a
    // vertex, which then keeps the lower input index of the two.
    bool insert(std::int32_t id) {
        const Qx2DVector& p = c_.position[id];
        std::int32_t found = locate(p);
        if (found < 0) {
            found = locateByScan(p);
            if (found < 0) {
                return false;
            }
        }
        if (!isGhost(found)) {
            for (int k = 0; k < 3; ++k) {
                const std::int32_t v = c_.corner[3 * found + k];
                if (samePoint(c_.position[v], p)) {
                    c_.input[v] = std::min(c_.input[v], c_.input[id]);
                    return false;
                }
            }
        }
        collectCavity(found, p);
        fillCavity(id);
        return true;
    }

private:
    // A triangle that holds p (border included), or a ghost whose hull edge p
    // lies strictly outside of.
    std::int32_t locate(const Qx2DVector& p) {
        std::int32_t t = c_.lastTriangle;
        if (isGhost(t)) {
            t = c_.neighbour[3 * t + ghostCorner(t)];
        }
        const std::int64_t limit = 4 * static_cast<std::int64_t>(c_.stamp.size()) + 16;
        for (std::int64_t step = 0; step < limit; ++step) {
            const std::int32_t* v = &c_.corner[3 * t];
            const int first = static_cast<int>(c_.walkCounter++ % 3);
            int beyond = -1;
            for (int i = 0; i < 3 && beyond < 0; ++i) {
                const int k = (first + i) % 3;
                if (orientationSign(c_.position[v[(k + 1) % 3]], c_.position[v[(k + 2) % 3]], p) <
                    0) {
                    beyond = k;
                }
            }
            if (beyond < 0) {
                return t;
            }
            t = c_.neighbour[3 * t + beyond];
            if (isGhost(t)) {
                return t;
            }
        }
        return -1; // a walk in a sound triangulation never gets here
    }

    // locate by testing every triangle; only a safety net for the walk.
    std::int32_t locateByScan(const Qx2DVector& p) const {
        for (std::size_t i = 0; i < c_.stamp.size(); ++i) {
            const auto t = static_cast<std::int32_t>(i);
            const std::int32_t* v = &c_.corner[3 * t];
            if (v[0] < 0) {
                continue;
            }
            if (isGhost(t)) {
                const int k = ghostCorner(t);
                if (orientationSign(c_.position[v[(k + 1) % 3]], c_.position[v[(k + 2) % 3]], p) >
                    0) {
                    return t;
                }
                continue;
            }
            bool inside = true;
            for (int k = 0; k < 3 && inside; ++k) {
                inside = orientationSign(c_.position[v[(k + 1) % 3]],
                                         c_.position[v[(k + 2) % 3]], p) >= 0;
            }
            if (inside) {
                return t;
            }
        }
        return -1;
    }

    int ghostCorner(std::int32_t t) const {
        const std::int32_t* v = &c_.corner[3 * t];
        return v[0] == infinite_ ? 0 : (v[1] == infinite_ ? 1 : 2);
    }

    // Whether p lies in the circumcircle of triangle t; for a ghost, strictly
    // outside its hull edge, or on that edge's line strictly between its ends.
    bool conflicts(std::int32_t t, const Qx2DVector& p) const {
        const std::int32_t* v = &c_.corner[3 * t];
        if (!isGhost(t)) {
            return inCircleSign(c_.position[v[0]], c_.position[v[1]], c_.position[v[2]], p) > 0;
        }
        const int k = ghostCorner(t);
        const Qx2DVector& a = c_.position[v[(k + 1) % 3]];
        const Qx2DVector& b = c_.position[v[(k + 2) % 3]];
        const int side = orientationSign(a, b, p);
        if (side != 0) {
            return side > 0;
        }
        if (a.x != b.x) {
            return (p.x > a.x) == (p.x < b.x) && p.x != a.x && p.x != b.x;
        }
        return (p.y > a.y) == (p.y < b.y) && p.y != a.y && p.y != b.y;
    }

    // The triangles whose circle holds p, connected to `first`, and the sides
    // of their union.
    void collectCavity(std::int32_t first, const Qx2DVector& p) {
        ++c_.currentStamp;
        c_.cavity.clear();
        c_.boundary.clear();
        c_.stack.clear();
        c_.stack.push_back(first);
        c_.stamp[first] = c_.currentStamp;
        while (!c_.stack.empty()) {
            const std::int32_t t = c_.stack.back();
            c_.stack.pop_back();
            c_.cavity.push_back(t);
            for (int k = 0; k < 3; ++k) {
                const std::int32_t nb = c_.neighbour[3 * t + k];
                if (c_.stamp[nb] == c_.currentStamp) {
                    continue; // in the cavity already
                }
                if (c_.stamp[nb] != -c_.currentStamp && conflicts(nb, p)) {
                    c_.stamp[nb] = c_.currentStamp;
                    c_.stack.push_back(nb);
                } else {
                    c_.stamp[nb] = -c_.currentStamp; // tested, outside
                    c_.boundary.push_back(3 * t + k);
                }
            }
        }
    }

    // One new triangle per cavity side: the side's two ends and `id`, in
    // that (counter-clockwise) order.
    void fillCavity(std::int32_t id) {
        if (c_.startsAt.size() < c_.position.size() + 1) {
            c_.startsAt.resize(c_.position.size() + 1);
        }
        // The sides are read before any cavity record is reused.
        sides_.clear();
        for (std::int32_t side : c_.boundary) {
            const std::int32_t t = side / 3;
            const int k = side % 3;
            sides_.push_back({c_.corner[3 * t + (k + 1) % 3], c_.corner[3 * t + (k + 2) % 3],
                              c_.neighbour[side]});
        }
        for (std::int32_t t : c_.cavity) {
            c_.corner[3 * t] = -1; // marks a free record
            c_.freeTriangles.push_back(t);
        }
        made_.clear();
        std::int32_t real = -1;
        for (const Side& s : sides_) {
            const std::int32_t nt = newTriangle(s.a, s.b, id);
            c_.neighbour[3 * nt + 2] = s.outer;
            // The outer triangle's side a - b now faces nt.
            for (int j = 0; j < 3; ++j) {
                const std::int32_t ov = c_.corner[3 * s.outer + j];
                if (ov != s.a && ov != s.b) {
                    c_.neighbour[3 * s.outer + j] = nt;
                    break;
                }
            }
            c_.startsAt[static_cast<std::size_t>(s.a)] = nt;
            made_.push_back(nt);
            if (real < 0 && s.a != infinite_ && s.b != infinite_) {
                real = nt;
            }
        }
        // Triangle (a, b, id): the side b -> id (opposite a) is shared with
        // the new triangle that starts at b, whose side id -> b lies opposite
        // its second corner.
        for (std::int32_t nt : made_) {
            const std::int32_t b = c_.corner[3 * nt + 1];
            const std::int32_t next = c_.startsAt[static_cast<std::size_t>(b)];
            c_.neighbour[3 * nt] = next;
            c_.neighbour[3 * next + 1] = nt;
        }
        c_.lastTriangle = real;
    }

    struct Side {
        std::int32_t a;
        std::int32_t b;
        std::int32_t outer;
    };

    Context& c_;
    std::int32_t infinite_;
    std::vector<Side> sides_;
    std::vector<std::int32_t> made_;
};

} // namespace

bool triangulateDelaunay(QxDelaunayContext& context,
                         std::vector<std::array<std::int32_t, 3>>& triangles,
                         const std::vector<Qx2DVector>& points) {
    const std::size_t n = points.size();
    if (n < 4) {
        return false;
    }
    double minX = points[0].x, minY = points[0].y, maxX = minX, maxY = minY;
    for (const Qx2DVector& p : points) {
        // Imported trim curves may carry NaN or infinity.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return false;
        }
        growOutRect(p, maxX, maxY, minX, minY);
    }
    const double extent = std::max(maxX - minX, maxY - minY);
    if (!(extent > 0.0) || !std::isfinite(extent)) {
        return false; // all points equal, or a spread beyond the double range
    }

    std::vector<std::int32_t> order = insertionOrder(points, minX, minY, extent);
    // The first triangle: the first point, the first other point, and the
    // first point off their line; they move to the front, the rest keep
    // their places.
    const Qx2DVector& p0 = points[order[0]];
    std::size_t second = 1;
    while (second < n && samePoint(points[order[second]], p0)) {
        ++second;
    }
    if (second == n) {
        return false;
    }
    const Qx2DVector& p1 = points[order[second]];
    std::size_t third = second + 1;
    int turn = 0;
    for (; third < n; ++third) {
        turn = orientationSign(p0, p1, points[order[third]]);
        if (turn != 0) {
            break;
        }
    }
    if (third == n) {
        return false; // all on one line
    }
    const std::int32_t i1 = order[second], i2 = order[third];
    order.erase(order.begin() + static_cast<std::ptrdiff_t>(third));
    order.erase(order.begin() + static_cast<std::ptrdiff_t>(second));
    order.insert(order.begin() + 1, {i1, i2});

    QxDelaunayContext& c = context;
    c.vertexCount = static_cast<std::int32_t>(n);
    c.position.resize(n);
    c.input.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        c.position[i] = points[order[i]];
        c.input[i] = order[i];
    }
    c.corner.clear();
    c.neighbour.clear();
    c.stamp.clear();
    c.freeTriangles.clear();
    c.corner.reserve(6 * n + 16);
    c.neighbour.reserve(6 * n + 16);
    c.stamp.reserve(2 * n + 8);
    c.currentStamp = 0;
    c.walkCounter = 0;
    c.startsAt.assign(n + 1, -1);

    Builder builder(c);
    if (turn > 0) {
        builder.start(0, 1, 2);
    } else {
        builder.start(0, 2, 1);
    }
    for (std::int32_t id = 3; id < static_cast<std::int32_t>(n); ++id) {
        builder.insert(id);
    }

    const std::int32_t infinite = c.vertexCount;
    // A planar triangulation of n points has at most 2n - 5 triangles.
    triangles.reserve(triangles.size() + 2 * n);
    for (std::size_t t = 0; t < c.stamp.size(); ++t) {
        const std::int32_t* v = &c.corner[3 * t];
        if (v[0] < 0 || v[0] == infinite || v[1] == infinite || v[2] == infinite) {
            continue;
        }
        triangles.push_back({c.input[v[0]], c.input[v[1]], c.input[v[2]]});
    }
    return true;
}
