// The level-0 records made straight from the control mesh: the quads that
// copying the control mesh and splitting every n-gon through its edge
// midpoints and centroid would give, in the same order, with the same links,
// positions and texture coordinates, without the two intermediate meshes.
//
// Numbering (E old edges, C face corners in face order):
//   vertices: the old ones, one midpoint per edge pair (made by the earlier
//             edge of the pair), one centre per face;
//   edges:    2i and 2i + 1 are the halves of old edge i, 2E + 2j and
//             2E + 2j + 1 the spokes in and out at corner j;
//   faces:    one per corner j: corner, midpoint of its edge, centre,
//             midpoint of the edge before it.
#include "subdivision/QxSDivSurfaceCache.h"

#include "geometry/QxParallelWork.h"
#include "geometry/QxPointerIndexMap.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>

bool QxSDivSurfaceCache::buildSplitControl(const QxSDivSurfaceMesh& control) {
    const std::int32_t kinds = control.textureKindCount > 0 ? control.textureKindCount : 0;
    const auto vertexTotal = static_cast<std::size_t>(std::max(control.vertexCount, 0));
    const auto edgeTotal = static_cast<std::size_t>(std::max(control.edgeCount, 0));
    const auto faceTotal = static_cast<std::size_t>(std::max(control.faceCount, 0));

    // Number the control records; any link outside the lists leaves this path.
    // The lists are walked first; the tables are then filled on all threads.
    std::vector<const QxMeshVertex*> oldVertices;
    oldVertices.reserve(vertexTotal);
    for (const QxMeshVertex* v = control.firstVertex; v; v = v->next)
        oldVertices.push_back(v);
    QxPointerIndexMap vertexNumbers(oldVertices.size());
    vertexNumbers.insertNumbered(oldVertices.data(), oldVertices.size());
    std::vector<const QxMeshEdge*> oldEdges;
    oldEdges.reserve(edgeTotal);
    for (const QxMeshEdge* e = control.firstEdge; e; e = e->listNext)
        oldEdges.push_back(e);
    QxPointerIndexMap edgeNumbers(oldEdges.size());
    edgeNumbers.insertNumbered(oldEdges.data(), oldEdges.size());
    if (vertexNumbers.size() != oldVertices.size() || edgeNumbers.size() != oldEdges.size())
        return false;
    const std::size_t edgeCount = oldEdges.size();
    std::vector<std::int32_t> originOf(edgeCount);
    std::vector<std::int32_t> twinOf(edgeCount);
    // The lookups only read the tables: each iteration writes its own entries.
    int broken = 0;
    const auto edgeLoop = static_cast<std::int64_t>(edgeCount);
#pragma omp parallel for schedule(static) reduction(| : broken) if (edgeLoop >= QxParallelWork::kCheapItems)
    for (std::int64_t at = 0; at < edgeLoop; ++at) {
        const auto i = static_cast<std::size_t>(at);
        const QxMeshEdge* e = oldEdges[i];
        if (!e->origin || !e->next || !e->next->origin) {
            broken |= 1;
            continue;
        }
        originOf[i] = vertexNumbers.find(e->origin);
        twinOf[i] = e->twin ? edgeNumbers.find(e->twin) : -1;
        if (originOf[i] < 0 || vertexNumbers.find(e->next->origin) < 0 || (e->twin && twinOf[i] < 0))
            broken |= 1;
    }
    if (broken)
        return false;
    for (std::size_t i = 0; i < edgeCount; ++i)
        if (twinOf[i] >= 0 && twinOf[static_cast<std::size_t>(twinOf[i])] != static_cast<std::int32_t>(i))
            return false;
    std::vector<std::int32_t> vertexEdgeOf(oldVertices.size(), -1);
    const auto vertexLoop = static_cast<std::int64_t>(oldVertices.size());
#pragma omp parallel for schedule(static) reduction(| : broken) if (vertexLoop >= QxParallelWork::kCheapItems)
    for (std::int64_t at = 0; at < vertexLoop; ++at) {
        const auto i = static_cast<std::size_t>(at);
        if (const QxMeshEdge* e = oldVertices[i]->edge) {
            vertexEdgeOf[i] = edgeNumbers.find(e);
            broken |= vertexEdgeOf[i] < 0 ? 1 : 0;
        }
    }
    if (broken)
        return false;

    // Face cycles as edge numbers; every edge in at most one cycle, the corner
    // count the cycle's length, texture coordinates covering every corner.
    // One walk measures the cycles; the lookups then run in parallel, each
    // face writing its own range.
    std::vector<const QxSDivFace*> oldFaces;
    oldFaces.reserve(faceTotal);
    std::vector<std::size_t> firstEdgeOf;
    firstEdgeOf.reserve(faceTotal + 1);
    std::size_t cornerTotal = 0;
    for (const QxMeshFace* f = control.firstFace; f; f = f->next) {
        const QxSDivFace* face = QxSDivMesh::sdivFace(f);
        oldFaces.push_back(face);
        firstEdgeOf.push_back(cornerTotal);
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
    firstEdgeOf.push_back(cornerTotal);
    const std::size_t faceCount = oldFaces.size();
    const auto faceLoop = static_cast<std::int64_t>(faceCount);
    std::vector<std::int32_t> faceEdges(cornerTotal);
#pragma omp parallel for schedule(static) reduction(| : broken) if (faceLoop >= QxParallelWork::kCheapItems)
    for (std::int64_t at = 0; at < faceLoop; ++at) {
        const auto fi = static_cast<std::size_t>(at);
        const QxSDivFace* face = oldFaces[fi];
        const std::size_t first = firstEdgeOf[fi];
        const std::size_t n = firstEdgeOf[fi + 1] - first;
        const QxMeshEdge* h = face->edge;
        for (std::size_t c = 0; c < n; ++c, h = h->next) {
            const std::int32_t number = edgeNumbers.find(h);
            broken |= number < 0 ? 1 : 0;
            faceEdges[first + c] = number;
        }
        if (face->texCoords)
            for (std::int32_t k = 0; k < kinds; ++k)
                if (const QxTexCoords* t = face->texCoords[k].get();
                    t && static_cast<std::size_t>(t->getLength()) < n)
                    broken |= 1;
    }
    if (broken)
        return false;
    std::vector<std::uint8_t> inCycle(edgeCount, 0);
    for (const std::int32_t number : faceEdges) {
        if (inCycle[static_cast<std::size_t>(number)])
            return false;
        inCycle[static_cast<std::size_t>(number)] = 1;
    }

    // Midpoint vertices: the earlier edge of a pair makes it, from its own
    // ends, so an edge makes one unless its twin comes before it. The
    // makers are counted in list order; then every edge finds its midpoint's
    // number (its own, or its twin's) and a maker writes its position, each
    // in its own slots.
    std::vector<std::int32_t> vertexOf(edgeCount);
    std::size_t midpointCount = 0;
    for (std::size_t i = 0; i < edgeCount; ++i) {
        const std::int32_t twin = twinOf[i];
        if (twin < 0 || static_cast<std::size_t>(twin) >= i)
            vertexOf[i] = static_cast<std::int32_t>(oldVertices.size() + midpointCount++);
    }
    // The new points are made in place by the passes below, each once,
    // rather than made empty one by one first (their destructor does
    // nothing, so the storage is simply freed).
    const std::size_t newPointCount = midpointCount + faceCount;
    const auto newPointBytes =
        std::make_unique_for_overwrite<std::byte[]>(newPointCount * sizeof(Qx3DPoint));
    auto* const newPositions = reinterpret_cast<Qx3DPoint*>(newPointBytes.get());
    std::vector<std::int32_t> madeBy(midpointCount); // the edge whose second half starts each midpoint
#pragma omp parallel for schedule(static) if (edgeLoop >= QxParallelWork::kCheapItems)
    for (std::int64_t at = 0; at < edgeLoop; ++at) {
        const auto i = static_cast<std::size_t>(at);
        const std::int32_t twin = twinOf[i];
        if (twin >= 0 && static_cast<std::size_t>(twin) < i) {
            vertexOf[i] = vertexOf[static_cast<std::size_t>(twin)];
            continue;
        }
        const std::size_t m = static_cast<std::size_t>(vertexOf[i]) - oldVertices.size();
        const QxMeshEdge* e = oldEdges[i];
        ::new (newPositions + m) Qx3DPoint(
            (QxPolygonMesh::positionOf(e->origin) + QxPolygonMesh::positionOf(e->next->origin)) * 0.5);
        madeBy[m] = static_cast<std::int32_t>(i);
    }
    const std::size_t firstCentre = oldVertices.size() + midpointCount;
#pragma omp parallel for schedule(static) if (faceLoop >= QxParallelWork::kCheapItems)
    for (std::int64_t at = 0; at < faceLoop; ++at) {
        const auto fi = static_cast<std::size_t>(at);
        Qx3DPoint centroid;
        for (std::size_t j = firstEdgeOf[fi]; j < firstEdgeOf[fi + 1]; ++j)
            centroid += QxPolygonMesh::positionOf(
                oldEdges[static_cast<std::size_t>(faceEdges[j])]->origin);
        centroid *= 1.0 / static_cast<double>(firstEdgeOf[fi + 1] - firstEdgeOf[fi]);
        ::new (newPositions + midpointCount + fi) Qx3DPoint(centroid);
    }

    // The records, in list order.
    const std::size_t vertexCount = oldVertices.size() + newPointCount;
    const std::size_t newEdgeCount = 2 * edgeCount + 2 * cornerTotal;
    vertexPool_.reserve(vertexCount);
    edgePool_.reserve(newEdgeCount);
    facePool_.reserve(cornerTotal);
    faces_.reserve(cornerTotal);
    vertices_.reserve(vertexCount);
    edges_.reserve(newEdgeCount);
    // Faces: one quad per control corner, numbered in corner order. Slots
    // are taken in list order, then each control face makes its own quads
    // in parallel and the list is linked. A failed allocation of texture
    // coordinates is raised only once every record is made and linked, so
    // that clearing the cache finds whole lists.
    std::vector<std::int32_t> firstEdges(cornerTotal);
    {
        const auto slots = std::make_unique_for_overwrite<void*[]>(cornerTotal);
        facePool_.allocate(cornerTotal, slots.get());
        const std::size_t base = faces_.size();
        faces_.resize(base + cornerTotal);
        int outOfMemory = 0;
#pragma omp parallel for schedule(static) reduction(| : outOfMemory) if (faceLoop >= QxParallelWork::kCheapItems)
        for (std::int64_t at = 0; at < faceLoop; ++at) {
            const auto fi = static_cast<std::size_t>(at);
            const QxSDivFace* old = oldFaces[fi];
            const std::size_t first = firstEdgeOf[fi];
            const std::size_t n = firstEdgeOf[fi + 1] - first;
            // Whether the quads get coordinates of their own, or the shared
            // empty array.
            bool mapped = false;
            if (old->texCoords)
                for (std::int32_t k = 0; k < textureKindCount_ && k < kinds && !mapped; ++k)
                    mapped = old->texCoords[k] != nullptr;
            for (std::size_t j = 0; j < n; ++j) {
                const std::size_t corner = first + j;
                QxSDivCacheFace* face = ::new (slots[corner]) QxPooledRecord<QxSDivCacheFace>();
                face->material = old->material;
                face->texture = old->texture;
                face->number = static_cast<std::int32_t>(base + corner);
                faces_[base + corner] = face;
                firstEdges[corner] = 2 * faceEdges[corner];
                if (!old->texCoords || textureKindCount_ <= 0) {
                    continue;
                } else if (!mapped) {
                    face->texCoords = emptyCacheTexCoords(textureKindCount_);
                    continue;
                }
                try {
                    face->texCoords = makeCacheTexCoords(textureKindCount_);
                    const std::size_t j1 = (j + 1) % n;
                    const std::size_t jp = (j + n - 1) % n;
                    for (std::int32_t k = 0; k < textureKindCount_ && k < kinds; ++k) {
                        const QxTexCoords* t = old->texCoords[k].get();
                        if (!t)
                            continue;
                        const float* u = t->getU();
                        const float* v = t->getV();
                        float centreU = 0.0f;
                        float centreV = 0.0f;
                        for (std::size_t c = 0; c < n; ++c) {
                            centreU += u[c];
                            centreV += v[c];
                        }
                        auto q = std::make_unique<QxTexCoords>(4);
                        q->identifier = t->identifier;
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
                        face->texCoords[k] = std::move(q);
                    }
                } catch (const std::bad_alloc&) {
                    outOfMemory |= 1;
                }
            }
        }
        QxMeshFace* const before = lastFace;
        const auto newFaceLoop = static_cast<std::int64_t>(cornerTotal);
#pragma omp parallel for schedule(static) if (newFaceLoop >= QxParallelWork::kCheapItems)
        for (std::int64_t at = 0; at < newFaceLoop; ++at) {
            const auto i = base + static_cast<std::size_t>(at);
            faces_[i]->prev = at > 0 ? faces_[i - 1] : before;
            faces_[i]->next = at + 1 < newFaceLoop ? faces_[i + 1] : nullptr;
        }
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
    // Vertices as the edges below: slots in list order, records made and
    // linked in parallel.
    std::vector<const Qx3DPoint*> positions(vertexCount);
    {
        const auto slots = std::make_unique_for_overwrite<void*[]>(vertexCount);
        vertexPool_.allocate(vertexCount, slots.get());
        const std::size_t base = vertices_.size();
        vertices_.resize(base + vertexCount);
        const auto newVertexLoop = static_cast<std::int64_t>(vertexCount);
#pragma omp parallel for schedule(static) if (newVertexLoop >= QxParallelWork::kCheapItems)
        for (std::int64_t at = 0; at < newVertexLoop; ++at) {
            const auto i = static_cast<std::size_t>(at);
            QxSDivCacheVertex* vertex = ::new (slots[i]) QxPooledRecord<QxSDivCacheVertex>();
            vertex->cusp = i < oldVertices.size() && QxSDivMesh::sdivVertex(oldVertices[i])->cusp;
            vertex->number = static_cast<std::int32_t>(i);
            vertices_[base + i] = vertex;
            positions[i] = i < oldVertices.size() ? &QxPolygonMesh::positionOf(oldVertices[i])
                                                  : newPositions + (i - oldVertices.size());
        }
        QxMeshVertex* const before = lastVertex;
#pragma omp parallel for schedule(static) if (newVertexLoop >= QxParallelWork::kCheapItems)
        for (std::int64_t at = 0; at < newVertexLoop; ++at) {
            const auto i = base + static_cast<std::size_t>(at);
            vertices_[i]->prev = at > 0 ? vertices_[i - 1] : before;
            vertices_[i]->next = at + 1 < newVertexLoop ? vertices_[i + 1] : nullptr;
        }
        if (vertexCount > 0) {
            if (before)
                before->next = vertices_[base];
            if (QxMeshTopology::vertexCount == 0)
                firstVertex = vertices_[base];
            lastVertex = vertices_.back();
            QxMeshTopology::vertexCount += static_cast<std::int32_t>(vertexCount);
        }
    }
    // The edges, by far the most records: their slots are taken in list
    // order (the pool holds room for all of them, so no heap request can
    // fail half way), then the records are made and linked in parallel,
    // each iteration writing its own record: the same records, addresses
    // and list as appending them one by one.
    {
        const auto slots = std::make_unique_for_overwrite<void*[]>(newEdgeCount);
        edgePool_.allocate(newEdgeCount, slots.get());
        const std::size_t base = edges_.size();
        edges_.resize(base + newEdgeCount);
        const auto newEdgeLoop = static_cast<std::int64_t>(newEdgeCount);
#pragma omp parallel for schedule(static) if (newEdgeLoop >= QxParallelWork::kCheapItems)
        for (std::int64_t at = 0; at < newEdgeLoop; ++at) {
            const auto i = static_cast<std::size_t>(at);
            QxSDivEdge* edge = ::new (slots[i]) QxPooledRecord<QxSDivEdge>();
            edge->crease = i < 2 * edgeCount && QxSDivMesh::sdivEdge(oldEdges[i / 2])->crease;
            edge->mark = static_cast<std::int32_t>(i);
            edges_[base + i] = edge;
        }
        QxMeshEdge* const before = lastEdge;
#pragma omp parallel for schedule(static) if (newEdgeLoop >= QxParallelWork::kCheapItems)
        for (std::int64_t at = 0; at < newEdgeLoop; ++at) {
            const auto i = base + static_cast<std::size_t>(at);
            edges_[i]->listPrev = at > 0 ? edges_[i - 1] : before;
            edges_[i]->listNext = at + 1 < newEdgeLoop ? edges_[i + 1] : nullptr;
        }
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
    // the twin's halves.
    // Every pass writes, per iteration, records of its own only: an edge's
    // halves, a vertex, or a face's spokes and the halves of its own cycle
    // (an edge lies in one cycle at most).
    const auto edgeAt = [this](std::size_t i) { return edges_[i]; };
#pragma omp parallel for schedule(static) if (edgeLoop >= QxParallelWork::kCheapItems)
    for (std::int64_t at = 0; at < edgeLoop; ++at) {
        const auto i = static_cast<std::size_t>(at);
        QxSDivEdge* firstHalf = edgeAt(2 * i);
        QxSDivEdge* secondHalf = edgeAt(2 * i + 1);
        firstHalf->origin = vertices_[static_cast<std::size_t>(originOf[i])];
        secondHalf->origin = vertices_[static_cast<std::size_t>(vertexOf[i])];
        if (const std::int32_t twin = twinOf[i]; twin >= 0) {
            firstHalf->twin = edgeAt(2 * static_cast<std::size_t>(twin) + 1);
            secondHalf->twin = edgeAt(2 * static_cast<std::size_t>(twin));
        }
    }
#pragma omp parallel for schedule(static) if (vertexLoop >= QxParallelWork::kCheapItems)
    for (std::int64_t at = 0; at < vertexLoop; ++at)
        if (const auto i = static_cast<std::size_t>(at); vertexEdgeOf[i] >= 0)
            vertices_[i]->edge = edgeAt(2 * static_cast<std::size_t>(vertexEdgeOf[i]));
    const auto midpointLoop = static_cast<std::int64_t>(madeBy.size());
#pragma omp parallel for schedule(static) if (midpointLoop >= QxParallelWork::kCheapItems)
    for (std::int64_t m = 0; m < midpointLoop; ++m)
        vertices_[oldVertices.size() + static_cast<std::size_t>(m)]->edge =
            edgeAt(2 * static_cast<std::size_t>(madeBy[static_cast<std::size_t>(m)]) + 1);
    // Spokes and the quad rings.
    const std::size_t spokes = 2 * edgeCount;
#pragma omp parallel for schedule(static) if (faceLoop >= QxParallelWork::kCheapItems)
    for (std::int64_t at = 0; at < faceLoop; ++at) {
        const auto fi = static_cast<std::size_t>(at);
        const std::size_t first = firstEdgeOf[fi];
        const std::size_t n = firstEdgeOf[fi + 1] - first;
        QxMeshVertex* centre = vertices_[firstCentre + fi];
        centre->edge = edgeAt(spokes + 2 * first + 1);
        for (std::size_t j = 0; j < n; ++j) {
            QxSDivEdge* in = edgeAt(spokes + 2 * (first + j));
            QxSDivEdge* out = edgeAt(spokes + 2 * (first + j) + 1);
            in->origin = vertices_[static_cast<std::size_t>(
                vertexOf[static_cast<std::size_t>(faceEdges[first + j])])];
            out->origin = centre;
            in->twin = out;
            out->twin = in;
        }
        for (std::size_t j = 0; j < n; ++j) {
            const std::size_t jp = (j + n - 1) % n;
            QxMeshEdge* ring[4] = {
                edgeAt(2 * static_cast<std::size_t>(faceEdges[first + j])),
                edgeAt(spokes + 2 * (first + j)), edgeAt(spokes + 2 * (first + jp) + 1),
                edgeAt(2 * static_cast<std::size_t>(faceEdges[first + jp]) + 1)};
            for (int r = 0; r < 4; ++r) {
                ring[r]->next = ring[(r + 1) % 4];
                ring[r]->prev = ring[(r + 3) % 4];
            }
        }
    }
    finishQuadRecords(firstEdges, positions, false, &firstEdgeOf);
    return true;
}
