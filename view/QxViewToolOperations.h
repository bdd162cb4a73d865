#pragma once
// The view tools as operations of the view manager's start call: zoom by
// click (1), zoom and pan by dragging (2), zoom to a sphere (3), pan or
// rotate (5), perspective (10), eye point and direction (13), gaze point
// (27) and the rotation axis (54). The program registers them once at
// start-up; the persistent ones (1, 2, 13, 27, 54) also go into the view
// manager's factory table, so they come back after an interrupting
// operation.

#include "interaction/QxInteractionFactories.h"

#include <array>

class QxViewManagerServices;

inline constexpr std::array<int, 8> viewToolModes{1, 2, 3, 5, 10, 13, 27, 54};

void registerViewToolOperations();
void removeViewToolOperations();
bool viewToolOperationsRegistered();

// The maker of a view tool's mode; null when none is registered.
const QxInteractionFactory* findViewToolFactory(int mode);
// Starts the tool of `mode` the way every view command does (the same mode
// again only ends it). False when the tool did not start.
bool startViewTool(QxViewManagerServices& viewManager, int mode);
