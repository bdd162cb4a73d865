#include "commands/document/QxDrawingPlaneGridForm.h"

void QxDrawingPlaneGridForm::clampToLimits() {
    if (!(spacing >= minimumSpacing))
        spacing = minimumSpacing;
    if (count < minimumCount)
        count = minimumCount;
}
