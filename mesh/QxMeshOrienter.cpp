/*
 * Links triangles through shared edges and works out which ones to reverse so that neighbours
 * agree. addTriangle looks up each side among the still one-sided edges by the sum of its end
 * positions, and records on the face which way it runs the edge. markSeamEdges drops that lookup
 * table and flags the two-sided edges where a one-sided one also lies. A breadth-first walk over
 * the remaining two-sided edges then feeds either the groups or the flips. The walk reads the seam
 * flags, so marking must come before it; both walks reset the face states and can be repeated.
 */
#include "mesh/QxMeshOrienter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <deque>

// The registry's entries hold a key, so it lives in a named namespace: a type
// with internal linkage must not be a member's type.
namespace qx_mesh_orienter {
struct Key {
    double x;
    double y;
    double z;
};
} // namespace qx_mesh_orienter

namespace {

using qx_mesh_orienter::Key;

// Two ends each off by under 1e-6 shift an edge's key, which is their sum, by under 2e-6. The
// wider key tolerance therefore cannot hide a pair that sameCorner would accept; keep it at least
// twice the corner tolerance.
constexpr double cornerTolerance = 1e-6;
constexpr double keyTolerance = 5e-05;
constexpr double seamTolerance = 1e-7;

// The comparison is strict and false for NaN, so a corner with a NaN coordinate matches nothing,
// not even itself.
bool near(double a, double b, double t) {
    return std::fabs(a - b) < t;
}

bool sameCorner(const QxOrienterVertex& v, double x, double y, double z, double t) {
    return near(v.x, x, t) && near(v.y, y, t) && near(v.z, z, t);
}

} // namespace

// Edges under the sum of their end positions in a hash grid whose cells are
// twice the lookup tolerance wide, so that a lookup visits at most 2 x 2 x 2
// cells (usually one). Cells live in an open-addressing table, each heading a
// chain of entries. Entries are never taken out: callers skip edges that no
// longer qualify.
class QxMeshOrienter::Registry {
public:
    void insert(const Key& key, std::int32_t edge) {
        // Keeps at least half of the slots empty, because the search in probe ends only at an
        // empty slot or at the wanted cell. The first insert finds no slots (2 > 0) and so
        // allocates the table.
        if (2 * (used_ + 1) > slots_.size())
            grow();
        Slot& slot = slots_[probe(cellOf(key.x, key.y, key.z))];
        if (slot.head < 0)
            ++used_;
        slot.cell = cellOf(key.x, key.y, key.z);
        // The new entry points to the old head of the chain, then becomes the head itself; -1 from
        // a fresh slot ends the chain.
        entries_.push_back({key, edge, slot.head});
        slot.head = static_cast<std::int32_t>(entries_.size()) - 1;
    }

    // Appends the edges whose keys lie within the tolerance of the point on
    // every axis, in ascending edge order.
    void collect(const Key& p, std::vector<std::int32_t>& out) const {
        out.clear();
        // With no slots the mask in probe would wrap to all ones and the search would read outside
        // the table.
        if (slots_.empty())
            return;
        // Cells are 1e-4 wide. For x = 0.00012 the range runs from 0.00007 to 0.00017, so cells 0
        // and 1 are both visited.
        const CellIndex lo =
            cellIndexOf(p.x - keyTolerance, p.y - keyTolerance, p.z - keyTolerance);
        const CellIndex hi =
            cellIndexOf(p.x + keyTolerance, p.y + keyTolerance, p.z + keyTolerance);
        for (std::int64_t i = lo.x; i <= hi.x; ++i)
            for (std::int64_t j = lo.y; j <= hi.y; ++j)
                for (std::int64_t k = lo.z; k <= hi.z; ++k) {
                    const Slot& slot = slots_[probe(pack({i, j, k}))];
                    for (std::int32_t e = slot.head; e >= 0;
                         e = entries_[static_cast<std::size_t>(e)].next) {
                        const Entry& en = entries_[static_cast<std::size_t>(e)];
                        if (std::fabs(en.key.x - p.x) <= keyTolerance &&
                            std::fabs(en.key.y - p.y) <= keyTolerance &&
                            std::fabs(en.key.z - p.z) <= keyTolerance)
                            out.push_back(en.edge);
                    }
                }
        if (out.size() > 1) {
            // Entries of one cell come newest first, and cells whose packed
            // values collide share a chain: callers take the oldest match.
            std::sort(out.begin(), out.end());
            // Two visited cells with the same packed value lead to the same chain, which is then
            // walked twice and gives its edges twice.
            out.erase(std::unique(out.begin(), out.end()), out.end());
        }
    }

private:
    struct Entry {
        Key key;
        std::int32_t edge;
        std::int32_t next;
    };
    struct Slot {
        std::uint64_t cell = 0;
        std::int32_t head = -1; // -1: empty slot
    };
    struct CellIndex {
        std::int64_t x;
        std::int64_t y;
        std::int64_t z;
    };
    static constexpr double cell = 2.0 * keyTolerance;

