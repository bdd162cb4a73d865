#pragma once
// The two-axis gizmo of drags that work in a plane: the X and Y axis lines
// and the edge between their tips, of constant pixel size, on top of the
// scene. Always shown and always answering hit tests; the part codes are the
// view's move-restriction modes (0 the plane, 5 the X axis, 6 the Y axis).

#include "interaction/QxOverlayDrawer.h"
#include "geometry/Qx3DPoint.h"

class QxInteractionView;
struct QxMousePoint;

class QxTwoAxisManipulator : public QxOverlayDrawer {
public:
    static constexpr int noPart = -1;
    static constexpr int plane = 0;
    static constexpr int axisX = 5;
    static constexpr int axisY = 6;

    QxTwoAxisManipulator() = default;

    // In user coordinates.
    Qx3DPoint axes[2] = {{1, 0, 0}, {0, 1, 0}};
    int highlightedPart = noPart;
    Qx3DPoint origin{0, 0, 0};

    // The part at a pixel of the view; false (code -1) when none.
    bool hitTest(const QxMousePoint& pixel, QxInteractionView& view, int& code) const;

    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;

    // The view whose document converts the origin (the owner's main view);
    // null: user and world coordinates are the same.
    QxInteractionView* coordinateView = nullptr;
};
