#pragma once
// The option of "曲線からポリラインを作成" (IDD 304): how many segments each
// span of the curve becomes, remembered on OK for the rest of the run.

#include "figures/core/QxFormDialog.h"

class QxMakePolylineFromCurveForm {
public:
    static constexpr int minimumDivisions = 1;

    // The count of the last confirmation (20 at first).
    QxMakePolylineFromCurveForm();

    // OK: the count is remembered.
    void accept();

    static void resetRemembered();

    int divisions;
};

using QxMakePolylineFromCurveDialog = QxFormDialog<QxMakePolylineFromCurveForm>;
