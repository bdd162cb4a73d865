#pragma once
// The window "頂点の位置に複製" (379) of the copy to vertex positions,
// without its controls: the base "下" (1636), "中心" (1638), "上" (1259), the
// direction (1020, 1022, 1024, user coordinates) and "三次元カーソルのＺ軸"
// (1380). Base and direction are remembered for the next window during the
// program's run.

#include "geometry/Qx3DPoint.h"
#include "interaction/QxFormCoordinates.h"
#include "operations/QxCopyToVertices.h"

#include <array>
#include <functional>
#include <string>

class QxCopyToVerticesForm {
public:
    static constexpr int dialogId = 379;
    static constexpr std::array<int, 3> baseIds{1636, 1638, 1259};
    static constexpr int directionIds[3]{1020, 1022, 1024};
    static constexpr int fromCursorId = 1380;

    struct Kept {
        QxFloat3 direction{0, 0, 1};
        int base = 0;
    };
    static Kept& kept();

    QxCopyToVerticesForm();

    // "三次元カーソルのＺ軸": the direction becomes the cursor's Z axis.
    void pressFromCursor();
    // OK: a direction shorter than 5e-5 is (0, 0, 1); false (the window
    // stays) with `message` set when no destination is selected.
    bool pressOk(std::u16string& message);
    void pressCancel();
    // The window is going: its values are kept for the next one.
    void windowClosing();

    QxFloat3 direction;
    int base;
    // Some figure is selected.
    bool okEnabled = false;
    QxOptionWindowPlace windowPlace;
    // The cursor's Z axis in user coordinates.
    std::function<Qx3DPoint()> cursorZAxis;
    std::function<bool(const Qx3DPoint&, QxVertexCopyBase)> copy;
    std::function<void()> endOperation;
};
