// One refinement level of the cache grids (a -> 2a - 1): a sequence of
// parallel passes over faces, vertices and half-edges. Each pass writes only
// its own element's slots of the level's side storage, sized before the
// passes run; shared sides are computed once, by the half-edge that owns the
// pair (the one without twin, or the lower list position of two twins).
#include "geometry/QxParallelFor.h"
#include "subdivision/QxSDivGridExtent.h"
#include "subdivision/QxSDivSurfaceCache.h"

#include <algorithm>

// Computes one Catmull-Clark step for grids of points laid over quads, with boundary and crease
// edges kept sharp. refine() runs the passes over one LevelWork, which holds the intermediate
// values, while the old grids are only read. Face points and segment sums come first because the
// vertex, side and interior passes are built from them. edgeSums is later overwritten in place
// with edge points, so whatever needs the sums must run before that. assembleFaceGrids copies the
// results into a new block and only then switches the cache to the new size.
struct QxSDivSurfaceCache::LevelWork {
    int a = 0;                       // points per side before the level
    std::size_t n1 = 0;              // a - 1: cells (segments) per side
    std::size_t a2 = 0;              // a - 2: points strictly inside a side
    std::vector<float> facePoints;   // per face 3 planes of n1 x n1
    std::vector<float> rowSums;      // per face 3 planes of a2 rows x n1 segments
    std::vector<float> columnSums;   // per face 3 planes of a2 columns x n1 segments
    std::vector<float> interior;     // per face 3 planes of a2 x a2 new old-point positions
    std::vector<float> edgeSums;     // per half-edge 3 x n1: sums, then edge points
    std::vector<float> edgeInterior; // per half-edge 3 x a2 new side-point positions
    std::vector<float> vertexPoints; // per vertex 3

    // Storage runs face by face, then plane, row and column. With n1 = 2, face 1, q = 2, r = 0, c
    // = 1 gives ((1 * 3 + 2) * 2 + 0) * 2 + 1 = 21.
    float facePoint(std::size_t f, int q, std::size_t r, std::size_t c) const {
        return facePoints[((f * 3 + q) * n1 + r) * n1 + c];
    }
    // Row r and column c count from 1 (the interior lines).
    float rowSum(std::size_t f, int q, std::size_t r, std::size_t j) const {
        return rowSums[((f * 3 + q) * a2 + (r - 1)) * n1 + j];
    }
    // Columns are stored one after another, so j, which steps down the column, moves through
    // adjacent floats. The value is the sum of the points in rows j and j + 1 of column c.
    float columnSum(std::size_t f, int q, std::size_t c, std::size_t j) const {
        return columnSums[((f * 3 + q) * a2 + (c - 1)) * n1 + j];
    }
    // Only the slots of a half-edge that owns its pair are filled, so e has to be the owner's
    // number. The slots of the other twin keep the zeros from the resize.
    float* edgeSumsOf(std::size_t e, int q) { return edgeSums.data() + (e * 3 + q) * n1; }
    const float* edgeSumsOf(std::size_t e, int q) const {
        return edgeSums.data() + (e * 3 + q) * n1;
    }
    float* edgeInteriorOf(std::size_t e, int q) { return edgeInterior.data() + (e * 3 + q) * a2; }
    const float* edgeInteriorOf(std::size_t e, int q) const {
        return edgeInterior.data() + (e * 3 + q) * a2;
    }
};

