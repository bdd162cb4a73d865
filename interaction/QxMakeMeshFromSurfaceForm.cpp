/*
 * Limits the two division counts on OK and keeps them for the next form, whose constructor starts
 * from them.
 */
#include "interaction/QxMakeMeshFromSurfaceForm.h"

#include <algorithm>

namespace {

// These initialisers are also the values resetRemembered goes back to.
struct Remembered {
    int vertical = 20;
    int horizontal = 20;
};

// Only the user-interface thread runs the command and its dialog.
Remembered makeMeshFromSurfaceFormRemembered;

} // namespace

QxMakeMeshFromSurfaceForm::QxMakeMeshFromSurfaceForm()
    : verticalDivisions(makeMeshFromSurfaceFormRemembered.vertical), horizontalDivisions(makeMeshFromSurfaceFormRemembered.horizontal) {}

void QxMakeMeshFromSurfaceForm::accept() {
    verticalDivisions = std::clamp(verticalDivisions, minimumDivisions, maximumDivisions);
    horizontalDivisions = std::clamp(horizontalDivisions, minimumDivisions, maximumDivisions);
    // Stores the counts after clamping: 5000 is kept as 1000 and 0 as 1.
    makeMeshFromSurfaceFormRemembered = {verticalDivisions, horizontalDivisions};
}

void QxMakeMeshFromSurfaceForm::resetRemembered() {
    makeMeshFromSurfaceFormRemembered = Remembered{};
}
