// One Loop subdivision step of the surface's grids. The control mesh stays;
// every face's grid of N points per edge becomes one of 2N - 1. Points on a
// control edge are computed once, on the edge's owner half-edge (the first
// half met in face order), and copied into both faces; corner points once per
// vertex. Sums are formed in double and rounded once when stored as float,
// and every pass writes only its own element's slots, so the result does not
// depend on the thread count.
#include "geometry/QxParallelFor.h"
#include "subdivision/QxLoopSurface.h"

#include <algorithm>
#include <cmath>

namespace {

// The regular (valence 6) Loop weight, 1/16.
const double loopRefineBeta6 =
    (0.625 - std::pow(0.375 + 0.25 * std::cos(1.0471975511965983), 2.0)) / 6.0;

struct LoopRefinePoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    LoopRefinePoint& operator+=(const LoopRefinePoint& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
};

LoopRefinePoint operator*(double s, const LoopRefinePoint& p) {
    return {s * p.x, s * p.y, s * p.z};
}

LoopRefinePoint operator+(LoopRefinePoint a, const LoopRefinePoint& b) {
    return a += b;
}

// Reads the grid of one face at N points per edge.
struct LoopRefineGrid {
    const QxLoopSurfaceFace* face = nullptr;
    LoopRefinePoint at(int r, int c) const {
        const std::size_t i = QxLoopSurface::gridIndex(r, c);
        return {double(face->grid[0][i]), double(face->grid[1][i]), double(face->grid[2][i])};
    }
    LoopRefinePoint at(const QxLoopSurface::GridPlace& p) const { return at(p.r, p.c); }
    // Centroids of the up sub-triangle (b, k), (b+1, k), (b+1, k+1) and of the
    // down sub-triangle (b, k), (b+1, k+1), (b, k+1), rounded to float.
    LoopRefinePoint up(int b, int k) const {
        return centroid(at(b, k), at(b + 1, k), at(b + 1, k + 1));
    }
    LoopRefinePoint down(int b, int k) const {
        return centroid(at(b, k), at(b + 1, k + 1), at(b, k + 1));
    }
    static LoopRefinePoint centroid(const LoopRefinePoint& a, const LoopRefinePoint& b,
                                    const LoopRefinePoint& c) {
        const LoopRefinePoint s = 0.3333333333333333 * (a + b + c);
        return {double(float(s.x)), double(float(s.y)), double(float(s.z))};
    }
};

void storeLoopPoint(float* out, const LoopRefinePoint& p) {
    out[0] = static_cast<float>(p.x);
    out[1] = static_cast<float>(p.y);
    out[2] = static_cast<float>(p.z);
}

// The two points of the face's grid next to point t of side s that lie off
// the side (t = 1 .. N-2).
void loopInnerNeighbours(int n, int side, int t, QxLoopSurface::GridPlace out[2]) {
    switch (side) {
    case 0:
        out[0] = {t, 1};
        out[1] = {t + 1, 1};
        break;
    case 1:
        out[0] = {n - 2, t - 1};
        out[1] = {n - 2, t};
        break;
    default: {
        const int m = n - 1 - t;
        out[0] = {m, m - 1};
        out[1] = {m + 1, m};
        break;
    }
    }
}

// The centroid of the face's up sub-triangle beside segment k of side s.
LoopRefinePoint loopSideCentroid(const LoopRefineGrid& g, int n, int side, int k) {
    switch (side) {
    case 0:
        return g.up(k, 0);
    case 1:
        return g.up(n - 2, k);
    default:
        return g.up(n - 2 - k, n - 2 - k);
    }
}

bool loopSharp(const QxMeshEdge* e) {
    return !e->twin || static_cast<const QxLoopSurfaceEdge*>(e)->crease;
}

} // namespace

struct QxLoopSurface::RefineWork {
    int n = 0;      // points per edge before the step
    int nNext = 0;  // after it
    std::vector<std::int32_t> owner;   // per edge: the list position of its owner half
    std::vector<float> lines;          // per edge: nNext points x, y, z (owners only)
    std::vector<float> vertexPoints;   // per vertex: x, y, z
    float* line(std::size_t e, int j) {
        return lines.data() + (e * static_cast<std::size_t>(nNext) + static_cast<std::size_t>(j)) * 3;
    }
};

void QxLoopSurface::refine() {
    if (faces_.empty())
        return;
    RefineWork w;
    w.n = gridSize_;
    w.nNext = 2 * gridSize_ - 1;
    // Owners: the first half-edge of each edge met in face order.
    w.owner.assign(edges_.size(), -1);
    for (QxLoopSurfaceFace* face : faces_) {
        QxMeshEdge* e = face->edge;
        for (int side = 0; side < 3; ++side, e = e->next) {
            const auto i = static_cast<std::size_t>(e->mark);
            if (w.owner[i] >= 0)
                continue;
            w.owner[i] = e->mark;
            if (e->twin)
                w.owner[static_cast<std::size_t>(e->twin->mark)] = e->mark;
        }
    }
    w.lines.assign(edges_.size() * static_cast<std::size_t>(w.nNext) * 3, 0.0f);
    w.vertexPoints.assign(vertices_.size() * 3, 0.0f);
    computeEdgeRows(w);
    computeVertexPoints(w);
    assembleGrids(w);
    gridSize_ = w.nNext;
}