namespace {

constexpr int sidePoint(int a, int k, int m) {
    return QxSDivCacheFaceGrids::sidePoint(a, k, m);
}

struct CellPos {
    std::size_t r = 0;
    std::size_t c = 0;
};

// The cell of the face that borders segment j of side k, with j from 0 to a - 2, converted to the
// unsigned type the storage indexing uses.
constexpr CellPos sideCell(int a, int k, int j) {
    const QxSDivCacheFaceGrids::Cell cell = QxSDivCacheFaceGrids::sideCell(a, k, j);
    return {static_cast<std::size_t>(cell.r), static_cast<std::size_t>(cell.c)};
}

// With marks 4 and 9 on two twins, 4 owns the pair. The strict comparison picks exactly one of
// them as long as their marks differ; equal marks would leave the side without an owner and its
// slots unfilled.
bool ownsPair(const QxMeshEdge* e) {
    return !e->twin || e->mark < e->twin->mark;
}

// A boundary follows the same rule as a crease. The edge passes ask this of the owner only, while
// the vertex pass reads the flag on both halves, so twins need to carry the same crease flag.
bool isSharp(const QxSDivEdge* e) {
    return !e->twin || e->crease;
}

// mark serves as the index into edges_, edgeSides_ and the per-edge arrays of LevelWork, so it
// must equal the half-edge's position in edges_ while a level is computed.
std::size_t sDivSurfaceCacheRefineNumberOf(const QxMeshEdge* e) {
    return static_cast<std::size_t>(e->mark);
}

} // namespace

void QxSDivSurfaceCache::refine() {
    // With fewer than two points per side there is no cell to split. a_ == 2 does go on: a2 is
    // then 0, the arrays for inner points are empty and the passes that fill them are skipped.
    if (faces_.empty() || a_ < 2)
        return;
    LevelWork w;
    w.a = a_;
    w.n1 = static_cast<std::size_t>(a_ - 1);
    w.a2 = static_cast<std::size_t>(a_ - 2);
    const std::size_t faceTotal = faces_.size();
    const std::size_t edgeTotal = edges_.size();
    // The count has to follow the seven resizes below. For a_ = 3 (n1 = 2, a2 = 1) it is 3 * (4 +
    // 4 + 1) = 27 floats per face, 3 * (2 + 1) = 9 per half-edge and 3 per vertex.
    probeAllocation((faceTotal * 3 * (w.n1 * w.n1 + 2 * w.a2 * w.n1 + w.a2 * w.a2) +
                     edgeTotal * 3 * (w.n1 + w.a2) + vertices_.size() * 3) *
                    sizeof(float));
    w.facePoints.resize(faceTotal * 3 * w.n1 * w.n1);
    w.rowSums.resize(faceTotal * 3 * w.a2 * w.n1);
    w.columnSums.resize(faceTotal * 3 * w.a2 * w.n1);
    w.interior.resize(faceTotal * 3 * w.a2 * w.a2);
    w.edgeSums.resize(edgeTotal * 3 * w.n1);
    w.edgeInterior.resize(edgeTotal * 3 * w.a2);
    w.vertexPoints.resize(vertices_.size() * 3);

    computeFacePointsAndSums(w);
    computeVertexPoints(w);
    if (a_ > 2)
        computeEdgeInteriorPoints(w);
    // The two passes above read edgeSums as sums and cannot move below this call.
    // computeInteriorPoints works from face points and the sums of inner rows and columns alone,
    // so its place relative to this call is free.
    computeEdgePoints(w);
    if (a_ > 2)
        computeInteriorPoints(w);
    assembleFaceGrids(w);
}

