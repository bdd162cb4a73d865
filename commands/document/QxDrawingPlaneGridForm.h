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
    // The bounds of the two fields. The count is held where every view still
    // draws its grid at once (2 × 10^4 lines a frame); the spacing has no
    // upper bound.
    static constexpr float minimumSpacing = 1e-5f;
    static constexpr unsigned minimumCount = 1;
    static constexpr unsigned maximumCount = 10000;

    // Holds values outside the bounds at them (a NaN spacing too).
    void clampToLimits();

    float spacing = 1.0f; // "グリッドの間隔："
    unsigned count = 10;  // "表示する一辺のグリッド数："

    // The spacing (a non-negative real) above the count (a non-negative
    // integer), each held within its bounds.
    static QxFormRows rows();
};

using QxDrawingPlaneGridDialog = QxFormDialog<QxDrawingPlaneGridForm>;
