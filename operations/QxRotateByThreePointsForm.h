#pragma once
// The form of "図形の回転（3点で指定）" (406): the rotation centre, the axis and
// the angle (degrees) in the current user system, filled by three clicks and
// open to correction; OK checks them, Cancel drops the rotation. The
// figures turn once, when the operation ends (unless Cancel was pressed),
// in one history entry "図形の回転（3点で指定）".

#include "geometry/Qx3DPoint.h"
#include "interaction/QxFormCoordinates.h"

#include <functional>
#include <string>
#include <vector>

class CMy3DViewDoc;
class QxViewManagerServices;

class QxRotateByThreePointsForm {
public:
    static constexpr int centreIds[3] = {1288, 1289, 1290};
    static constexpr int axisIds[3] = {1275, 1276, 1277};
    static constexpr int angleId = 1010;

    QxRotateByThreePointsForm(CMy3DViewDoc& document, QxViewManagerServices& views);

    void setCentre(const Qx3DPoint& world);
    void setAxis(const Qx3DPoint& worldVector);
    Qx3DPoint getCentre() const;
    Qx3DPoint getAxis() const;

    // OK with the fields read: the refusal, or empty when the operation
    // ends with the values accepted.
    std::u16string pressOk();
    void pressCancel();

    // The rotation, run once when the operation ends (only when accepted).
    void commit(const std::vector<int>& figureIndices);

    double angle = 0.0;
    Qx3DPoint centre{0, 0, 0};
    Qx3DPoint axis{0, 0, 0};
    bool accepted = true;
    QxOptionWindowPlace windowPlace;

    std::function<void()> endOperation;
    std::function<void()> valuesChanged;

    void showValues() {
        if (valuesChanged)
            valuesChanged();
    }

private:
    CMy3DViewDoc& document_;
    QxViewManagerServices& views_;
};
