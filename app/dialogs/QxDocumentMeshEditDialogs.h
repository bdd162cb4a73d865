#pragma once
// The Qt dialogs of the document's triangle-mesh split and bevel commands on
// their forms: "三角形メッシュの部分分割" (233) and "べベル" (273). The
// boolean dialog (358) comes with the command parameter dialogs.

class QWidget;

void installDocumentMeshEditDialogs(QWidget* dialogParent);
void removeDocumentMeshEditDialogs();
