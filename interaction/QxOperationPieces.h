#pragma once
// Small pieces the placing and picking operations share.

class QxOptionWindow;

// The cursor nearly every placing and picking operation shows: resource 461
// (a cross-hair), answered from getCursor.
int loadOperationCursor();

// The double-click of operations whose option window confirms the operation:
// exactly what pressing the window's OK button does. Nothing without a window.
void confirmOptionDialog(QxOptionWindow* window);
