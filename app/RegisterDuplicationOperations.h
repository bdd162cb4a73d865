#pragma once
// The option windows of the duplication operations (the figure
// reproduction "図形の複製", 338, the sweep along a path "経路に沿った押し出
// し", 254, and the copy to vertex positions "頂点の位置に複製", 379) and the
// part creation's dialog "パーツ作成" (655), installed at start-up and removed at
// exit. The operations start through the view manager's start call.

class QWidget;

void installDuplicationOperationWindows(QWidget* dialogParent);
void removeDuplicationOperationWindows();
// Whether the windows are installed (for the start-up tests).
bool duplicationOperationWindowsInstalled();
