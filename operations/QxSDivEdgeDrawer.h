#pragma once
// One control-mesh edge of a subdivision surface offered to the face
// division's right-click pick: a plain line between its two control
// vertices, drawn in the first pass only and without lighting. Its mode is
// its position among the edges of one pick.

#include "interaction/QxOverlayDrawer.h"

class QxSDivSurfaceFigure;

class QxSDivEdgeDrawer : public QxUnfittedDrawer {
public:
    QxSDivEdgeDrawer(int position, QxSDivSurfaceFigure* figure, int edge, int vertexA, int vertexB)
        : QxUnfittedDrawer(position), figure(figure), edge(edge), vertexA(vertexA),
          vertexB(vertexB) {}

    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;

    QxSDivSurfaceFigure* figure; // not owned
    // The edge's position in the control mesh's edge list.
    int edge;
    int vertexA;
    int vertexB;
};
