#pragma once
// The option windows of the control-point move: the move dialog (207/675)
// and the hidden line, plane and scale tool dialogs (409, 408, 426), owned
// by the main window.

class QWidget;

void installControlPointWindows(QWidget* dialogParent);
void removeControlPointWindows();
bool controlPointWindowsInstalled();
