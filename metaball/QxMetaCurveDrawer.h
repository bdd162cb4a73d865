#pragma once
// The wire drawer of a curve metaball figure. Part a below the last is the
// control-polygon edge from control point a to the next (closing edge
// included for a closed curve) and curve span a; the last part draws the
// break points as points of size 4, green at corners. Lighting and
// texturing are off while it draws; first pass only.

#include "figures/core/QxDrawer.h"

#include <cstdint>

class QxMetaCurveFigure;

class QxMetaCurveDrawer : public QxFigureDrawer {
public:
    // Size of the break-point dots.
    static constexpr float breakPointSize = 4.0f;
    // Colour of a break point at a corner (packed RGB).
    static constexpr std::uint32_t cornerColour = 0x00FF00;
    // Arrowhead stroke length as a fraction of the view's half size.
    static constexpr double arrowFraction = 0.025;

    QxMetaCurveDrawer(int pickMode, QxMetaCurveFigure* owner);

    // Control points + (closed ? 1 : 0); 0 without a curve.
    int getPartCount() const override;
    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;

private:
    const QxMetaCurveFigure& curveFigure() const;
};
