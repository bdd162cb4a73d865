/*
 * Draws an edge as an overlay line whose ends are looked up in the figure's mesh at every draw, so
 * the line follows moved vertices. If getEnds cannot find both ends, drawPart draws nothing.
 */
#include "operations/QxEdgePickDrawer.h"

#include "figures/core/QxGLEngine.h"
#include "figures/core/QxModelFigure.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <GL/gl.h>

namespace {

// The float literal is widened on purpose of type: the constant keeps the float's rounding and is
// not exactly the double 0.00016.
constexpr double edgePickDepthShift = static_cast<double>(0.00016f);

} // namespace

bool QxEdgePickDrawer::getEnds(double a[3], double b[3]) const {
    if (figure == nullptr)
        return false;
    const Qx3DPoint* p = nullptr;
    const Qx3DPoint* q = nullptr;
    if (figure->getType() == kFigureTriangleMesh) {
        const QxTriangleMesh* mesh = static_cast<QxTriangleMeshFigure*>(figure)->getMesh();
        const auto count = mesh == nullptr ? 0 : mesh->getVertices().size();
        // Negative indices are tested before the casts, which would turn them into huge unsigned
        // values. A missing mesh counts as zero vertices and fails here too.
        if (vertexA < 0 || vertexB < 0 || static_cast<std::size_t>(vertexA) >= count ||
            static_cast<std::size_t>(vertexB) >= count)
            return false;
        p = mesh->getVertices()[static_cast<std::size_t>(vertexA)].get();
        q = mesh->getVertices()[static_cast<std::size_t>(vertexB)].get();
    } else if (figure->getType() == kFigureSDivSurface) {
        QxSDivSurfaceMesh* mesh = static_cast<QxSDivSurfaceFigure*>(figure)->controlMesh();
        if (mesh == nullptr)
            return false;
        p = mesh->getVertexPosition(vertexA);
        q = mesh->getVertexPosition(vertexB);
    }
    // Figures of other types also end here, with both pointers still null; a and b are then left
    // unwritten.
    if (p == nullptr || q == nullptr)
        return false;
    a[0] = p->x, a[1] = p->y, a[2] = p->z;
    b[0] = q->x, b[1] = q->y, b[2] = q->z;
    return true;
}

void QxEdgePickDrawer::drawPart(int&, int, bool, bool, bool secondPass, QxGLEngine& engine) {
    double a[3];
    double b[3];
    if (secondPass || !getEnds(a, b))
        return;
    engine.setColor(selected ? selectedColour : engine.getControlPointColor());
    GLdouble range[2] = {0.0, 1.0};
    glGetDoublev(GL_DEPTH_RANGE, range);
    GLfloat lineWidth = 1.0f;
    glGetFloatv(GL_LINE_WIDTH, &lineWidth);
    const GLboolean lighting = glIsEnabled(GL_LIGHTING);
    // With the usual range of 0 to 1 the far end becomes about 0.99984, while OpenGL clamps the
    // near end to 0. The saved values are put back after drawing.
    glDepthRange(range[0] - edgePickDepthShift, range[1] - edgePickDepthShift);
    glLineWidth(2.0f * lineWidth);
    glDisable(GL_LIGHTING);
    glBegin(GL_LINES);
    glVertex3dv(a);
    glVertex3dv(b);
    glEnd();
    if (lighting)
        glEnable(GL_LIGHTING);
    glDepthRange(range[0], range[1]);
    glLineWidth(lineWidth);
}

