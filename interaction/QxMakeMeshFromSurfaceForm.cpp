#include "interaction/QxMakeMeshFromSurfaceForm.h"

#include <algorithm>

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
    verticalDivisions = std::clamp(verticalDivisions, minimumDivisions, maximumDivisions);
    horizontalDivisions = std::clamp(horizontalDivisions, minimumDivisions, maximumDivisions);
    remembered = {verticalDivisions, horizontalDivisions};
}

void QxMakeMeshFromSurfaceForm::resetRemembered() {
    remembered = Remembered{};
}
