#pragma once
// "描画平面のグリッドの設定" (dialog 649) without its controls: the spacing
// of the drawing plane's grid and the number of grid lines shown per side.
// The opener fills both before the run and reads them after OK.

#include "figures/core/QxFormDialog.h"

class QxDrawingPlaneGridForm {
public:
    // The lower bounds of the two fields (edit 1244, edit 1195); neither has
    // an upper bound.
    static constexpr float minimumSpacing = 1e-5f;
    static constexpr unsigned minimumCount = 1;

    // Raises values below the bounds to them (a NaN spacing too).
    void clampToLimits();

    float spacing = 1.0f; // "グリッドの間隔："
    unsigned count = 10;  // "表示する一辺のグリッド数："
};

using QxDrawingPlaneGridDialog = QxFormDialog<QxDrawingPlaneGridForm>;
