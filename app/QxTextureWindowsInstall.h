#pragma once
// The texture placement windows of the program, installed at start-up and
// removed at exit: dialog 206 of mode 28 and the start of command 32900.

class QWidget;
class Qx3DViewManager;

void installTextureWindows(QWidget* dialogParent, Qx3DViewManager& views);
void removeTextureWindows();
