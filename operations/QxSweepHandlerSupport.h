#pragma once
// What the sweep operations' handlers share: the list of figures they work
// on, the white arrow that shows the sweep, the pick of a point in a view,
// and the double click that confirms the window.

#include "geometry/Qx3DPoint.h"

#include <memory>
#include <string>
#include <vector>

class CMy3DViewDoc;
class QxInteractionView;
class QxMaterial;
class QxOptionWindow;
class QxPointMarkerDrawer;
class QxViewManagerServices;
struct QxMousePoint;

// Drops the indices that name no figure; true when a kept figure is a
// closed polyline (the sweep may then close its ends).
bool keepSweptFigures(CMy3DViewDoc& document, std::vector<int>& figureIndices);

// The arrow, of zero length until shown, in a white material of its own,
// drawn as a temporary drawer of the views.
void makeSweepArrow(CMy3DViewDoc& document, QxViewManagerServices& views,
                    std::unique_ptr<QxMaterial>& material,
                    std::unique_ptr<QxPointMarkerDrawer>& arrow);

// The point under the pixel in the view; false when there is none.
bool pickSweepPoint(QxInteractionView& view, const QxMousePoint& point, Qx3DPoint& world);

// The window's OK, as its button would.
void confirmSweepWindow(QxOptionWindow* window);

// A double click: the window's OK, or the form's own without a window.
template <class Form> void confirmSweep(QxOptionWindow* window, Form& form) {
    if (window != nullptr) {
        confirmSweepWindow(window);
        return;
    }
    std::u16string message;
    form.pressOk(message);
}
