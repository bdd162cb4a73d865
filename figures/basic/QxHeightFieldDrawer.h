#pragma once
// The OpenGL display object of a height map: one part per strip between two
// neighbouring rows (one part, the outline box, while only the box is shown),
// shaded smooth with per-sample normals or flat with per-corner normals.
//
// Threads: it runs on the views' drawing threads while the figure changes
// only under the drawing lock; it keeps no per-frame state.

#include "figures/core/QxDrawer.h"

class QxHeightFieldFigure;

class QxHeightFieldDrawer : public QxFigureDrawer {
public:
    QxHeightFieldDrawer(QxHeightFieldFigure& owner, int pickMode, bool drawTextures);

    // 1 for the outline box (drawType 1), otherwise rows - 1; 0 for an empty grid.
    int getPartCount() const override;
    // Strip i; an opaque map draws nothing in the second pass, a translucent
    // map its surface only there. load becomes columns / 5.
    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    // The outline box in the selection colour (part 0 only).
    void drawHighlight(int part, bool wireframe, QxGLEngine& engine) override;
    // The bare box (part 0) and strip for the selection buffer.
    void drawTwoPass(int part, bool wireframe, QxGLEngine& engine) override;

    bool showTextures;

private:
    QxHeightFieldFigure& heightMap;
};
