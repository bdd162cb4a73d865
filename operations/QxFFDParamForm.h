#pragma once
// The frame dialog of the lattice deformation ("変形枠の設定", IDD 210),
// without its controls: the lattice counts (2169, 2170, 2171 in "頂点の
// 数"), the reference direction (1377, 1378, 1032 in "基準方向") and the
// centre axis (1020, 1022, 1024 in "中心軸"), found by the mode 0 "自動",
// 1 "視線方向", 2 "三次元カーソル" or 3 "指定". Vectors in the current user
// coordinate system. Counts and mode are remembered for the program's run,
// the vectors only when typed.

#include "figures/core/QxFormDialog.h"
#include "geometry/Qx3DTMatrix.h"

#include <string>
#include <vector>

class CMy3DViewDoc;
class QxModelFigure;

class QxFFDParamForm {
public:
    static constexpr float minimumComponent = 5e-05f;
    // The counts' edits take 2 ... maximumCount.
    static constexpr int minimumCount = 2;
    static constexpr int maximumCount = 32;

    QxFFDParamForm(std::vector<QxModelFigure*> figures, CMy3DViewDoc* document);

    // OK: the counts are clamped into their range; the vectors of the mode
    // are written into the fields. Mode 3 refuses a zero centre axis, then
    // a zero reference, with `message`.
    bool accept(std::u16string& message);
    bool vectorsEditable() const { return mode == 3; }

    // Back to 2, 2, 2, "自動", (0, 0, 1) and (1, 0, 0).
    static void resetRemembered();

    std::vector<QxModelFigure*> figures;
    CMy3DViewDoc* document; // null: world coordinates
    Qx3DTMatrix eyeMatrix;       // the main view's view-to-world matrix
    Qx3DTMatrix cursorRotation;  // the 3D cursor's turn

    int counts[3];
    float reference[3];
    float centre[3];
    int mode;
};

using QxFFDParamDialog = QxFormDialog<QxFFDParamForm>;
