#pragma once
// The dialog "長さの測定" (IDD 260) without its controls: two points in the
// current user coordinate system, their distance, the per-coordinate
// differences and the distance in a chosen coordinate plane. The plane and
// the collapsed state are remembered for the program's run.

#include "geometry/Qx3DPoint.h"

#include <functional>
#include <string>

class QxMeasureLengthForm {
public:
    enum Plane : int { XY = 0, YZ = 1, ZX = 2 };

    // Starts from the remembered plane and collapsed state.
    QxMeasureLengthForm();
    // Remembers the plane and the collapsed state.
    ~QxMeasureLengthForm();
    QxMeasureLengthForm(const QxMeasureLengthForm&) = delete;
    QxMeasureLengthForm& operator=(const QxMeasureLengthForm&) = delete;

    // The first point of a new measurement: every result becomes 0.
    void setFirstPoint(const Qx3DPoint& p);
    // The second point; the results follow.
    void setSecondPoint(const Qx3DPoint& p);
    // Results from the shown points: differences, length and plane distance,
    // each 0 when its magnitude is below 1e-8.
    void computeResults();
    // A plane chosen in the combo box: the plane distance follows.
    void setPlane(int newPlane);

    // First x, y, z, second x, y, z and the length, each written with 10
    // significant digits, joined by ",".
    std::u16string clipboardText() const;

    // Back to the first run's values (collapsed, plane XY).
    static void resetRemembered();

    // The dialog's "閉じる", its close box or Escape: the operation ends.
    std::function<void()> closeRequested;
    Qx3DPoint first;
    Qx3DPoint second;
    Qx3DPoint delta;
    double length = 0.0;
    int plane = XY;
    double planeDistance = 0.0;
    bool collapsed = true;
};
