#pragma once
// Draws a text figure: its glyph texture on the text rectangle in the
// material's colour (alpha-tested), the outline while selected.

#include "figures/core/QxDrawer.h"

class QxTextFigure;

class QxTextFigureDrawer : public QxFigureDrawer {
public:
    QxTextFigureDrawer(int pickMode, QxTextFigure* owner);

    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    // The outline loop in the selection colour, lighting off (part 0 only).
    void drawHighlight(int part, bool wireframe, QxGLEngine& engine) override;

private:
    void drawOutline(QxGLEngine& engine);
};
