#pragma once
// The light and scene-image windows of the program, installed at start-up
// and removed at exit: the light property dialog (238) behind the light
// figure's property command, the background (492) and sky-sphere (372)
// image dialogs on their forms, and mode 25 (the edit-light direction
// operation, command 32839) with its dialog 166.

class QWidget;
class Qx3DViewManager;

void installLightWindows(QWidget* dialogParent, Qx3DViewManager& views);
void removeLightWindows();
// True while installed.
bool lightWindowsInstalled();
