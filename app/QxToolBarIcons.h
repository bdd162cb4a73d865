#pragma once
// The tool-bar icons of the program's commands: a small set of line icons of
// our own (app/icons/*.svg, resource ":/toolbar/<name>.svg"), one per
// command that a tool bar shows.

#include <QIcon>
#include <QString>

// Makes every icon (once); the frame calls it while it makes its tool bars.
// Throws std::bad_alloc when memory runs out.
void loadToolBarIcons();
// The resource path of a command's own icon; empty when it has none.
QString toolBarIconPath(int commandId);
// The command's icon; a command without one of its own (a mouse operation
// added later, say) gets the generic icon of its kind. A copy of the ready
// icon (made first when loadToolBarIcons has not run).
QIcon toolBarIcon(int commandId, bool mouseOperation);
