#pragma once
// The editing-view drawing of a line-segment figure: the line, an arrowhead at
// the end while figure directions are shown, and a tube outline of the
// rendering radius once the radius is visible at the camera's scale.

#include "figures/core/QxDrawer.h"

class QxLineSegmentFigure;

class QxLineSegmentDrawer : public QxFigureDrawer {
public:
    // Fractions of the camera's scale value: arrowhead length and the radius
    // below which no tube outline is drawn.
    static constexpr double arrowFraction = 0.025;
    static constexpr double tubeFraction = 0.005;

    QxLineSegmentDrawer(int pickMode, QxLineSegmentFigure* owner);

    // First pass only; the wireframe flag makes no difference. The out amount
    // is left as it was.
    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;

    void setFigure(QxLineSegmentFigure* owner);
};
