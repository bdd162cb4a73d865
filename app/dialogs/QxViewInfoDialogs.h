#pragma once
// The dialogs and the clipboard of the view manager's picture, information,
// measurement and display commands, installed at start-up over their
// Qt-free forms and taken out at exit.

class QWidget;

void installViewInfoDialogs(QWidget* dialogParent);
void removeViewInfoDialogs();
// Whether every one of them is installed.
bool areViewInfoDialogsInstalled();
