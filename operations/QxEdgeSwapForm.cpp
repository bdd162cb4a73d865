/*
 * Holds the run-wide keep-texture flag in a function-local static, initially true.
 */
#include "operations/QxEdgeSwapForm.h"

bool& QxEdgeSwapForm::keptKeepTexture() {
    static bool keep = true;
    return keep;
}
