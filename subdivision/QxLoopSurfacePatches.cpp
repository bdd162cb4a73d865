// Smooth normals of the Loop surface's grids and the render patches. The
// sums of sub-triangle normals are shared across smooth edges and within the
// smooth fans around control vertices, so shading is continuous everywhere
// but along creases and borders.
#include "subdivision/QxLoopSurface.h"

#include "geometry/Qx3DPoint.h"
#include "geometry/QxParallelFor.h"

namespace {

// Builds the normals of the surface and hands its grids over to render patches. computeNormalSums
// first adds up sub-triangle normals within each face, then merges the sums across smooth edges,
// then merges the corner sums fan by fan; a border or creased half-edge, as tested here, keeps its
// sides apart. The sums stay unnormalised so that they can still be added. makePatches calls it
// while the grids are present, then moves each grid into its patch and normalises the sums.
bool loopPatchSharp(const QxMeshEdge* e) {
    return !e->twin || static_cast<const QxLoopSurfaceEdge*>(e)->crease;
}

// Adds the normal of the sub-triangle a, b, c (grid indices) to its points.
void addLoopSubTriangleNormal(const std::array<std::vector<float>, 3>& g,
                              std::array<std::vector<float>, 3>& sum, std::size_t a,
                              std::size_t b, std::size_t c) {
    // The cross product of b - a and c - b has twice the triangle's area as its length. With a =
    // (0,0,0), b = (1,0,0) and c = (1,1,0) it is (0,0,1), so the winding of the three indices
    // decides the sign.
    const double bax = double(g[0][b]) - g[0][a], bay = double(g[1][b]) - g[1][a],
                 baz = double(g[2][b]) - g[2][a];
    const double cbx = double(g[0][c]) - g[0][b], cby = double(g[1][c]) - g[1][b],
                 cbz = double(g[2][c]) - g[2][b];
    const float n[3] = {static_cast<float>(bay * cbz - baz * cby),
                        static_cast<float>(baz * cbx - bax * cbz),
                        static_cast<float>(bax * cby - bay * cbx)};
    for (int axis = 0; axis < 3; ++axis)
        for (std::size_t p : {a, b, c})
            sum[static_cast<std::size_t>(axis)][p] += n[axis];
}

} // namespace

