// The level-0 records made straight from the control mesh: the quads that
// copying the control mesh and splitting every n-gon through its edge
// midpoints and centroid would give, in the same order, with the same links,
// positions and texture coordinates, without the two intermediate meshes.
// One Catmull-Clark step of the copy gives the same records in the same
// order: for level 1 only the points and the texture coordinates are the
// step's (subdivision/QxSDivSplitPlanStep.cpp).
//
// Numbering (E old edges, C face corners in face order):
//   vertices: the old ones, one midpoint per edge pair (made by the earlier
//             edge of the pair), one centre per face;
//   edges:    2i and 2i + 1 are the halves of old edge i, 2E + 2j and
//             2E + 2j + 1 the spokes in and out at corner j;
//   faces:    one per corner j: corner, midpoint of its edge, centre,
//             midpoint of the edge before it.
#include "subdivision/QxSDivSurfaceCache.h"
#include "subdivision/QxSDivCentreNormal.h"
#include "subdivision/QxSDivSplitPlan.h"

#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelWork.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace {

std::int64_t splitLoop(std::size_t count) {
    return static_cast<std::int64_t>(count);
}

// The vertex and edge lists in list order.
void collectSplitRecords(const QxSDivSurfaceMesh& control, QxSDivSplitPlan& plan) {
    plan.oldVertices.reserve(static_cast<std::size_t>(std::max(control.vertexCount, 0)));
    for (const QxMeshVertex* v = control.firstVertex; v; v = v->next)
        plan.oldVertices.push_back(v);
    plan.oldEdges.reserve(static_cast<std::size_t>(std::max(control.edgeCount, 0)));
    for (const QxMeshEdge* e = control.firstEdge; e; e = e->listNext)
        plan.oldEdges.push_back(e);
}

// Every edge's origin and twin and every vertex's edge as numbers (kept
// for the records); false for a link outside the lists or twins that are
// not mutual. The lookups only read the tables: each iteration writes its
// own entries.
bool numberSplitLinks(QxSDivSplitPlan& plan) {
    const std::size_t edgeCount = plan.edgeCount();
    const bool keep = plan.keep;
    if (keep) {
        plan.originOf.resize(edgeCount);
        plan.twinOf.resize(edgeCount);
    }
    const QxSDivRecordNumbers<QxMeshVertex>& vertexNumbers = plan.vertexNumbers;
    const QxSDivRecordNumbers<QxMeshEdge>& edgeNumbers = plan.edgeNumbers;
    int broken = 0;
    int mismatched = 0;
    const auto edgeLoop = splitLoop(edgeCount);
    QxParallelFor::ranges(
        edgeLoop, edgeLoop >= QxParallelWork::kCheapItems,
        [&](std::int64_t begin, std::int64_t end) {
            int rangeBroken = 0;
            int rangeMismatched = 0;
            for (std::int64_t at = begin; at < end; ++at) {
                const auto i = static_cast<std::size_t>(at);
                const QxMeshEdge* e = plan.oldEdges[i];
                if (!e->origin || !e->next || !e->next->origin) {
                    rangeBroken |= 1;
                    continue;
                }
                const std::int32_t origin = vertexNumbers.find(e->origin);
                const std::int32_t twin = e->twin ? edgeNumbers.find(e->twin) : -1;
                // Twins in the list are mutual when the twin's twin is this edge.
                if (origin < 0 || vertexNumbers.find(e->next->origin) < 0 ||
                    (e->twin && (twin < 0 || e->twin->twin != e)))
                    rangeBroken |= 1;
                // The twin's end is checked as the twin's own origin test.
                if (twin >= 0 && e->twin->origin != e->next->origin)
                    rangeMismatched |= 1;
                if (keep) {
                    plan.originOf[i] = origin;
                    plan.twinOf[i] = twin;
                }
            }
            std::atomic_ref<int>(broken).fetch_or(rangeBroken, std::memory_order_relaxed);
            std::atomic_ref<int>(mismatched).fetch_or(rangeMismatched, std::memory_order_relaxed);
        });
    if (broken)
        return false;
    plan.twinsMatch = mismatched == 0;
    if (keep)
        plan.vertexEdgeOf.assign(plan.oldVertices.size(), -1);
    const auto vertexLoop = splitLoop(plan.oldVertices.size());
    QxParallelFor::ranges(vertexLoop, vertexLoop >= QxParallelWork::kCheapItems,
                          [&](std::int64_t begin, std::int64_t end) {
                              int rangeBroken = 0;
                              for (std::int64_t at = begin; at < end; ++at) {
                                  const auto i = static_cast<std::size_t>(at);
                                  if (const QxMeshEdge* e = plan.oldVertices[i]->edge) {
                                      const std::int32_t number = edgeNumbers.find(e);
                                      rangeBroken |= number < 0 ? 1 : 0;
                                      if (keep)
                                          plan.vertexEdgeOf[i] = number;
                                  }
                              }
                              std::atomic_ref<int>(broken).fetch_or(rangeBroken,
                                                                    std::memory_order_relaxed);
                          });
    return !broken;
}

