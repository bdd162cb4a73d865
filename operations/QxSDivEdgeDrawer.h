#pragma once
// One control-mesh edge of a subdivision surface offered to the face
// division's right-click pick: a plain line between its two control
// vertices, drawn in the first pass only and without lighting. Its mode is
// its position among the edges of one pick.

#include "figures/core/QxDrawer.h"

class QxSDivSurfaceFigure;

class QxSDivEdgeDrawer : public QxDrawer {
public:
    QxSDivEdgeDrawer(int position, QxSDivSurfaceFigure* figure, int edge, int vertexA, int vertexB)
        : QxDrawer(position), figure(figure), edge(edge), vertexA(vertexA), vertexB(vertexB) {}

    bool isSelected() const override { return false; }
    int getPartCount() const override { return 1; }
    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    // Edges never take part in view fitting.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;

    QxSDivSurfaceFigure* figure; // not owned
    // The edge's position in the control mesh's edge list.
    int edge;
    int vertexA;
    int vertexB;
};
