#pragma once
// Which tool bar shows a command's button: the bars take their buttons by
// theme. Main: the file, undo, copy and paste buttons and the default
// operation; add figure: every add command; 3D cursor: the cursor and
// drawing-plane commands; mouse operations: the view tools, measurements
// and the editing and deformation operations; utility: the selection and
// display switches.

#include "app/QxMainMenu.h"

#include <vector>

// The theme of command `id`; `fallback` for a command the themes do not name.
QxToolBarTheme toolBarThemeOf(int id, QxToolBarTheme fallback);
// The commands of one theme.
const std::vector<int>& toolBarThemeCommands(QxToolBarTheme theme);
