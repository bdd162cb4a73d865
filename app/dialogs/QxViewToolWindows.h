#pragma once
// Installs the dialogs of the view tools over their forms: the modeless
// "パースの設定", "注視点の設定", "視点位置を指定" and "回転軸を指定", and the
// modal "回転角度の刻み幅"; the program does it once at start-up and takes
// them away at exit.

class QWidget;

void installViewToolWindows(QWidget* dialogParent);
void removeViewToolWindows();
// Whether installViewToolWindows has run since the last removal.
bool viewToolWindowsInstalled();