// Averages the four corners of each cell, then adds neighbouring points in pairs along sides,
// inner rows and inner columns. The sums stay unhalved because the smoothing formulas want twice a
// midpoint: a segment from 2 to 6 is stored as 8, and a sharp edge point later takes 0.5 * 8 = 4.
void QxSDivSurfaceCache::computeFacePointsAndSums(LevelWork& w) {
    const std::int64_t count = static_cast<std::int64_t>(faces_.size());
    withGridExtent(a_, [&](auto a) {
        const std::size_t as = static_cast<std::size_t>(a);
        const std::size_t n1 = static_cast<std::size_t>(a - 1);
        const std::size_t a2 = static_cast<std::size_t>(a - 2);
        QxParallelFor::each(count, worthParallel(count), [&](std::int64_t i) {
            const std::size_t f = static_cast<std::size_t>(i);
            const float* g = faces_[f]->grids;
            for (int q = 0; q < 3; ++q) {
                const float* p = g + static_cast<std::size_t>(q) * as * as;
                float* out = w.facePoints.data() + (f * 3 + q) * n1 * n1;
                for (std::size_t r = 0; r < n1; ++r) {
                    const float* row0 = p + r * as;
                    const float* row1 = row0 + as;
                    for (std::size_t c = 0; c < n1; ++c)
                        out[r * n1 + c] = 0.25f * (row0[c] + row0[c + 1] + row1[c] + row1[c + 1]);
                }
            }
            // Side k is counted here from the face's first half-edge, whereas the later passes
            // look it up in edgeSides_, so the two must agree. Skipping sides owned by the
            // neighbour keeps two faces on different threads from writing the same slots.
            QxMeshEdge* e = faces_[f]->edge;
            for (int k = 0; k < 4; ++k, e = e->next) {
                if (!ownsPair(e))
                    continue;
                for (int q = 0; q < 3; ++q) {
                    const float* p = g + static_cast<std::size_t>(q) * as * as;
                    float* sums =
                        w.edgeSums.data() + (sDivSurfaceCacheRefineNumberOf(e) * 3 + q) * n1;
                    for (std::size_t j = 0; j < n1; ++j)
                        sums[j] = p[sidePoint(a, k, static_cast<int>(j))] +
                                  p[sidePoint(a, k, static_cast<int>(j) + 1)];
                }
            }
            // Rows and columns 0 and a - 1 are left out: they are the sides, and their sums are in
            // edgeSums. That is why the stored lines start at 1 and are shifted down by one.
            for (int q = 0; q < 3; ++q) {
                const float* p = g + static_cast<std::size_t>(q) * as * as;
                float* rows = w.rowSums.data() + (f * 3 + q) * a2 * n1;
                float* columns = w.columnSums.data() + (f * 3 + q) * a2 * n1;
                for (std::size_t r = 1; r <= a2; ++r) {
                    const float* row = p + r * as;
                    for (std::size_t j = 0; j < n1; ++j)
                        rows[(r - 1) * n1 + j] = row[j] + row[j + 1];
                }
                for (std::size_t c = 1; c <= a2; ++c)
                    for (std::size_t j = 0; j < n1; ++j)
                        columns[(c - 1) * n1 + j] = p[j * as + c] + p[(j + 1) * as + c];
            }
        });
    });
}

namespace {

// Segment j of a face's side, read from the side's owner (reversed when the
// face's half-edge is not the owner).
template <typename Work> float sideSum(const Work& w, const QxMeshEdge* e, int q, std::size_t j) {
    if (ownsPair(e))
        return w.edgeSumsOf(sDivSurfaceCacheRefineNumberOf(e), q)[j];
    // The twin walks the side the other way, so with n1 = 4 segment 0 of this half-edge is slot 3
    // of the owner. The sum itself needs no change, since it does not depend on the order of its
    // two points.
    return w.edgeSumsOf(sDivSurfaceCacheRefineNumberOf(e->twin), q)[w.n1 - 1 - j];
}

// Sum of the inner segment that leaves point m (1..a-2) of side k into the face.
template <typename Work> float innerSum(const Work& w, std::size_t f, int q, int a, int k, int m) {
    const std::size_t ms = static_cast<std::size_t>(m);
    const std::size_t last = static_cast<std::size_t>(a - 2);
    const std::size_t mirrored = static_cast<std::size_t>(a - 1 - m);
    // Sides 0 and 1 run with rising column and row, sides 2 and 3 with falling ones, hence the
    // mirrored index. With a = 5, point m = 1 of side 2 lies in the last row at column 3, and its
    // inner segment is number 3 of that column, between rows 3 and 4.
    switch (k) {
    case 0:
        return w.columnSum(f, q, ms, 0);
    case 1:
        return w.rowSum(f, q, ms, last);
    case 2:
        return w.columnSum(f, q, mirrored, last);
    default:
        return w.rowSum(f, q, mirrored, 0);
    }
}

} // namespace

// Packs the rings of all vertices into one array, with ringStarts_ marking where each begins:
// rings of 4 and 5 entries give starts 0, 4, 9. The final start closes the last ring, so ringOf
// needs no special case. A filled table is returned as it is, so the links around the vertices
// must not change afterwards.
void QxSDivSurfaceCache::collectRings() {
    if (!ringStarts_.empty())
        return;
    std::vector<QxMeshEdge*> ring;
    ringEdges_.reserve(8 * faces_.size());
    ringStarts_.reserve(vertices_.size() + 1);
    ringStarts_.push_back(0);
    for (QxSDivCacheVertex* v : vertices_) {
        collectVertexRing(ring, v);
        ringEdges_.insert(ringEdges_.end(), ring.begin(), ring.end());
        ringStarts_.push_back(ringEdges_.size());
    }
}

