#include "mesh/QxReduceMeshUnevennessForm.h"

#include <cmath>

namespace {

struct Remembered {
    unsigned count = 1;
    bool pairing = true;
    float angle = 10.0f;
};

// Only the user-interface thread opens the dialog.
Remembered remembered;

} // namespace

QxReduceMeshUnevennessForm::QxReduceMeshUnevennessForm()
    : count(remembered.count), pairing(remembered.pairing), angle(remembered.angle) {}

void QxReduceMeshUnevennessForm::spin(int positionChange) {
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
    remembered = {count, pairing, angle};
    return true;
}

void QxReduceMeshUnevennessForm::resetRemembered() {
    remembered = {};
}
