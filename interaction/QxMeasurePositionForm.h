#pragma once
// The dialog "位置の測定" (IDD 259) without its controls: the measured point
// in the current user coordinate system.

#include "geometry/Qx3DPoint.h"
#include "interaction/QxMeasurementText.h"

#include <functional>
#include <string>

class QxMeasurePositionForm {
public:
    // The dialog's "閉じる", its close box or Escape: the operation ends.
    std::function<void()> closeRequested;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    void setPoint(const Qx3DPoint& p) {
        x = p.x;
        y = p.y;
        z = p.z;
    }
    // "x,y,z", each "%.9g".
    std::u16string clipboardText() const { return joinNumbers({x, y, z}, 9); }
};
