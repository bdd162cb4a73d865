#pragma once
// The scale operation ("拡大/縮小...", 32837), the copy along a path
// ("経路に沿った複製(&P)...", 33137) and the parts replacement window (512) in
// the program: the windows and the replacement record installed at start-up.

class QWidget;

void installScaleCopyOperationWindows(QWidget* dialogParent);
void removeScaleCopyOperationWindows();
