#pragma once
// Small pieces the placing and picking operations share.

#include "geometry/Qx3DPoint.h"

class QxInteractionView;
class QxOptionWindow;
struct QxMousePoint;

// The cursor nearly every placing and picking operation shows: resource 461
// (a cross-hair), answered from getCursor.
int loadOperationCursor();

// The double-click of operations whose option window confirms the operation:
// exactly what pressing the window's OK button does. Nothing without a window.
void confirmOptionDialog(QxOptionWindow* window);

// The snapped world point under the mouse (and the normal there); false when
// the view finds none.
bool pointUnderMouse(QxInteractionView& view, const QxMousePoint& mouse, Qx3DPoint& point,
                     Qx3DPoint& normal);
bool pointUnderMouse(QxInteractionView& view, const QxMousePoint& mouse, Qx3DPoint& point);