// Gives the ring of vertex i from the packed table if there is one, else gathers it into scratch.
// In the second case the span points into scratch and is valid only until the next call with the
// same vector, so threads must not share one.
std::span<QxMeshEdge* const> QxSDivSurfaceCache::ringOf(std::size_t i,
                                                        std::vector<QxMeshEdge*>& scratch) const {
    if (!ringStarts_.empty())
        return {ringEdges_.data() + ringStarts_[i], ringStarts_[i + 1] - ringStarts_[i]};
    collectVertexRing(scratch, vertices_[i]);
    return scratch;
}

// Finds the new position of each vertex in two steps: a walk round its ring adds up face points
// and segment sums and notes boundaries and creases, then those notes choose between holding the
// vertex, the curve rule and the smooth rule. It needs the sums of all sides, including those
// owned by neighbouring faces, so the first pass must be complete.
void QxSDivSurfaceCache::computeVertexPoints(LevelWork& w) {
    const std::int64_t count = static_cast<std::int64_t>(vertices_.size());
    const int a = a_;
    const std::size_t plane = static_cast<std::size_t>(a) * static_cast<std::size_t>(a);
    const bool parallel = worthParallel(count);
    // On the calling thread the rings are gathered once for every pass.
    if (!parallel)
        collectRings();
    // Ranges rather than single items let one scratch vector serve many vertices, so its memory is
    // reused while each range still has its own.
    QxParallelFor::ranges(count, parallel, [&](std::int64_t begin, std::int64_t end) {
        std::vector<QxMeshEdge*> scratch;
        for (std::int64_t i = begin; i < end; ++i) {
            QxSDivCacheVertex* v = vertices_[static_cast<std::size_t>(i)];
            float* out = w.vertexPoints.data() + static_cast<std::size_t>(i) * 3;
            const std::span<QxMeshEdge* const> ring = ringOf(static_cast<std::size_t>(i), scratch);
            if (ring.empty())
                continue;
            // V's position: its corner in the first face of the ring (every
            // face around it holds the same floats).
            float s[3];
            {
                const QxMeshEdge* e = ring.front();
                // The first entry may arrive at v instead of leaving it; the next half-edge then
                // starts at v in the same face. Point 0 of that side is v's corner.
                const QxMeshEdge* outgoing = e->origin == v ? e : e->next;
                const int k = edgeSides_[sDivSurfaceCacheRefineNumberOf(outgoing)];
                const float* g = cacheFace(outgoing->face)->grids;
                for (int q = 0; q < 3; ++q)
                    s[q] = g[static_cast<std::size_t>(q) * plane +
                             static_cast<std::size_t>(sidePoint(a, k, 0))];
            }
            float faceSum[3] = {0.0f, 0.0f, 0.0f};
            float incomingSum[3] = {0.0f, 0.0f, 0.0f};
            int n = 0;
            int creaseCount = 0;
            bool boundary = false;
            const QxMeshEdge* boundaryOut = nullptr;
            const QxMeshEdge* boundaryIn = nullptr;
            const QxMeshEdge* creaseOut = nullptr;
            const QxMeshEdge* creaseIn = nullptr;
            for (const QxMeshEdge* outgoing : ring) {
                // A face is entered through the half-edge that leaves v, and prev supplies the one
                // that arrives. Entries arriving at v are passed over, so n counts only the faces
                // entered this way.
                if (outgoing->origin != v)
                    continue;
                const QxMeshEdge* incoming = outgoing->prev;
                const std::size_t f = static_cast<std::size_t>(cacheFace(outgoing->face)->number);
                const int k = edgeSides_[sDivSurfaceCacheRefineNumberOf(outgoing)];
                const CellPos cell = sideCell(a, k, 0);
                for (int q = 0; q < 3; ++q) {
                    faceSum[q] += w.facePoint(f, q, cell.r, cell.c);
                    // incoming ends at v, so its last segment is the one that touches v, and its
                    // sum is v plus the neighbouring grid point.
                    incomingSum[q] += sideSum(w, incoming, q, w.n1 - 1);
                }
                ++n;
                if (!outgoing->twin) {
                    boundary = true;
                    boundaryOut = outgoing;
                } else if (QxSDivMesh::sdivEdge(outgoing)->crease) {
                    // A crease edge inside the mesh is met twice, once leaving v and once arriving
                    // from the face across it. creaseCount is therefore 2 for one crease, 4 for
                    // two and above 4 for three or more.
                    ++creaseCount;
                    // Passing over the twin of creaseIn makes the chosen halves belong to two
                    // different edges. Without the test both could come from one crease, and the
                    // curve rule would use one neighbour twice and miss the other.
                    if (!creaseOut && creaseIn != outgoing->twin)
                        creaseOut = outgoing;
                }
                if (!incoming->twin) {
                    boundary = true;
                    boundaryIn = incoming;
                } else if (QxSDivMesh::sdivEdge(incoming)->crease) {
                    ++creaseCount;
                    if (!creaseIn && creaseOut != incoming->twin)
                        creaseIn = incoming;
                }
            }
            // The vertex is held if it is a cusp, if a crease runs into a boundary, or if three or
            // more creases meet. A single crease, count 2, is not enough to leave the smooth rule.
            if (v->cusp || (boundary && creaseCount > 0) || (!boundary && creaseCount > 4)) {
                for (int q = 0; q < 3; ++q)
                    out[q] = s[q];
            } else if (creaseCount == 4 || boundary) {
                const QxMeshEdge* first = boundary ? boundaryOut : creaseOut;
                const QxMeshEdge* second = boundary ? boundaryIn : creaseIn;
                // The curve rule needs one half leaving v and one arriving. If the walk found only
                // one of them, the vertex stays where it is.
                if (!first || !second) {
                    for (int q = 0; q < 3; ++q)
                        out[q] = s[q];
                    continue;
                }
                // Each sum already contains s, so the result is 3/4 of s and 1/8 of each neighbour
                // along the curve. In one coordinate, s = 4 with neighbours 0 and 16 gives 0.125 *
                // (4 + 20 + 16) = 5.
                for (int q = 0; q < 3; ++q)
                    out[q] = 0.125f * (sideSum(w, first, q, 0) + sideSum(w, second, q, w.n1 - 1) +
                                       4.0f * s[q]);
            } else {
                const float inverse = 1.0f / static_cast<float>(n);
                // The averaged segment sums weigh 2, the averaged face points 1 and the old
                // position n - 3. For n = 4 that is 2 + 1 + 1 = 4, equal to the divisor. Below
                // three faces the old position drops out and the divisor stays 3, so the weights
                // still add up to one and none is negative.
                const float old = static_cast<float>(std::max(n - 3, 0));
                const float divisor = static_cast<float>(std::max(n, 3));
                for (int q = 0; q < 3; ++q)
                    out[q] =
                        (old * s[q] + inverse * incomingSum[q] + inverse * faceSum[q]) / divisor;
            }
        }
    });
}

