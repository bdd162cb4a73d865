#pragma once
// Installs the option windows of the measuring operations over their forms
// and the system clipboard as the sink of measurement texts; the program does
// it once at start-up and takes them away at exit.

class QWidget;

// The windows open over `dialogParent` at the top-left of `anchor` (the view
// manager).
void installMeasurementWindows(QWidget* dialogParent, const QWidget* anchor);
void removeMeasurementWindows();