void QxLoopSurface::computeEdgeRows(RefineWork& w) const {
    const int n = w.n;
    const auto count = static_cast<std::int64_t>(edges_.size());
    QxParallelFor::each(count, count * n >= 16384, [&](std::int64_t i) {
        const QxLoopSurfaceEdge* e = edges_[static_cast<std::size_t>(i)];
        if (w.owner[static_cast<std::size_t>(i)] != e->mark || !e->face)
            return;
        const int side = edgeSides_[static_cast<std::size_t>(i)];
        const LoopRefineGrid g{static_cast<const QxLoopSurfaceFace*>(e->face)};
        const QxMeshEdge* twin = e->twin;
        const bool sharp = loopSharp(e);
        const int twinSide = twin ? edgeSides_[static_cast<std::size_t>(twin->mark)] : 0;
        const LoopRefineGrid h{twin ? static_cast<const QxLoopSurfaceFace*>(twin->face) : nullptr};
        const auto p = [&](int k) { return g.at(sidePlace(n, side, k)); };
        // Old points strictly inside the edge (even points of the new line).
        for (int t = 1; t <= n - 2; ++t) {
            LoopRefinePoint q;
            if (sharp) {
                q = 0.125 * (6.0 * p(t) + p(t - 1) + p(t + 1));
            } else {
                GridPlace own[2];
                GridPlace other[2];
                loopInnerNeighbours(n, side, t, own);
                loopInnerNeighbours(n, twinSide, n - 1 - t, other);
                const LoopRefinePoint ring = p(t - 1) + p(t + 1) + g.at(own[0]) + g.at(own[1]) +
                                             h.at(other[0]) + h.at(other[1]);
                q = (1.0 - 6.0 * loopRefineBeta6) * p(t) + loopRefineBeta6 * ring;
            }
            storeLoopPoint(w.line(static_cast<std::size_t>(i), 2 * t), q);
        }
        // New points in the middle of each segment.
        for (int k = 0; k <= n - 2; ++k) {
            LoopRefinePoint q;
            if (sharp) {
                q = 0.5 * (p(k) + p(k + 1));
            } else {
                const LoopRefinePoint c1 = loopSideCentroid(g, n, side, k);
                const LoopRefinePoint c2 = loopSideCentroid(h, n, twinSide, n - 2 - k);
                q = 0.125 * (3.0 * c1 + 3.0 * c2 + p(k) + p(k + 1));
            }
            storeLoopPoint(w.line(static_cast<std::size_t>(i), 2 * k + 1), q);
        }
    });
}

void QxLoopSurface::computeVertexPoints(RefineWork& w) const {
    const int n = w.n;
    const auto count = static_cast<std::int64_t>(vertices_.size());
    // Runs of consecutive vertices, each with ring buffers of its own: a few
    // runs a thread.
    const bool parallel = count >= 4096;
    const int runs = parallel ? static_cast<int>(std::min<std::int64_t>(
                                    count, 4 * QxParallelFor::team(true)))
                              : 1;
    QxParallelFor::shares(runs, count, [&](int, std::int64_t first, std::int64_t last) {
        std::vector<QxMeshFace*> ring;
        std::vector<QxMeshEdge*> outCreases;
        std::vector<QxMeshEdge*> inCreases;
        for (std::int64_t i = first; i < last; ++i) {
            QxLoopSurfaceVertex* vertex = vertices_[static_cast<std::size_t>(i)];
            ring.clear();
            collectFaceRing(ring, vertex);
            if (ring.empty())
                continue;
            int m = 0;
            bool boundary = false;
            QxMeshEdge* outBoundary = nullptr;
            QxMeshEdge* inBoundary = nullptr;
            outCreases.clear();
            inCreases.clear();
            LoopRefinePoint v;
            LoopRefinePoint neighbours;
            bool first = true;
            for (QxMeshFace* f : ring) {
                QxMeshEdge* out = f->edge;
                for (int k = 0; k < 3 && out->origin != vertex; ++k)
                    out = out->next;
                QxMeshEdge* in = out->prev;
                const LoopRefineGrid g{loopFace(f)};
                if (first) {
                    v = g.at(sidePlace(n, edgeSides_[static_cast<std::size_t>(out->mark)], 0));
                    first = false;
                }
                neighbours += g.at(sidePlace(n, edgeSides_[static_cast<std::size_t>(in->mark)], n - 2));
                if (!out->twin) {
                    boundary = true;
                    outBoundary = out;
                } else if (static_cast<QxLoopSurfaceEdge*>(out)->crease) {
                    ++m;
                    outCreases.push_back(out);
                }
                if (!in->twin) {
                    boundary = true;
                    inBoundary = in;
                } else if (static_cast<QxLoopSurfaceEdge*>(in)->crease) {
                    ++m;
                    inCreases.push_back(in);
                }
            }
            // The point next to the vertex along an edge leaving or reaching it.
            const auto nextOut = [&](const QxMeshEdge* e) {
                return LoopRefineGrid{static_cast<const QxLoopSurfaceFace*>(e->face)}.at(
                    sidePlace(n, edgeSides_[static_cast<std::size_t>(e->mark)], 1));
            };
            const auto nextIn = [&](const QxMeshEdge* e) {
                return LoopRefineGrid{static_cast<const QxLoopSurfaceFace*>(e->face)}.at(
                    sidePlace(n, edgeSides_[static_cast<std::size_t>(e->mark)], n - 2));
            };
            LoopRefinePoint q = v;
            if ((m > 0 && boundary) || (m > 4 && !boundary) || vertex->cusp) {
                q = v; // a corner
            } else if (boundary) {
                if (outBoundary && inBoundary)
                    q = 0.125 * (nextOut(outBoundary) + nextIn(inBoundary) + 6.0 * v);
            } else if (m == 4) {
                const QxMeshEdge* a = outCreases.empty() ? nullptr : outCreases.front();
                const QxMeshEdge* b = nullptr;
                for (const QxMeshEdge* e : inCreases)
                    if (a && e != a->twin) {
                        b = e;
                        break;
                    }
                if (a && b)
                    q = 0.125 * (nextOut(a) + nextIn(b) + 6.0 * v);
            } else {
                const double faces = static_cast<double>(ring.size());
                const double c = 0.375 + 0.25 * std::cos(6.28318530717959 / faces);
                const double beta = (0.625 - c * c) / faces;
                q = beta * neighbours + (1.0 - faces * beta) * v;
            }
            storeLoopPoint(w.vertexPoints.data() + static_cast<std::size_t>(i) * 3, q);
        }
    });
}

