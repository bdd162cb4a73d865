#pragma once
// Draws a triangle figure: filled in the pass its material's opacity calls
// for (textured when asked and mapped), otherwise its outline; the normal
// line on request and an inset highlight when selected.

#include "figures/core/QxDrawer.h"

class QxTriangleFigure;

class QxTriangleDrawer : public QxFigureDrawer {
public:
    QxTriangleDrawer(int pickMode, QxTriangleFigure* owner, bool textured = false);

    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    // Just inside the edges and just in front of the face (behind it too when
    // back faces are drawn), in the selection colour.
    void drawHighlight(int part, bool wireframe, QxGLEngine& engine) override;
    // Geometry only: the face unless wireframe, then the outline.
    void drawTwoPass(int part, bool wireframe, QxGLEngine& engine) override;

    bool isTextured() const noexcept { return textured; }
    void setTextured(bool on) noexcept { textured = on; }

private:
    bool textured;
};
