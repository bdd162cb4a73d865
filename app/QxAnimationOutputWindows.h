#pragma once
// Movie output in the program: the AVI writer that the walkthrough animation
// and the animation editor record through, and the animation editor's
// settings window "アニメーションの設定" (477) with its details window (287),
// and the main frame's command switch that a playback turns off while it runs.
// Installed at start-up, removed at the end.

class QWidget;
class Qx3DViewManager;

void installAnimationOutputWindows(QWidget* dialogParent, Qx3DViewManager& views);
void removeAnimationOutputWindows();
