#pragma once
// One pickable edge of a triangle mesh or of a subdivision surface's control
// mesh, as the slit and the border extension show it: a line twice the
// current width between the edge's two vertices, 0.00016 nearer the viewer,
// yellow while selected and in the control-point colour otherwise. Its mode
// is its position in the operation's list, the name picking reports.

#include "interaction/QxOverlayDrawer.h"

#include <cstdint>

class QxModelFigure;

class QxEdgePickDrawer : public QxUnfittedDrawer {
public:
    static constexpr std::uint32_t selectedColour = 0x00FFFF; // yellow, red in the low byte

    QxEdgePickDrawer(int position, QxModelFigure* figure, int edgeId, int vertexA, int vertexB)
        : QxUnfittedDrawer(position), figure(figure), edgeId(edgeId), vertexA(vertexA),
          vertexB(vertexB) {}

    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;

    // The current positions of the edge's ends; false when the figure no
    // longer has those vertices.
    bool getEnds(double a[3], double b[3]) const;

    QxModelFigure* figure; // not owned
    // A triangle mesh's edge index, or a control mesh's half-edge position.
    int edgeId;
    int vertexA;
    int vertexB;
    bool selected = false;
};
