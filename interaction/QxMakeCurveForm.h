#pragma once
// The options of "曲線を作成" (IDD 333), the command that makes curves from
// polylines, segments and arcs: the kind of curve and, for kind 3, the
// tolerance the curve keeps to.

#include "figures/core/QxFormDialog.h"
#include "figures/core/QxFormRows.h"

#include <string>

class QxMakeCurveForm {
public:
    // 0 control points at the vertices, 1 through the vertices, 2 the same
    // shape, 3 within the tolerance.
    static constexpr int withinToleranceKind = 3;

    // The kind of the last confirmation (0 at first), tolerance 1.
    QxMakeCurveForm();

    bool isToleranceEnabled() const { return kind == withinToleranceKind; }
    // OK: a refusal message (the dialog stays), or empty with the kind
    // remembered.
    std::u16string accept();

    // Back to kind 0 (a new program run).
    static void resetRemembered();

    int kind;
    float tolerance = 1.0f;

    // The kinds (named by the first, kindsId) and the tolerance under them.
    static constexpr int kindsId = 1503;
    static constexpr int toleranceId = 1739;
    static QxFormRows rows();
};

using QxMakeCurveDialog = QxFormDialog<QxMakeCurveForm>;
