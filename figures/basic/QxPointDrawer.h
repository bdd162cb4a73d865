#pragma once
// The editing-view marker of a point figure: a GL point of the "Point" "Size"
// (option "Rect") or a three-axis cross, plus three circles of the rendering
// radius once that radius is large enough to be seen.

#include "figures/core/QxDrawer.h"

class QxPointFigure;

class QxPointDrawer : public QxFigureDrawer {
public:
    QxPointDrawer(int pickMode, QxPointFigure* owner);

    // First pass only; the selection colour when selected is set, otherwise the
    // material's diffuse colour. The out amount is left as it was.
    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;

    void setFigure(QxPointFigure* owner);
};
