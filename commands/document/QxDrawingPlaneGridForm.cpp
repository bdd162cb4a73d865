/*
 * Limits the grid values and describes their two input rows, both from the same constants.
 */
#include "commands/document/QxDrawingPlaneGridForm.h"

void QxDrawingPlaneGridForm::clampToLimits() {
    // The negated test is also true for NaN, which a plain spacing < minimumSpacing would let
    // through.
    if (!(spacing >= minimumSpacing))
        spacing = minimumSpacing;
    if (count < minimumCount)
        count = minimumCount;
    if (count > maximumCount)
        count = maximumCount;
}

QxFormRows QxDrawingPlaneGridForm::rows() {
    return {
        QxFormRow::edit(QxFormRowKind::NonNegativeReal, spacingId, u"グリッドの間隔：")
            .atLeast(double(minimumSpacing)),
        QxFormRow::edit(QxFormRowKind::NonNegativeInteger, countId, u"表示する一辺のグリッド数：")
            .within(double(minimumCount), double(maximumCount))};
}
