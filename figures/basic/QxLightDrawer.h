#pragma once
// Draws a light in its own colour: a cross at the position and, by kind, the
// direction line, the cone, beam or area outline and the arrowhead at the
// target. Nothing in the second pass.

#include "figures/core/QxDrawer.h"

class QxLightFigure;

class QxLightDrawer : public QxFigureDrawer {
public:
    QxLightDrawer(int pickMode, QxLightFigure* owner);

    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
};
