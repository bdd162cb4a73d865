#pragma once
// The option windows of the mesh and subdivision-surface tools: the
// thickness "厚み付け" (490), the partial push "部分押し出し" (491) and the
// border extension's "縁の押し出し" (732 and 731) and the slit "切れ目"
// (735), installed at start-up and removed at exit. The operations start through the view manager's start
// call with the figures their commands hand over.

class QWidget;

void installMeshToolWindows(QWidget* dialogParent);
void removeMeshToolWindows();
// Whether the windows are installed (for the start-up tests).
bool meshToolWindowsInstalled();
