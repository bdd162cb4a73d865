#pragma once
// The option of "曲線からポリラインを作成" (IDD 304): how many segments each
// span of the curve becomes, remembered on OK for the rest of the run.

#include "figures/core/QxFormDialog.h"
#include "figures/core/QxFormRows.h"

class QxMakePolylineFromCurveForm {
public:
    static constexpr int minimumDivisions = 1;
    // A bound on the samples of one span: larger counts would exhaust the
    // memory. The dialog's edit clamps to it; so does OK.
    static constexpr int maximumDivisions = 1000;

    // The count of the last confirmation (20 at first).
    QxMakePolylineFromCurveForm();

    // OK: the count, clamped to minimumDivisions … maximumDivisions, is
    // remembered.
    void accept();

    static void resetRemembered();

    int divisions;

    static constexpr int divisionsId = 1177;
    static QxFormRows rows();
};

using QxMakePolylineFromCurveDialog = QxFormDialog<QxMakePolylineFromCurveForm>;
