#include "interaction/QxMakeSDivSurfaceForm.h"

namespace {

struct MakeSDivSurfaceFormRemembered {
    bool quads = true;
    float angle = 45.0f;
    bool creases = false;
};

// Only the user-interface thread runs the command and its dialog.
MakeSDivSurfaceFormRemembered makeSDivSurfaceFormRemembered;

} // namespace

QxMakeSDivSurfaceForm::QxMakeSDivSurfaceForm()
    : makeQuads(makeSDivSurfaceFormRemembered.quads), allowedAngle(makeSDivSurfaceFormRemembered.angle),
      setCreases(makeSDivSurfaceFormRemembered.creases) {}

void QxMakeSDivSurfaceForm::close() {
    makeSDivSurfaceFormRemembered = {makeQuads, allowedAngle, setCreases};
}

void QxMakeSDivSurfaceForm::resetRemembered() {
    makeSDivSurfaceFormRemembered = MakeSDivSurfaceFormRemembered{};
}
