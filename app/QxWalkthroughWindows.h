#pragma once
// The walkthrough and the walkthrough animation in the program: their
// windows (249, 285 with 286, 287 and 395), the operation of mode 8 for the
// view manager's start call, and what the animation needs of the program
// (direct drawing, the main frame's gate, the render window, the desktop
// folder, message boxes). Installed at start-up, removed at the end.

class QWidget;
class Qx3DViewManager;

void installWalkthroughWindows(QWidget* dialogParent, Qx3DViewManager& views);
void removeWalkthroughWindows();
