#include "interaction/QxMakeSDivSurfaceForm.h"

namespace {

struct Remembered {
    bool quads = true;
    float angle = 45.0f;
    bool creases = false;
};

// Only the user-interface thread runs the command and its dialog.
Remembered remembered;

} // namespace

QxMakeSDivSurfaceForm::QxMakeSDivSurfaceForm()
    : makeQuads(remembered.quads), allowedAngle(remembered.angle),
      setCreases(remembered.creases) {}

void QxMakeSDivSurfaceForm::close() {
    remembered = {makeQuads, allowedAngle, setCreases};
}

void QxMakeSDivSurfaceForm::resetRemembered() {
    remembered = Remembered{};
}
