#pragma once
// The frame's version notice: a check owned by the frame (closing the frame
// aborts a running request) whose result goes to the frame's status bar.

#include "app/QxVersionCheck.h"

class QMainWindow;

// Starts the check for `frame`, whose status bar must be a
// Qx3DViewStatusBar. Returns the check (a child of the frame) or null when
// the start rule sent no request.
QxVersionCheck*
startVersionCheck(QMainWindow& frame,
                  QxVersionCheck::Settings settings = QxVersionCheck::defaultSettings());
