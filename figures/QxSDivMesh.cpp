/*
 * Creates the subdivision kind of vertex, edge and face records and copies their attributes. The
 * copy methods downcast without a check, so they rely on both records having been made by these
 * factory methods.
 */
#include "figures/QxSDivMesh.h"

// A face record owns its texture-coordinate array, so deleting the records
// with the topology frees them.
QxSDivMesh::~QxSDivMesh() = default;

QxMeshVertex* QxSDivMesh::newVertex() {
    return new QxSDivVertex();
}

QxMeshEdge* QxSDivMesh::newEdge() {
    return new QxSDivEdge();
}

QxMeshFace* QxSDivMesh::newFace() {
    return new QxSDivFace();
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
    // Copying a face onto itself must stop here, because the reset below would free the
    // coordinates about to be read.
    if (s == d) {
        return;
    }
    d->texCoords.reset();
    if (s->texCoords) {
        // A negative count is treated as zero. This mesh's count also bounds the reads from the
        // source array, so the source needs at least as many entries.
        const std::int32_t kinds = textureKindCount > 0 ? textureKindCount : 0;
        d->texCoords = std::make_unique<std::unique_ptr<QxTexCoords>[]>(kinds);
        for (std::int32_t k = 0; k < kinds; ++k) {
            // Array entries start out null, so a kind unmapped in the source stays unmapped in the
            // copy.
            if (const QxTexCoords* record = s->texCoords[k].get()) {
                d->texCoords[k] = std::make_unique<QxTexCoords>(*record, s->cornerCount);
            }
        }
    }
    d->cornerCount = s->cornerCount;
    // Material and texture are shared pointers to objects the face does not own, unlike the
    // coordinates, which are duplicated.
    d->material = s->material;
    d->texture = s->texture;
}
