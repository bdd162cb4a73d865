/*
 * Draws and measures one control vertex by looking it up afresh on each call, going from the
 * figure to its control mesh and on to the vertex at a stored index. Drawing, both bounding boxes
 * and the position query share that lookup; when it yields null they draw nothing or leave the
 * caller's values alone. The colour is chosen at each draw from the selection state and the mesh's
 * cusp flag.
 */
#include "subdivision/QxSDivVertexMarker.h"

#include "figures/core/QxGLEngine.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "geometry/QxCamera.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <GL/gl.h>

namespace {

Qx3DPoint* vertexPosition(QxSDivSurfaceFigure* figure, std::int32_t vertexIndex) {
    if (figure == nullptr)
        return nullptr;
    QxSDivSurfaceMesh* mesh = figure->controlMesh();
    return mesh != nullptr ? mesh->getVertexPosition(vertexIndex) : nullptr;
}

} // namespace

// The base class receives the position found at construction, which may be null; the overrides
// below look it up again instead of relying on it.
QxSDivVertexMarker::QxSDivVertexMarker(int pickMode, QxSDivSurfaceFigure* surface,
                                       std::int32_t vertexIndex, bool showCuspFlag)
    : QxControlPoint(vertexIndex, vertexPosition(surface, vertexIndex), surface, pickMode),
      showCusp(showCuspFlag), figure(surface) {}

const Qx3DPoint* QxSDivVertexMarker::livePosition() const {
    return vertexPosition(figure, index);
}

bool QxSDivVertexMarker::isCusp() const {
    if (figure == nullptr || figure->controlMesh() == nullptr)
        return false;
    const QxSDivSurfaceMesh& mesh = *figure->controlMesh();
    if (index < 0 || static_cast<std::size_t>(index) >= mesh.vertices.size())
        return false;
    return mesh.vertices[static_cast<std::size_t>(index)]->cusp;
}

std::uint32_t QxSDivVertexMarker::getColour(const QxGLEngine& engine) const {
    // Selection is tested first, so a selected cusp shows the selection colour and not orange.
    if (selected)
        return engine.getSelectionColor();
    if (showCusp && isCusp())
        return cuspColour;
    return engine.getControlPointColor();
}

void QxSDivVertexMarker::drawPart(int&, int, bool, bool, bool secondPass, QxGLEngine& engine) {
    if (secondPass)
        return;
    const Qx3DPoint* p = livePosition();
    if (p == nullptr)
        return;
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    engine.setColor(getColour(engine));
    // A fixed fraction of the camera's scale keeps the cube's size on screen.
    const QxCamera* camera = engine.getCamera();
    // With halfSize 40 the handle size is 0.025 * 40 = 1; without a camera the scale is 1 and the
    // size 0.025.
    const double scale = camera != nullptr ? camera->halfSize : 1.0;
    drawHandleAt(engine, *p, 0.025 * scale);
    glEnable(GL_LIGHTING);
}

void QxSDivVertexMarker::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                        double& minY, double& minZ) const {
    if (const Qx3DPoint* p = livePosition()) {
        // One point serves as both corners, so the box has zero extent.
        maxX = minX = p->x;
        maxY = minY = p->y;
        maxZ = minZ = p->z;
    }
}

void QxSDivVertexMarker::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                                   double& minX, double& minY, double& minZ,
                                                   const Qx3DTMatrix& m) const {
    if (livePosition() != nullptr)
        QxControlPoint::getTransformedBoundingBox(maxX, maxY, maxZ, minX, minY, minZ, m);
}

Qx3DPoint& QxSDivVertexMarker::getPosition(Qx3DPoint& out) const {
    if (const Qx3DPoint* p = livePosition())
        out.set(p->x, p->y, p->z);
    return out;
}