// Moves the old grid points that lie strictly inside a side. Such a point has two cells and one
// inner segment in each adjoining face, so it takes the four-face form of the smooth rule whatever
// the control mesh looks like. The corners belong to computeVertexPoints.
void QxSDivSurfaceCache::computeEdgeInteriorPoints(LevelWork& w) {
    const std::int64_t count = static_cast<std::int64_t>(edges_.size());
    const int a = a_;
    const std::size_t plane = static_cast<std::size_t>(a) * static_cast<std::size_t>(a);
    QxParallelFor::each(count, worthParallel(count), [&](std::int64_t i) {
        const QxSDivEdge* e = edges_[static_cast<std::size_t>(i)];
        if (!ownsPair(e))
            return;
        const int k = edgeSides_[sDivSurfaceCacheRefineNumberOf(e)];
        const std::size_t f = static_cast<std::size_t>(cacheFace(e->face)->number);
        const float* g = cacheFace(e->face)->grids;
        const bool sharp = isSharp(e);
        const QxMeshEdge* t = e->twin;
        // The zeros for a missing twin are placeholders: an edge without twin is sharp, and the
        // sharp branch leaves before kt or ft is used.
        const int kt = t ? edgeSides_[sDivSurfaceCacheRefineNumberOf(t)] : 0;
        const std::size_t ft = t ? static_cast<std::size_t>(cacheFace(t->face)->number) : 0;
        for (int q = 0; q < 3; ++q) {
            const float* sums = w.edgeSumsOf(sDivSurfaceCacheRefineNumberOf(e), q);
            float* out = w.edgeInteriorOf(sDivSurfaceCacheRefineNumberOf(e), q);
            const float* p = g + static_cast<std::size_t>(q) * plane;
            for (int m = 1; m <= a - 2; ++m) {
                const float s = p[sidePoint(a, k, m)];
                const std::size_t j = static_cast<std::size_t>(m);
                if (sharp) {
                    out[j - 1] = 0.125f * (4.0f * s + sums[j - 1] + sums[j]);
                    continue;
                }
                // The same point counted along the twin's side: with a = 5, m = 1 is mt = 3. The
                // twin's cells beside it are then segments 2 and 3 of its own side.
                const int mt = a - 1 - m;
                const CellPos c0 = sideCell(a, k, m - 1), c1 = sideCell(a, k, m);
                const CellPos t0 = sideCell(a, kt, mt - 1), t1 = sideCell(a, kt, mt);
                const float around = w.facePoint(f, q, c0.r, c0.c) + w.facePoint(f, q, c1.r, c1.c) +
                                     w.facePoint(ft, q, t0.r, t0.c) +
                                     w.facePoint(ft, q, t1.r, t1.c) + sums[j - 1] + sums[j] +
                                     innerSum(w, f, q, a, k, m) + innerSum(w, ft, q, a, kt, mt);
                // around holds four face points and four sums of two points. If every point were 1
                // it would be 12, and 0.25 * (3 + 1) = 1, so a constant grid is kept.
                out[j - 1] = 0.25f * (0.25f * around + s);
            }
        }
    });
}

