#pragma once
// Shape base of polygon meshes: a half-edge topology whose vertices carry
// positions, with a cached bounding box. The subdivision mesh and the mesh of
// the Loop-surface fitting derive from it.

#include "geometry/Qx3DFigure.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/QxMeshTopology.h"

#include <memory>
#include <vector>

struct QxPolygonMeshVertex : QxMeshVertex {
    Qx3DPoint position;
};

// Polymorphic base of the auxiliary object that derived mesh kinds attach.
class QxPolygonMeshAttachment {
public:
    virtual ~QxPolygonMeshAttachment() = default;
};

class QxPolygonMesh : public Qx3DFigure, public QxMeshTopology {
public:
    QxPolygonMesh() = default;
    ~QxPolygonMesh() override = default;

    // Moves every vertex position by the affine part of m, in parallel over the
    // vertices. The stored box is left as it is: call updateBoundingBox.
    bool transform(const Qx3DTMatrix& m) override;
    // Box of the transformed positions; the empty box without vertices.
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;
    // The stored box.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

    QxMeshVertex* newVertex() override;
    void copyVertexAttributes(const QxMeshVertex* src, QxMeshVertex* dst) override;

    // Recomputes the stored box from the positions (empty without vertices).
    void updateBoundingBox();
    // Appends a copy of every position in vertex-list order.
    void getVertexPositions(std::vector<Qx3DPoint>& out) const;
    // Assigns the positions in vertex-list order; false, changing nothing,
    // when the count differs from the vertex count.
    bool setVertexPositions(const std::vector<Qx3DPoint>& positions);

    static Qx3DPoint& positionOf(QxMeshVertex* v) {
        return static_cast<QxPolygonMeshVertex*>(v)->position;
    }
    static const Qx3DPoint& positionOf(const QxMeshVertex* v) {
        return static_cast<const QxPolygonMeshVertex*>(v)->position;
    }

    // Owned by the mesh; set and read only by derived mesh kinds.
    std::unique_ptr<QxPolygonMeshAttachment> auxiliary;
    bool flag = false;

protected:
    double box_[6] = {-emptyBoxValue, -emptyBoxValue, -emptyBoxValue,
                      emptyBoxValue,  emptyBoxValue,  emptyBoxValue};
};
