#pragma once
// The option windows of the sweep operations (the linear extrusion "直線押し
// 出し", 311, the revolve "回転押し出し", 310, and the line extension "線の延長",
// 454), installed at start-up and removed at exit. The operations
// start through the view manager's start call with the figures their
// commands hand over. The amounts dialog of the surface edge extrusion
// (348) goes into the command's hook.

class QWidget;

void installSweepOperationWindows(QWidget* dialogParent);
void removeSweepOperationWindows();
// Whether the windows are installed (for the start-up tests).
bool sweepOperationWindowsInstalled();
