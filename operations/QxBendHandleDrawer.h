#pragma once
// The bend's handle over the views: a white line from the axis end to the
// handle point (the axis end plus the handle vector, which grows with the
// angle), and at the handle point a short bar along the bend direction and a
// long cross bar across it, yellow while the mouse is over it. Drawn with
// line width 3 in front of the scene. All positions in user coordinates.

#include "interaction/QxOverlayDrawer.h"
#include "geometry/Qx3DPoint.h"

class QxInteractionView;
struct QxMousePoint;

class QxBendHandleDrawer : public QxOverlayDrawer {
public:
    static constexpr int noPart = -1;
    static constexpr int crossBar = 6;

    Qx3DPoint handleVector{0, 0, 0};
    Qx3DPoint yDirection{0, 1, 0};
    Qx3DPoint axisDirection{1, 0, 0};
    Qx3DPoint axisEnd{0, 0, 0};
    int hoveredPart = noPart;
    // The view whose document converts user coordinates; null: world.
    QxInteractionView* coordinateView = nullptr;

    // crossBar when the pixel lies within 5 pixels of the long bar.
    int hitTest(const QxMousePoint& pixel, QxInteractionView& view) const;

    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;

private:
    struct Bars {
        double handleX, handleY, endX, endY;
        double shortX0, shortY0, shortX1, shortY1;
        double longX0, longY0, longX1, longY1;
    };
    Bars screenBars(const QxCamera& camera, const QxInteractionView* view) const;
};
