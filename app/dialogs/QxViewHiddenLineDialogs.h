#pragma once
// The Qt dialog of the hidden-line image (dialog 363), installed on its form
// at start-up and removed at exit.

class QWidget;

void installViewHiddenLineDialogs(QWidget* dialogParent);
void removeViewHiddenLineDialogs();