void QxLoopSurface::assembleGrids(RefineWork& w) {
    const int n = w.n;
    const int nn = w.nNext;
    const auto count = static_cast<std::int64_t>(faces_.size());
    QxParallelFor::each(count, count * n * n >= 16384, [&](std::int64_t i) {
        QxLoopSurfaceFace* face = faces_[static_cast<std::size_t>(i)];
        const LoopRefineGrid g{face};
        std::array<std::vector<float>, 3> next;
        for (auto& axis : next)
            axis.resize(gridPoints(nn));
        const auto put = [&](int r, int c, const float* p) {
            const std::size_t k = gridIndex(r, c);
            next[0][k] = p[0];
            next[1][k] = p[1];
            next[2][k] = p[2];
        };
        const auto putPoint = [&](int r, int c, const LoopRefinePoint& p) {
            float f[3];
            storeLoopPoint(f, p);
            put(r, c, f);
        };
        // Corners and the three side lines.
        QxMeshEdge* e = face->edge;
        for (int side = 0; side < 3; ++side, e = e->next) {
            const auto corner = static_cast<std::size_t>(
                static_cast<QxLoopSurfaceVertex*>(e->origin)->number);
            const GridPlace c0 = sidePlace(nn, side, 0);
            put(c0.r, c0.c, w.vertexPoints.data() + corner * 3);
            const auto own = static_cast<std::size_t>(e->mark);
            const auto owner = static_cast<std::size_t>(w.owner[own]);
            for (int j = 1; j <= nn - 2; ++j) {
                const GridPlace place = sidePlace(nn, side, j);
                put(place.r, place.c, w.line(owner, owner == own ? j : nn - 1 - j));
            }
        }
        // Interior odd points, one per old segment off the face's sides.
        for (int r = 1; r <= n - 2; ++r)
            for (int c = 0; c < r; ++c)
                putPoint(2 * r, 2 * c + 1,
                         0.125 * (3.0 * g.up(r - 1, c) + 3.0 * g.down(r, c) + g.at(r, c) +
                                  g.at(r, c + 1)));
        for (int r = 0; r <= n - 2; ++r)
            for (int c = 1; c <= r; ++c)
                putPoint(2 * r + 1, 2 * c,
                         0.125 * (3.0 * g.up(r, c) + 3.0 * g.down(r, c - 1) + g.at(r, c) +
                                  g.at(r + 1, c)));
        for (int r = 1; r <= n - 2; ++r)
            for (int c = 0; c < r; ++c)
                putPoint(2 * r + 1, 2 * c + 1,
                         0.125 * (3.0 * g.up(r, c) + 3.0 * g.down(r, c) + g.at(r, c) +
                                  g.at(r + 1, c + 1)));
        // Interior old points.
        for (int r = 2; r <= n - 2; ++r)
            for (int c = 1; c < r; ++c) {
                const LoopRefinePoint ring = g.at(r, c - 1) + g.at(r, c + 1) + g.at(r - 1, c) +
                                             g.at(r + 1, c) + g.at(r - 1, c - 1) +
                                             g.at(r + 1, c + 1);
                putPoint(2 * r, 2 * c,
                         (1.0 - 6.0 * loopRefineBeta6) * g.at(r, c) + loopRefineBeta6 * ring);
            }
        // The old grid is still read by the neighbours' passes above only
        // through the work buffers, so it can go now.
        face->grid = std::move(next);
    });
}