// Turns each owner's segment sums into the new points between two old side points: the plain
// midpoint on a sharp side, otherwise the mean of the two ends and the face points on both sides.
void QxSDivSurfaceCache::computeEdgePoints(LevelWork& w) {
    const std::int64_t count = static_cast<std::int64_t>(edges_.size());
    withGridExtent(a_, [&](auto a) {
        const std::size_t n1 = static_cast<std::size_t>(a - 1);
        const auto facePoint = [&w, n1](std::size_t f, int q, std::size_t r, std::size_t c) {
            return w.facePoints[((f * 3 + static_cast<std::size_t>(q)) * n1 + r) * n1 + c];
        };
        QxParallelFor::each(count, worthParallel(count), [&](std::int64_t i) {
            const QxSDivEdge* e = edges_[static_cast<std::size_t>(i)];
            if (!ownsPair(e))
                return;
            const bool sharp = isSharp(e);
            const int k = edgeSides_[sDivSurfaceCacheRefineNumberOf(e)];
            const std::size_t f = static_cast<std::size_t>(cacheFace(e->face)->number);
            const QxMeshEdge* t = e->twin;
            const int kt = t ? edgeSides_[sDivSurfaceCacheRefineNumberOf(t)] : 0;
            const std::size_t ft = t ? static_cast<std::size_t>(cacheFace(t->face)->number) : 0;
            for (int q = 0; q < 3; ++q) {
                // The results replace the sums in the same slots. Slot j is computed from its own
                // old value and the face points only, so no later j reads something already
                // overwritten.
                float* sums = w.edgeSums.data() + (sDivSurfaceCacheRefineNumberOf(e) * 3 + q) * n1;
                for (int j = 0; j <= a - 2; ++j) {
                    if (sharp) {
                        sums[j] = 0.5f * sums[j];
                        continue;
                    }
                    const CellPos own = sideCell(a, k, j);
                    // Segment j seen from the twin is a - 2 - j: with a = 5, segment 0 here
                    // borders the twin's cell at segment 3.
                    const CellPos other = sideCell(a, kt, a - 2 - j);
                    sums[j] = 0.25f * (sums[j] + facePoint(f, q, own.r, own.c) +
                                       facePoint(ft, q, other.r, other.c));
                }
            }
        });
    });
}

