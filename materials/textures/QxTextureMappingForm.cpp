/*
 * Carries the method, direction and mode of one form over to the next through a single
 * function-local static: the constructor reads it, rememberForNextTime writes it and
 * forgetRemembered resets it. The tiling, base point and flags start anew in each form.
 */
#include "materials/textures/QxTextureMappingForm.h"

namespace {

// Remembered for the run only, never stored.
struct TextureMappingRemembered {
    int method = 0;
    int direction = 4;
    int mode = 0;
};

TextureMappingRemembered& textureMappingRemembered() {
    static TextureMappingRemembered remembered;
    return remembered;
}

} // namespace

QxTextureMappingForm::QxTextureMappingForm(int displayedKind) {
    const TextureMappingRemembered& r = textureMappingRemembered();
    values.method = r.method;
    values.direction = r.direction;
    values.mode = r.mode;
    values.kind = displayedKind >= 0 && displayedKind < kindCount ? displayedKind : 0;
}

void QxTextureMappingForm::setAllTriangles(bool on) {
    allTriangles = on;
    // Turning this off again does not bring back the kind that was set before.
    if (on)
        values.kind = 0;
}

// values is public, so the kind is range-checked before it indexes carried.
bool QxTextureMappingForm::isDeleteEnabled() const {
    return values.kind >= 0 && values.kind < kindCount && carried[values.kind];
}

void QxTextureMappingForm::resetTiling() {
    values.countU = 1.0f;
    values.startU = 0.0f;
    values.rotation = 0.0f;
    values.startV = 0.0f;
    values.countV = 1.0f;
}

void QxTextureMappingForm::rememberForNextTime() const {
    TextureMappingRemembered& r = textureMappingRemembered();
    r.method = values.method;
    r.direction = values.direction;
    r.mode = values.mode;
}

void QxTextureMappingForm::forgetRemembered() {
    textureMappingRemembered() = {};
}
