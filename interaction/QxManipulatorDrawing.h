#pragma once
// Draws a manipulator's pixel lines just behind the near plane with the
// current GL matrices: thick lines in increasing depth-key order, and the
// rotation ring. Restores the line width and lighting it found.

#include "interaction/QxManipulatorGeometry.h"

class QxGLEngine;

class QxManipulatorDrawing {
public:
    explicit QxManipulatorDrawing(QxGLEngine& engine);
    ~QxManipulatorDrawing();
    QxManipulatorDrawing(const QxManipulatorDrawing&) = delete;
    QxManipulatorDrawing& operator=(const QxManipulatorDrawing&) = delete;

    // Line width 3, farther lines first so nearer ones cover them.
    void drawLines(std::vector<QxManipulatorGeometry::Line> lines);
    // A white closed loop of 36 points (every 10 degrees) around the origin,
    // radius 0.15 of the axis length, perpendicular to the view-coordinate
    // axis; line width 2.
    void drawRing(const QxManipulatorGeometry::Projection& projection, const Qx3DPoint& viewAxis);

private:
    QxGLEngine& engine;
    float savedLineWidth = 1.0f;
    bool lightingWasOn = false;
};