// Applies the four-face smooth rule to the points inside a face. All neighbours lie in the same
// grid, so no side or twin is consulted, and creases play no part here.
void QxSDivSurfaceCache::computeInteriorPoints(LevelWork& w) {
    const std::int64_t count = static_cast<std::int64_t>(faces_.size());
    const std::size_t a = static_cast<std::size_t>(a_);
    const std::size_t a2 = w.a2;
    QxParallelFor::each(count, worthParallel(count), [&](std::int64_t i) {
        const std::size_t f = static_cast<std::size_t>(i);
        const float* g = faces_[f]->grids;
        for (int q = 0; q < 3; ++q) {
            const float* p = g + static_cast<std::size_t>(q) * a * a;
            float* out = w.interior.data() + (f * 3 + q) * a2 * a2;
            for (std::size_t r = 1; r <= a2; ++r) {
                for (std::size_t c = 1; c <= a2; ++c) {
                    const float around = w.facePoint(f, q, r - 1, c - 1) +
                                         w.facePoint(f, q, r - 1, c) + w.facePoint(f, q, r, c - 1) +
                                         w.facePoint(f, q, r, c) + w.rowSum(f, q, r, c - 1) +
                                         w.rowSum(f, q, r, c) + w.columnSum(f, q, c, r - 1) +
                                         w.columnSum(f, q, c, r);
                    // Point (r, c) has cells r - 1 and r by c - 1 and c around it, and the same
                    // offsets pick the segments of its row and column that touch it. The old
                    // points come from the old grid, so the order of the loops does not affect the
                    // result.
                    out[(r - 1) * a2 + (c - 1)] = 0.25f * (0.25f * around + p[r * a + c]);
                }
            }
        }
    });
}

