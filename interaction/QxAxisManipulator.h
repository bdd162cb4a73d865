#pragma once
// The three-axis gizmo operations show at their pivot: the X, Y and Z axis
// lines and the edges between the axis tips, of constant pixel size, on top
// of the scene in every editing view. The part under a pixel is answered as
// the view's move-restriction code, so an operation drags along the hit axis
// or within the hit plane by lending that code to the view for one call.
//
// The owner writes the fields, registers the manipulator as an overlay
// drawer, draws the overlays after changing the highlight and removes it
// when it ends.

#include "interaction/QxOverlayDrawer.h"
#include "geometry/Qx3DPoint.h"

class QxInteractionView;
struct QxMousePoint;

class QxAxisManipulator : public QxOverlayDrawer {
public:
    // Part codes: the view's move-restriction modes.
    static constexpr int noPart = -1;
    static constexpr int planeXY = 0;
    static constexpr int planeZX = 1;
    static constexpr int planeYZ = 2;
    static constexpr int axisX = 5;
    static constexpr int axisY = 6;
    static constexpr int axisZ = 7;

    // The owner view's restriction modes steer the automatic-plane highlight
    // and the rotation ring; null: neither.
    explicit QxAxisManipulator(QxInteractionView* ownerView);

    // Hidden: neither drawn nor hit (the highlight is kept).
    bool visible = true;
    // In user coordinates.
    Qx3DPoint axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // The part drawn highlighted.
    int highlightedPart = noPart;
    // The pivot, user coordinates.
    Qx3DPoint origin{0, 0, 0};
    // Also draws a ring about the owner view's rotation-restriction axis.
    bool rotationFeedback = false;

    // The part at a pixel of the view; false (code -1) when none.
    bool hitTest(const QxMousePoint& pixel, QxInteractionView& view, int& code) const;
    // The hover: the part at the pixel (or none) becomes the highlighted
    // one; true when the highlight changed and the overlays want drawing.
    bool highlightPartAt(const QxMousePoint& pixel, QxInteractionView& view);

    // Rotation-restriction mode of a rotating drag on a part (3/4/5 about
    // X/Y/Z); -1 for none.
    static int rotationModeOfPart(int code);

    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;

private:
    QxInteractionView* owner;
};
