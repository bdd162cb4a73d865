/*
 * Draws one mesh edge as a plain line, reading its end points from the figure's mesh at each draw
 * instead of keeping a copy.
 */
#include "operations/QxMeshEdgeDrawer.h"

#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DSegment.h"

#include <GL/gl.h>

void QxMeshEdgeDrawer::drawPart(int& /*load*/, int /*part*/, bool /*wireframe*/,
                                bool /*selected*/, bool secondPass, QxGLEngine& /*engine*/) {
    if (secondPass || figure_ == nullptr)
        return;
    const QxTriangleMesh* mesh = figure_->getMesh();
    // The index is checked against the mesh as it is now; an index outside it draws nothing.
    if (mesh == nullptr || edgeIndex_ < 0 || edgeIndex_ >= mesh->getEdgeCount())
        return;
    Qx3DSegment edge;
    mesh->getEdgeSegment(edgeIndex_, edge);
    glDisable(GL_LIGHTING);
    glBegin(GL_LINES);
    glVertex3d(edge.getStart().x, edge.getStart().y, edge.getStart().z);
    glVertex3d(edge.getEnd().x, edge.getEnd().y, edge.getEnd().z);
    glEnd();
    glEnable(GL_LIGHTING);
}
