#pragma once
// Draws an arc figure as one line strip in the arc's own frame, with an
// arrowhead at the end point while the views show figure directions.

#include "figures/core/QxDrawer.h"

#include <vector>

class QxArc;
class QxArcFigure;

class QxArcDrawer : public QxFigureDrawer {
public:
    QxArcDrawer(int pickMode, QxArcFigure* owner);

    // Nothing in the second pass.
    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;

    // floor(|angle| / divAngle degrees) + 1.
    static int getSegmentCount(double angle, unsigned divAngle);
    // The segment count + 1 points (x, y pairs, single precision) of the arc in
    // its own frame: x along the start vector, z along the normal.
    static void getFramePoints(const QxArc& arc, unsigned divAngle, std::vector<float>& xy);
    // The frame: x = unit start direction, z = normal, y = z x x, origin at
    // the centre (row-major, column vectors).
    static void getFrameMatrix(const QxArc& arc, double m[16]);
};
