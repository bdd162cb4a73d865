/*
 * Reads and writes the positions of a half-edge mesh by walking its linked vertex list, so
 * exported and assigned positions share one order. Moving or assigning positions leaves the cached
 * box stale until updateBoundingBox runs. getBoundingBox returns that cache, while
 * getTransformedBoundingBox measures the vertices afresh.
 */
#include "geometry/QxPolygonMesh.h"
#include "geometry/QxMaxMinBox.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelWork.h"

#include <algorithm>

namespace {

} // namespace

bool QxPolygonMesh::transform(const Qx3DTMatrix& m) {
    // A linked list cannot be indexed, so its nodes are gathered first; each parallel step then
    // writes only its own vertex.
    std::vector<QxMeshVertex*> vertices;
    vertices.reserve(static_cast<std::size_t>(vertexCount));
    for (QxMeshVertex* v = firstVertex; v; v = v->next) {
        vertices.push_back(v);
    }
    const long n = static_cast<long>(vertices.size());
    QxParallelFor::each(n, n >= QxParallelWork::kCheapItems, [&](long i) {
        Qx3DPoint& p = positionOf(vertices[static_cast<std::size_t>(i)]);
        p = p.transformed(m);
    });
    return true;
}

void QxPolygonMesh::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                              double& minX, double& minY, double& minZ,
                                              const Qx3DTMatrix& m) const {
    // Growing from each moved vertex, not from the stored box's corners, keeps the result tight
    // under rotation.
    double box[6];
    resetBox(box);
    for (const QxMeshVertex* v = firstVertex; v; v = v->next) {
        growBox(box, positionOf(v).transformed(m));
    }
    copyBox(box, maxX, maxY, maxZ, minX, minY, minZ);
}

void QxPolygonMesh::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ) const {
    copyBox(box_, maxX, maxY, maxZ, minX, minY, minZ);
}

// positionOf downcasts without a check, so an override must still return a QxPolygonMeshVertex or
// a type derived from it.
QxMeshVertex* QxPolygonMesh::newVertex() {
    return new QxPolygonMeshVertex;
}

void QxPolygonMesh::copyVertexAttributes(const QxMeshVertex* src, QxMeshVertex* dst) {
    positionOf(dst) = positionOf(src);
}

void QxPolygonMesh::updateBoundingBox() {
    resetBox(box_);
    for (const QxMeshVertex* v = firstVertex; v; v = v->next) {
        growBox(box_, positionOf(v));
    }
}

void QxPolygonMesh::getVertexPositions(std::vector<Qx3DPoint>& out) const {
    out.reserve(out.size() + static_cast<std::size_t>(vertexCount));
    for (const QxMeshVertex* v = firstVertex; v; v = v->next) {
        out.push_back(positionOf(v));
    }
}

bool QxPolygonMesh::setVertexPositions(const std::vector<Qx3DPoint>& positions) {
    if (positions.size() != static_cast<std::size_t>(vertexCount)) {
        return false;
    }
    std::size_t i = 0;
    // The size check above keeps i in range only while vertexCount equals the list's length.
    for (QxMeshVertex* v = firstVertex; v; v = v->next) {
        positionOf(v) = positions[i++];
    }
    return true;
}
