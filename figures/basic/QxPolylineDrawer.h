#pragma once
// The drawer of a polyline figure: one part per segment. draw sends the whole
// polyline as one GL_LINES batch; drawPart (partial redraws, picking) one
// batch per segment. Nothing is drawn in the second pass.

#include "figures/core/QxDrawer.h"

class QxPolylineFigure;

class QxPolylineDrawer : public QxFigureDrawer {
public:
    QxPolylineDrawer(int pickMode, QxPolylineFigure* owner);

    // The segment count.
    int getPartCount() const override;
    // The segment, with its direction arrow when the engine shows figure
    // directions; after the last segment the vertex dots when enabled.
    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    void draw(bool wireframe, bool selected, bool secondPass, QxGLEngine& engine) override;
    // The segment drawn as selected.
    void drawHighlight(int part, bool wireframe, QxGLEngine& engine) override;

    // Half length of the arrow head, as a fraction of the camera's half size.
    static constexpr double arrowFraction = 0.025;
    static constexpr float vertexDotSize = 5.0f;

private:
    const QxPolylineFigure& polyline() const;
};
