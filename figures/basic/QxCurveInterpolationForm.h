#pragma once
// "曲線で補間" (IDD 196) without its controls: how polylines and camera paths
// are split when a curve interpolates them, by a division count (mode 0) or
// by a division parameter (mode 1). Remembered for the rest of the run.

#include "figures/core/QxFormDialog.h"
#include "figures/core/QxFormRows.h"

#include <string>

class QxCurveInterpolationForm {
public:
    static constexpr unsigned minimumCount = 1;
    static constexpr unsigned maximumCount = 10000;
    static constexpr int byCountId = 1300;
    static constexpr int byParameterId = 1301;
    static constexpr int countId = 1177;
    static constexpr int parameterId = 1302;

    // Each mode's choice over its field.
    static QxFormRows rows() {
        return {QxFormRow::radio(byCountId, u"分割数を指定"),
                QxFormRow::edit(QxFormRowKind::NonNegativeInteger, countId, u"曲線の分割数："),
                QxFormRow::radio(byParameterId, u"パラメータで分割"),
                QxFormRow::edit(QxFormRowKind::NonNegativeReal, parameterId, u"分割パラメータ：")};
    }

    // Starts from the last confirmed values (mode 0, 20, 1.0 at first).
    QxCurveInterpolationForm();

    // OK, after the dialog has range-checked the count (1 ... 10000 in either
    // mode): false with `message` in mode 1 when the parameter is below
    // 5e-05; otherwise mode, count and parameter are remembered.
    bool accept(std::u16string& message);

    // Back to the start values (a new program run).
    static void resetRemembered();

    int mode;           // 0 count, 1 parameter
    unsigned count;     // 1177
    float parameter;    // 1302
};

using QxCurveInterpolationDialog = QxFormDialog<QxCurveInterpolationForm>;
