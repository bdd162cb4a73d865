// Shading normals of the refined grids, after the last level. Interior grid
// points get their normal directly; side points and corners sum the cell
// products of every face that shares them. Each face writes its products
// into its own slots, and the sums over a shared side or corner are then
// formed by one iteration in a fixed order, so the normals do not depend on
// the thread count.
#include "geometry/QxParallelFor.h"
#include "subdivision/QxSDivGridExtent.h"
#include "subdivision/QxSDivSurfaceCache.h"

#include <cmath>

namespace {

// Sum of the cross products (Q_k - P) x (Q_k+1 - P) over the neighbour pairs
// that exist in the grid, the neighbours taken as next column, next row,
// previous column, previous row.
inline void cellProducts(const float* x, const float* y, const float* z, int a, int r, int c,
                         float out[3]) {
    const int p = r * a + c;
    const int neighbours[4] = {c + 1 < a ? p + 1 : -1, r + 1 < a ? p + a : -1, c > 0 ? p - 1 : -1,
                               r > 0 ? p - a : -1};
    out[0] = out[1] = out[2] = 0.0f;
    for (int k = 0; k < 4; ++k) {
        const int i = neighbours[k];
        const int j = neighbours[(k + 1) & 3];
        if (i < 0 || j < 0)
            continue;
        const float ux = x[i] - x[p], uy = y[i] - y[p], uz = z[i] - z[p];
        const float vx = x[j] - x[p], vy = y[j] - y[p], vz = z[j] - z[p];
        out[0] += uy * vz - uz * vy;
        out[1] += uz * vx - ux * vz;
        out[2] += ux * vy - uy * vx;
    }
}

// Normalises in place; a vector shorter than 1e-9 becomes zero.
inline void normalise(float v[3]) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length < 1e-9f) {
        v[0] = v[1] = v[2] = 0.0f;
        return;
    }
    v[0] /= length;
    v[1] /= length;
    v[2] /= length;
}

std::size_t numberOf(const QxMeshEdge* e) {
    return static_cast<std::size_t>(e->mark);
}

} // namespace

void QxSDivSurfaceCache::accumulateNormals(std::vector<float>& sideSums,
                                           std::vector<float>& cornerProducts) {
    const std::int64_t count = static_cast<std::int64_t>(faces_.size());
    withGridExtent(a_, [&](auto a) {
        const std::size_t plane = static_cast<std::size_t>(a) * static_cast<std::size_t>(a);
        const std::size_t a2 = static_cast<std::size_t>(a - 2);
        QxParallelFor::each(count, worthParallel(count), [&](std::int64_t i) {
            const std::size_t f = static_cast<std::size_t>(i);
            float* g = faces_[f]->grids;
            const float* x = g;
            const float* y = g + plane;
            const float* z = g + 2 * plane;
            float* nx = g + 3 * plane;
            float* ny = g + 4 * plane;
            float* nz = g + 5 * plane;
            float n[3];
            for (int r = 1; r < a - 1; ++r) {
                for (int c = 1; c < a - 1; ++c) {
                    cellProducts(x, y, z, a, r, c, n);
                    normalise(n);
                    const std::size_t p = static_cast<std::size_t>(r * a + c);
                    nx[p] = n[0];
                    ny[p] = n[1];
                    nz[p] = n[2];
                }
            }
            QxMeshEdge* e = faces_[f]->edge;
            for (int k = 0; k < 4; ++k, e = e->next) {
                float* sums = sideSums.data() + numberOf(e) * 3 * a2;
                for (int m = 1; m < a - 1; ++m) {
                    const int p = QxSDivCacheFaceGrids::sidePoint(a, k, m);
                    cellProducts(x, y, z, a, p / a, p % a, n);
                    for (int q = 0; q < 3; ++q)
                        sums[static_cast<std::size_t>(q) * a2 + static_cast<std::size_t>(m - 1)] =
                            n[q];
                }
                const int p = QxSDivCacheFaceGrids::sidePoint(a, k, 0);
                cellProducts(x, y, z, a, p / a, p % a, n);
                float* corner = cornerProducts.data() + (f * 4 + static_cast<std::size_t>(k)) * 3;
                corner[0] = n[0];
                corner[1] = n[1];
                corner[2] = n[2];
            }
        });
    });
}

