#pragma once
// The tool-bar icons of the program's commands: a small set of line icons of
// our own (app/icons/*.svg, resource ":/toolbar/<name>.svg"), one per
// command that a tool bar shows.

#include <QIcon>
#include <QString>

// The resource path of a command's own icon; empty when it has none.
QString toolBarIconPath(int commandId);
// The command's icon; a command without one of its own (a mouse operation
// added later, say) gets the generic icon of its kind.
QIcon toolBarIcon(int commandId, bool mouseOperation);