// Face cycles as edge numbers (kept for the records); every edge in at most
// one cycle, the corner count the cycle's length, texture coordinates
// covering every corner. One walk measures the cycles; the lookups then run
// in parallel, each face writing its own range and claiming its edges.
bool numberSplitFaces(const QxSDivSurfaceMesh& control, QxSDivSplitPlan& plan) {
    const std::size_t edgeCount = plan.edgeCount();
    const auto faceTotal = static_cast<std::size_t>(std::max(control.faceCount, 0));
    const std::vector<QxSDivFace*>& given = control.faces;
    bool listed = true;
    std::size_t faceCount = 0;
    plan.firstEdgeOf.reserve(faceTotal + 1);
    std::size_t cornerTotal = 0;
    for (const QxMeshFace* f = control.firstFace; f; f = f->next, ++faceCount) {
        const QxSDivFace* face = QxSDivMesh::sdivFace(f);
        if (listed && (faceCount >= given.size() || given[faceCount] != face)) {
            listed = false;
            plan.ownFaces.assign(given.begin(), given.begin() + static_cast<std::ptrdiff_t>(faceCount));
        }
        if (!listed)
            plan.ownFaces.push_back(face);
        plan.firstEdgeOf.push_back(cornerTotal);
        std::size_t n = 0;
        for (const QxMeshEdge* h = f->edge; h;) {
            // A cycle longer than the edge list repeats an edge.
            if (++n > edgeCount)
                return false;
            h = h->next;
            if (h == f->edge)
                break;
        }
        if (n == 0 || static_cast<std::size_t>(std::max(face->cornerCount, 0)) != n)
            return false;
        cornerTotal += n;
        if (cornerTotal > edgeCount)
            return false;
    }
    plan.firstEdgeOf.push_back(cornerTotal);
    plan.cornerTotal = cornerTotal;
    if (listed && faceCount != given.size()) {
        listed = false;
        plan.ownFaces.assign(given.begin(), given.begin() + static_cast<std::ptrdiff_t>(faceCount));
    }
    plan.oldFaces = listed ? given.data() : plan.ownFaces.data();
    plan.oldFaceCount = faceCount;
    const bool keep = plan.keep;
    if (keep)
        plan.faceEdges.resize(cornerTotal);
    const auto inCycle = std::make_unique<std::uint8_t[]>(edgeCount);
    const QxSDivRecordNumbers<QxMeshEdge>& edgeNumbers = plan.edgeNumbers;
    int broken = 0;
    const auto faceLoop = splitLoop(plan.faceCount());
    QxParallelFor::ranges(
        faceLoop, faceLoop >= QxParallelWork::kCheapItems,
        [&](std::int64_t begin, std::int64_t end) {
            int rangeBroken = 0;
            for (std::int64_t at = begin; at < end; ++at) {
                const auto fi = static_cast<std::size_t>(at);
                const QxSDivFace* face = plan.oldFaces[fi];
                const std::size_t first = plan.firstEdgeOf[fi];
                const std::size_t n = plan.firstEdgeOf[fi + 1] - first;
                const QxMeshEdge* h = face->edge;
                for (std::size_t c = 0; c < n; ++c, h = h->next) {
                    const std::int32_t number = edgeNumbers.find(h);
                    if (number < 0) {
                        rangeBroken |= 1;
                        continue;
                    }
                    if (keep)
                        plan.faceEdges[first + c] = number;
                    // A second claim of an edge is a second cycle through it.
                    rangeBroken |=
                        std::atomic_ref<std::uint8_t>(inCycle[static_cast<std::size_t>(number)])
                                    .exchange(1, std::memory_order_relaxed) != 0
                            ? 1
                            : 0;
                }
                if (face->texCoords)
                    for (std::int32_t k = 0; k < plan.kinds; ++k)
                        if (const QxTexCoords* t = face->texCoords[k].get();
                            t && static_cast<std::size_t>(t->getLength()) < n)
                            rangeBroken |= 1;
            }
            std::atomic_ref<int>(broken).fetch_or(rangeBroken, std::memory_order_relaxed);
        });
    return !broken;
}

