/*
 * Turns the typed move amount into a running total for the lattice operation, through callbacks
 * that are skipped when unset.
 */
#include "operations/QxFFDMoveForm.h"

#include <cmath>

void QxFFDMoveForm::apply() {
    bool unchanged = true;
    // One changed field makes all three count as changed. Applying 5 gives total and step 5;
    // applying again gives 10, then 15.
    for (int k = 0; k < 3; ++k)
        unchanged = unchanged && std::fabs(move[k] - applied_[k]) <= tolerance;
    for (int k = 0; k < 3; ++k) {
        if (unchanged)
            applied_[k] += step_[k];
        else
            applied_[k] = step_[k] = move[k];
        move[k] = static_cast<float>(applied_[k]);
    }
    if (applyMove)
        applyMove(Qx3DPoint(move[0], move[1], move[2]));
}

void QxFFDMoveForm::zero() {
    setMoveAmount(Qx3DPoint(0, 0, 0));
    if (applyMove)
        applyMove(Qx3DPoint(0, 0, 0));
}

void QxFFDMoveForm::close() {
    if (endOperation)
        endOperation();
}

void QxFFDMoveForm::setMoveAmount(const Qx3DPoint& ucs) {
    const double v[3] = {ucs.x, ucs.y, ucs.z};
    for (int k = 0; k < 3; ++k) {
        move[k] = static_cast<float>(v[k]);
        applied_[k] = step_[k] = move[k];
    }
}