    static std::int64_t axisCell(double v) {
        // Clamped so that far or non-finite keys still land in a cell.
        const double c = std::floor(v / cell);
        // The negated test also catches NaN, which fails every ordered comparison; converting it
        // to an integer would be undefined.
        if (!(c > -1e15))
            return -1000000000000000LL;
        if (c > 1e15)
            return 1000000000000000LL;
        return static_cast<std::int64_t>(c);
    }
    static CellIndex cellIndexOf(double x, double y, double z) {
        return {axisCell(x), axisCell(y), axisCell(z)};
    }
    // Unsigned arithmetic wraps, so negative indices and overflow are well defined. Distinct cells
    // may still pack to one value, which is why collect tests the key of each entry again.
    static std::uint64_t pack(const CellIndex& c) {
        std::uint64_t h = static_cast<std::uint64_t>(c.x) * 0x9E3779B97F4A7C15ULL;
        h ^= static_cast<std::uint64_t>(c.y) * 0xC2B2AE3D27D4EB4FULL + (h << 6) + (h >> 2);
        h ^= static_cast<std::uint64_t>(c.z) * 0x165667B19E3779F9ULL + (h << 6) + (h >> 2);
        return h;
    }
    static std::uint64_t cellOf(double x, double y, double z) { return pack(cellIndexOf(x, y, z)); }

    // The slot of the cell, or the empty slot where it would go.
    std::size_t probe(std::uint64_t cellKey) const {
        // Masking replaces a modulo only because the slot count is a power of two: 1024 at first,
        // then doubled.
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = static_cast<std::size_t>(cellKey ^ (cellKey >> 29)) & mask;
        while (slots_[i].head >= 0 && slots_[i].cell != cellKey)
            i = (i + 1) & mask;
        return i;
    }

    // Only the chain heads are placed again. Entries link to each other by index into entries_, so
    // the chains stay intact, and used_ does not change.
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 1024 : 2 * old.size(), Slot{});
        for (const Slot& s : old)
            if (s.head >= 0)
                slots_[probe(s.cell)] = s;
    }

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    std::vector<Entry> entries_;
};

QxMeshOrienter::QxMeshOrienter() : registry_(std::make_unique<Registry>()) {}

// Defined here, where Registry is a complete type, because the unique_ptr member needs that to
// delete it.
QxMeshOrienter::~QxMeshOrienter() = default;

