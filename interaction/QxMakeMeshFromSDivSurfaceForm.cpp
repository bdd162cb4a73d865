/*
 * Carries the chosen mesh source from one form to the next through a file-level variable, which
 * rememberedSource also hands out without a form.
 */
#include "interaction/QxMakeMeshFromSDivSurfaceForm.h"

namespace {

// Only the user-interface thread runs the command and its dialog.
int remembered = QxMakeMeshFromSDivSurfaceForm::SubdividedShape;

} // namespace

QxMakeMeshFromSDivSurfaceForm::QxMakeMeshFromSDivSurfaceForm() : source(remembered) {}

void QxMakeMeshFromSDivSurfaceForm::close() {
    // Stored as it stands, with no range check.
    remembered = source;
}

int QxMakeMeshFromSDivSurfaceForm::rememberedSource() {
    return remembered;
}

void QxMakeMeshFromSDivSurfaceForm::resetRemembered() {
    remembered = SubdividedShape;
}

QxFormRows QxMakeMeshFromSDivSurfaceForm::rows() {
    return {
        QxFormRow::radios(0, u"", {{sourcesId, u"分割形状から作成"}, {1713, u"制御格子から作成"}})};
}
