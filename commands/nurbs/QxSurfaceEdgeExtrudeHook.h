#pragma once
// Where the surface edge extrusion asks for its two amounts: the dialog
// "曲面の縁の押し出し" (348) is installed here by the program at start-up;
// tests install a scripted answer. The dialog remembers its own values.

#include <functional>

// Fills the inward and the upward amount; false on Cancel.
using QxSurfaceEdgeExtrudeAsk = std::function<bool(float& inward, float& upward)>;

// An empty function uninstalls.
void installSurfaceEdgeExtrudeDialog(QxSurfaceEdgeExtrudeAsk ask);
bool isSurfaceEdgeExtrudeDialogInstalled();

// Runs the installed dialog; Cancel (false) while none is installed.
bool askSurfaceEdgeExtrudeAmounts(float& inward, float& upward);