// Midpoint vertices: the earlier edge of a pair makes it, from its own
// ends, so an edge makes one unless its twin comes before it. The makers
// are counted in list order; then every edge finds its midpoint's number
// (its own, or its twin's) and a maker writes its position, each in its own
// slots. The centres follow the midpoints. A step's points (edge points in
// the midpoints' places, face points in the centres') come from
// placeStepPoints.
void placeSplitPoints(QxSDivSplitPlan& plan) {
    const std::size_t edgeCount = plan.edgeCount();
    const std::size_t oldVertexCount = plan.oldVertices.size();
    plan.vertexOf.resize(edgeCount);
    for (std::size_t i = 0; i < edgeCount; ++i) {
        const std::int32_t twin = plan.twinOf[i];
        if (twin < 0 || static_cast<std::size_t>(twin) >= i)
            plan.vertexOf[i] = static_cast<std::int32_t>(oldVertexCount + plan.midpointCount++);
    }
    // The new points are made in place by the passes below, each once,
    // rather than made empty one by one first (their destructor does
    // nothing, so the storage is simply freed).
    const std::size_t newPointCount = plan.midpointCount + plan.faceCount();
    plan.newPointBytes =
        std::make_unique_for_overwrite<std::byte[]>(newPointCount * sizeof(Qx3DPoint));
    plan.newPositions = reinterpret_cast<Qx3DPoint*>(plan.newPointBytes.get());
    plan.madeBy.resize(plan.midpointCount);
    const auto edgeLoop = splitLoop(edgeCount);
    QxParallelFor::each(edgeLoop, edgeLoop >= QxParallelWork::kCheapItems, [&](std::int64_t at) {
        const auto i = static_cast<std::size_t>(at);
        const std::int32_t twin = plan.twinOf[i];
        if (twin >= 0 && static_cast<std::size_t>(twin) < i) {
            plan.vertexOf[i] = plan.vertexOf[static_cast<std::size_t>(twin)];
            return;
        }
        const std::size_t m = static_cast<std::size_t>(plan.vertexOf[i]) - oldVertexCount;
        plan.madeBy[m] = static_cast<std::int32_t>(i);
        if (plan.smooth)
            return;
        const QxMeshEdge* e = plan.oldEdges[i];
        ::new (plan.newPositions + m) Qx3DPoint(
            (QxPolygonMesh::positionOf(e->origin) + QxPolygonMesh::positionOf(e->next->origin)) *
            0.5);
    });
    if (plan.smooth) {
        placeStepPoints(plan);
        return;
    }
    const auto faceLoop = splitLoop(plan.faceCount());
    QxParallelFor::each(faceLoop, faceLoop >= QxParallelWork::kCheapItems, [&](std::int64_t at) {
        const auto fi = static_cast<std::size_t>(at);
        Qx3DPoint centroid;
        for (std::size_t j = plan.firstEdgeOf[fi]; j < plan.firstEdgeOf[fi + 1]; ++j)
            centroid += QxPolygonMesh::positionOf(
                plan.oldEdges[static_cast<std::size_t>(plan.faceEdges[j])]->origin);
        centroid *= 1.0 / static_cast<double>(plan.firstEdgeOf[fi + 1] - plan.firstEdgeOf[fi]);
        ::new (plan.newPositions + plan.midpointCount + fi) Qx3DPoint(centroid);
    });
}

// What a control face gives its quads in place of texture coordinates: no
// array, the shared empty array, or arrays of their own.
enum SplitTexCoords : int { splitNoArray = 1, splitEmptyArray = 2, splitOwnArrays = 4 };

SplitTexCoords splitTexCoordsOf(const QxSDivFace* face, std::int32_t cacheKinds,
                                std::int32_t controlKinds) {
    if (!face->texCoords || cacheKinds <= 0)
        return splitNoArray;
    for (std::int32_t k = 0; k < cacheKinds && k < controlKinds; ++k)
        if (face->texCoords[k] != nullptr)
            return splitOwnArrays;
    return splitEmptyArray;
}

