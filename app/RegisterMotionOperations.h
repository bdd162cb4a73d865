#pragma once
// The Qt option windows of the rigid motions "移動(&M)...", "回転(&R)...",
// "移動（2点で指定）(&2)..." and "回転（3点で指定）(3)...".

class QWidget;

// The option windows open over `dialogParent`; remove takes them away.
void installMotionOperationWindows(QWidget* dialogParent);
void removeMotionOperationWindows();
