#pragma once
// The Qt dialogs of the scene aids, installed on their forms at start-up
// and removed at exit: dialog 712 (fit the 3D cursor) and dialog 649 (the
// drawing plane's grid).

class QWidget;

void installDocumentSceneDialogs(QWidget* dialogParent);
void removeDocumentSceneDialogs();
