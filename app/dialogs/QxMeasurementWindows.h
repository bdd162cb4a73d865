#pragma once
// Installs the option windows of the measuring operations over their forms
// and the system clipboard as the sink of measurement texts; the program does
// it once at start-up and takes them away at exit.

#include <functional>

class QWidget;

// The windows open over `dialogParent` at the top-left of `anchor` (the view
// manager); all but the length window 5 pixels further right and down while
// `compositionEnabled` answers true.
void installMeasurementWindows(QWidget* dialogParent, const QWidget* anchor,
                               std::function<bool()> compositionEnabled);
void removeMeasurementWindows();
