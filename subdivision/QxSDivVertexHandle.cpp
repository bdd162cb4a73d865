/*
 * Draws one control-mesh vertex as a handle, coloured by its selection and cusp state. The handle
 * stores the vertex number and looks the vertex up through the figure whenever it is asked for
 * position, colour or box, so it follows changes of the mesh. If the number no longer names a
 * vertex, nothing is drawn.
 */
#include "subdivision/QxSDivVertexHandle.h"

#include "figures/core/QxControlPoint.h"
#include "figures/core/QxGLEngine.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "geometry/QxCamera.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <GL/gl.h>

#include <cstddef>

namespace {

// Opens the control points' handle drawing to this sibling handle, so both
// look alike (point or cube, depth layer) without a second copy of it.
struct HandleDrawing : QxControlPoint {
    using QxControlPoint::drawHandleAt;
};

// Null covers a missing figure, a missing mesh and a number outside the vertex array, so callers
// have one case to test.
QxSDivVertex* vertexOf(const QxSDivSurfaceFigure* figure, std::int32_t index) {
    const QxSDivSurfaceMesh* mesh = figure != nullptr ? figure->controlMesh() : nullptr;
    if (mesh == nullptr || index < 0 || static_cast<std::size_t>(index) >= mesh->vertices.size())
        return nullptr;
    return mesh->vertices[static_cast<std::size_t>(index)];
}

} // namespace

QxSDivVertexHandle::QxSDivVertexHandle(QxSDivSurfaceFigure* owner, std::int32_t vertexIndex,
                                       int pickMode)
    : QxDrawer(pickMode), figure(owner), index(vertexIndex) {}

Qx3DPoint* QxSDivVertexHandle::getPositionPointer() const {
    QxSDivVertex* v = vertexOf(figure, index);
    return v != nullptr ? &v->position : nullptr;
}

// Selection wins over the cusp colour, so a selected cusp looks like any other selected point.
std::uint32_t QxSDivVertexHandle::getColour(const QxGLEngine& engine) const {
    if (selected)
        return engine.getSelectedControlPointColor();
    if (cuspDisplay) {
        const QxSDivVertex* v = vertexOf(figure, index);
        if (v != nullptr && v->cusp)
            return cuspColour;
    }
    return engine.getControlPointColor();
}

// Draws in the first pass only; the second would repeat the same handle.
void QxSDivVertexHandle::drawPart(int&, int, bool, bool, bool secondPass, QxGLEngine& engine) {
    const Qx3DPoint* p = getPositionPointer();
    if (secondPass || p == nullptr)
        return;
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    engine.setColor(getColour(engine));
    const QxCamera* camera = engine.getCamera();
    // The size grows with the camera's half size, so the handle keeps its proportion to the
    // visible extent: a half size of 4 gives 0.1, no camera gives 0.025.
    const double scale = camera != nullptr ? camera->halfSize : 1.0;
    HandleDrawing::drawHandleAt(engine, *p, 0.025 * scale);
    glEnable(GL_LIGHTING);
}

void QxSDivVertexHandle::drawHighlight(int, bool, QxGLEngine&) {}

void QxSDivVertexHandle::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                        double& minY, double& minZ) const {
    // The box of a single point has no extent. Without a vertex the six values are left as the
    // caller set them.
    if (const Qx3DPoint* p = getPositionPointer()) {
        maxX = minX = p->x;
        maxY = minY = p->y;
        maxZ = minZ = p->z;
    }
}