bool QxMeshOrienter::addTriangle(const float x[3], const float y[3], const float z[3],
                                 std::int32_t triangle) {
    // Covers all three pairs of corners, since the last step compares corner 2 with corner 0. It
    // runs before anything is stored, so a refused triangle leaves no trace.
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        if (near(x[i], x[j], cornerTolerance) && near(y[i], y[j], cornerTolerance) &&
            near(z[i], z[j], cornerTolerance))
            return false;
    }
    // markSeamEdges releases the registry. A triangle added after that starts an empty one and so
    // cannot join the earlier edges.
    if (!registry_)
        registry_ = std::make_unique<Registry>();
    const std::int32_t faceIndex = static_cast<std::int32_t>(faces_.size());
    QxOrienterFace face;
    face.triangle = triangle;
    std::array<std::int32_t, 3> corner = {-1, -1, -1};
    std::array<bool, 3> matched = {false, false, false};
    std::vector<std::int32_t> found;

    // All sides are matched before any edge is created. The new edges can then reuse the corner
    // vertices found on matched sides, and a triangle is never matched with its own edges.
    for (int k = 0; k < 3; ++k) {
        const int n = (k + 1) % 3;
        const Key key{double(x[k]) + double(x[n]), double(y[k]) + double(y[n]),
                      double(z[k]) + double(z[n])};
        registry_->collect(key, found);
        for (std::int32_t e : found) {
            QxOrienterEdge& edge = edges_[static_cast<std::size_t>(e)];
            if (edge.face1 >= 0)
                continue; // no longer open: out of the registry
            const QxOrienterVertex& v0 = vertices_[static_cast<std::size_t>(edge.vertex0)];
            const QxOrienterVertex& v1 = vertices_[static_cast<std::size_t>(edge.vertex1)];
            bool forward;
            // Equal keys do not mean equal edges: (0,0,0)-(2,2,0) and (2,0,0)-(0,2,0) both sum to
            // (2,2,0). Only the comparison of the ends tells them apart.
            if (sameCorner(v0, x[k], y[k], z[k], cornerTolerance) &&
                sameCorner(v1, x[n], y[n], z[n], cornerTolerance))
                forward = true;
            else if (sameCorner(v0, x[n], y[n], z[n], cornerTolerance) &&
                     sameCorner(v1, x[k], y[k], z[k], cornerTolerance))
                forward = false;
            else
                continue;
            edge.face1 = faceIndex;
            face.edges[static_cast<std::size_t>(k)] = e;
            face.forward[static_cast<std::size_t>(k)] = forward;
            matched[static_cast<std::size_t>(k)] = true;
            // When two matched sides offer different vertices for one corner, the first one stays.
            // Edges may thus name different vertices at the same position, so compare positions,
            // not indices.
            if (corner[static_cast<std::size_t>(k)] < 0)
                corner[static_cast<std::size_t>(k)] = forward ? edge.vertex0 : edge.vertex1;
            if (corner[static_cast<std::size_t>(n)] < 0)
                corner[static_cast<std::size_t>(n)] = forward ? edge.vertex1 : edge.vertex0;
            break;
        }
    }
    for (int k = 0; k < 3; ++k) {
        if (matched[static_cast<std::size_t>(k)])
            continue;
        const int n = (k + 1) % 3;
        // A corner without a matched side gets a new vertex, even if another triangle touches that
        // point without sharing an edge.
        for (int c : {k, n}) {
            if (corner[static_cast<std::size_t>(c)] >= 0)
                continue;
            corner[static_cast<std::size_t>(c)] = static_cast<std::int32_t>(vertices_.size());
            vertices_.push_back({x[c], y[c], z[c]});
        }
        const std::int32_t e = static_cast<std::int32_t>(edges_.size());
        QxOrienterEdge edge;
        edge.vertex0 = corner[static_cast<std::size_t>(k)];
        edge.vertex1 = corner[static_cast<std::size_t>(n)];
        edge.face0 = faceIndex;
        edges_.push_back(edge);
        face.edges[static_cast<std::size_t>(k)] = e;
        face.forward[static_cast<std::size_t>(k)] = true;
        // The sum does not depend on the order of the ends, so a neighbour running the side the
        // other way looks up the same key.
        registry_->insert(
            {double(x[k]) + double(x[n]), double(y[k]) + double(y[n]), double(z[k]) + double(z[n])},
            e);
    }
    faces_.push_back(face);
    return true;
}

void QxMeshOrienter::markSeamEdges() {
    registry_.reset();
    auto keyOf = [this](const QxOrienterEdge& e) {
        const QxOrienterVertex& a = vertices_[static_cast<std::size_t>(e.vertex0)];
        const QxOrienterVertex& b = vertices_[static_cast<std::size_t>(e.vertex1)];
        return Key{double(a.x) + double(b.x), double(a.y) + double(b.y), double(a.z) + double(b.z)};
    };
    std::size_t open = 0;
    for (const QxOrienterEdge& e : edges_)
        open += e.face1 < 0 ? 1 : 0;
    // Without one-sided edges, or without two-sided ones, no pair can form a seam.
    if (open == 0 || open == edges_.size())
        return;
    // A two-sided edge is a seam when a one-sided edge lies at the same
    // place with the same ends (either direction). The relation is
    // symmetric, so the smaller of the two sets is indexed and the other
    // one looked up in it.
    const bool indexOpen = 2 * open <= edges_.size();
    // With 10 edges of which 3 are open, the 3 are indexed and the 7 others looked up; with 8
    // open, the 2 two-sided ones are indexed instead.
    Registry index;
    for (std::size_t i = 0; i < edges_.size(); ++i)
        if ((edges_[i].face1 < 0) == indexOpen)
            index.insert(keyOf(edges_[i]), static_cast<std::int32_t>(i));
    std::vector<std::int32_t> found;
    for (QxOrienterEdge& probe : edges_) {
        if ((probe.face1 < 0) == indexOpen)
            continue;
        index.collect(keyOf(probe), found);
        const QxOrienterVertex& a = vertices_[static_cast<std::size_t>(probe.vertex0)];
        const QxOrienterVertex& b = vertices_[static_cast<std::size_t>(probe.vertex1)];
        // Goes through all matches without stopping early, because when the open edges do the
        // lookup, several indexed two-sided edges may lie at the same place and each must be
        // marked.
        for (std::int32_t e : found) {
            QxOrienterEdge& other = edges_[static_cast<std::size_t>(e)];
            const QxOrienterVertex& c = vertices_[static_cast<std::size_t>(other.vertex0)];
            const QxOrienterVertex& d = vertices_[static_cast<std::size_t>(other.vertex1)];
            const bool same = sameCorner(c, a.x, a.y, a.z, seamTolerance) &&
                              sameCorner(d, b.x, b.y, b.z, seamTolerance);
            const bool reversed = sameCorner(c, b.x, b.y, b.z, seamTolerance) &&
                                  sameCorner(d, a.x, a.y, a.z, seamTolerance);
            if (!same && !reversed)
                continue;
            (indexOpen ? probe : other).seam = true;
        }
    }
}

