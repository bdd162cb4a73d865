#include "figures/sdiv/QxSDivMesh.h"

#include "geometry/QxPointerIndexMap.h"

#include <type_traits>
#include <stdexcept>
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
    vertexCopies.reserve(vertexTotal);
    edgeCopies.reserve(edgeTotal);
    faceCopies.reserve(faceTotal);
    for (const QxMeshVertex* v = source.firstVertex; v; v = v->next) {
        QxMeshVertex* c = newVertex();
        copyVertexAttributes(v, c);
        vertexNumbers.insert(v, static_cast<std::int32_t>(vertexCopies.size()));
        vertexCopies.push_back(c);
        appendVertex(c);
    }
    for (const QxMeshEdge* e = source.firstEdge; e; e = e->listNext) {
        QxMeshEdge* c = newEdge();
        copyEdgeAttributes(e, c);
        edgeNumbers.insert(e, static_cast<std::int32_t>(edgeCopies.size()));
        edgeCopies.push_back(c);
        appendEdge(c);
    }
    for (const QxMeshFace* f = source.firstFace; f; f = f->next) {
        QxMeshFace* c = newFace();
        copyFaceAttributes(f, c);
        faceNumbers.insert(f, static_cast<std::int32_t>(faceCopies.size()));
        faceCopies.push_back(c);
        appendFace(c);
    }
    // A link to a record outside the source's lists is a broken mesh: it
    // throws as a lookup of an unknown record always has.
    const auto copyOf = [](const QxPointerIndexMap& numbers, const auto& copies,
                           const auto* record) {
        using Record = std::remove_cvref_t<decltype(*copies.front())>;
        if (!record) {
            return static_cast<Record*>(nullptr);
        }
        const std::int32_t number = numbers.find(record);
        if (number < 0) {
            throw std::out_of_range("QxSDivMesh::copyFrom: link to a record outside the mesh");
        }
        return copies[static_cast<std::size_t>(number)];
    };
    const QxMeshVertex* sv = source.firstVertex;
    for (QxMeshVertex* v = firstVertex; v; v = v->next, sv = sv->next) {
        v->edge = copyOf(edgeNumbers, edgeCopies, sv->edge);
    }
    const QxMeshEdge* se = source.firstEdge;
    for (QxMeshEdge* e = firstEdge; e; e = e->listNext, se = se->listNext) {
        e->prev = copyOf(edgeNumbers, edgeCopies, se->prev);
        e->next = copyOf(edgeNumbers, edgeCopies, se->next);
        e->twin = copyOf(edgeNumbers, edgeCopies, se->twin);
        e->origin = copyOf(vertexNumbers, vertexCopies, se->origin);
        e->face = copyOf(faceNumbers, faceCopies, se->face);
    }
    const QxMeshFace* sf = source.firstFace;
    for (QxMeshFace* f = firstFace; f; f = f->next, sf = sf->next) {
        f->edge = copyOf(edgeNumbers, edgeCopies, sf->edge);
    }
    updateBoundingBox();
}
