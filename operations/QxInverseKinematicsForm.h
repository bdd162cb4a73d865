#pragma once
// The form of "インバースキネマティクス" (443): "関節を固定" (1783) switches
// the operation between dragging joints and pinning them; "閉じる" (also
// Enter and Escape) ends the operation.

#include "interaction/QxFormCoordinates.h"

#include <functional>

class QxInverseKinematicsForm {
public:
    static constexpr int fixJointsId = 1783;

    // The check box read: the operation shows the markers of the new mode.
    void setFixJoints(bool on) {
        fixJoints = on;
        if (fixModeChanged)
            fixModeChanged();
    }
    void pressClose() {
        if (endOperation)
            endOperation();
    }

    bool fixJoints = false;
    QxOptionWindowPlace windowPlace;

    std::function<void()> endOperation;
    std::function<void()> fixModeChanged;
};
