#include "figures/sdiv/QxSDivMesh.h"

#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelWork.h"
#include "geometry/QxPointerIndexMap.h"

#include <atomic>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <vector>

// A face record owns its texture-coordinate array, so deleting the records
// with the topology frees them. They are deleted here, while the pools that
// hold them still stand, so that the pools' storage goes in one piece.
QxSDivMesh::~QxSDivMesh() {
    QxMeshTopology::clear();
}

// The topology owns its records through raw links and deletes them with
// `delete`, which returns a pooled record's slot.
QxMeshVertex* QxSDivMesh::newVertex() {
    return makePooledRecord<QxSDivVertex>(vertexPool_).release();
}

QxMeshEdge* QxSDivMesh::newEdge() {
    return makePooledRecord<QxSDivEdge>(edgePool_).release();
}

QxMeshFace* QxSDivMesh::newFace() {
    return makePooledRecord<QxSDivFace>(facePool_).release();
}

void QxSDivMesh::clear() {
    if (!endRecordsInPlace()) {
        QxMeshTopology::clear();
    }
}

namespace {

// The first word of a slot's granule: the pool's layout puts there the
// pointer to the storage that the granule belongs to, the same for every
// slot of one pool.
const void* granuleTag(const void* slot) {
    const auto granule =
        reinterpret_cast<std::uintptr_t>(slot) & ~(QxElementPool::granuleBytes - 1);
    return *reinterpret_cast<const void* const*>(granule);
}

// True when every record of the list lies in a slot of `pool`: a probe slot,
// taken and given straight back, shows the pool's tag.
template <typename Record, typename Next>
bool allInPool(QxElementPool& pool, const Record* first, Next next) {
    if (!first) {
        return true;
    }
    void* probe = nullptr;
    try {
        probe = pool.allocate();
    } catch (const std::bad_alloc&) {
        return false;
    }
    const void* tag = granuleTag(probe);
    QxElementPool::release(probe);
    for (const Record* r = first; r; r = next(r)) {
        if (granuleTag(r) != tag) {
            return false;
        }
    }
    return true;
}

} // namespace

bool QxSDivMesh::endRecordsInPlace() {
    if (vertexPool_.liveSlots() != static_cast<std::size_t>(vertexCount) ||
        edgePool_.liveSlots() != static_cast<std::size_t>(edgeCount) ||
        facePool_.liveSlots() != static_cast<std::size_t>(faceCount)) {
        return false;
    }
    if (!allInPool(vertexPool_, firstVertex, [](const QxMeshVertex* v) { return v->next; }) ||
        !allInPool(edgePool_, firstEdge, [](const QxMeshEdge* e) { return e->listNext; }) ||
        !allInPool(facePool_, firstFace, [](const QxMeshFace* f) { return f->next; })) {
        return false;
    }
    structureStamp.bump();
    // Destructors only (a face's frees its texture coordinates); the slots
    // are discarded below, all at once.
    for (QxMeshVertex* v = firstVertex; v;) {
        QxMeshVertex* next = v->next;
        v->~QxMeshVertex();
        v = next;
    }
    for (QxMeshEdge* e = firstEdge; e;) {
        QxMeshEdge* next = e->listNext;
        e->~QxMeshEdge();
        e = next;
    }
    for (QxMeshFace* f = firstFace; f;) {
        QxMeshFace* next = f->next;
        f->~QxMeshFace();
        f = next;
    }
    vertexPool_.discardEnded(static_cast<std::size_t>(vertexCount));
    edgePool_.discardEnded(static_cast<std::size_t>(edgeCount));
    facePool_.discardEnded(static_cast<std::size_t>(faceCount));
    firstVertex = lastVertex = nullptr;
    firstEdge = lastEdge = nullptr;
    firstFace = lastFace = nullptr;
    vertexCount = edgeCount = faceCount = 0;
    return true;
}

void QxSDivMesh::reserveRecords(std::size_t vertices, std::size_t edges, std::size_t faces) {
    vertexPool_.reserve(vertices);
    edgePool_.reserve(edges);
    facePool_.reserve(faces);
}

void QxSDivMesh::copyVertexAttributes(const QxMeshVertex* src, QxMeshVertex* dst) {
    const auto* s = static_cast<const QxSDivVertex*>(src);
    auto* d = static_cast<QxSDivVertex*>(dst);
    d->assignPosition(*s);
    d->cusp = s->cusp;
}

void QxSDivMesh::copyEdgeAttributes(const QxMeshEdge* src, QxMeshEdge* dst) {
    static_cast<QxSDivEdge*>(dst)->crease = static_cast<const QxSDivEdge*>(src)->crease;
}

void QxSDivMesh::copyFaceAttributes(const QxMeshFace* src, QxMeshFace* dst) {
    const auto* s = static_cast<const QxSDivFace*>(src);
    auto* d = static_cast<QxSDivFace*>(dst);
    if (s == d) {
        return;
    }
    d->texCoords.reset();
    if (s->texCoords) {
        const std::int32_t kinds = textureKindCount > 0 ? textureKindCount : 0;
        d->texCoords = std::make_unique<std::unique_ptr<QxTexCoords>[]>(kinds);
        for (std::int32_t k = 0; k < kinds; ++k) {
            if (const QxTexCoords* record = s->texCoords[k].get()) {
                d->texCoords[k] = std::make_unique<QxTexCoords>(*record, s->cornerCount);
            }
        }
    }
    d->cornerCount = s->cornerCount;
    d->material = s->material;
    d->texture = s->texture;
}

