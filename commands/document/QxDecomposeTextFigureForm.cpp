/*
 * Holds the last mode and expansion choice in two file-level variables, from which each new form
 * starts. accept() changes only the form's own members; a later form sees them once
 * rememberValues() has run, so the caller has to call it when the dialog closes.
 */
#include "commands/document/QxDecomposeTextFigureForm.h"

namespace {

int rememberedDecomposeMode = QxDecomposeTextFigureForm::curvesMode;
bool rememberedExpandNestedParts = true;

} // namespace

QxDecomposeTextFigureForm::QxDecomposeTextFigureForm()
    : textDecomposeMode(rememberedDecomposeMode),
      decomposeNestedParts(rememberedExpandNestedParts) {}

bool QxDecomposeTextFigureForm::accept(int mode, bool expandNestedParts) {
    textDecomposeMode = mode == polylinesMode ? polylinesMode : curvesMode;
    decomposeNestedParts = expandNestedParts;
    return true;
}

void QxDecomposeTextFigureForm::rememberValues() const {
    rememberedDecomposeMode = textDecomposeMode;
    rememberedExpandNestedParts = decomposeNestedParts;
}

void QxDecomposeTextFigureForm::resetRemembered() {
    rememberedDecomposeMode = curvesMode;
    rememberedExpandNestedParts = true;
}
