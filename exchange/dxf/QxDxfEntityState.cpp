/*
 * Handles the pairs that entities share: layer, colour and extrusion direction. A reader offers
 * each pair to these methods first, and false means that the pair is still the reader's own to
 * interpret. The group and material gathered this way go to the finished mesh figure.
 */
#include "exchange/dxf/QxDxfEntityState.h"

#include "exchange/dxf/QxDxfColors.h"
#include "exchange/dxf/QxDxfLayers.h"
#include "exchange/dxf/QxDxfReadState.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"

QxDxfEntityState::QxDxfEntityState(QxDxfReadState& readState)
    : state(readState), material(readState.defaultMaterial()) {}

bool QxDxfEntityState::readCommon(const QxDxfPair& pair, bool layerMaterial) {
    if (pair.code == 8) {
        applyDxfLayer(state, pair.value, group, layerMaterial ? &material : nullptr);
        return true;
    }
    if (pair.code == 62) {
        // Replaces the material set so far, so a colour that follows the layer pair wins over the
        // layer's material.
        material = getDxfColorMaterial(parseDxfInt(pair.value), state);
        return true;
    }
    return false;
}

bool QxDxfEntityState::readExtrusion(const QxDxfPair& pair, int flagCode) {
    const double v = parseDxfDouble(pair.value);
    switch (pair.code) {
    case 210: extrusion.x = v; break;
    case 220: extrusion.y = v; break;
    case 230:
        // The matrix is built here from the x and y held at this moment, so 210 and 220 have to
        // come before 230 to count.
        extrusion.z = v;
        ocs = makeOcsMatrix(extrusion);
        break;
    default: return false;
    }
    if (pair.code == flagCode)
        extruded = true;
    return true;
}

bool setDxfCoordinate(Qx3DPoint& point, int code, int firstCode, double value) {
    if (code == firstCode)
        point.x = value;
    else if (code == firstCode + 10)
        point.y = value;
    else if (code == firstCode + 20)
        point.z = value;
    else
        return false;
    return true;
}

void QxDxfEntityState::addMeshFigure(QxDxfFigureList& out,
                                     std::unique_ptr<QxTriangleMesh> mesh) const {
    auto figure = std::make_unique<QxTriangleMeshFigure>();
    // The figure takes the mesh as a plain pointer, so the unique_ptr lets go of it here.
    figure->setShape(mesh.release());
    figure->setMaterial(material);
    figure->refreshNormals();
    state.addFigure(out, std::move(figure), group);
}
