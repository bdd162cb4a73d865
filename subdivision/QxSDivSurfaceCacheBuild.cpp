// Building the level-1 (or level-0) grids from the control mesh, releasing
// them, and the size estimate that guards a build.
#include "subdivision/QxSDivSurfaceCache.h"
#include "subdivision/QxSDivCentreNormal.h"

#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelWork.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <new>
#include <utility>

namespace {

// (next corner - corner) x (previous corner - corner), in doubles.
Qx3DVector cornerCross(const float* x, const float* y, const float* z, int p, int next,
                       int previous) {
    const double ax = double(x[next]) - x[p], ay = double(y[next]) - y[p],
                 az = double(z[next]) - z[p];
    const double bx = double(x[previous]) - x[p], by = double(y[previous]) - y[p],
                 bz = double(z[previous]) - z[p];
    return {ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx};
}

// Record bytes of the largest quad mesh a thread keeps between builds.
constexpr std::size_t keptQuadRecordBytes = std::size_t{1} << 20;

double lengthOf(const Qx3DVector& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

} // namespace

// The level-0 normals of a 2 x 2 grid whose positions are set: corners 0, 1
// and 3 their own unit cross products; corner 2, a split polygon's centre,
// keeps its product unnormalised in centreProduct (x, y, z) for the average
// over the faces around the centre.
void QxSDivSurfaceCache::flatCornerNormals(float* g, double* centreProduct) {
    const float* x = g;
    const float* y = g + 4;
    const float* z = g + 8;
    for (int k = 0; k < 4; ++k) {
        const int p = cornerIndex2[k];
        Qx3DVector n = cornerCross(x, y, z, p, cornerIndex2[(k + 1) % 4], cornerIndex2[(k + 3) % 4]);
        if (k == 2) {
            centreProduct[0] = n.x;
            centreProduct[1] = n.y;
            centreProduct[2] = n.z;
            continue;
        }
        const double length = lengthOf(n);
        if (length >= 1e-12)
            n *= 1.0 / length;
        g[12 + p] = static_cast<float>(n.x);
        g[16 + p] = static_cast<float>(n.y);
        g[20 + p] = static_cast<float>(n.z);
    }
}

bool QxSDivSurfaceCache::build(const QxSDivSurfaceMesh& control, bool mirror,
                               const Qx3DPoint& mirrorPoint, const Qx3DVector& mirrorDirection,
                               bool connectRim, bool smooth) {
    clear();
    if (!mirror && buildSplitControl(control, true, smooth))
        return true;
    // The quad mesh of the previous build on this thread, emptied with its
    // pools' storage kept: its records are carved from memory in place
    // rather than from fresh pages (the copy and the step write millions of
    // them for a large surface, a few thousand for each of many small ones).
    thread_local std::unique_ptr<QxSDivMesh> keptQuads;
    std::unique_ptr<QxSDivMesh> quads = std::move(keptQuads);
    if (!quads)
        quads = std::make_unique<QxSDivMesh>(control.textureKindCount);
    if (mirror) {
        quads->buildMirrored(control, mirrorPoint, mirrorDirection, connectRim);
    } else if (!smooth) {
        quads->copyFrom(control);
    }
    if (smooth && !mirror) {
        quads->subdivideFrom(control); // read in place: no copy first
    } else if (smooth) {
        quads->subdivide();
    } else {
        std::vector<std::int32_t> parents;
        quads->splitFaces(parents);
    }
    buildFromQuads(*quads, smooth);
    // Kept for the next build when small: a large mesh gives its storage back.
    const std::size_t recordBytes =
        static_cast<std::size_t>(quads->vertexCount) * sizeof(QxPooledRecord<QxSDivVertex>) +
        static_cast<std::size_t>(quads->edgeCount) * sizeof(QxPooledRecord<QxSDivEdge>) +
        static_cast<std::size_t>(quads->faceCount) * sizeof(QxPooledRecord<QxSDivFace>);
    if (recordBytes <= keptQuadRecordBytes) {
        quads->clear();
        keptQuads = std::move(quads);
    }
    return true;
}

void QxSDivSurfaceCache::buildFromQuads(QxSDivMesh& quads, bool smooth) {
    clear();
    // Number the quad mesh's edges and vertices, and check that every face
    // is a quad (a face the steps could not split leaves the cache empty).
    std::vector<QxMeshEdge*> quadEdges;
    quadEdges.reserve(static_cast<std::size_t>(quads.edgeCount));
    for (QxMeshEdge* e = quads.firstEdge; e; e = e->listNext) {
        e->mark = static_cast<std::int32_t>(quadEdges.size());
        quadEdges.push_back(e);
    }
    std::vector<const QxMeshVertex*> quadVertices;
    quadVertices.reserve(static_cast<std::size_t>(quads.vertexCount));
    for (QxMeshVertex* v = quads.firstVertex; v; v = v->next) {
        QxSDivMesh::sdivVertex(v)->mark = static_cast<std::int32_t>(quadVertices.size());
        quadVertices.push_back(v);
    }
    for (QxMeshFace* f = quads.firstFace; f; f = f->next) {
        const QxMeshEdge* e = f->edge;
        if (!e || !e->next || !e->next->next || !e->next->next->next ||
            e->next->next->next->next != e)
            return;
    }

    // Faces, then vertices, then edges, each in the quad mesh's order.
    const std::size_t faceTotal = static_cast<std::size_t>(quads.faceCount);
    const std::size_t vertexTotal = quadVertices.size();
    const std::size_t edgeTotal = quadEdges.size();
    vertexPool_.reserve(vertexTotal);
    edgePool_.reserve(edgeTotal);
    facePool_.reserve(faceTotal);
    std::vector<std::int32_t> firstEdges;
    firstEdges.reserve(faceTotal);
    faces_.reserve(faceTotal);
    for (QxMeshFace* f = quads.firstFace; f; f = f->next) {
        QxSDivFace* src = QxSDivMesh::sdivFace(f);
        auto* face = static_cast<QxSDivCacheFace*>(newFace());
        if (src->texCoords && textureKindCount_ > 0) {
            if (textureKindCount_ == quads.textureKindCount) {
                // The same kinds: the quad's array is taken over whole.
                face->texCoords.reset(src->texCoords.release());
            } else {
                face->texCoords = makeCacheTexCoords(textureKindCount_);
                for (int k = 0; k < textureKindCount_ && k < quads.textureKindCount; ++k)
                    face->texCoords[k] = std::move(src->texCoords[k]);
            }
        }
        face->material = src->material;
        face->texture = src->texture;
        face->number = static_cast<std::int32_t>(faces_.size());
        appendFace(face);
        faces_.push_back(face);
        firstEdges.push_back(f->edge->mark);
    }
    // The vertex and the edge slots are each taken in one request (the
    // slots that one request per record would give, in the same order), so
    // that every record's address is known before any is made: a vertex or
    // an edge is then made whole, links included, by one iteration that
    // writes that record only. Making them cannot fail.
    std::vector<void*> vertexSlots(vertexTotal);
    std::vector<void*> edgeSlots(edgeTotal);
    vertexPool_.allocate(vertexTotal, vertexSlots.data());
    edgePool_.allocate(edgeTotal, edgeSlots.data());
    // The records' addresses: a slot holds its record at its start.
    void* const* const vertexSlot = vertexSlots.data();
    void* const* const edgeSlot = edgeSlots.data();
    const auto vertexAt = [vertexSlot](std::size_t i) {
        return static_cast<QxSDivCacheVertex*>(vertexSlot[i]);
    };
    const auto edgeAt = [edgeSlot](std::size_t i) { return static_cast<QxSDivEdge*>(edgeSlot[i]); };
    const auto edgeOf = [edgeAt](const QxMeshEdge* e) {
        return e ? edgeAt(static_cast<std::size_t>(e->mark)) : nullptr;
    };
    vertices_.resize(vertexTotal);
    edges_.resize(edgeTotal);
    std::vector<const Qx3DPoint*> positions(vertexTotal);
    const auto vertexLoop = static_cast<std::int64_t>(vertexTotal);
    QxParallelFor::each(vertexLoop, vertexLoop >= QxParallelWork::kCheapItems, [&](std::int64_t at) {
        const auto i = static_cast<std::size_t>(at);
        const QxMeshVertex* v = quadVertices[i];
        QxSDivCacheVertex* vertex = ::new (vertexSlot[i]) QxPooledRecord<QxSDivCacheVertex>();
        vertex->cusp = QxSDivMesh::sdivVertex(v)->cusp;
        vertex->number = static_cast<std::int32_t>(i);
        vertex->edge = edgeOf(v->edge);
        vertex->prev = i > 0 ? vertexAt(i - 1) : nullptr;
        vertex->next = i + 1 < vertexTotal ? vertexAt(i + 1) : nullptr;
        vertices_[i] = vertex;
        positions[i] = &QxPolygonMesh::positionOf(v);
    });
    const auto edgeLoop = static_cast<std::int64_t>(edgeTotal);
    QxParallelFor::each(edgeLoop, edgeLoop >= QxParallelWork::kCheapItems, [&](std::int64_t at) {
        const auto i = static_cast<std::size_t>(at);
        const QxMeshEdge* e = quadEdges[i];
        QxSDivEdge* edge = ::new (edgeSlot[i]) QxPooledRecord<QxSDivEdge>();
        edge->crease = QxSDivMesh::sdivEdge(e)->crease;
        edge->mark = static_cast<std::int32_t>(i);
        edge->origin =
            e->origin ? vertexAt(static_cast<std::size_t>(QxSDivMesh::sdivVertex(e->origin)->mark))
                      : nullptr;
        edge->prev = edgeOf(e->prev);
        edge->next = edgeOf(e->next);
        edge->twin = edgeOf(e->twin);
        edge->listPrev = i > 0 ? edgeAt(i - 1) : nullptr;
        edge->listNext = i + 1 < edgeTotal ? edgeAt(i + 1) : nullptr;
        edges_[i] = edge;
    });
    // The lists as the appends would leave them.
    if (vertexTotal > 0) {
        firstVertex = vertices_.front();
        lastVertex = vertices_.back();
    }
    if (edgeTotal > 0) {
        firstEdge = edges_.front();
        lastEdge = edges_.back();
    }
    QxMeshTopology::vertexCount = static_cast<std::int32_t>(vertexTotal);
    QxMeshTopology::edgeCount = static_cast<std::int32_t>(edgeTotal);
    for (QxMeshEdge* e : quadEdges)
        e->mark = 0;
    finishQuadRecords(firstEdges, positions, smooth);
}

void QxSDivSurfaceCache::finishQuadRecords(const std::vector<std::int32_t>& firstEdges,
                                           const std::vector<const Qx3DPoint*>& positions,
                                           bool smooth, const std::vector<std::size_t>* quadRuns) {
    // Face edges and sides, then the 2 x 2 grids.
    edgeSides_.assign(edges_.size(), 0);
    a_ = 2;
    cellsPerFace_ = 1;
    storageFloats_ = faces_.size() * faceFloats();
    probeAllocation(storageFloats_ * sizeof(float));
    storage_ = makeLargeArray<float>(storageFloats_);
    if (smooth) {
        initialiseFaceGrids(firstEdges, positions, nullptr);
    } else {
        FlatNormalWork work{std::make_unique_for_overwrite<double[]>(3 * faces_.size()),
                            quadRuns ? nullptr : std::make_unique<std::uint8_t[]>(vertices_.size()),
                            quadRuns};
        initialiseFaceGrids(firstEdges, positions, &work);
        computeFlatNormals(work);
    }
    rebuildFaceArray();
}

void QxSDivSurfaceCache::placeGrids() {
    const std::size_t stride = faceFloats();
    for (QxSDivCacheFace* face : faces_)
        face->grids = storage_.get() + stride * static_cast<std::size_t>(face->number);
}

void QxSDivSurfaceCache::initialiseFaceGrids(const std::vector<std::int32_t>& firstEdges,
                                             const std::vector<const Qx3DPoint*>& positions,
                                             FlatNormalWork* flat) {
    const std::int64_t count = static_cast<std::int64_t>(faces_.size());
    const std::size_t stride = faceFloats();
    QxParallelFor::each(count, worthParallel(count), [&](std::int64_t i) {
        QxSDivCacheFace* face = faces_[static_cast<std::size_t>(i)];
        face->edge = edges_[static_cast<std::size_t>(firstEdges[static_cast<std::size_t>(i)])];
        face->grids = storage_.get() + stride * static_cast<std::size_t>(face->number);
        float* g = face->grids;
        QxMeshEdge* e = face->edge;
        for (int k = 0; k < 4; ++k, e = e->next) {
            e->face = face;
            edgeSides_[static_cast<std::size_t>(e->mark)] = static_cast<std::uint8_t>(k);
            const Qx3DPoint& p =
                *positions[static_cast<std::size_t>(cacheVertex(e->origin)->number)];
            const int c = cornerIndex2[k];
            g[c] = static_cast<float>(p.x);
            g[4 + c] = static_cast<float>(p.y);
            g[8 + c] = static_cast<float>(p.z);
        }
        for (int j = 12; j < 24; ++j)
            g[j] = 0.0f;
        if (flat) {
            flatCornerNormals(g, flat->centreProducts.get() + 3 * static_cast<std::size_t>(i));
            // Faces sharing a centre store the same flag.
            if (flat->isCentre)
                std::atomic_ref<std::uint8_t>(
                    flat->isCentre[static_cast<std::size_t>(
                        cacheVertex(face->edge->next->next->origin)->number)])
                    .store(1, std::memory_order_relaxed);
        }
    });
}

void QxSDivSurfaceCache::computeFlatNormals(const FlatNormalWork& work) {
    const double* centreProducts = work.centreProducts.get();
    if (work.quadRuns) {
        // The split-control quads of one control face, summed in the order
        // the centre's ring meets them: from its edge (the spoke out of
        // corner 0, which lies in quad 1) round to quad 0.
        const std::vector<std::size_t>& runs = *work.quadRuns;
        const auto polygonTotal = static_cast<std::int64_t>(runs.size() - 1);
        QxParallelFor::each(polygonTotal, worthParallel(polygonTotal), [&](std::int64_t at) {
            const std::size_t first = runs[static_cast<std::size_t>(at)];
            const std::size_t n = runs[static_cast<std::size_t>(at) + 1] - first;
            Qx3DVector sum;
            for (std::size_t j = 1; j <= n; ++j) {
                const double* product = centreProducts + 3 * (first + j % n);
                sum += Qx3DVector(product[0], product[1], product[2]);
            }
            const Qx3DVector normal = sdivUnitCentreNormal(sum);
            for (std::size_t j = 0; j < n; ++j)
                sdivStoreCentreNormal(gridsOf(first + j), normal);
        });
        return;
    }
    const std::uint8_t* isCentre = work.isCentre.get();
    // One pass over the centres: every face's corner 2 is written by its own
    // centre vertex only.
    const std::int64_t vertexTotal = static_cast<std::int64_t>(vertices_.size());
    QxParallelFor::ranges(
        vertexTotal, worthParallel(vertexTotal), [&](std::int64_t begin, std::int64_t end) {
            std::vector<QxMeshEdge*> ring;
            for (std::int64_t i = begin; i < end; ++i) {
                if (!isCentre[static_cast<std::size_t>(i)])
                    continue;
                QxSDivCacheVertex* v = vertices_[static_cast<std::size_t>(i)];
                collectVertexRing(ring, v);
                Qx3DVector sum;
                for (QxMeshEdge* e : ring) {
                    if (e->origin == v && edgeSides_[static_cast<std::size_t>(e->mark)] == 2) {
                        const double* product =
                            centreProducts +
                            3 * static_cast<std::size_t>(cacheFace(e->face)->number);
                        sum += Qx3DVector(product[0], product[1], product[2]);
                    }
                }
                const Qx3DVector normal = sdivUnitCentreNormal(sum);
                for (QxMeshEdge* e : ring) {
                    if (e->origin != v || edgeSides_[static_cast<std::size_t>(e->mark)] != 2)
                        continue;
                    sdivStoreCentreNormal(cacheFace(e->face)->grids, normal);
                }
            }
        });
}

void QxSDivSurfaceCache::releaseFaceData() {
    const std::int64_t count = static_cast<std::int64_t>(faces_.size());
    QxParallelFor::each(count, worthParallel(count), [this](std::int64_t i) {
        faces_[static_cast<std::size_t>(i)]->texCoords.reset();
        faces_[static_cast<std::size_t>(i)]->grids = nullptr;
    });
    faces_.clear();
    edges_.clear();
    vertices_.clear();
    edgeSides_.clear();
    ringEdges_ = {};
    ringStarts_ = {};
    storage_.reset();
    storageFloats_ = 0;
}

std::optional<std::size_t> QxSDivSurfaceCache::estimateCacheBytes(const QxSDivSurfaceMesh& control,
                                                                  bool mirror, int level) {
    return estimateCacheBytes(control, mirror, level, maxCacheBytes);
}

std::optional<std::size_t> QxSDivSurfaceCache::estimateCacheBytes(const QxSDivSurfaceMesh& control,
                                                                  bool mirror, int level,
                                                                  std::size_t limit) {
    // Quads after the first step: one per face corner; a mirror doubles them
    // and may bridge every rim edge with one more face (four quads).
    std::size_t quads = 0;
    std::size_t rimEdges = 0;
    for (const QxMeshFace* f = control.firstFace; f; f = f->next)
        quads += static_cast<std::size_t>(std::max(QxSDivMesh::sdivFace(f)->cornerCount, 0));
    if (mirror)
        for (const QxMeshEdge* e = control.firstEdge; e; e = e->listNext)
            rimEdges += e->twin ? 0 : 1;
    std::size_t total = 0;
    const auto mulAdd = [&total](std::size_t a, std::size_t b) {
        std::size_t product = 0;
        return !__builtin_mul_overflow(a, b, &product) &&
               !__builtin_add_overflow(total, product, &total);
    };
    if (mirror) {
        std::size_t doubled = 0;
        if (__builtin_mul_overflow(quads, std::size_t{2}, &doubled) ||
            __builtin_mul_overflow(rimEdges, std::size_t{4}, &rimEdges) ||
            __builtin_add_overflow(doubled, rimEdges, &quads))
            return std::nullopt;
    }
    if (level > 62)
        return std::nullopt;
    const int steps = level > 1 ? level - 1 : 0;
    std::size_t a = (std::size_t{1} << steps) + 1;
    std::size_t previous = steps > 0 ? (std::size_t{1} << (steps - 1)) + 1 : 0;
    std::size_t aa = 0;
    std::size_t pp = 0;
    if (__builtin_mul_overflow(a, a, &aa) || __builtin_mul_overflow(previous, previous, &pp))
        return std::nullopt;
    // Per quad: the six grids of the last level; while that level is made,
    // the six old grids and the level's face work (face points, line sums,
    // interior points: about 9 floats per old point) and the side work of
    // its four half-edges; then the records.
    std::size_t floatsPerQuad = 0;
    if (__builtin_mul_overflow(aa, std::size_t{6}, &floatsPerQuad) ||
        __builtin_add_overflow(floatsPerQuad, pp * 15 + previous * 24, &floatsPerQuad))
        return std::nullopt;
    const std::size_t recordBytes = sizeof(QxSDivCacheFace) + 4 * sizeof(QxSDivEdge) +
                                    sizeof(QxSDivCacheVertex) + 4 * sizeof(void*) + 2;
    if (!mulAdd(quads, floatsPerQuad * sizeof(float)) || !mulAdd(quads, recordBytes))
        return std::nullopt;
    if (total > limit)
        return std::nullopt;
    return total;
}

std::size_t QxSDivSurfaceCache::memoryBytes() const {
    return storageFloats_ * sizeof(float) + faceTable_.bytes() +
           faces_.size() * (sizeof(QxSDivCacheFace) + sizeof(void*)) +
           edges_.size() * (sizeof(QxSDivEdge) + sizeof(void*) + 1) +
           vertices_.size() * (sizeof(QxSDivCacheVertex) + sizeof(void*));
}
