/*
 * Keeps the last confirmed mesh operation in a file-wide value that starts each new form and
 * changes only through accept and resetRemembered.
 */
#include "mesh/QxMeshBooleanForm.h"

#include <utility>

namespace {

int rememberedOperation = 0;

} // namespace

QxMeshBooleanForm::QxMeshBooleanForm() : operation(rememberedOperation) {}

void QxMeshBooleanForm::restrict(std::u16string text) {
    restricted = true;
    operation = 0;
    message = std::move(text);
}

bool QxMeshBooleanForm::accept() {
    // Anything outside 0 to 2 is remembered as 0.
    rememberedOperation = (operation >= 0 && operation <= 2) ? operation : 0;
    return true;
}

void QxMeshBooleanForm::resetRemembered() {
    rememberedOperation = 0;
}
