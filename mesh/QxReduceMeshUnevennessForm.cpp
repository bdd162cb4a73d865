/*
 * Clamps the dialog's three values and keeps them between uses: a new form copies the shared
 * record, spin and accept limit its own fields, and accept alone stores them back.
 */
#include "mesh/QxReduceMeshUnevennessForm.h"

#include "mesh/QxMeshPairingRows.h"

#include <cmath>

namespace {

struct ReduceMeshUnevennessFormRemembered {
    unsigned count = 1;
    bool pairing = true;
    float angle = 10.0f;
};

// Only the user-interface thread opens the dialog.
ReduceMeshUnevennessFormRemembered reduceMeshUnevennessFormRemembered;

} // namespace

QxReduceMeshUnevennessForm::QxReduceMeshUnevennessForm()
    : count(reduceMeshUnevennessFormRemembered.count), pairing(reduceMeshUnevennessFormRemembered.pairing), angle(reduceMeshUnevennessFormRemembered.angle) {}

void QxReduceMeshUnevennessForm::spin(int positionChange) {
    // From 5, a change of 1 gives 4 and -1 gives 6. From 1, a change of 2 wraps to a huge unsigned
    // value and ends at the maximum.
    count -= static_cast<unsigned>(positionChange);
    if (count == 0)
        count = 1;
    else if (count > maximumCount)
        count = maximumCount;
}

bool QxReduceMeshUnevennessForm::accept() {
    if (count > maximumCount)
        count = maximumCount;
    if (!(angle >= 0.0f))
        angle = 0.0f; // negative or not a number
    else if (angle > 180.0f)
        angle = 180.0f;
    // The braces fill the record by position, so their order must follow its fields.
    reduceMeshUnevennessFormRemembered = {count, pairing, angle};
    return true;
}

void QxReduceMeshUnevennessForm::resetRemembered() {
    reduceMeshUnevennessFormRemembered = {};
}

QxFormRows QxReduceMeshUnevennessForm::rows() {
    QxFormRows rows;
    appendMeshPairingRows(rows, u"回数：", maximumCount);
    return rows;
}
