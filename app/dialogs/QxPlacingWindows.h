#pragma once

class QWidget;

// Installs the Qt option dialogs of the placing operations (points, segments,
// triangles, polylines and triangle meshes) over their forms. The dialogs
// float over `dialogParent`, or without one over the view manager's window.
void installPlacingWindows(QWidget* dialogParent = nullptr);
// Takes the makers away again.
void removePlacingWindows();