// The corner's quad texture coordinates of kind k: corner, midpoint of its
// edge, centre, midpoint of the edge before it.
std::unique_ptr<QxTexCoords> splitQuadTexCoords(const QxTexCoords& t, std::size_t j,
                                                std::size_t n) {
    const std::size_t j1 = (j + 1) % n;
    const std::size_t jp = (j + n - 1) % n;
    const float* u = t.getU();
    const float* v = t.getV();
    float centreU = 0.0f;
    float centreV = 0.0f;
    for (std::size_t c = 0; c < n; ++c) {
        centreU += u[c];
        centreV += v[c];
    }
    auto q = std::make_unique<QxTexCoords>(4);
    q->identifier = t.identifier;
    float* qu = q->getU();
    float* qv = q->getV();
    qu[0] = u[j];
    qv[0] = v[j];
    qu[1] = (u[j] + u[j1]) * 0.5f;
    qv[1] = (v[j] + v[j1]) * 0.5f;
    qu[2] = centreU / static_cast<float>(n);
    qv[2] = centreV / static_cast<float>(n);
    qu[3] = (u[jp] + u[j]) * 0.5f;
    qv[3] = (v[jp] + v[j]) * 0.5f;
    return q;
}

} // namespace

bool QxSDivSurfaceCache::buildSplitControl(const QxSDivSurfaceMesh& control, bool records,
                                           bool smooth) {
    // A step leaves a mesh without faces as it is: no quads to make here.
    if (smooth && (!records || !control.firstFace))
        return false;
    // Number the control records; any link outside the lists leaves this path.
    // The lists are walked first; the tables are then filled on all threads.
    QxSDivSplitPlan plan;
    plan.kinds = control.textureKindCount > 0 ? control.textureKindCount : 0;
    plan.keep = records;
    plan.smooth = smooth;
    collectSplitRecords(control, plan);
    if (!plan.vertexNumbers.number(plan.oldVertices.data(), plan.oldVertices.size()) ||
        !plan.edgeNumbers.number(plan.oldEdges.data(), plan.oldEdges.size()))
        return false;
    if (!numberSplitLinks(plan) || !numberSplitFaces(control, plan))
        return false;
    if (!records) {
        // The grids read the control records; only the edge numbers (which
        // half of a pair makes the midpoint) may be needed further.
        plan.vertexNumbers.reset();
        if (plan.twinsMatch)
            plan.edgeNumbers.reset();
        plan.oldVertices = std::vector<const QxMeshVertex*>();
        plan.oldEdges = std::vector<const QxMeshEdge*>();
        makeSplitSurface(plan);
        return true;
    }
    placeSplitPoints(plan);

    // The records, in list order.
    vertexPool_.reserve(plan.vertexTotal());
    edgePool_.reserve(plan.newEdgeCount());
    facePool_.reserve(plan.cornerTotal);
    faces_.reserve(plan.cornerTotal);
    vertices_.reserve(plan.vertexTotal());
    edges_.reserve(plan.newEdgeCount());
    std::vector<std::int32_t> firstEdges(plan.cornerTotal);
    makeSplitFaces(plan, firstEdges);
    std::vector<const Qx3DPoint*> positions(plan.vertexTotal());
    makeSplitVertices(plan, positions);
    makeSplitEdges(plan);
    linkSplitRecords(plan);
    finishQuadRecords(firstEdges, positions, smooth, smooth ? nullptr : &plan.firstEdgeOf);
    return true;
}

