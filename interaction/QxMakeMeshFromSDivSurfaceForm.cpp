#include "interaction/QxMakeMeshFromSDivSurfaceForm.h"

namespace {

// Only the user-interface thread runs the command and its dialog.
int remembered = QxMakeMeshFromSDivSurfaceForm::SubdividedShape;

} // namespace

QxMakeMeshFromSDivSurfaceForm::QxMakeMeshFromSDivSurfaceForm() : source(remembered) {}

void QxMakeMeshFromSDivSurfaceForm::close() {
    remembered = source;
}

int QxMakeMeshFromSDivSurfaceForm::rememberedSource() {
    return remembered;
}

void QxMakeMeshFromSDivSurfaceForm::resetRemembered() {
    remembered = SubdividedShape;
}
