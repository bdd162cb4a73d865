#pragma once
// The option windows of the loft ("ロフト", 359) and of the mesh editing
// operations that reduce, cut and swap, installed at start-up and removed at
// exit. The operations start through the view manager's start call with the
// figures their commands hand over.

class QWidget;

void installLoftCutWindows(QWidget* dialogParent);
void removeLoftCutWindows();
// Whether the windows are installed (for the start-up tests).
bool loftCutWindowsInstalled();