// Faces: one quad per control corner, numbered in corner order. Slots are
// taken in list order, then each control face makes its own quads in
// parallel and the list is linked. A failed allocation of texture
// coordinates is raised only once every record is made and linked, so that
// clearing the cache finds whole lists.
void QxSDivSurfaceCache::makeSplitFaces(const QxSDivSplitPlan& plan,
                                        std::vector<std::int32_t>& firstEdges) {
    const std::size_t cornerTotal = plan.cornerTotal;
    const auto slots = std::make_unique_for_overwrite<void*[]>(cornerTotal);
    facePool_.allocate(cornerTotal, slots.get());
    const std::size_t base = faces_.size();
    faces_.resize(base + cornerTotal);
    int outOfMemory = 0;
    const auto faceLoop = splitLoop(plan.faceCount());
    QxParallelFor::ranges(
        faceLoop, faceLoop >= QxParallelWork::kCheapItems,
        [&](std::int64_t begin, std::int64_t end) {
            int rangeOutOfMemory = 0;
            for (std::int64_t at = begin; at < end; ++at) {
                const auto fi = static_cast<std::size_t>(at);
                const QxSDivFace* old = plan.oldFaces[fi];
                const std::size_t first = plan.firstEdgeOf[fi];
                const std::size_t n = plan.firstEdgeOf[fi + 1] - first;
                // Whether the quads get coordinates of their own, or the shared
                // empty array. A step looks at every control kind, and
                // leaves the quads after the first of a face that maps none
                // without an array.
                const std::int32_t looked =
                    plan.smooth ? plan.kinds : std::min(textureKindCount_, plan.kinds);
                bool mapped = false;
                if (old->texCoords)
                    for (std::int32_t k = 0; k < looked && !mapped; ++k)
                        mapped = old->texCoords[k] != nullptr;
                for (std::size_t j = 0; j < n; ++j) {
                    const std::size_t corner = first + j;
                    QxSDivCacheFace* face = ::new (slots[corner]) QxPooledRecord<QxSDivCacheFace>();
                    face->material = old->material;
                    face->texture = old->texture;
                    face->number = static_cast<std::int32_t>(base + corner);
                    faces_[base + corner] = face;
                    firstEdges[corner] = 2 * plan.faceEdges[corner];
                    if (!old->texCoords || textureKindCount_ <= 0) {
                        continue;
                    } else if (!mapped) {
                        if (!plan.smooth || j == 0)
                            face->texCoords = emptyCacheTexCoords(textureKindCount_);
                        continue;
                    }
                    try {
                        face->texCoords = makeCacheTexCoords(textureKindCount_);
                        for (std::int32_t k = 0; k < textureKindCount_ && k < plan.kinds; ++k)
                            if (const QxTexCoords* t = old->texCoords[k].get())
                                face->texCoords[k] = plan.smooth
                                                         ? stepQuadTexCoords(*t, j, n)
                                                         : splitQuadTexCoords(*t, j, n);
                    } catch (const std::bad_alloc&) {
                        rangeOutOfMemory |= 1;
                    }
                }
            }
            std::atomic_ref<int>(outOfMemory).fetch_or(rangeOutOfMemory, std::memory_order_relaxed);
        });
    QxMeshFace* const before = lastFace;
    const auto newFaceLoop = splitLoop(cornerTotal);
    QxParallelFor::each(newFaceLoop, newFaceLoop >= QxParallelWork::kCheapItems,
                        [&](std::int64_t at) {
                            const auto i = base + static_cast<std::size_t>(at);
                            faces_[i]->prev = at > 0 ? faces_[i - 1] : before;
                            faces_[i]->next = at + 1 < newFaceLoop ? faces_[i + 1] : nullptr;
                        });
    if (cornerTotal > 0) {
        if (before)
            before->next = faces_[base];
        if (QxMeshTopology::faceCount == 0)
            firstFace = faces_[base];
        lastFace = faces_.back();
        QxMeshTopology::faceCount += static_cast<std::int32_t>(cornerTotal);
    }
    if (outOfMemory)
        throw std::bad_alloc();
}

// Vertices as the edges below: slots in list order, records made and linked
// in parallel; `positions` gets each one's point.
void QxSDivSurfaceCache::makeSplitVertices(const QxSDivSplitPlan& plan,
                                           std::vector<const Qx3DPoint*>& positions) {
    const std::size_t vertexCount = plan.vertexTotal();
    const std::size_t oldVertexCount = plan.oldVertices.size();
    const auto slots = std::make_unique_for_overwrite<void*[]>(vertexCount);
    vertexPool_.allocate(vertexCount, slots.get());
    const std::size_t base = vertices_.size();
    vertices_.resize(base + vertexCount);
    const auto newVertexLoop = splitLoop(vertexCount);
    QxParallelFor::each(
        newVertexLoop, newVertexLoop >= QxParallelWork::kCheapItems, [&](std::int64_t at) {
            const auto i = static_cast<std::size_t>(at);
            QxSDivCacheVertex* vertex = ::new (slots[i]) QxPooledRecord<QxSDivCacheVertex>();
            vertex->cusp = i < oldVertexCount && QxSDivMesh::sdivVertex(plan.oldVertices[i])->cusp;
            vertex->number = static_cast<std::int32_t>(i);
            vertices_[base + i] = vertex;
            positions[i] = i >= oldVertexCount ? plan.newPositions + (i - oldVertexCount)
                           : plan.movedPositions ? plan.movedPositions + i
                                                 : &QxPolygonMesh::positionOf(plan.oldVertices[i]);
        });
    QxMeshVertex* const before = lastVertex;
    QxParallelFor::each(
        newVertexLoop, newVertexLoop >= QxParallelWork::kCheapItems, [&](std::int64_t at) {
            const auto i = base + static_cast<std::size_t>(at);
            vertices_[i]->prev = at > 0 ? vertices_[i - 1] : before;
            vertices_[i]->next = at + 1 < newVertexLoop ? vertices_[i + 1] : nullptr;
        });
    if (vertexCount > 0) {
        if (before)
            before->next = vertices_[base];
        if (QxMeshTopology::vertexCount == 0)
            firstVertex = vertices_[base];
        lastVertex = vertices_.back();
        QxMeshTopology::vertexCount += static_cast<std::int32_t>(vertexCount);
    }
}

