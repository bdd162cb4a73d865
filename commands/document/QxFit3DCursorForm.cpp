/*
 * Keeps the last fit mode in a file-level variable, from which each new form starts.
 */
#include "commands/document/QxFit3DCursorForm.h"

namespace {

int keptFitMode = QxFit3DCursorForm::alignWithFigures;

} // namespace

QxFit3DCursorForm::QxFit3DCursorForm() : mode(keptFitMode) {}

void QxFit3DCursorForm::remember() const {
    // Anything other than alignWithAxes is stored as alignWithFigures, so the kept value is one of
    // the two.
    keptFitMode = mode == alignWithAxes ? alignWithAxes : alignWithFigures;
}

void QxFit3DCursorForm::resetRemembered() {
    keptFitMode = alignWithFigures;
}

QxFormRows QxFit3DCursorForm::rows() {
    return {QxFormRow::radios(
        0, u"", {{modesId, u"図形の方向に合わせる"}, {2219, u"座標の方向に合わせる"}})};
}
