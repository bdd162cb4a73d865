#pragma once
// Draws a part figure: the part's figures through their own drawers under the
// placement matrix, or only the part's box with its axes when boxOnly is 1
// or when the expanded part would pass maxDrawnPartFigures.

#include "figures/core/QxDrawer.h"

#include <cstdint>

class QxPartFigure;

class QxPartFigureDrawer : public QxFigureDrawer {
public:
    QxPartFigureDrawer(int pickMode, QxPartFigure* owner);

    // 1 when only the box is drawn, else the part's figure count (0 without a part).
    int getPartCount() const override;
    void draw(bool wireframe, bool selected, bool secondPass, QxGLEngine& engine) override;
    // Figure i of the part; the outline only with part 0 (white when not selected).
    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    // The outline of part 0 in the selection colour.
    void drawHighlight(int part, bool wireframe, QxGLEngine& engine) override;
    // Figure i's picking draw and, with part 0, the twelve box edges; the child
    // drawers push no names, so a hit reports the part figure.
    void drawTwoPass(int part, bool wireframe, QxGLEngine& engine) override;
    // The shape's box.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

    // The outline in the part's own coordinates (inside the placement): box
    // edges in colour, then the three axes from the origin in the axis colours.
    static void drawBoxOutline(const double box[6], std::uint32_t colour, QxGLEngine& engine);

private:
    const QxPartFigure& partFigure() const;
};
