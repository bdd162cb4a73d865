#pragma once
// The parameter dialogs of the editing commands and the deformation
// operations' windows: installed for their forms at start-up, removed at
// shutdown.

class QWidget;

void installCommandParameterDialogs(QWidget* dialogParent);
void removeCommandParameterDialogs();