// The edges, by far the most records: their slots are taken in list order
// (the pool holds room for all of them, so no heap request can fail half
// way), then the records are made and linked in parallel, each iteration
// writing its own record: the same records, addresses and list as appending
// them one by one.
void QxSDivSurfaceCache::makeSplitEdges(const QxSDivSplitPlan& plan) {
    const std::size_t edgeCount = plan.edgeCount();
    const std::size_t newEdgeCount = plan.newEdgeCount();
    const auto slots = std::make_unique_for_overwrite<void*[]>(newEdgeCount);
    edgePool_.allocate(newEdgeCount, slots.get());
    const std::size_t base = edges_.size();
    edges_.resize(base + newEdgeCount);
    const auto newEdgeLoop = splitLoop(newEdgeCount);
    QxParallelFor::each(
        newEdgeLoop, newEdgeLoop >= QxParallelWork::kCheapItems, [&](std::int64_t at) {
            const auto i = static_cast<std::size_t>(at);
            QxSDivEdge* edge = ::new (slots[i]) QxPooledRecord<QxSDivEdge>();
            edge->crease = i < 2 * edgeCount && QxSDivMesh::sdivEdge(plan.oldEdges[i / 2])->crease;
            edge->mark = static_cast<std::int32_t>(i);
            edges_[base + i] = edge;
        });
    QxMeshEdge* const before = lastEdge;
    QxParallelFor::each(newEdgeLoop, newEdgeLoop >= QxParallelWork::kCheapItems,
                        [&](std::int64_t at) {
                            const auto i = base + static_cast<std::size_t>(at);
                            edges_[i]->listPrev = at > 0 ? edges_[i - 1] : before;
                            edges_[i]->listNext = at + 1 < newEdgeLoop ? edges_[i + 1] : nullptr;
                        });
    if (newEdgeCount > 0) {
        if (before)
            before->listNext = edges_[base];
        if (QxMeshTopology::edgeCount == 0)
            firstEdge = edges_[base];
        lastEdge = edges_.back();
        QxMeshTopology::edgeCount += static_cast<std::int32_t>(newEdgeCount);
    }
}

// Links. Halves of an old edge: origin and midpoint, twins crosswise with
// the twin's halves. Every pass writes, per iteration, records of its own
// only: an edge's halves, a vertex, or a face's spokes and the halves of its
// own cycle (an edge lies in one cycle at most).
void QxSDivSurfaceCache::linkSplitRecords(const QxSDivSplitPlan& plan) {
    const auto edgeAt = [this](std::size_t i) { return edges_[i]; };
    const auto edgeLoop = splitLoop(plan.edgeCount());
    QxParallelFor::each(edgeLoop, edgeLoop >= QxParallelWork::kCheapItems, [&](std::int64_t at) {
        const auto i = static_cast<std::size_t>(at);
        QxSDivEdge* firstHalf = edgeAt(2 * i);
        QxSDivEdge* secondHalf = edgeAt(2 * i + 1);
        firstHalf->origin = vertices_[static_cast<std::size_t>(plan.originOf[i])];
        secondHalf->origin = vertices_[static_cast<std::size_t>(plan.vertexOf[i])];
        if (const std::int32_t twin = plan.twinOf[i]; twin >= 0) {
            firstHalf->twin = edgeAt(2 * static_cast<std::size_t>(twin) + 1);
            secondHalf->twin = edgeAt(2 * static_cast<std::size_t>(twin));
        }
    });
    const auto vertexLoop = splitLoop(plan.oldVertices.size());
    QxParallelFor::each(
        vertexLoop, vertexLoop >= QxParallelWork::kCheapItems, [&](std::int64_t at) {
            if (const auto i = static_cast<std::size_t>(at); plan.vertexEdgeOf[i] >= 0)
                vertices_[i]->edge = edgeAt(2 * static_cast<std::size_t>(plan.vertexEdgeOf[i]));
        });
    const auto midpointLoop = splitLoop(plan.madeBy.size());
    QxParallelFor::each(
        midpointLoop, midpointLoop >= QxParallelWork::kCheapItems, [&](std::int64_t m) {
            vertices_[plan.oldVertices.size() + static_cast<std::size_t>(m)]->edge =
                edgeAt(2 * static_cast<std::size_t>(plan.madeBy[static_cast<std::size_t>(m)]) + 1);
        });
    // Spokes and the quad rings.
    const std::size_t spokes = 2 * plan.edgeCount();
    const std::size_t firstCentre = plan.firstCentre();
    const auto faceLoop = splitLoop(plan.faceCount());
    QxParallelFor::each(faceLoop, faceLoop >= QxParallelWork::kCheapItems, [&](std::int64_t at) {
        const auto fi = static_cast<std::size_t>(at);
        const std::size_t first = plan.firstEdgeOf[fi];
        const std::size_t n = plan.firstEdgeOf[fi + 1] - first;
        QxMeshVertex* centre = vertices_[firstCentre + fi];
        centre->edge = edgeAt(spokes + 2 * first + 1);
        for (std::size_t j = 0; j < n; ++j) {
            QxSDivEdge* in = edgeAt(spokes + 2 * (first + j));
            QxSDivEdge* out = edgeAt(spokes + 2 * (first + j) + 1);
            in->origin = vertices_[static_cast<std::size_t>(
                plan.vertexOf[static_cast<std::size_t>(plan.faceEdges[first + j])])];
            out->origin = centre;
            in->twin = out;
            out->twin = in;
        }
        for (std::size_t j = 0; j < n; ++j) {
            const std::size_t jp = (j + n - 1) % n;
            QxMeshEdge* ring[4] = {
                edgeAt(2 * static_cast<std::size_t>(plan.faceEdges[first + j])),
                edgeAt(spokes + 2 * (first + j)), edgeAt(spokes + 2 * (first + jp) + 1),
                edgeAt(2 * static_cast<std::size_t>(plan.faceEdges[first + jp]) + 1)};
            for (int r = 0; r < 4; ++r) {
                ring[r]->next = ring[(r + 1) % 4];
                ring[r]->prev = ring[(r + 3) % 4];
            }
        }
    });
}

