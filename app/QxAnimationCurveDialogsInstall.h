#pragma once
// The animation editor's curve dialogs (496, 716, 715), installed at
// start-up behind the core's hooks (animation/QxAnimationCurveDialogs.h) and
// removed at exit.

class QWidget;

void installAnimationCurveDialogWindows(QWidget* dialogParent);
void removeAnimationCurveDialogWindows();
