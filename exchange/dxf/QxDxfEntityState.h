#pragma once
// What every DXF entity reader keeps while it reads its pairs: the layer's
// group, the material, the extrusion direction and its object coordinate
// matrix.

#include "exchange/dxf/QxDxfOcs.h"

#include <memory>
#include <vector>

class QxDxfReadState;
class QxGroupNode;
class QxMaterial;
class QxModelFigure;
class QxTriangleMesh;
struct QxDxfPair;

struct QxDxfEntityState {
    explicit QxDxfEntityState(QxDxfReadState& state);

    // 8 (layer) and 62 (colour); false for other codes. `layerMaterial`
    // false: a known layer gives its group only (block references).
    bool readCommon(const QxDxfPair& pair, bool layerMaterial = true);
    // 210, 220, 230; the code `flagCode` sets the extrusion flag and 230
    // recomputes the matrix. False for other codes.
    bool readExtrusion(const QxDxfPair& pair, int flagCode);
    // M · p when the flag is set, p otherwise.
    Qx3DPoint toWorld(const Qx3DPoint& p) const {
        return extruded ? applyOcsMatrix(p, ocs) : p;
    }
    // The mesh as a triangle-mesh figure of the entity's material, added to
    // `out` in the entity's group.
    void addMeshFigure(std::vector<std::unique_ptr<QxModelFigure>>& out,
                       std::unique_ptr<QxTriangleMesh> mesh) const;

    QxDxfReadState& state;
    QxGroupNode* group = nullptr;
    QxMaterial* material = nullptr;
    Qx3DPoint extrusion{0, 0, 1};
    QxDxfOcsMatrix ocs;
    bool extruded = false;
};

// Sets one coordinate of a point from a group code whose last digit names
// the point (base 10, 20, 30 for x, y, z of point 0; 11, 21, 31 of point 1
// …). False when the code is none of base+0..base+2 × 10 forms asked.
bool setDxfCoordinate(Qx3DPoint& point, int code, int firstCode, double value);