// The quads of makeSplitFaces without records: their grids, made as
// initialiseFaceGrids and computeFlatNormals make them from the records,
// and the face table (a material or an array that every quad has is held
// once). Each control face walks its own cycle in the control mesh for the
// corners, midpoints and centre (the same sums placeSplitPoints forms, so
// nothing per point is stored) and writes its own quads' grids and slots;
// the centre normal is summed in the same loop. A failed allocation of
// texture coordinates is raised once the loop is over.
void QxSDivSurfaceCache::makeSplitSurface(const QxSDivSplitPlan& plan) {
    const std::size_t cornerTotal = plan.cornerTotal;
    const auto faceLoop = splitLoop(plan.faceCount());
    QxSDivFaceMaterial common;
    if (plan.faceCount() > 0)
        common = {plan.oldFaces[0]->material, plan.oldFaces[0]->texture};
    int seen = 0;
    int differ = 0;
    QxParallelFor::ranges(
        faceLoop, faceLoop >= QxParallelWork::kCheapItems,
        [&](std::int64_t begin, std::int64_t end) {
            int rangeSeen = 0;
            int rangeDiffer = 0;
            for (std::int64_t at = begin; at < end; ++at) {
                const QxSDivFace* old = plan.oldFaces[static_cast<std::size_t>(at)];
                rangeSeen |= splitTexCoordsOf(old, textureKindCount_, plan.kinds);
                rangeDiffer |=
                    old->material != common.material || old->texture != common.texture ? 1 : 0;
            }
            std::atomic_ref<int>(seen).fetch_or(rangeSeen, std::memory_order_relaxed);
            std::atomic_ref<int>(differ).fetch_or(rangeDiffer, std::memory_order_relaxed);
        });
    QxSDivCacheTexCoords commonTexCoords;
    if (seen == splitEmptyArray)
        commonTexCoords = emptyCacheTexCoords(textureKindCount_);
    faceTable_.reset(cornerTotal, differ ? QxSDivFaceMaterial{} : common,
                     std::move(commonTexCoords));
    if (differ)
        faceTable_.makeOwnMaterials();
    const bool ownTexCoords = seen != 0 && seen != splitNoArray && seen != splitEmptyArray;
    if (ownTexCoords)
        faceTable_.makeOwnTexCoords();

    a_ = 2;
    cellsPerFace_ = 1;
    storageFloats_ = cornerTotal * faceFloats();
    probeAllocation(storageFloats_ * sizeof(float));
    storage_ = makeLargeArray<float>(storageFloats_);
    const QxSDivRecordNumbers<QxMeshEdge>& edgeNumbers = plan.edgeNumbers;
    const bool twinsMatch = plan.twinsMatch;
    // An edge's midpoint as the earlier half of its pair makes it, from its
    // own ends; the later half's sum is the same (the addition commutes)
    // unless some twin's ends do not match.
    const auto midpointOf = [&edgeNumbers, twinsMatch](const QxMeshEdge* e) {
        const QxMeshEdge* maker =
            !twinsMatch && e->twin && edgeNumbers.find(e->twin) < edgeNumbers.find(e) ? e->twin
                                                                                      : e;
        return Qx3DPoint(
            (QxPolygonMesh::positionOf(maker->origin) + QxPolygonMesh::positionOf(maker->next->origin)) *
            0.5);
    };
    const auto setCorner = [](float* g, int k, const Qx3DPoint& p) {
        const int c = cornerIndex2[k];
        g[c] = static_cast<float>(p.x);
        g[4 + c] = static_cast<float>(p.y);
        g[8 + c] = static_cast<float>(p.z);
    };
    int outOfMemory = 0;
    QxParallelFor::ranges(
        faceLoop, worthParallel(faceLoop), [&](std::int64_t begin, std::int64_t end) {
            int rangeOutOfMemory = 0;
            for (std::int64_t at = begin; at < end; ++at) {
                const auto fi = static_cast<std::size_t>(at);
                const QxSDivFace* old = plan.oldFaces[fi];
                const std::size_t first = plan.firstEdgeOf[fi];
                const std::size_t n = plan.firstEdgeOf[fi + 1] - first;
                const SplitTexCoords given =
                    ownTexCoords ? splitTexCoordsOf(old, textureKindCount_, plan.kinds)
                                 : splitNoArray;
                Qx3DPoint centre;
                const QxMeshEdge* h = old->edge;
                for (std::size_t j = 0; j < n; ++j, h = h->next)
                    centre += QxPolygonMesh::positionOf(h->origin);
                centre *= 1.0 / static_cast<double>(n);
                // Quad j: corner, midpoint of its edge, centre, midpoint of the edge
                // before (the one quad j + 1 starts from).
                h = old->edge;
                for (std::size_t j = 0; j < n; ++j, h = h->next) {
                    const Qx3DPoint midpoint = midpointOf(h);
                    float* g = gridsOf(first + j);
                    setCorner(g, 0, QxPolygonMesh::positionOf(h->origin));
                    setCorner(g, 1, midpoint);
                    setCorner(g, 2, centre);
                    setCorner(gridsOf(first + (j + 1) % n), 3, midpoint);
                }
                // The corner normals; the centre's is the normalised sum of the
                // quads' products there, added from quad 1 round to quad 0.
                Qx3DVector sum;
                double firstProduct[3] = {};
                for (std::size_t j = 0; j < n; ++j) {
                    const std::size_t corner = first + j;
                    float* g = gridsOf(corner);
                    for (int i = 12; i < 24; ++i)
                        g[i] = 0.0f;
                    double product[3];
                    flatCornerNormals(g, product);
                    if (j == 0)
                        std::copy(product, product + 3, firstProduct);
                    else
                        sum += Qx3DVector(product[0], product[1], product[2]);
                    if (differ)
                        faceTable_.materialSlot(corner) = {old->material, old->texture};
                    if (given == splitNoArray)
                        continue;
                    try {
                        QxSDivCacheTexCoords& sets = faceTable_.texCoordsSlot(corner);
                        if (given == splitEmptyArray) {
                            sets = emptyCacheTexCoords(textureKindCount_);
                            continue;
                        }
                        sets = makeCacheTexCoords(textureKindCount_);
                        for (std::int32_t k = 0; k < textureKindCount_ && k < plan.kinds; ++k)
                            if (const QxTexCoords* t = old->texCoords[k].get())
                                sets[k] = splitQuadTexCoords(*t, j, n);
                    } catch (const std::bad_alloc&) {
                        rangeOutOfMemory |= 1;
                    }
                }
                sum += Qx3DVector(firstProduct[0], firstProduct[1], firstProduct[2]);
                const Qx3DVector normal = sdivUnitCentreNormal(sum);
                for (std::size_t j = 0; j < n; ++j)
                    sdivStoreCentreNormal(gridsOf(first + j), normal);
            }
            std::atomic_ref<int>(outOfMemory).fetch_or(rangeOutOfMemory, std::memory_order_relaxed);
        });
    if (outOfMemory)
        throw std::bad_alloc();
}
