#pragma once
// "描画平面のグリッドの設定" (dialog 649) without its controls: the spacing
// of the drawing plane's grid and the number of grid lines shown per side.
// The opener fills both before the run and reads them after OK.

#include "figures/core/QxFormDialog.h"
#include "figures/core/QxFormRows.h"

class QxDrawingPlaneGridForm {
public:
    static constexpr int spacingId = 1244;
    static constexpr int countId = 1195;
    // The lower bounds of the two fields; neither has an upper bound.
    static constexpr float minimumSpacing = 1e-5f;
    static constexpr unsigned minimumCount = 1;

    // Raises values below the bounds to them (a NaN spacing too).
    void clampToLimits();

    float spacing = 1.0f; // "グリッドの間隔："
    unsigned count = 10;  // "表示する一辺のグリッド数："

    // The spacing (a non-negative real) above the count (a non-negative
    // integer), each held at its lower bound.
    static QxFormRows rows();
};

using QxDrawingPlaneGridDialog = QxFormDialog<QxDrawingPlaneGridForm>;
