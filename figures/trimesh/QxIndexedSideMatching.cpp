#include "figures/trimesh/QxIndexedSideMatching.h"
#include "figures/trimesh/QxIndexedSideWalk.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxUninitialisedVector.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace {

using Index = std::int32_t;
constexpr Index none = -1;
constexpr Index unused = std::numeric_limits<Index>::max();

// Several chunks a thread, so that a thread slowed by a busy core leaves its
// other chunks to the rest: the numbering does not depend on the count.
int chunkCount(bool parallel) {
    return parallel ? 4 * QxParallelTeam::size() : 1;
}

// The work arrays come from the usual heap: freed at the end of the match
// or of the mesh build, their memory goes on to the build's next arrays.
template <typename T> using WorkList = QxHeapUninitialisedVector<T>;

// Sizes the list to n elements, left uninitialised for the caller to write
// in full; a large new one is asked for in huge pages before it is touched.
template <typename T> void sizeList(WorkList<T>& list, std::size_t n) {
    list.clear();
    list.reserve(n);
    qx_large_blocks::adviseHugePages(list.data(), n * sizeof(T));
    list.resize(n);
}

// numbers[i]: how many items before i are kept, for a kept item; `none` for
// the others. Returns the number kept. `keep` is asked twice per item on a
// team, once on the calling thread alone.
template <typename Keep>
std::size_t numberKept(std::size_t count, bool parallel, WorkList<Index>& numbers,
                       Keep keep) {
    sizeList(numbers, count);
    const int chunks = chunkCount(parallel);
    // One chunk needs no count first: a single pass numbers it.
    if (chunks == 1) {
        Index next = 0;
        for (std::size_t i = 0; i < count; ++i)
            numbers[i] = keep(i) ? next++ : none;
        return static_cast<std::size_t>(next);
    }
    std::vector<std::size_t> starts(static_cast<std::size_t>(chunks) + 1, 0);
    auto from = [&](int c) { return count * static_cast<std::size_t>(c) / static_cast<std::size_t>(chunks); };
    QxParallelFor::each(chunks, parallel, [&](int c) {
        std::size_t kept = 0;
        for (std::size_t i = from(c); i < from(c + 1); ++i)
            kept += keep(i) ? 1 : 0;
        starts[static_cast<std::size_t>(c) + 1] = kept;
    });
    for (std::size_t c = 0; c < static_cast<std::size_t>(chunks); ++c)
        starts[c + 1] += starts[c];
    QxParallelFor::each(chunks, parallel, [&](int c) {
        auto next = static_cast<Index>(starts[static_cast<std::size_t>(c)]);
        for (std::size_t i = from(c); i < from(c + 1); ++i)
            numbers[i] = keep(i) ? next++ : none;
    });
    return starts.back();
}

// The counters and minima below are shared by a team's threads; on the
// calling thread alone they are plain reads and writes, since a locked
// instruction per side costs more than the rest of the pass.
Index addOne(Index& slot, bool shared) {
    if (!shared)
        return slot++;
    return std::atomic_ref<Index>(slot).fetch_add(1, std::memory_order_relaxed);
}

void lowerTo(Index& slot, Index value, bool shared) {
    if (!shared) {
        slot = std::min(slot, value);
        return;
    }
    std::atomic_ref<Index> ref(slot);
    Index seen = ref.load(std::memory_order_relaxed);
    while (value < seen && !ref.compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
    }
}

// A side as sorted within its lower point's group: the higher point, then
// the side number, and whether the side runs from the lower point to the
// higher.
std::uint64_t sideRecord(Index higher, Index side, bool forward) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(higher)) << 32) |
           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(side)) << 1) | (forward ? 1u : 0u);
}
Index recordPoint(std::uint64_t r) {
    return static_cast<Index>(r >> 32);
}
Index recordSide(std::uint64_t r) {
    return static_cast<Index>((r & 0xffffffffu) >> 1);
}
bool recordForward(std::uint64_t r) {
    return (r & 1u) != 0;
}

void sortGroup(std::uint64_t* first, std::uint64_t* last) {
    if (last - first > 24) {
        std::sort(first, last);
        return;
    }
    for (std::uint64_t* i = first + 1; i < last; ++i) {
        const std::uint64_t r = *i;
        std::uint64_t* j = i;
        for (; j > first && *(j - 1) > r; --j)
            *j = *(j - 1);
        *j = r;
    }
}

