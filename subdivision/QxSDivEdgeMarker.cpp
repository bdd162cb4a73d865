/*
 * Draws one edge from the control mesh's current vertex positions, looked up at each draw, so a
 * moved vertex needs no change to the marker. The OpenGL depth range and line width are altered
 * for that single line and then put back.
 */
#include "subdivision/QxSDivEdgeMarker.h"

#include "figures/core/QxGLEngine.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <GL/gl.h>

namespace {

// Edge markers sit two depth layers nearer than the faces they lie on.
constexpr double edgeDepthShift = static_cast<double>(0.00016f);

} // namespace

// Selection outranks crease, so a selected creased edge does not show orange. The crease is read
// from the half-edge at each call.
std::uint32_t QxSDivEdgeMarker::getColour(const QxGLEngine& engine) const {
    if (selected)
        return engine.getSelectionColor();
    if (halfEdge != nullptr && halfEdge->crease)
        return creaseColour;
    return engine.getFigureFrameColor();
}

void QxSDivEdgeMarker::drawPart(int&, int, bool, bool, bool secondPass, QxGLEngine& engine) {
    if (secondPass || figure == nullptr)
        return;
    QxSDivSurfaceMesh* mesh = figure->controlMesh();
    if (mesh == nullptr)
        return;
    // A vertex index without a position ends the call here, before any OpenGL state has been
    // touched.
    const Qx3DPoint* start = mesh->getVertexPosition(startVertexIndex);
    const Qx3DPoint* end = mesh->getVertexPosition(endVertexIndex);
    if (start == nullptr || end == nullptr)
        return;

    engine.setColor(getColour(engine));

    // The current range and width are restored as found, whatever layer the
    // view drew its temporary drawers in.
    GLdouble range[2] = {0.0, 1.0};
    glGetDoublev(GL_DEPTH_RANGE, range);
    GLfloat lineWidth = 1.0f;
    glGetFloatv(GL_LINE_WIDTH, &lineWidth);

    // Both ends move by the same amount, but OpenGL clamps them to 0 to 1: a range of 0 to 1
    // becomes 0 to 0.99984.
    glDepthRange(range[0] - edgeDepthShift, range[1] - edgeDepthShift);
    glLineWidth(2.0f * lineWidth);
    glDisable(GL_LIGHTING);
    glBegin(GL_LINES);
    glVertex3d(start->x, start->y, start->z);
    glVertex3d(end->x, end->y, end->z);
    glEnd();
    glEnable(GL_LIGHTING);
    glDepthRange(range[0], range[1]);
    glLineWidth(lineWidth);
}

void QxSDivEdgeMarker::getBoundingBox(double&, double&, double&, double&, double&, double&) const {}

void QxSDivEdgeMarker::getTransformedBoundingBox(double&, double&, double&, double&, double&,
                                                 double&, const Qx3DTMatrix&) const {}
