#pragma once
// The Qt dialog of the decompose command on its form: "分解の設定" (686),
// a modal child of the main window.

class QWidget;

void installDocumentRestructureDialogs(QWidget* dialogParent);
void removeDocumentRestructureDialogs();