// Expects every face state to be 0 on entry, which both callers restore when they finish. Faces on
// a seam get state 2, so the walk neither starts from them nor enters them.
template <typename Join, typename Close> void QxMeshOrienter::propagate(Join join, Close close) {
    for (QxOrienterFace& f : faces_)
        for (std::int32_t e : f.edges)
            if (edges_[static_cast<std::size_t>(e)].seam)
                f.state = 2;

    // One edge still to cross, with the face it is crossed from and that face's flag.
    struct Step {
        std::int32_t edge;
        bool flag;
        std::int32_t face;
    };
    std::deque<Step> queue;
    auto enqueue = [&](std::int32_t face, std::int32_t except, bool flag) {
        for (std::int32_t e : faces_[static_cast<std::size_t>(face)].edges)
            if (e != except)
                queue.push_back({e, flag, face});
    };
    for (std::size_t s = 0; s < faces_.size(); ++s) {
        if (faces_[s].state != 0)
            continue;
        const std::int32_t start = static_cast<std::int32_t>(s);
        // The first face of a piece is the reference and is never flipped; the flags of the rest
        // are relative to it.
        faces_[s].state = 1;
        join(start, false);
        enqueue(start, -1, false);
        while (!queue.empty()) {
            const Step step = queue.front();
            queue.pop_front();
            const QxOrienterEdge& edge = edges_[static_cast<std::size_t>(step.edge)];
            if (edge.face1 < 0 || edge.seam)
                continue;
            const std::int32_t other = edge.face0 == step.face ? edge.face1 : edge.face0;
            QxOrienterFace& u = faces_[static_cast<std::size_t>(other)];
            // The first visit fixes a face's flag. In a piece that cannot be aligned, such as a
            // Möbius strip, some edge therefore stays inconsistent.
            if (u.state != 0)
                continue;
            const QxOrienterFace& t = faces_[static_cast<std::size_t>(step.face)];
            auto forwardOn = [&](const QxOrienterFace& f) {
                for (int k = 0; k < 3; ++k)
                    if (f.edges[static_cast<std::size_t>(k)] == step.edge)
                        return f.forward[static_cast<std::size_t>(k)];
                return true;
            };
            // Neighbours that run the edge in opposite directions agree, so the flag carries over.
            // If both run it forward, a face with flag false gives its neighbour true, and the
            // next such edge turns it back to false.
            const bool flag = forwardOn(t) != forwardOn(u) ? step.flag : !step.flag;
            u.state = 1;
            join(other, flag);
            enqueue(other, step.edge, flag);
        }
        close();
    }
}

void QxMeshOrienter::groupByOrientation(std::vector<std::vector<std::int32_t>>& groups,
                                        std::vector<std::vector<bool>>& flags) {
    std::vector<std::int32_t> group;
    std::vector<bool> groupFlags;
    propagate(
        [&](std::int32_t face, bool flag) {
            group.push_back(faces_[static_cast<std::size_t>(face)].triangle);
            groupFlags.push_back(flag);
        },
        [&] {
            groups.push_back(std::move(group));
            flags.push_back(std::move(groupFlags));
            // A moved-from vector has an unspecified content, so it is cleared before the next
            // piece fills it.
            group.clear();
            groupFlags.clear();
        });
    // The last close left the group empty, so the excluded faces do not mix with a piece.
    for (const QxOrienterFace& f : faces_) {
        if (f.state == 2) {
            group.push_back(f.triangle);
            groupFlags.push_back(false);
        }
    }
    if (!group.empty()) {
        groups.push_back(std::move(group));
        flags.push_back(std::move(groupFlags));
    }
    for (QxOrienterFace& f : faces_)
        f.state = 0;
}

void QxMeshOrienter::computeFlips(std::vector<bool>& flips) {
    std::int32_t count = 0;
    // The result is sized by the highest triangle index, not by the number of faces: indices 0, 2
    // and 5 give six flags. Negative indices get no flag.
    for (const QxOrienterFace& f : faces_)
        count = std::max(count, f.triangle + 1);
    flips.assign(static_cast<std::size_t>(count), false);
    propagate(
        [&](std::int32_t face, bool flag) {
            const std::int32_t t = faces_[static_cast<std::size_t>(face)].triangle;
            if (t >= 0)
                flips[static_cast<std::size_t>(t)] = flag;
        },
        [] {});
    for (QxOrienterFace& f : faces_)
        f.state = 0;
}
