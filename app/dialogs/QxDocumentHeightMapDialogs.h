#pragma once
// The Qt dialogs of the mesh smoothing commands that have no home elsewhere,
// installed on their forms at start-up and taken out at exit. (Dialogs 360
// and 424 are installed with the command parameter and make dialogs.)

class QWidget;

// Installs dialog 361 (reduce unevenness) on its form.
void installDocumentHeightMapDialogs(QWidget* parent = nullptr);
void removeDocumentHeightMapDialogs();
