#pragma once
// The 3D painting windows installed at start-up and removed at exit: the
// tool window (262) with its palette (278) of mode 60 and the start of
// command 33007.

class QWidget;
class Qx3DViewManager;

void installPaintWindows(QWidget* dialogParent, Qx3DViewManager& views);
void removePaintWindows();