void QxLoopSurface::computeNormalSums(NormalSums& sums) const {
    const int n = gridSize_;
    const std::size_t points = gridPoints(n);
    sums.assign(faces_.size(), {});
    const auto count = static_cast<std::int64_t>(faces_.size());
    // 1. Sub-triangle normals, unnormalised (larger sub-triangles weigh more).
    QxParallelFor::each(count, count * n * n >= 16384, [&](std::int64_t i) {
        const auto& g = faces_[static_cast<std::size_t>(i)]->grid;
        auto& sum = sums[static_cast<std::size_t>(i)];
        for (auto& axis : sum)
            axis.assign(points, 0.0f);
        // The band between rows b and b + 1 holds b + 1 triangles of the first kind and b of the
        // second, (n - 1)^2 in all. Both kinds are listed with the same winding; otherwise their
        // normals would cancel.
        for (int b = 0; b + 1 < n; ++b) {
            for (int k = 0; k <= b; ++k)
                addLoopSubTriangleNormal(g, sum, gridIndex(b, k), gridIndex(b + 1, k),
                                         gridIndex(b + 1, k + 1));
            for (int k = 0; k < b; ++k)
                addLoopSubTriangleNormal(g, sum, gridIndex(b, k), gridIndex(b + 1, k + 1),
                                         gridIndex(b, k + 1));
        }
    });
    // 2. Points inside smooth edges: both faces get the sum of both.
    for (const QxLoopSurfaceEdge* e : edges_) {
        const QxMeshEdge* twin = e->twin;
        // Only the half with the lower mark does the merge. If both did, the second would add sums
        // that are already merged and double them.
        if (!twin || e->crease || twin->mark < e->mark)
            continue;
        auto& own = sums[static_cast<std::size_t>(loopFace(e->face)->number)];
        auto& other = sums[static_cast<std::size_t>(loopFace(twin->face)->number)];
        const int s = edgeSides_[static_cast<std::size_t>(e->mark)];
        const int t = edgeSides_[static_cast<std::size_t>(twin->mark)];
        // The end points are left out because a corner can be shared by more than two faces; the
        // fans below handle it.
        for (int k = 1; k + 1 < n; ++k) {
            const GridPlace a = sidePlace(n, s, k);
            // The twin runs the other way: with n = 5, point 1 on this side is point 3 on the
            // twin's.
            const GridPlace b = sidePlace(n, t, n - 1 - k);
            const std::size_t ia = gridIndex(a.r, a.c);
            const std::size_t ib = gridIndex(b.r, b.c);
            for (std::size_t axis = 0; axis < 3; ++axis) {
                const float total = own[axis][ia] + other[axis][ib];
                // One total is stored on both sides, so the shared point gets the same normal in
                // both faces bit for bit.
                own[axis][ia] = total;
                other[axis][ib] = total;
            }
        }
    }
    // 3. Corners: one sum per smooth fan around each control vertex.
    std::vector<QxMeshEdge*> ring;
    std::vector<QxMeshFace*> fan;
    const auto cornerIndex = [&](const QxMeshFace* f, const QxMeshVertex* v) {
        const QxMeshEdge* e = f->edge;
        for (int side = 0; side < 3; ++side, e = e->next)
            if (e->origin == v) {
                const GridPlace p = sidePlace(n, side, 0);
                return gridIndex(p.r, p.c);
            }
        return std::size_t{0};
    };
    for (QxLoopSurfaceVertex* v : vertices_) {
        collectVertexRing(ring, v);
        if (ring.empty())
            continue;
        // Where the ring holds both halves of an edge, an interior crease counts twice, and a
        // border vertex has two sharp halves.
        int sharp = 0;
        for (const QxMeshEdge* e : ring)
            if (loopPatchSharp(e))
                ++sharp;
        // The total is complete before any corner is overwritten, and the fan is emptied for the
        // next one.
        const auto sumFan = [&]() {
            float total[3] = {0.0f, 0.0f, 0.0f};
            for (const QxMeshFace* f : fan) {
                const auto& s = sums[static_cast<std::size_t>(loopFace(f)->number)];
                const std::size_t c = cornerIndex(f, v);
                for (std::size_t axis = 0; axis < 3; ++axis)
                    total[axis] += s[axis][c];
            }
            for (const QxMeshFace* f : fan) {
                auto& s = sums[static_cast<std::size_t>(loopFace(f)->number)];
                const std::size_t c = cornerIndex(f, v);
                for (std::size_t axis = 0; axis < 3; ++axis)
                    s[axis][c] = total[axis];
            }
            fan.clear();
        };
        fan.clear();
        // Fewer than three sharp halves cannot split the faces into separate fans. A single crease
        // ending at the vertex counts two, and the faces on its two sides are still joined around
        // its end.
        if (sharp < 3) {
            for (QxMeshEdge* e : ring)
                if (e->origin == v)
                    fan.push_back(e->face);
            sumFan();
            continue;
        }
        // Start at the outgoing border edge, else at the first creased
        // outgoing edge turning around the vertex.
        QxMeshEdge* start = nullptr;
        // The walk below turns in one direction only, so on a border it must begin at the outgoing
        // edge with no twin to reach all the faces.
        for (QxMeshEdge* e : ring)
            if (e->origin == v && !e->twin) {
                start = e;
                break;
            }
        if (!start) {
            QxMeshEdge* e = v->edge;
            for (std::size_t guard = 0; e && guard < ring.size(); ++guard) {
                if (static_cast<QxLoopSurfaceEdge*>(e)->crease) {
                    start = e;
                    break;
                }
                e = e->twin ? e->twin->next : nullptr;
            }
        }
        // Without a starting edge each face keeps the corner sum of its own sub-triangles.
        if (!start)
            continue;
        QxMeshEdge* e = start;
        for (std::size_t guard = 0; guard < ring.size(); ++guard) {
            // A crease closes the fan gathered so far, before the face behind it is added. The
            // starting edge is exempt, as nothing lies before it.
            if (e != start && static_cast<QxLoopSurfaceEdge*>(e)->crease)
                sumFan();
            fan.push_back(e->face);
            // The previous edge of the face arrives at the vertex, so its twin leaves the vertex
            // in the neighbouring face. The walk ends at a border or back at the start, and the
            // last fan is summed after the loop.
            QxMeshEdge* next = e->prev->twin;
            if (!next || next == start)
                break;
            e = next;
        }
        sumFan();
    }
}

bool QxLoopSurface::makePatches(std::vector<std::unique_ptr<QxLoopSurfacePatch>>& out) {
    const int n = gridSize_;
    const std::size_t points = gridPoints(n);
    // All grids are checked before anything is appended, so a false result leaves the output as it
    // was. A surface without faces returns true.
    for (const QxLoopSurfaceFace* face : faces_)
        if (face->grid[0].size() != points)
            return false;
    NormalSums sums;
    computeNormalSums(sums);
    const std::size_t first = out.size();
    // The slots are made up front, so each worker fills its own and the patches keep face order
    // whatever the thread timing.
    out.resize(first + faces_.size());
    const auto count = static_cast<std::int64_t>(faces_.size());
    QxParallelFor::each(count, count * n * n >= 16384, [&](std::int64_t i) {
        QxLoopSurfaceFace* face = faces_[static_cast<std::size_t>(i)];
        auto patch = std::make_unique<QxLoopSurfacePatch>();
        patch->figure = sourceFigure_;
        patch->faceIndex = static_cast<int>(i);
        patch->gridSize = static_cast<std::int16_t>(n);
        patch->position = std::move(face->grid);
        // Emptying the grid explicitly makes the size checks here and in applyDisplacement
        // recognise a face that was already handed over.
        face->grid = {};
        const auto& sum = sums[static_cast<std::size_t>(i)];
        for (auto& axis : patch->normal)
            axis.resize(points);
        for (std::size_t p = 0; p < points; ++p) {
            Qx3DPoint v(sum[0][p], sum[1][p], sum[2][p]);
            v.normalize(); // a sum shorter than 1e-12 stays as it is
            patch->normal[0][p] = static_cast<float>(v.x);
            patch->normal[1][p] = static_cast<float>(v.y);
            patch->normal[2][p] = static_cast<float>(v.z);
        }
        out[first + static_cast<std::size_t>(i)] = std::move(patch);
    });
    return true;
}
