#include "geometry/QxPolygonMesh.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelWork.h"

#include <algorithm>

namespace {

void resetBox(double* box) {
    for (int i = 0; i < 3; ++i) {
        box[i] = -emptyBoxValue;
        box[3 + i] = emptyBoxValue;
    }
}

void widenBox(double* box, const Qx3DPoint& p) {
    const double c[3] = {p.x, p.y, p.z};
    for (int i = 0; i < 3; ++i) {
        box[i] = std::max(box[i], c[i]);
        box[3 + i] = std::min(box[3 + i], c[i]);
    }
}

} // namespace

bool QxPolygonMesh::transform(const Qx3DTMatrix& m) {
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
    double box[6];
    resetBox(box);
    for (const QxMeshVertex* v = firstVertex; v; v = v->next) {
        widenBox(box, positionOf(v).transformed(m));
    }
    maxX = box[0];
    maxY = box[1];
    maxZ = box[2];
    minX = box[3];
    minY = box[4];
    minZ = box[5];
}

void QxPolygonMesh::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ) const {
    maxX = box_[0];
    maxY = box_[1];
    maxZ = box_[2];
    minX = box_[3];
    minY = box_[4];
    minZ = box_[5];
}

QxMeshVertex* QxPolygonMesh::newVertex() {
    return new QxPolygonMeshVertex;
}

void QxPolygonMesh::copyVertexAttributes(const QxMeshVertex* src, QxMeshVertex* dst) {
    positionOf(dst) = positionOf(src);
}

void QxPolygonMesh::updateBoundingBox() {
    resetBox(box_);
    for (const QxMeshVertex* v = firstVertex; v; v = v->next) {
        widenBox(box_, positionOf(v));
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
    for (QxMeshVertex* v = firstVertex; v; v = v->next) {
        positionOf(v) = positions[i++];
    }
    return true;
}
