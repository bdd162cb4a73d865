#pragma once
// One inner edge of a mesh figure as a pickable line: the edge swap shows a
// drawer per inner edge for the length of one click, so the view's pick
// names the edge under the mouse by the drawer's mode.

#include "figures/core/QxDrawer.h"

class QxTriangleMeshFigure;

class QxMeshEdgeDrawer : public QxDrawer {
public:
    QxMeshEdgeDrawer(int pickMode, QxTriangleMeshFigure* figure, int edgeIndex)
        : QxDrawer(pickMode), figure_(figure), edgeIndex_(edgeIndex) {}

    QxTriangleMeshFigure* figure() const { return figure_; }
    int edgeIndex() const { return edgeIndex_; }

    // First pass only: one unlit line between the edge's end vertices.
    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    void getBoundingBox(double&, double&, double&, double&, double&, double&) const override {}

private:
    QxTriangleMeshFigure* figure_;
    int edgeIndex_;
};