void QxSDivMesh::copyFrom(const QxSDivMesh& source) {
    if (&source == this) {
        return;
    }
    clear();
    textureKindCount = source.textureKindCount;
    // Every source record is numbered by its list position; the copies sit
    // at the same positions, so a link is copied through its target's number.
    const auto vertexTotal = static_cast<std::size_t>(source.vertexCount);
    const auto edgeTotal = static_cast<std::size_t>(source.edgeCount);
    const auto faceTotal = static_cast<std::size_t>(source.faceCount);
    reserveRecords(vertexTotal, edgeTotal, faceTotal);
    QxPointerIndexMap vertexNumbers(vertexTotal);
    QxPointerIndexMap edgeNumbers(edgeTotal);
    QxPointerIndexMap faceNumbers(faceTotal);
    std::vector<QxMeshVertex*> vertexCopies;
    std::vector<QxMeshEdge*> edgeCopies;
    std::vector<QxMeshFace*> faceCopies;
    std::vector<const QxMeshVertex*> sourceVertices;
    std::vector<const QxMeshEdge*> sourceEdges;
    std::vector<const QxMeshFace*> sourceFaces;
    vertexCopies.reserve(vertexTotal);
    edgeCopies.reserve(edgeTotal);
    faceCopies.reserve(faceTotal);
    sourceVertices.reserve(vertexTotal);
    sourceEdges.reserve(edgeTotal);
    sourceFaces.reserve(faceTotal);
    for (const QxMeshVertex* v = source.firstVertex; v; v = v->next) {
        // In the list first: a copy that runs out is deleted with the rest.
        QxMeshVertex* c = newVertex();
        appendVertex(c);
        copyVertexAttributes(v, c);
        vertexNumbers.insert(v, static_cast<std::int32_t>(vertexCopies.size()));
        vertexCopies.push_back(c);
        sourceVertices.push_back(v);
    }
    for (const QxMeshEdge* e = source.firstEdge; e; e = e->listNext) {
        QxMeshEdge* c = newEdge();
        appendEdge(c);
        copyEdgeAttributes(e, c);
        edgeNumbers.insert(e, static_cast<std::int32_t>(edgeCopies.size()));
        edgeCopies.push_back(c);
        sourceEdges.push_back(e);
    }
    for (const QxMeshFace* f = source.firstFace; f; f = f->next) {
        QxMeshFace* c = newFace();
        appendFace(c);
        copyFaceAttributes(f, c);
        faceNumbers.insert(f, static_cast<std::int32_t>(faceCopies.size()));
        faceCopies.push_back(c);
        sourceFaces.push_back(f);
    }
    // The links of every copy, found through the read-only tables: each
    // iteration writes its own record only, so the passes run on all
    // threads. A link to a record outside the source's lists is a broken
    // mesh: it throws as a lookup of an unknown record always has.
    std::atomic<bool> broken{false};
    const auto copyOf = [&broken](const QxPointerIndexMap& numbers, const auto& copies,
                                  const auto* record) {
        using Record = std::remove_cvref_t<decltype(*copies.front())>;
        if (!record) {
            return static_cast<Record*>(nullptr);
        }
        const std::int32_t number = numbers.find(record);
        if (number < 0) {
            broken.store(true, std::memory_order_relaxed);
            return static_cast<Record*>(nullptr);
        }
        return copies[static_cast<std::size_t>(number)];
    };
    const auto vertexLoop = static_cast<std::int64_t>(vertexCopies.size());
    QxParallelFor::each(vertexLoop, vertexLoop >= QxParallelWork::kCheapItems, [&](std::int64_t i) {
        const auto at = static_cast<std::size_t>(i);
        vertexCopies[at]->edge = copyOf(edgeNumbers, edgeCopies, sourceVertices[at]->edge);
    });
    const auto edgeLoop = static_cast<std::int64_t>(edgeCopies.size());
    QxParallelFor::each(edgeLoop, edgeLoop >= QxParallelWork::kCheapItems, [&](std::int64_t i) {
        const auto at = static_cast<std::size_t>(i);
        QxMeshEdge* e = edgeCopies[at];
        const QxMeshEdge* se = sourceEdges[at];
        e->prev = copyOf(edgeNumbers, edgeCopies, se->prev);
        e->next = copyOf(edgeNumbers, edgeCopies, se->next);
        e->twin = copyOf(edgeNumbers, edgeCopies, se->twin);
        e->origin = copyOf(vertexNumbers, vertexCopies, se->origin);
        e->face = copyOf(faceNumbers, faceCopies, se->face);
    });
    const auto faceLoop = static_cast<std::int64_t>(faceCopies.size());
    QxParallelFor::each(faceLoop, faceLoop >= QxParallelWork::kCheapItems, [&](std::int64_t i) {
        const auto at = static_cast<std::size_t>(i);
        faceCopies[at]->edge = copyOf(edgeNumbers, edgeCopies, sourceFaces[at]->edge);
    });
    if (broken.load()) {
        throw std::out_of_range("QxSDivMesh::copyFrom: link to a record outside the mesh");
    }
    updateBoundingBox();
}
