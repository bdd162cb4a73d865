/*
 * Writes a float step as text in an edit and reads it back, narrowing to float only after parsing.
 */
#include "app/dialogs/QxStepDialogParts.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxNumberText.h"

void showStepField(Qx3DViewInputEdit& field, float step) {
    field.setText(QString::fromStdU16String(formatReal(double(step), 9)));
}

float readStepField(const Qx3DViewInputEdit& field) {
    return static_cast<float>(parseLeadingReal(field.text().toStdU16String()));
}
