#pragma once
// Small pieces the picking and placing operations share: the current user
// coordinate system of the document for their forms, and a world point's
// pixel in a view (truncated to whole pixels).

#include "interaction/Qx3DCursorAccess.h"
#include "interaction/QxFormCoordinates.h"

#include <utility>

class CMy3DViewDoc;
class QxInteractionView;
class QxViewManagerServices;

QxCurrentSystem currentSystemOf(const CMy3DViewDoc& document);
std::pair<int, int> screenPixel(QxInteractionView& view, const Qx3DPoint& world);
// The view manager's main editing view as operations see it.
QxInteractionView* mainViewOf(QxViewManagerServices& viewManager);

// Writing the view manager's 3D cursor sets centre, angles and sizes and
// redraws the views.
void write3DCursor(QxViewManagerServices& viewManager, const Qx3DCursorState& state);
Qx3DCursorAccess cursorAccessOf(QxViewManagerServices& viewManager);
