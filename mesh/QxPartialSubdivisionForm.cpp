/*
 * Carries the dialog's values from one confirmed use to the next: the constructor copies one
 * shared record and accept writes it back, while a refused angle text changes neither.
 */
#include "mesh/QxPartialSubdivisionForm.h"

#include "mesh/QxTriangleMeshPropertyForm.h"

namespace {

struct Remembered {
    int mode = QxPartialSubdivisionForm::planeMode;
    float angle = 90.0f;
    bool surroundings = false;
};

Remembered& remembered() {
    static Remembered values;
    return values;
}

} // namespace

QxPartialSubdivisionForm::QxPartialSubdivisionForm()
    : subdivisionMode(remembered().mode), subdivisionAngle(remembered().angle),
      subdivideSurroundings(remembered().surroundings) {}

bool QxPartialSubdivisionForm::accept(std::string_view angleText) {
    double angle = 0.0;
    if (!parseFormReal(angleText, angle) || angle < 0.0)
        return false;
    subdivisionAngle = static_cast<float>(angle);
    subdivisionMode = planeMode;
    Remembered& r = remembered();
    // The mode stored beside the angle is fixed to the plane mode, so the next form opens with
    // isAngleEnabled false.
    r.angle = subdivisionAngle;
    r.mode = planeMode;
    r.surroundings = subdivideSurroundings;
    return true;
}

void QxPartialSubdivisionForm::resetRemembered() {
    remembered() = Remembered{};
}