// An edge between the two points of one key, as the sides settle them.
struct KeyEdge {
    Index side;   // the side that made it
    bool forward; // it runs from the lower point to the higher
    bool closed;  // a second side has taken it
};

} // namespace

bool matchIndexedTriangles(std::size_t pointCount, std::span<const std::int32_t> corner0,
                           std::span<const std::int32_t> corner1,
                           std::span<const std::int32_t> corner2, QxIndexedEdgeSharing sharing,
                           QxIndexedMatch& out) {
    const std::size_t count = corner0.size();
    if (count > static_cast<std::size_t>(std::numeric_limits<Index>::max() / 3) ||
        corner1.size() != count || corner2.size() != count)
        return false;
    // A small mesh is settled in one walk over its sides, unless its points
    // carry too many edges for that.
    if (count < kIndexedMatchParallelMinimum &&
        walkIndexedSides(pointCount, corner0, corner1, corner2, sharing, out))
        return true;
    out = QxIndexedMatch();
    // Without a second thread free every pass runs serially, its counters
    // unshared.
    const bool team = QxParallelTeam::size() > 1;
    const bool parallel = team && count >= kIndexedMatchParallelMinimum;
    const bool parallelPoints = team && (parallel || pointCount >= kIndexedMatchParallelMinimum);
    const auto inRange = [&](Index c) { return c >= 0 && static_cast<std::size_t>(c) < pointCount; };

    // Faces: the triangles of three distinct points, in order.
    out.faceCount = static_cast<Index>(numberKept(count, parallel, out.triangleFace, [&](std::size_t t) {
        const Index a = corner0[t];
        const Index b = corner1[t];
        const Index c = corner2[t];
        return inRange(a) && inRange(b) && inRange(c) && a != b && b != c && c != a;
    }));

    // The sides grouped by their lower point: counted, then placed. The four
    // lists per point share one block: groupStart (pointCount + 1), then
    // cursor, openAt and firstFace.
    const std::size_t sideCount = 3 * count;
    const auto triangles = static_cast<std::ptrdiff_t>(count);
    WorkList<Index> pointLists;
    sizeList(pointLists, 4 * pointCount + 1);
    Index* const groupStart = pointLists.data();
    Index* const cursor = groupStart + pointCount + 1;
    Index* const openAt = cursor + pointCount;
    Index* const firstFace = openAt + pointCount;
    std::fill(groupStart, groupStart + pointCount + 1, Index{0});
    WorkList<Index> owner;
    sizeList(owner, sideCount);
    sizeList(out.sideShares, sideCount);
    // The passes below read and write through these: a byte store could
    // otherwise stand for any list's bounds, which would be read again after
    // every one.
    Index* const ownerOf = owner.data();
    std::uint8_t* const shares = out.sideShares.data();
    const Index* const faceOf = out.triangleFace.data();
    const Index* const first = corner0.data();
    const Index* const second = corner1.data();
    const Index* const third = corner2.data();
    QxParallelFor::each(triangles, parallel, [&](std::ptrdiff_t at) {
        const auto t = static_cast<std::size_t>(at);
        for (std::size_t side = 3 * t; side < 3 * t + 3; ++side) {
            ownerOf[side] = none;
            shares[side] = 0;
        }
        if (faceOf[t] >= 0) {
            const Index a = first[t];
            const Index b = second[t];
            const Index c = third[t];
            for (const Index lower : {std::min(a, b), std::min(b, c), std::min(c, a)})
                addOne(groupStart[static_cast<std::size_t>(lower) + 1], parallel);
        }
    });
    for (std::size_t p = 0; p < pointCount; ++p)
        groupStart[p + 1] += groupStart[p];
    const auto placedSides = static_cast<std::size_t>(groupStart[pointCount]);
    WorkList<std::uint64_t> records;
    sizeList(records, placedSides);
    std::copy(groupStart, groupStart + pointCount, cursor);
    QxParallelFor::each(triangles, parallel, [&](std::ptrdiff_t at) {
        const auto t = static_cast<std::size_t>(at);
        if (faceOf[t] < 0)
            return;
        const Index around[4] = {first[t], second[t], third[t], first[t]};
        for (std::size_t k = 0; k < 3; ++k) {
            const Index a = around[k];
            const Index b = around[k + 1];
            Index& slot = cursor[static_cast<std::size_t>(std::min(a, b))];
            const Index place = addOne(slot, parallel);
            records[static_cast<std::size_t>(place)] =
                sideRecord(std::max(a, b), static_cast<Index>(3 * t + k), a < b);
        }
    });

    // Each pair of points in side order: a side takes the earliest open edge
    // between the two that runs the other way (with firstOpen, only when the
    // earliest open edge does), else makes its own.
    std::fill(openAt, openAt + pointCount, Index{0});
    const auto points = static_cast<std::ptrdiff_t>(pointCount);
    QxParallelFor::blocks(points, parallelPoints, [&](std::ptrdiff_t begin, std::ptrdiff_t end) {
        std::vector<KeyEdge> keyEdges;
        for (std::ptrdiff_t lower = begin; lower < end; ++lower) {
            std::uint64_t* const first = records.data() + groupStart[static_cast<std::size_t>(lower)];
            std::uint64_t* const last = records.data() + groupStart[static_cast<std::size_t>(lower) + 1];
            sortGroup(first, last);
            for (std::uint64_t* run = first; run != last;) {
                const Index higher = recordPoint(*run);
                keyEdges.clear();
                for (; run != last && recordPoint(*run) == higher; ++run) {
                    const Index side = recordSide(*run);
                    const bool forward = recordForward(*run);
                    KeyEdge* taken = nullptr;
                    for (KeyEdge& e : keyEdges) {
                        if (e.closed)
                            continue;
                        if (e.forward != forward) {
                            taken = &e;
                            break;
                        }
                        if (sharing == QxIndexedEdgeSharing::firstOpen)
                            break;
                    }
                    if (taken) {
                        taken->closed = true;
                        ownerOf[static_cast<std::size_t>(side)] = taken->side;
                        shares[static_cast<std::size_t>(side)] = 1;
                    } else {
                        keyEdges.push_back({side, forward, false});
                        ownerOf[static_cast<std::size_t>(side)] = side;
                    }
                }
                for (const KeyEdge& e : keyEdges)
                    if (!e.closed) {
                        addOne(openAt[static_cast<std::size_t>(lower)], parallelPoints);
                        addOne(openAt[static_cast<std::size_t>(higher)], parallelPoints);
                    }
            }
        }
    });

    // The records' block goes back first: the edge numbers below can take it.
    WorkList<std::uint64_t>().swap(records);

    // Edges in the order their sides come; a sharing side takes its maker's.
    const std::size_t edgeCount = numberKept(sideCount, parallel, out.sideEdge, [&](std::size_t side) {
        return ownerOf[side] == static_cast<Index>(side);
    });
    sizeList(out.edgeSide, edgeCount);
    const auto sides = static_cast<std::ptrdiff_t>(sideCount);
    Index* const edgeOf = out.sideEdge.data();
    Index* const makerOf = out.edgeSide.data();
    QxParallelFor::each(sides, parallel, [&](std::ptrdiff_t at) {
        const auto side = static_cast<std::size_t>(at);
        const Index maker = ownerOf[side];
        if (maker == static_cast<Index>(side))
            makerOf[static_cast<std::size_t>(edgeOf[side])] = maker;
        else if (maker != none)
            edgeOf[side] = edgeOf[static_cast<std::size_t>(maker)];
    });

    // Vertices: the points of accepted triangles, in point order, each with
    // the first face at it.
    std::fill(firstFace, firstFace + pointCount, unused);
    QxParallelFor::each(triangles, parallel, [&](std::ptrdiff_t at) {
        const auto t = static_cast<std::size_t>(at);
        if (const Index face = faceOf[t]; face >= 0)
            for (const Index corner : {first[t], second[t], third[t]})
                lowerTo(firstFace[static_cast<std::size_t>(corner)], face, parallel);
    });
    const std::size_t vertexCount = numberKept(pointCount, parallelPoints, out.pointVertex,
                                               [&](std::size_t p) { return firstFace[p] != unused; });
    sizeList(out.vertexPoint, vertexCount);
    sizeList(out.vertexFace, vertexCount);
    std::atomic<bool> crowded = false;
    QxParallelFor::each(points, parallelPoints, [&](std::ptrdiff_t at) {
        const auto p = static_cast<std::size_t>(at);
        if (const Index v = out.pointVertex[p]; v >= 0) {
            out.vertexPoint[static_cast<std::size_t>(v)] = static_cast<Index>(p);
            out.vertexFace[static_cast<std::size_t>(v)] = firstFace[p];
        }
        if (openAt[p] > 2)
            crowded.store(true, std::memory_order_relaxed);
    });
    out.simpleBoundary = !crowded.load(std::memory_order_relaxed);
    return true;
}
