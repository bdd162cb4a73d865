#include "interaction/QxMakeMeshFromSurfaceForm.h"

namespace {

struct Remembered {
    int vertical = 20;
    int horizontal = 20;
};

// Only the user-interface thread runs the command and its dialog.
Remembered remembered;

} // namespace

QxMakeMeshFromSurfaceForm::QxMakeMeshFromSurfaceForm()
    : verticalDivisions(remembered.vertical), horizontalDivisions(remembered.horizontal) {}

void QxMakeMeshFromSurfaceForm::accept() {
    remembered = {verticalDivisions, horizontalDivisions};
}

void QxMakeMeshFromSurfaceForm::resetRemembered() {
    remembered = Remembered{};
}
