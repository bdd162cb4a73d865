#pragma once
// The options of "細分割曲面作成" (IDD 403), the command that makes a
// subdivision surface from triangle meshes: pairing neighbouring triangles
// into quadrilaterals up to an allowed angle, and creases from the angles
// between triangles. Remembered whenever the dialog closes.

#include "figures/core/QxFormDialog.h"
#include "figures/core/QxFormRows.h"

class QxMakeSDivSurfaceForm {
public:
    static constexpr float maximumAngle = 180.0f;

    // The values of the last close (on, 45 degrees, off at first).
    QxMakeSDivSurfaceForm();

    // The angle field and its two labels.
    bool isAngleEnabled() const { return makeQuads; }
    // The dialog closes (OK or Cancel): the values are remembered.
    void close();

    static void resetRemembered();

    bool makeQuads;    // "隣り合う三角形を四角形にして計算"
    float allowedAngle; // degrees, 0..180
    bool setCreases;   // "三角形間の角度に基づいて折り目を設定"

    static constexpr int quadsId = 1577;
    static constexpr int angleId = 1581;
    static constexpr int creasesId = 2261;
    static QxFormRows rows();
};

using QxMakeSDivSurfaceDialog = QxFormDialog<QxMakeSDivSurfaceForm>;
