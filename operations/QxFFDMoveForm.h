#pragma once
// The move window of the lattice deformation ("格子変形", IDD 252), without
// its controls: the move amount (1170, 1171, 1172 in "移動量", user
// coordinates), "適用" (1333) repeating its step until a value changes, "0"
// (1621) and "閉じる" (1320). Its input is enabled while lattice points are
// selected.

#include "geometry/Qx3DPoint.h"
#include "interaction/QxFormCoordinates.h" // QxOptionWindowPlace

#include <functional>

class QxFFDMoveForm {
public:
    static constexpr double tolerance = 5e-05;

    // "適用": unchanged fields repeat the step, changed ones become the
    // applied value and the step; the operation gets the applied value.
    void apply();
    // "0": the amount 0, then the operation gets 0.
    void zero();
    void close();
    // A new amount from the operation (user coordinates): shown, applied
    // and the step.
    void setMoveAmount(const Qx3DPoint& ucs);

    const double* applied() const { return applied_; }

    float move[3] = {0, 0, 0};
    bool inputEnabled = false;

    QxOptionWindowPlace windowPlace;
    std::function<void(const Qx3DPoint& ucs)> applyMove;
    std::function<void()> endOperation;

private:
    double applied_[3] = {0, 0, 0};
    double step_[3] = {0, 0, 0};
};
