#pragma once
// The Qt dialogs of the navigation commands, installed on their forms at
// start-up and removed at exit: dialog 222 (the movement step) and dialog
// 674 (registering the current eye position). The grid dialog 649 and the
// rotation step 224 are installed with the scene aids and the view tools.

class QWidget;

void installNavigationDialogs(QWidget* dialogParent);
void removeNavigationDialogs();
bool navigationDialogsInstalled();