void QxSDivSurfaceCache::computeNormals() {
    if (faces_.empty() || a_ < 2)
        return;
    std::vector<float> sideSums(edges_.size() * 3 * static_cast<std::size_t>(a_ - 2));
    std::vector<float> cornerProducts(faces_.size() * 12);
    accumulateNormals(sideSums, cornerProducts);

    // Side normals: a sharp side keeps its own sums; a smooth pair is summed
    // by its owner (the lower list position) and stored for both. Each side
    // point of a face is written by one iteration: its half-edge's, or the
    // owner's of its pair.
    if (a_ > 2) {
        const std::int64_t edgeTotal = static_cast<std::int64_t>(edges_.size());
        withGridExtent(a_, [&](auto a) {
            const std::size_t plane = static_cast<std::size_t>(a) * static_cast<std::size_t>(a);
            const std::size_t a2 = static_cast<std::size_t>(a - 2);
            const auto store = [&](const QxMeshEdge* e, std::size_t m, const float n[3]) {
                float* g = cacheFace(e->face)->grids;
                const std::size_t p = static_cast<std::size_t>(QxSDivCacheFaceGrids::sidePoint(
                    a, edgeSides_[numberOf(e)], static_cast<int>(m)));
                g[3 * plane + p] = n[0];
                g[4 * plane + p] = n[1];
                g[5 * plane + p] = n[2];
            };
            QxParallelFor::each(edgeTotal, worthParallel(edgeTotal), [&](std::int64_t i) {
                const QxSDivEdge* e = edges_[static_cast<std::size_t>(i)];
                const float* own = sideSums.data() + static_cast<std::size_t>(i) * 3 * a2;
                const QxSDivEdge* t = static_cast<const QxSDivEdge*>(e->twin);
                if (!t || t->crease) {
                    for (std::size_t j = 0; j < a2; ++j) {
                        float n[3] = {own[j], own[a2 + j], own[2 * a2 + j]};
                        normalise(n);
                        store(e, j + 1, n);
                    }
                    return;
                }
                if (numberOf(e) > numberOf(t))
                    return;
                const float* other = sideSums.data() + numberOf(t) * 3 * a2;
                for (std::size_t j = 0; j < a2; ++j) {
                    const std::size_t jt = a2 - 1 - j;
                    float n[3] = {own[j] + other[jt], own[a2 + j] + other[a2 + jt],
                                  own[2 * a2 + j] + other[2 * a2 + jt]};
                    normalise(n);
                    store(e, j + 1, n);
                    store(t, jt + 1, n);
                }
            });
        });
    }

    // Corner normals, one iteration per vertex writing the corners of the
    // faces around it: one normal for a smooth vertex; per sector of faces
    // between crease edges for a creased vertex or a cusp.
    const int a = a_;
    const std::size_t plane = static_cast<std::size_t>(a) * static_cast<std::size_t>(a);
    const std::int64_t vertexTotal = static_cast<std::int64_t>(vertices_.size());
    QxParallelFor::ranges(
        vertexTotal, worthParallel(vertexTotal), [&](std::int64_t begin, std::int64_t end) {
            std::vector<QxMeshEdge*> scratch;
            for (std::int64_t i = begin; i < end; ++i) {
                QxSDivCacheVertex* v = vertices_[static_cast<std::size_t>(i)];
                const std::span<QxMeshEdge* const> ring =
                    ringOf(static_cast<std::size_t>(i), scratch);
                // The ring's faces as (outgoing edge, incoming edge) pairs.
                std::size_t pairs = 0;
                int creases = 0;
                bool boundary = false;
                for (QxMeshEdge* e : ring) {
                    if (e->origin != v)
                        continue;
                    ++pairs;
                    if (!e->twin)
                        boundary = true;
                    else if (QxSDivMesh::sdivEdge(e)->crease)
                        ++creases;
                }
                if (pairs == 0)
                    continue;
                const auto cornerOf = [&](const QxMeshEdge* outgoing) {
                    const std::size_t f =
                        static_cast<std::size_t>(cacheFace(outgoing->face)->number);
                    return cornerProducts.data() + (f * 4 + edgeSides_[numberOf(outgoing)]) * 3;
                };
                const auto write = [&](const QxMeshEdge* outgoing, const float n[3]) {
                    float* g = cacheFace(outgoing->face)->grids;
                    const std::size_t p = static_cast<std::size_t>(
                        QxSDivCacheFaceGrids::sidePoint(a, edgeSides_[numberOf(outgoing)], 0));
                    g[3 * plane + p] = n[0];
                    g[4 * plane + p] = n[1];
                    g[5 * plane + p] = n[2];
                };
                // Ring entries alternate outgoing, incoming, both of one face.
                std::size_t start = 0;
                if (!v->cusp && creases == 0) {
                    float n[3] = {0.0f, 0.0f, 0.0f};
                    for (std::size_t k = 0; k < ring.size(); k += 2) {
                        const float* c = cornerOf(ring[k]);
                        n[0] += c[0], n[1] += c[1], n[2] += c[2];
                    }
                    normalise(n);
                    for (std::size_t k = 0; k < ring.size(); k += 2)
                        write(ring[k], n);
                    continue;
                }
                if (!boundary) {
                    for (std::size_t k = 0; k < ring.size(); k += 2) {
                        if (QxSDivMesh::sdivEdge(ring[k])->crease) {
                            start = k;
                            break;
                        }
                    }
                }
                const std::size_t total = ring.size();
                std::size_t sectorBegin = 0;
                float n[3] = {0.0f, 0.0f, 0.0f};
                for (std::size_t step = 0; step < total; step += 2) {
                    const QxMeshEdge* outgoing = ring[(start + step) % total];
                    const QxMeshEdge* incoming = ring[(start + step + 1) % total];
                    const float* c = cornerOf(outgoing);
                    n[0] += c[0], n[1] += c[1], n[2] += c[2];
                    const bool last = step + 2 >= total;
                    if (!last && !QxSDivMesh::sdivEdge(incoming)->crease)
                        continue;
                    normalise(n);
                    for (std::size_t s = sectorBegin; s <= step; s += 2)
                        write(ring[(start + s) % total], n);
                    n[0] = n[1] = n[2] = 0.0f;
                    sectorBegin = step + 2;
                }
            }
        });
}
