/*
 * Draws one mesh edge as a line, looking up both end positions at each draw so that it follows the
 * mesh. A missing figure, mesh or vertex draws nothing.
 */
#include "operations/QxSDivEdgeDrawer.h"

#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <GL/gl.h>

void QxSDivEdgeDrawer::drawPart(int&, int, bool, bool, bool secondPass, QxGLEngine&) {
    if (secondPass || figure == nullptr)
        return;
    QxSDivSurfaceMesh* mesh = figure->controlMesh();
    const Qx3DPoint* a = mesh == nullptr ? nullptr : mesh->getVertexPosition(vertexA);
    const Qx3DPoint* b = mesh == nullptr ? nullptr : mesh->getVertexPosition(vertexB);
    if (a == nullptr || b == nullptr)
        return;
    // No normals are given here, so lighting would shade the line by whatever normal is current.
    glDisable(GL_LIGHTING);
    glBegin(GL_LINES);
    glVertex3d(a->x, a->y, a->z);
    glVertex3d(b->x, b->y, b->z);
    glEnd();
    glEnable(GL_LIGHTING);
}

