#pragma once
// The drawer of a NURBS curve figure. Parts 0 .. last - 1 are the control
// polygon's edges with the curve's spans (last = n open, n + 1 closed, so the
// closing edge has a part); the last part holds every knot point. The curve is
// drawn from the figure's cached drawing points; only the knot points are
// evaluated here. Nothing is drawn in the second pass.

#include "figures/core/QxDrawer.h"

#include <cstdint>

class QxNurbsCurveFigure;

class QxNurbsCurveDrawer : public QxFigureDrawer {
public:
    QxNurbsCurveDrawer(int pickMode, QxNurbsCurveFigure* owner);

    // n + 1 for a closed curve, n for an open one.
    int getPartCount() const override;
    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    // The part as drawPart draws it for a selected figure.
    void drawHighlight(int part, bool wireframe, QxGLEngine& engine) override;

private:
    void drawKnotPoints(const QxNurbsCurveFigure& curve, bool polygonShown, bool selected,
                        std::uint32_t materialColour, QxGLEngine& engine) const;
};
