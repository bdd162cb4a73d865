#pragma once
// The start and end every 3D-cursor placement operation shares: the cursor
// shown, and command 32905 (show or hide the cursor) off while it runs.

class QxViewManagerServices;

inline constexpr int showCursorCommandId = 32905;

void begin3DCursorPlacement(QxViewManagerServices& viewManager);
void end3DCursorPlacement(QxViewManagerServices& viewManager);
