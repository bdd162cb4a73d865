#pragma once
// The option windows of the mouse operations: at start-up the program
// installs, per operation form, the maker of its Qt dialog (installOptionWindow
// of interaction/QxOptionWindow.h), all in this one place. The windows open
// over `dialogParent`; removeInteractionWindows takes the makers away again.

class QWidget;

void installInteractionWindows(QWidget* dialogParent);
void removeInteractionWindows();
// Whether the makers are installed now.
bool interactionWindowsInstalled();
