#pragma once
// The Qt dialogs of the document's polyline commands on their forms:
// "選択された線分の分割" (178) and "面取り" (269). The offset (251) and
// rounding (265) dialogs come with the command parameter dialogs.

class QWidget;

void installDocumentPolylineDialogs(QWidget* dialogParent);
void removeDocumentPolylineDialogs();