// Interleaves the results into grids of 2a - 1 points per side: old points land on even positions
// and new ones between them. The loops together cover each position of planes 0 to 2 once, for a =
// 3 nine inside and sixteen on the rim, 25 in all, so dropping one would leave positions
// unwritten.
void QxSDivSurfaceCache::assembleFaceGrids(LevelWork& w) {
    const int grown = 2 * a_ - 1;
    const std::size_t newFaceFloats =
        6 * static_cast<std::size_t>(grown) * static_cast<std::size_t>(grown);
    // The new block is made before any member changes. If its allocation throws, a_ and storage_
    // still describe the old level.
    probeAllocation(faces_.size() * newFaceFloats * sizeof(float));
    QxLargeArray<float> next = makeLargeArray<float>(faces_.size() * newFaceFloats);
    const std::int64_t count = static_cast<std::int64_t>(faces_.size());
    withGridExtent(a_, [&](auto a) {
        // The level's extents, constant for the small grids.
        const int b = 2 * a - 1;
        const std::size_t bs = static_cast<std::size_t>(b);
        const std::size_t newPlane = bs * bs;
        const std::size_t n1 = static_cast<std::size_t>(a - 1);
        const std::size_t a2 = static_cast<std::size_t>(a - 2);
        const auto facePoint = [&w, n1](std::size_t f, int q, std::size_t r, std::size_t c) {
            return w.facePoints[((f * 3 + static_cast<std::size_t>(q)) * n1 + r) * n1 + c];
        };
        QxParallelFor::each(count, worthParallel(count), [&](std::int64_t i) {
            const std::size_t f = static_cast<std::size_t>(i);
            float* g = next.get() + f * newFaceFloats;
            for (int q = 0; q < 3; ++q) {
                float* p = g + static_cast<std::size_t>(q) * newPlane;
                // Face points at odd/odd positions.
                for (std::size_t r = 0; r < n1; ++r)
                    for (std::size_t c = 0; c < n1; ++c)
                        p[(2 * r + 1) * bs + 2 * c + 1] = facePoint(f, q, r, c);
                // Old interior points at even/even positions inside.
                const float* inner = w.interior.data() + (f * 3 + q) * a2 * a2;
                // With a = 3 the new side is 5, so the single inner point (1, 1) goes to 2 * 5 + 2
                // = 12, the middle of the 25.
                for (std::size_t r = 1; r <= a2; ++r)
                    for (std::size_t c = 1; c <= a2; ++c)
                        p[2 * r * bs + 2 * c] = inner[(r - 1) * a2 + (c - 1)];
                // Midpoints of inner segments.
                const float* rows = w.rowSums.data() + (f * 3 + q) * a2 * n1;
                // These are the new points on inner rows and columns, each the mean of the
                // segment's ends and the face points of the two cells it separates. Such segments
                // lie inside a face, so the smooth formula applies without a crease test.
                const float* columns = w.columnSums.data() + (f * 3 + q) * a2 * n1;
                for (std::size_t r = 1; r <= a2; ++r)
                    for (std::size_t c = 0; c < n1; ++c)
                        p[2 * r * bs + 2 * c + 1] =
                            0.25f * (rows[(r - 1) * n1 + c] + facePoint(f, q, r - 1, c) +
                                     facePoint(f, q, r, c));
                for (std::size_t c = 1; c <= a2; ++c)
                    for (std::size_t r = 0; r < n1; ++r)
                        p[(2 * r + 1) * bs + 2 * c] =
                            0.25f * (columns[(c - 1) * n1 + r] + facePoint(f, q, r, c - 1) +
                                     facePoint(f, q, r, c));
            }
            // Sides and corners, from the owners' records.
            QxMeshEdge* e = faces_[f]->edge;
            // Each side writes its starting corner and the points after it, and leaves its end to
            // the next side, so the four sides go round the rim without overlap. Faces that share
            // a side copy the same stored floats, which keeps the grids equal along it.
            for (int k = 0; k < 4; ++k, e = e->next) {
                const bool own = ownsPair(e);
                const std::size_t holder = own ? sDivSurfaceCacheRefineNumberOf(e)
                                               : sDivSurfaceCacheRefineNumberOf(e->twin);
                const float* corner = w.vertexPoints.data() +
                                      static_cast<std::size_t>(cacheVertex(e->origin)->number) * 3;
                const std::size_t cornerAt = static_cast<std::size_t>(sidePoint(b, k, 0));
                for (int q = 0; q < 3; ++q) {
                    float* p = g + static_cast<std::size_t>(q) * newPlane;
                    p[cornerAt] = corner[q];
                    const float* points = w.edgeSums.data() + (holder * 3 + q) * n1;
                    const float* olds = w.edgeInterior.data() + (holder * 3 + q) * a2;
                    for (std::size_t j = 0; j < n1; ++j) {
                        // A side that is not the owner reads the record backwards. With a = 5, n1
                        // is 4 and a2 is 3: j = 0 takes edge point 3, and below m = 1 takes old
                        // point 2.
                        const std::size_t from = own ? j : n1 - 1 - j;
                        p[sidePoint(b, k, static_cast<int>(2 * j + 1))] = points[from];
                    }
                    for (std::size_t m = 1; m <= a2; ++m) {
                        const std::size_t from = own ? m - 1 : a2 - m;
                        p[sidePoint(b, k, static_cast<int>(2 * m))] = olds[from];
                    }
                }
            }
            // Planes 3 to 5 are not refined. They start from zero at the new size, and values held
            // there at the old level are not carried over.
            std::fill(g + 3 * newPlane, g + 6 * newPlane, 0.0f);
        });
    });
    // These members describe one block and must change together; for a = 3 they become 5 points
    // per side and 16 cells per face. placeGrids comes last because the size and the storage have
    // to be the new ones by then.
    a_ = grown;
    cellsPerFace_ = (grown - 1) * (grown - 1);
    storage_ = std::move(next);
    storageFloats_ = faces_.size() * newFaceFloats;
    placeGrids();
}
